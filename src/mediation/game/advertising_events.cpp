// The advertising event mapping of advertising_events.h.
#include "mediation/game/advertising_events.h"

#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "data/game_instance.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/io/env.h"
#include "services/analysis/analysis.h"
#include "services/framework/service_locator.h"

namespace mediation {

namespace analysis = services::analysis;
using services::framework::K;

namespace {
// Game event -> the social network's standard event.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kStandardEvents{{
    {"retention_24h_ac25_inad_show", "fb_mobile_rate"},
    {"retention_24h_ac25_winpv", "fb_mobile_tutorial_completion"},
    {"retention_24h_ac25_startpv", "fb_mobile_content_view"},
    {"retention_24h_ac25_nextlv", "fb_mobile_level_achieved"},
    {"user_retention_day7_ac25_treasurebox", "fb_mobile_complete_registration"},
    {"user_retention_day7_ac25_gamestart_pv", "fb_mobile_add_to_cart"},
    {"user_ad_value_24h_ac25_04", "fb_mobile_achievement_unlocked"},
    {"user_ad_value_24h_ac25_2", "fb_mobile_add_to_wishlist"},
    {"user_retention_day7_ac25_gamepraise", "fb_mobile_activate_app"},
    {"retention_24h_ac25_tb_re", "fb_mobile_add_payment_info"},
    {"retention_24h_ac25_inad_fill", "fb_mobile_search"},
    {"retention_24h_ac25_tb_pv", "fb_mobile_initiated_checkout"},
    {"user_retention_day7_ac25_gamewin_pv", "fb_mobile_spent_credits"},
}};
// Must match its spelling in the table above, since it picks the one entry that is forwarded with
// a parameter.
constexpr std::string_view kLevelEvent = "retention_24h_ac25_nextlv";

// A missing file becomes a null value and malformed text a discarded one, because parsing is told
// not to throw. Neither is an object, so both end in the same warning and an empty map.
std::map<std::string, std::string, std::less<>> ReadTokens() {
  std::map<std::string, std::string, std::less<>> tokens;
  auto& app = engine::Application::Current();
  const auto text = app.Environment().Read(app.Options().assetDir / ApplovinAdvertising::kTokenFile);
  const auto json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!json.is_object()) {
    engine::LogWarning("engine", "The attribution tokens are missing: no attribution events");
    return tokens;
  }
  // Entries are judged one by one: a value that isn't a string is left out and the others are
  // kept.
  for (const auto& [event, token] : json.items())
    if (token.is_string()) tokens.emplace(event, token.get<std::string>());
  return tokens;
}
}  // namespace

ApplovinAdvertising::ApplovinAdvertising() : TrackDict(ReadTokens()) {}

// The services must be registered before this call. Without analytics nothing is subscribed;
// without attribution the handler is subscribed but returns early. The handler captures this, so
// the object must not move or be destroyed while the subscription lives.
void ApplovinAdvertising::Start() {
  Analysis = K::Resolve<analysis::IAnalysis>();
  Attribution = K::Resolve<analysis::IAttribution>();
  if (Analysis)
    Analysis->OnSendEvent().Add(
        lifetime_, [this](const void* sender, const analysis::EventInfo& e) { SendAdvertisingEvent(sender, e); });
}

// Ends the subscription made in Start; the resolved pointers keep their values.
void ApplovinAdvertising::Destroy() { lifetime_.EndAll(); }

void ApplovinAdvertising::SendAdvertisingEvent(const void*, const analysis::EventInfo& e) {
  const auto it = TrackDict.find(e.EventName);
  if (it == TrackDict.end() || !Attribution) return;
  Attribution->TrackEvent(it->second);
}

void FacebookAdvertising::Start() {
  Analysis = K::Resolve<analysis::IAnalysis>();
  if (Analysis)
    Analysis->OnSendEvent().Add(
        lifetime_, [this](const void* sender, const analysis::EventInfo& e) { SendAdvertisingEvent(sender, e); });
}

void FacebookAdvertising::Destroy() { lifetime_.EndAll(); }

// The standard events come back through the same facade, where they match nothing.
void FacebookAdvertising::SendAdvertisingEvent(const void*, const analysis::EventInfo& e) {
  if (e.EventName.empty() || !Analysis) return;
  // Names must match exactly, and the first match ends the search. A standard name must not also
  // appear as a game event on the left: its resend would match again, and a row mapping a name to
  // itself would repeat without end.
  for (const auto& [event, standard] : kStandardEvents) {
    if (e.EventName != event) continue;
    // The level is read at forwarding time, so a current level of 12 is sent as fb_level 12.
    if (event == kLevelEvent) {
      analysis::AnalysisExtension::SendEvent(*Analysis, standard,
                                             {{"fb_level", data::GameInstance::Instance().CurrentLevel()}});
    } else {
      analysis::AnalysisExtension::SendEvent(*Analysis, standard, {});
    }
    return;
  }
}

// Each forwarder subscribes on its own, so an event listed in both tables goes out both ways.
void AdvertisingEvents::Start() {
  Applovin.Start();
  Facebook.Start();
}

void AdvertisingEvents::Destroy() {
  Applovin.Destroy();
  Facebook.Destroy();
}

}  // namespace mediation
