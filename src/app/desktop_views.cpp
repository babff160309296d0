// The templates of the stand-ins' screens, built from the kit: the simulated purchase sheet, ad page, banner and
// consent form.
#include "app/desktop_views.h"

#include "data/game_instance.h"
#include "data/localisation.h"
#include "device/desktop/ad_plugin_standin.h"
#include "device/desktop/consent_standin.h"
#include "device/desktop/standin_words.h"
#include "device/desktop/store_standin.h"
#include "engine/render/space.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "kit/kit.h"
#include "mediation/networks/views/views.h"

namespace app {

void BuildStoreSheet(engine::Node& root) {
  engine::BuildScope scope;
  root.Add<engine::Canvas>().sortOrder = 960;  // over the game's panels and pop-ups: the store's own window
  root.Add<engine::CanvasGroup>();
  auto& sheet = root.Add<device::StoreSheet>();
  kit::Fill(root, "Shade").Add<engine::Image>().color = kit::Backdrop;

  // Offsets are of the corner or edge named by each anchor (the pivot sits there).
  auto& card = kit::Place(root, "Card", {0.5f, 0}, {1080, 1180});
  card.anchorMin = {0, 0};
  card.anchorMax = {1, 0};
  card.size = {0, 1180};
  kit::Card(kit::Fill(card, "Face", 16));
  // The item's picture leads its name and words from the side the player reads from; so does the first button.
  card.Add<kit::ReadingOrder>();

  auto& badge = kit::Place(card, "TestBadge", {0.5f, 1}, {760, 96}, {0, -60});
  kit::Slab(badge, kit::Sun, {.lip = 8});
  kit::Text(badge, "TEST PURCHASE", {.size = kit::type::Body, .on = kit::On::Colour});
  kit::Text(kit::Place(card, "NoMoney", {0.5f, 1}, {960, 70}, {0, -170}), "Simulated store: no money is charged",
            {.size = kit::type::Small});

  // As on a phone's own store sheet, the picture is the game's icon: the store does not know what a product looks
  // like, and no reward's art stands for another (a gift is not a pile of coins).
  auto& icon = kit::Place(card, "ItemPicture", {0, 1}, {190, 190}, {110, -280});
  kit::Picture(icon, "app/icon");
  sheet.title = &kit::Figure(kit::Place(card, "Title", {0, 1}, {640, 90}, {340, -290}), "",
                             {.size = kit::type::Heading, .align = engine::HAlign::Left});
  sheet.description = &kit::Figure(kit::Place(card, "Description", {0, 1}, {640, 110}, {340, -380}), "",
                                   {.size = kit::type::Small, .align = engine::HAlign::Left, .wrap = true});
  auto& priceStrip = kit::Place(card, "Price", {0.5f, 1}, {900, 120}, {0, -520});
  kit::Inset(kit::Fill(priceStrip, "Strip"));
  sheet.price = &kit::Figure(kit::Fill(priceStrip, "Amount"), "", {.size = kit::type::Title});

  sheet.pay =
      &kit::Button(kit::Place(card, "Pay", {0.5f, 0}, {640, 150}, {0, 340}), "Pay", kit::Leaf, {.size = {640, 150}});
  sheet.decline = &kit::Button(kit::Place(card, "Decline", {0.5f, 0}, {400, 130}, {-220, 150}), "Decline", kit::Coral,
                               {.size = {400, 130}});
  sheet.close = &kit::Button(kit::Place(card, "Close", {0.5f, 0}, {400, 130}, {220, 150}), "Close", kit::Teal,
                             {.size = {400, 130}});
}

void BuildAdPage(engine::Node& root) {
  engine::BuildScope scope;
  mediation::views::SimulatedAdBackdrop(root, "NoNetwork", "A stand-in of the ad networks: nothing was sent", 180);
  auto& page = root.Add<device::AdPage>();

  auto& card = kit::Place(root, "Card", {0.5f, 0.5f}, {900, 900}, {0, 60});
  kit::Card(card);
  kit::Picture(kit::Place(card, "Art", {0.5f, 1}, {360, 360}, {0, -80}), "ui/play_ad");
  page.format =
      &kit::Figure(kit::Place(card, "Format", {0.5f, 1}, {800, 90}, {0, -480}), "", {.size = kit::type::Heading});
  page.advertiser =
      &kit::Figure(kit::Place(card, "Advertiser", {0.5f, 1}, {800, 70}, {0, -570}), "", {.size = kit::type::Small});
  auto& strip = kit::Place(card, "Countdown", {0.5f, 0}, {700, 120}, {0, 90});
  kit::Inset(kit::Fill(strip, "Strip"));
  page.countdown = &kit::Figure(kit::Fill(strip, "Left", 12), "", {.size = kit::type::Heading});

  page.close = &kit::Button(kit::Place(root, "Close", {0.5f, 0}, {520, 150}, {0, 220}), "Close", kit::Teal,
                            {.size = {520, 150}});
}

void BuildAdBanner(engine::Node& root) {
  engine::BuildScope scope;
  // Under the game's controls and over its backdrops: a button that reaches into the strip stays on top and keeps
  // its taps, and every dialog's shade dims the banner with the screen.
  root.Add<engine::Canvas>().sortOrder = -5;
  auto& banner = root.Add<device::AdBanner>();
  // A thin strip along the edge the game asked for, low enough to pass under the play screen's booster buttons.
  auto& strip = kit::Place(root, "Strip", {0.5f, 0}, {0, 26});
  strip.anchorMin = {0, 0};
  strip.anchorMax = {1, 0};
  strip.pivot = {0.5f, 0};
  kit::Fill(strip, "Face").Add<engine::Image>().color = engine::Color::Hex(0x101828, 0.55f);
  banner.face = &strip.Add<engine::Button>();
  // The strip is thinner than any text the kit would stop shrinking at: the caption is set at the strip's size and
  // goes down from there.
  banner.caption = &kit::Figure(kit::Fill(strip, "Caption", 2), "", {.size = 17, .on = kit::On::Dark});
  banner.caption->minSize = 10;
}

void BuildConsentForm(engine::Node& root) {
  engine::BuildScope scope;
  root.Add<engine::Canvas>().sortOrder = 970;  // the consent SDK's own window, over everything of the game
  root.Add<engine::CanvasGroup>();
  auto& form = root.Add<device::ConsentForm>();
  kit::Fill(root, "Shade").Add<engine::Image>().color = kit::Backdrop;

  auto& card = kit::Place(root, "Card", {0.5f, 0.5f}, {960, 1340});
  kit::Card(kit::Fill(card, "Face", 16));
  auto& badge = kit::Place(card, "Badge", {0.5f, 1}, {760, 96}, {0, -60});
  kit::Slab(badge, kit::Sky, {.lip = 8});
  kit::Text(badge, "PRIVACY CONSENT", {.size = kit::type::Body, .on = kit::On::Colour});
  kit::Text(kit::Place(card, "Simulated", {0.5f, 1}, {860, 70}, {0, -170}), "Simulated consent form",
            {.size = kit::type::Small});

  kit::Picture(kit::Place(card, "Icon", {0.5f, 1}, {170, 170}, {0, -250}), "ui/lock");
  kit::Text(kit::Place(card, "Title", {0.5f, 1}, {860, 90}, {0, -440}), "Your data, your choice",
            {.size = kit::type::Heading});
  auto& textStrip = kit::Place(card, "Text", {0.5f, 1}, {860, 300}, {0, -540});
  kit::Inset(kit::Fill(textStrip, "Strip"));
  kit::Text(kit::Fill(textStrip, "Body", 24),
            "We and our partners would like to store and read data on this device to show ads, measure them "
            "and improve the game. Agree to allow it, or decline: then no ads are requested.",
            {.size = kit::type::Small, .wrap = true});
  form.region =
      &kit::Figure(kit::Place(card, "Region", {0.5f, 1}, {860, 60}, {0, -860}), "", {.size = kit::type::Small});

  form.accept = &kit::Button(kit::Place(card, "Accept", {0.5f, 0}, {640, 150}, {0, 230}), "Agree", kit::Leaf,
                             {.size = {640, 150}});
  form.decline = &kit::Button(kit::Place(card, "Decline", {0.5f, 0}, {480, 120}, {0, 70}), "Decline", kit::Coral,
                              {.size = {480, 120}});
}

void RegisterDesktopViews() {
  // What the stand-ins write at run time is worded like every other text of the game; a run without the game (a
  // stand-in on its own) has no language to follow.
  device::SetTranslation([](std::string_view english) {
    return data::GameInstance::Exists() ? data::MultilingualExtension::ToMultilingual(english) : std::string(english);
  });
  auto& assets = engine::Assets::Instance();
  assets.RegisterTemplate(std::string(device::kStoreSheetAddress), BuildStoreSheet);
  assets.RegisterTemplate(std::string(device::kConsentFormAddress), BuildConsentForm);
  assets.RegisterTemplate(std::string(device::kAdPageAddress), BuildAdPage);
  assets.RegisterTemplate(std::string(device::kAdBannerAddress), BuildAdBanner);
}

}  // namespace app
