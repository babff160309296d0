// The game's ad glue of ad_helper.h: the mediation's start from the loading screen, the rewarded wrapper behind the
// wait window, the paced interstitial with its remove-ads offer every tenth trigger, and the gated banner.
#include "mediation/game/ad_helper.h"

#include <fmt/format.h>

#include <chrono>

#include "base/logging/log_utils.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "dialogs/small_dialogs.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "experiments/experiment_switches.h"
#include "mediation/game/ad_helper_state.h"
#include "mediation/halyard_mediation.h"
#include "play/game_controller.h"
#include "services/analysis_util.h"
#include "shell/panel_type.h"
#include "shell/scene_controller.h"
#include "shell/ui_manager.h"

namespace mediation {

namespace {
// Runs the game's ad requests against three loaders held in one run-wide state, together with the
// flags and counter that pace them. Initialize loads each format once the mediation reports ready.
// A rewarded request opens the wait window and hides the banner, and its result callback settles
// the window, tries to bring the banner back and calls the reward or cancel action. An
// interstitial request is first checked against purchases, level and elapsed time; if it is
// refused or marked to be skipped, the caller's action runs at once, otherwise the result callback
// takes over the action.
engine::RunLocal<AdHelperState> state;

using base::logging::LogUtils;
using data::PlayerConfig;
using data::Symbol;
using shell::SceneController;

constexpr std::string_view kOpenApp = "open_app";

std::string_view RewardResultName(RewardLoader::TriggerResult result) {
  switch (result) {
    case RewardLoader::TriggerResult::ShowAndRewarded: return "ShowAndRewarded";
    case RewardLoader::TriggerResult::ShowNotRewarded: return "ShowNotRewarded";
    case RewardLoader::TriggerResult::ShowFailure: return "ShowFailure";
  }
  return "";
}

std::string_view InterstitialResultName(InterstitialLoader::TriggerResult result) {
  return result == InterstitialLoader::TriggerResult::Success ? "Success" : "Failure";
}

engine::WallTime LocalNow() { return engine::Application::Current().Now(); }

// After a rewarded show the banner comes back, except on the two home screens.
void ShowBannerAgain(const std::string& scene) {
  // Read when the result arrives, not when the ad was requested, so the scene the player is in now
  // decides. ShowBanner still applies its own purchase and level checks.
  const auto current = SceneController::Instance().CurrentScene;
  if (current == SceneController::Scene::Home || current == SceneController::Scene::WorldTripHome) return;
  AdHelper::ShowBanner(scene);
}

void OnRewardResult(RewardLoader::TriggerResult result, const std::string& scene, const std::function<void()>& reward,
                    const std::function<void()>& cancel) {
  LogUtils::AdLog(fmt::format("广告播放结果为-{}", RewardResultName(result)));
  auto* window = dialogs::AdLoadDialog::GetDlg();
  if (result == RewardLoader::TriggerResult::ShowFailure) {
    if (window) window->ShowFaild();
    if (cancel) cancel();
    ShowBannerAgain(scene);
    return;  // RewardAdPlaying stays set
  }
  // An ad closed before its reward still grants.
  if (window) window->CloseDlg();
  ShowBannerAgain(scene);
  // The window is closed and the banner requested before this runs, and RewardAdPlaying is still
  // true while it does; the flag drops only after the reward returns.
  if (reward) reward();
  state->RewardAdPlaying = false;
}

// The result is only logged: a failed show takes the same path as a successful one, so the
// caller's action isn't lost when no ad appears.
void OnInterstitialResult(InterstitialLoader::TriggerResult result, const std::function<void()>& action,
                          bool removeNextRemove) {
  auto& s = *state;
  LogUtils::AdLog(fmt::format("[Mediation]Interstitial Trigger State:{}", InterstitialResultName(result)));
  LogUtils::AdLog(fmt::format("[Mediation]InterstitialShowTimes{}", s.InterstitialShowTimes));
  if (removeNextRemove) return;
  // Every trigger counts, whether an ad showed or not.
  ++s.InterstitialShowTimes;
  // Tested after the increment, so the 10th, 20th and 30th triggers open the panel. The action is
  // handed to the panel, and the return keeps it from also running below.
  if (s.InterstitialShowTimes % 10 == 0) {
    services::AnalysisUtil::Instance().Send_removeads_pv("after10PopUpAds");
    const auto panel =
        experiments::Exp35Manager::Instance().IsExpA() ? shell::PanelType::RemoveAds : shell::PanelType::RemoveAdsB;
    // The panel runs the caller's action once it has closed.
    shell::UIManager::Instance().Push(panel, [action](shell::BasePanel& opened) { opened.NextAction = action; });
    return;
  }
  s.mInterstitialTime = LocalNow();
  if (action) action();
  s.InterstitialAdPlaying = false;
}

// Only reads state, so asking has no effect on the pacing. In normal mode a maximum level of 6 is
// refused and 7 passes; other modes skip that check. The time test is strict: with a cooldown of
// 60, exactly 60 seconds after the last trigger is still refused.
bool InterstitialDue() {
  const auto& s = *state;
  if (PlayerConfig::AdRemoved()) return false;
  if (data::GameInstance::Instance().IsNormalMode() && !AdHelper::InterstitialLevelLimit()) return false;
  if (PlayerConfig::Run().CanNotShowReEnterPurchase) return false;
  // No trigger has finished in this run, so the first one needs no waiting time.
  if (!s.mInterstitialTime) return true;
  return LocalNow() - *s.mInterstitialTime > std::chrono::seconds(AdHelper::InterstitialCD);
}

std::shared_ptr<ExtraLocalParams> Tag(std::string_view clid) {
  auto params = ExtraLocalParams::Create();
  params->CurrentLid(std::string(clid));
  return params;
}
}  // namespace

AdHelperState& AdHelper::State() { return *state; }

bool AdHelper::InterstitialLevelLimit() { return data::GameInstance::Instance().NormalMaxLevel() > 6; }

void AdHelper::Initialize() {
  engine::LogInfo("engine", "[Mediation]0");
  auto& facade = HalyardMediation::Instance();
  facade.SetDebugMode(facade.TestModeOrNot());
  facade.InitializeAsync([](const std::vector<Platform>&) {
    auto& s = *state;
    engine::LogInfo("engine", "Bidding_inter_test_Symbol Start");
    engine::LogInfo("engine", "[Mediation]1");
    s.bannerLoader.Load(std::string(kOpenApp));
    s.interstitialLoader.Load(std::string(kOpenApp));
    s.rewardLoader.Load(std::string(kOpenApp));
    const engine::Owner owner(s.lifetime);
    PlayerConfig::Get(Symbol::Bidding_inter_test_Symbol).Subscribe(owner, [](int32_t value) {
      engine::LogInfo("engine", "Bidding_inter_test_Symbol {}", value);
    });
    // The other two skip the value current at subscription.
    auto skipFirst = [owner](Symbol symbol, std::string_view line) {
      // The flag lives on the heap because the handler must remember it between calls and its
      // captures are const. The exchange returns true once and leaves false, so the first call is
      // dropped and later ones log.
      auto first = std::make_shared<bool>(true);
      PlayerConfig::Get(symbol).Subscribe(owner, [first, line](int32_t) {
        if (std::exchange(*first, false)) return;
        engine::LogInfo("engine", "{}", line);
      });
    };
    skipFirst(Symbol::Bidding_inter_test_Symbol, "[Mediation]2");
    skipFirst(Symbol::Bidding_reward_test_Symbol, "[Mediation]3");
    if (PlayerConfig::Get(data::Flag::HaveCloseFestivalTest)) PlayerConfig::Get(Symbol::SpringActivitySymbol) = -1;
  });
}

void AdHelper::RewardWrapper(std::function<void()> reward, std::string_view scene, std::function<void()> cancel) {
  auto& s = *state;
  // Stops a call made from inside this one, for example by a callback that runs before
  // TriggerWithProgress returns. The flag is cleared as soon as the request is handed over, not
  // when the ad ends.
  if (s.IsShowingRewardAD) return;
  LogUtils::AdLog(fmt::format("尝试在{}场景调起激励广告", scene));
  s.RewardAdPlaying = true;
  s.IsShowingRewardAD = true;
  // Opened before the trigger, so that the result handler finds the window even if the result
  // comes back immediately.
  if (auto* window = dialogs::AdLoadDialog::GetDlg()) window->ShowWindow();
  HideBanner();
  // The callback may run after the caller's view has expired, so it captures an owned copy.
  const std::string where(scene);
  s.rewardLoader.TriggerWithProgress(
      where, 5.0f, {},
      [where, reward = std::move(reward), cancel = std::move(cancel)](RewardLoader::TriggerResult result) {
        OnRewardResult(result, where, reward, cancel);
      });
  s.IsShowingRewardAD = false;
}

void AdHelper::InterstitialWrapper(std::string_view scene, std::function<void()> action, bool removeNextRemove) {
  auto& s = *state;
  if (!InterstitialDue()) {
    if (action) action();
    return;
  }
  // Tested only after the request was found due, so a refused request leaves the skip for a later
  // one. Skipping changes neither the counter nor the time, so the next request can show an ad
  // straight away.
  if (s.InterstitialSkipped) {
    s.InterstitialSkipped = false;
    if (action) action();
    return;
  }
  s.InterstitialAdPlaying = true;
  s.interstitialLoader.Trigger(std::string(scene),
                               [action = std::move(action), removeNextRemove](InterstitialLoader::TriggerResult r) {
                                 OnInterstitialResult(r, action, removeNextRemove);
                               });
}

void AdHelper::SkipNextInterstitial() { state->InterstitialSkipped = true; }

void AdHelper::ShowBanner(std::string_view scene) {
  auto& analysis = services::AnalysisUtil::Instance();
  analysis.SendCrashlytics("StartShowBanner");
  if (PlayerConfig::AdRemoved()) return;
  auto& game = data::GameInstance::Instance();
  // Outside activity mode, a maximum level of 0 gets no banner and 1 does.
  if (!game.IsActivityMode() && game.NormalMaxLevel() < BannerLevelLimit) return;
  state->mBannerShow = true;
  if (SceneController::Instance().CurrentScene == SceneController::Scene::Game) {
    const auto* controller = play::GameController::Instance();
    // The running controller's level is preferred; without a controller the stored current level
    // stands in. Level 12 gives the tag "rid_12", set before the loader is asked to show.
    const int32_t level = controller ? controller->GetRealCurrentLevel() : game.CurrentLevel();
    UploadBannerClid(fmt::format("rid_{}", level));
  } else {
    UploadBannerClid("outside");
  }
  state->bannerLoader.ShowBanner(std::string(scene));
  analysis.SendCrashlytics("EndShowBanner");
}

void AdHelper::HideBanner() {
  state->bannerLoader.HideBanner();
  state->mBannerShow = false;
}

bool AdHelper::GetBannerShow() { return state->mBannerShow; }

void AdHelper::UploadBannerClid(std::string_view clid) { state->bannerLoader.WithExtraLocalParams(Tag(clid)); }
void AdHelper::UploadInterClid(std::string_view clid) { state->interstitialLoader.WithExtraLocalParams(Tag(clid)); }
void AdHelper::UploadRewardClid(std::string_view clid) { state->rewardLoader.WithExtraLocalParams(Tag(clid)); }

// True at 0, 10 and 20, so it also holds before the first counted trigger.
bool AdHelper::IsNeedShowRemoveAdDialog() { return state->InterstitialShowTimes % 10 == 0; }

void AdHelper::LoadReEnter() {
  if (PlayerConfig::Get(Symbol::AdPauseABTestSymbol).Value() == 3)
    state->interstitialLoader.Load(std::string(kOpenApp));
}

// Hands out a reference into the state, so callers both read and update the stored time through
// it.
int64_t& AdHelper::LastPausePageInterstitialShowTimeLong() { return state->LastPausePageInterstitialShowTimeLong; }

}  // namespace mediation
