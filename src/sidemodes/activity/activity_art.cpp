// The events' pictures by address: each address names one of our SVG files, loaded like any other data asset.
#include <map>
#include <memory>

#include "engine/scene/assets.h"
#include "engine/ui/image.h"
#include "sidemodes/activity/event_parts.h"

namespace sidemodes {

namespace {
// Supplies the events' pictures from one table that maps addresses to picture names.
// RegisterEventArt hands every table entry to the asset system as an EventSprite, and
// LoadEventSprite later asks for the same type by address and puts the picture on an image.
// EventArt reads the table directly, without any loading.
struct EventSprite {
  std::string art;
};

// Badge id -> the badge's picture, in the order the event awards them.
constexpr std::pair<int32_t, const char*> kBadges[] = {
    {3, "sidemodes/badge_snowflake"}, {4, "sidemodes/badge_gift"},  {5, "sidemodes/badge_star"},
    {6, "sidemodes/badge_moon"},      {7, "sidemodes/badge_heart"}, {8, "sidemodes/badge_clover"},
    {9, "sidemodes/badge_egg"},       {10, "sidemodes/badge_sun"},  {11, "sidemodes/badge_shell"},
    {12, "sidemodes/badge_pumpkin"},
};

// The map is built at the first call and never deleted, so references to it stay good even during
// shutdown. std::less<> lets find take a string_view without building a string.
const std::map<std::string, std::string, std::less<>>& Table() {
  static const auto* table = [] {
    auto* t = new std::map<std::string, std::string, std::less<>>{
        {std::string(kBadgeLocked), "InAppActivity/christmas/in_app_activity_badge_locked"},
        {std::string(kPointCurrent), "InAppActivity/christmas/event_bg_level_current"},
        {std::string(kPointWaiting), "InAppActivity/christmas/event_bg_level_waiting"},
        {std::string(kPointPassed), "InAppActivity/christmas/event_bg_level_passed"},
        {std::string(kPlayButtonBg), "InAppActivity/in_app_activity_dialog_start_button_bg"},
        {std::string(kAwardsButtonBg), "InAppActivity/in_app_activity_dialog_start_yellow_bg"},
        {std::string(kInfoDialogBg), "Img/InAppActivity/in_app_activity_christmas_entrance_dialog_bg"},
    };
    // Each badge goes in under two addresses with the same picture: id 3 answers to the christmas
    // address and to the ShortTrip one.
    for (auto [id, art] : kBadges) {
      (*t)[BadgeAddress(id)] = art;
      (*t)["InAppActivity/ShortTrip/in_app_activity_short_trip_badge_" + std::to_string(id)] = art;
    }
    return t;
  }();
  return *table;
}
}  // namespace

// An unknown address gives an empty string.
std::string EventArt(std::string_view address) {
  auto it = Table().find(address);
  return it == Table().end() ? std::string() : it->second;
}

void RegisterEventArt() {
  auto& assets = engine::Assets::Instance();
  for (const auto& [address, art] : Table())
    assets.RegisterData<EventSprite>(address, [art] { return std::make_unique<EventSprite>(EventSprite{art}); });
}

void LoadEventSprite(engine::Owner owner, engine::Image& image, std::string_view address,
                     std::function<void()> loaded) {
  engine::Ref<engine::Image> target(&image);
  engine::Assets::Instance().LoadAsync<EventSprite>(address).OnCompleted(
      owner, [target, loaded = std::move(loaded)](EventSprite* const& sprite) {
        // The image may be gone when the load completes; then loaded is not called either. With a
        // null sprite the image is left alone, but loaded still runs.
        if (!target) return;
        if (sprite) target->SetSprite(sprite->art);
        if (loaded) loaded();
      });
}

}  // namespace sidemodes
