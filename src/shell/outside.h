// What the shell asks of folders that are not here yet: analytics and breadcrumbs, the remote reader and consent
// of the framework, the advertising and purchase glue, progression's star store, the side modes and the local
// experiment start. Each body in outside.cpp is a stand-in that the owning folder's arrival replaces by a call to
// its single instance (and then the line here goes).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/owner.h"
#include "engine/core/task.h"

namespace engine {
class Node;
}

namespace shell::outside {

// --- analytics (the event catalogue) ----------------------------------------------------------------------------
void SendCrashlytics(std::string_view line);
void SendEvent(std::string_view name, std::initializer_list<std::pair<std::string_view, std::string>> params = {});
void SetUserProperty(std::string_view key, std::string_view value);
// On the first opening marks it opened and sends "app_first_open"; then "app_open".
void SendAppOpen();
void SendAppPrivacy();
void SendAppFocus();
void SendAppUnfocus();
void SendCoinGet(int32_t amount, std::string_view from, int32_t current);
void SendToolsGet(std::string_view type, int32_t amount, int32_t current, std::string_view from);

// --- the framework's remote configuration and consent -----------------------------------------------------------
void RemoteConfigStart();
// Sets FetchEnd when it ends, answered or not.
engine::Task<> RemoteConfigFetch();
bool RemoteConfigFetchEnd();
void RemoteConfigDestroy();
// Resolves the consent module and loads its web page; its agree and refuse events set the refusal flag.
void PrivacyPrepare();
void PrivacySetRefused(bool refused);
void OpenPrivacyWeb(bool termsOfService);  // else the privacy policy
void PrivacyRelease();

// --- the consent menu of the loading scene (a dialog of its own, not a panel of the stack) ---------------------------
// Shows it under `parent`; false while there is none, and then the loading goes on without it. Its agree button
// calls LoadingController::OnAgree.
bool ShowConsentMenu(engine::Node& parent);
// Hides it; `hidden` runs once it has.
void HideConsentMenu(std::function<void()> hidden);

// --- advertising and purchases ----------------------------------------------------------------------------------
void AdInitialize();
void HideBanner();
void RevenueStart();
void RevenueDestroy();
void AdvertisingEventsStart();
void AdvertisingEventsDestroy();
void IapInit();
// (succeeded, product id) for every purchase that ends, until `owner` goes.
void OnPurchaseEnd(engine::Owner owner, std::function<void(bool, const std::string&)> handler);

// --- progression ------------------------------------------------------------------------------------------------
void WorldTripEnterCheck();
// First-run star migration: open level := level, total stars := level x 3 - 3.
void SetTotalStars(int32_t level);
int32_t LevelStars(int32_t level);

// --- side modes and experiments ---------------------------------------------------------------------------------
void DailyPuzzleOnLoading();
bool IsCurrentActivityClearanceOrFinished();
void SendMiniGamePV(std::string_view from);
// The local experiment switches of the start-up (ExpManager.InitExp).
void InitLocalExperiments();

}  // namespace shell::outside
