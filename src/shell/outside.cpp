// Stand-ins for the folders that are not here yet (see outside.h). Analytics lines go to the log as the other
// folders' stand-ins write them; everything else answers as a run without that service would: no remote answer
// (the fetch ends at once), no consent page, no advertising, no purchases, no stars stored beyond the settings.
#include "shell/outside.h"

#include <fmt/format.h>

#include "data/player_config.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/render/space.h"

namespace shell::outside {

namespace {
struct State {
  bool fetchEnd = false;
};
engine::RunLocal<State> state;
}  // namespace

void SendCrashlytics(std::string_view line) { engine::Log(engine::LogLevel::Debug, "Crashlytics", line); }

void SendEvent(std::string_view name, std::initializer_list<std::pair<std::string_view, std::string>> params) {
  std::string text(name);
  for (const auto& [key, value] : params) text += fmt::format(" {}={}", key, value);
  engine::LogInfo("Analytics", "{}", text);
}

void SetUserProperty(std::string_view key, std::string_view value) {
  engine::LogInfo("Analytics", "user property {}={}", key, value);
}

void SendAppOpen() {
  if (data::PlayerConfig::IsFirstOpen()) {
    data::PlayerConfig::SetFirstOpened();
    SendEvent("app_first_open");
  }
  const auto& screen = engine::Screen::Instance().Info();
  SendEvent("app_open", {{"screen", fmt::format("{}*{}", screen.width, screen.height)}, {"font_scale", "1"}});
}

void SendAppPrivacy() { SendEvent("app_privacy"); }
void SendAppFocus() { SendEvent("app_focus"); }
void SendAppUnfocus() { SendEvent("app_unfocus"); }

void SendCoinGet(int32_t amount, std::string_view from, int32_t current) {
  SendEvent("coin_get",
            {{"amount", std::to_string(amount)}, {"from", std::string(from)}, {"current", std::to_string(current)}});
}

void SendToolsGet(std::string_view type, int32_t amount, int32_t current, std::string_view from) {
  SendEvent("tools_get", {{"type", std::string(type)},
                          {"amount", std::to_string(amount)},
                          {"current", std::to_string(current)},
                          {"from", std::string(from)}});
}

void RemoteConfigStart() {}
engine::Task<> RemoteConfigFetch() {
  state->fetchEnd = true;
  co_return;
}
bool RemoteConfigFetchEnd() { return state->fetchEnd; }
void RemoteConfigDestroy() {}
void PrivacyPrepare() {}
void PrivacySetRefused(bool) {}
void OpenPrivacyWeb(bool termsOfService) {
  engine::LogInfo("Privacy", "would open the {}", termsOfService ? "terms of service" : "privacy policy");
}
void PrivacyRelease() {}

bool ShowConsentMenu(engine::Node&) { return false; }
void HideConsentMenu(std::function<void()> hidden) {
  if (hidden) hidden();
}

void AdInitialize() {}
void HideBanner() {}
void RevenueStart() {}
void RevenueDestroy() {}
void AdvertisingEventsStart() {}
void AdvertisingEventsDestroy() {}
void IapInit() {}
void OnPurchaseEnd(engine::Owner, std::function<void(bool, const std::string&)>) {}

void WorldTripEnterCheck() {}
void SetTotalStars(int32_t) {}
int32_t LevelStars(int32_t) { return 0; }

void DailyPuzzleOnLoading() {}
bool IsCurrentActivityClearanceOrFinished() { return false; }
void SendMiniGamePV(std::string_view from) { SendEvent("mini_game_pv", {{"from", std::string(from)}}); }
void InitLocalExperiments() {}

}  // namespace shell::outside
