// The level controller's failure and revive offers, resuming play after any panel, the pause page's buttons and
// the ways out of a level: restart, next (through the map, the world trip, a challenge, an event or the daily
// puzzle), skip and home. Dialogs never rebuild the board: they come back through these.
#include <fmt/format.h>

#include <chrono>
#include <memory>

#include "base/logging/log_utils.h"
#include "board/cube_way_finder.h"
#include "board/item.h"
#include "board/level_manager.h"
#include "board/time_controller.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "dialogs/fail_type.h"
#include "dialogs/revive_dialogs.h"
#include "engine/core/application.h"
#include "engine/scene/node.h"
#include "experiments/exp3_props.h"
#include "experiments/experiment_switches.h"
#include "mediation/game/ad_helper.h"
#include "play/combo_controller.h"
#include "play/function_button.h"
#include "play/game_controller.h"
#include "play/sounds.h"
#include "progression/world_trip.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/base_panel.h"
#include "shell/event_channels.h"
#include "shell/scene_controller.h"
#include "shell/ui_manager.h"
#include "sidemodes/activity.h"
#include "sidemodes/daily_puzzle_manager.h"

namespace play {

namespace {
// Runs what follows a lost level and the ways out of one. OnFailed notes the cause in
// CurrentFailType, raises NeedResurrection and pushes an offer. An accepted offer goes through
// Resurrection, which picks its kind of revive from that cause and then lets ResumeGame close the
// panel, while OnIncentiveTimeOver swaps the offer for the fail page. The exits to restart, next
// or home mostly pop their panels first and rebuild or change scene from the pop's callback.
// Callbacks that need the controller hold a Ref to it and test that before use.
data::GameInstance& Game() { return data::GameInstance::Instance(); }
bool IsDaily() { return sidemodes::DailyPuzzleManager::Instance().IsDailyGame; }
bool NormalMode() { return Game().IsNormalMode(); }
services::AnalysisUtil& Analysis() { return services::AnalysisUtil::Instance(); }
shell::UIManager& Panels() { return shell::UIManager::Instance(); }
shell::AudioController* Audio() { return Game().CurrentAudioController.Alive(); }

// Reads the engine application's clock, so the pause page's ad time is stored and compared on the
// same time base.
int64_t UnixMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(engine::Application::Current().Now().time_since_epoch())
      .count();
}

}  // namespace

// --- failure ----------------------------------------------------------------------------------------------------

int32_t GameController::ReviveSeconds(int32_t levelTime) {
  // Half the level time, rounded up to a full ten: 150 gives 75 and so 80, while 120 gives 60 and
  // stays. The division drops an odd second, so 121 also gives 60, and 0 stays 0.
  const int32_t half = levelTime / 2;
  return half % 10 == 0 ? half : (half / 10 + 1) * 10;
}

void GameController::OnFailed(std::string_view msg) {
  // The combo string has to be logged before the count list is cleared below.
  if (ComboController) base::logging::LogUtils::ComboLog("{}", ComboController->GetComboCountStr());
  // Sent before any revive, so the report describes the board as it stood at the failure.
  if (NormalMode()) SendGameOver(msg);
  if (ComboController) ComboController->ClearComboCountList();
  if (auto* audio = Audio()) audio->PauseBg();
  sound::GameFail();
  ResetLandmineSound(false);
  engine::LogInfo("Game", "Failed");
  const board::LevelData* level = CurrentLevel();
  if (msg == "bomb") {
    CurrentFailType = dialogs::FailType::Bomb;
  } else {
    // Any message other than "bomb" lands here. Only this branch marks the level as failed on time
    // and feeds the board's size, duration and deaths to the level building logic.
    CurrentFailType = dialogs::FailType::TimeOver;
    Game().SetIsTimeFailedLevel(true);
    if (level && _itemManager)
      board::LevelBuildLogic::UpdateUserFailedData(level->Column, level->Row, _itemManager->GetDurationTime(),
                                                   _itemManager->DeathCount, LevelItemCount());
  }
  // Raised before the offer is pushed: OnIncentiveTimeOver ignores calls while this is false, and
  // Resurrection lowers it again.
  NeedResurrection = true;
  if (CurrentFailType == dialogs::FailType::Bomb) {
    Panels().Push(shell::PanelType::BombTrigger, [](shell::BasePanel& panel) {
      if (auto* offer = dynamic_cast<dialogs::BombTriggerDialog*>(&panel)) offer->Init();
    });
    return;
  }
  // Without level data the time is 0, and the offer is then for 0 seconds.
  const int32_t time = level ? level->Time : 0;
  const int32_t revive = ReviveSeconds(time);
  // The log carries the plain half, not the rounded offer: for a 150 second level it says 75 while
  // the dialog is given 80.
  base::logging::LogUtils::ReviveLog("extra time is {}", time / 2);
  base::logging::LogUtils::ReviveLog("level data time is {}", time);
  // Resurrection works the seconds out again from the level's time instead of taking them from the
  // dialog, so both places must keep using ReviveSeconds or the player gets another amount than
  // the one offered.
  Panels().Push(shell::PanelType::Timeout, [revive](shell::BasePanel& panel) {
    if (auto* offer = dynamic_cast<dialogs::TimeOutDialog*>(&panel)) offer->Init(revive);
  });
}

void GameController::SendGameOver(std::string_view errorInfo) {
  const board::LevelData* level = CurrentLevel();
  board::ItemManager* board = _itemManager.get();
  // Daily puzzle levels are reported with a negative id, so level 12 goes out as -12 and stays
  // apart from the normal level 12.
  const int32_t rid = IsDaily() ? -GetRealCurrentLevel() : GetRealCurrentLevel();
  // A failure without a board or level still reports: the counts fall back to 0 and the move mode
  // to Fixed.
  Analysis().send_game_over_pv(rid, board ? board->RemainingCount() : 0, errorInfo, AllToolUse(), Game().GetGameMode(),
                               board::MoveModeExtension::GetModeChar(level ? level->MoveMode : board::MoveMode::Fixed),
                               MatchLeft(), board ? board->GetIdleMaxTime() : 0, Cloth_use, Magic_use, Shuffle_use,
                               Find_use, board::LevelManager::Instance().GetTemplateId(Game().CurrentLevel()),
                               LevelItemCount());
}

// The live tiles that still belong to a joinable pair, over a grid of the board's cells.
int32_t GameController::MatchLeft() const {
  // Works on a temporary grid and its own finder, so counting the pairs leaves the board's own
  // lookup alone. Returns 0 when there is no board or level.
  const board::LevelData* level = CurrentLevel();
  if (!_itemManager || !level) return 0;
  // The grid is indexed row first, [y][x], although GetItem takes x first. Cells without a tile
  // stay null.
  auto grid = std::make_shared<board::ItemGrid>(size_t(level->Row), std::vector<board::Item*>(size_t(level->Column)));
  float width = 0, height = 0;
  for (int32_t y = 0; y < level->Row; ++y)
    for (int32_t x = 0; x < level->Column; ++x)
      if (board::Item* tile = _itemManager->GetItem(x, y)) {
        (*grid)[size_t(y)][size_t(x)] = tile;
        // The last tile scanned sets the size for the whole grid; with no tiles left it stays 0 by
        // 0.
        width = tile->Width();
        height = tile->Height();
      }
  board::CubeWayFinder finder;
  // Columns come before rows here, the reverse of the order in which the grid was allocated.
  finder.ResetGame(grid, width, height, level->Column, level->Row);
  return finder.GetAnyWayCount(_itemManager->ActiveItemList());
}

// --- revive -----------------------------------------------------------------------------------------------------

void GameController::OnResurrectionClick(std::string from, std::function<void()> reward, std::function<void()> cancel) {
  // The revive waits for the ad helper to run the reward callback; a cancel goes to the caller's
  // own function and leaves NeedResurrection raised.
  sound::Click();
  mediation::AdHelper::UploadRewardClid(fmt::format("rid_{}", GetRealCurrentLevel()));
  engine::Ref<GameController> self(this);
  mediation::AdHelper::RewardWrapper(
      [self, reward = std::move(reward)] {
        // The caller's reward runs first and does not depend on the controller; only the revive
        // needs it to be still alive when the ad ends.
        if (reward) reward();
        if (self) self->Resurrection();
      },
      from, std::move(cancel));
}

// Keeps the ad route's order, reward first and board second, but without an ad to wait for, so the
// revive follows at once.
void GameController::OnCoinResurrectionClick(std::function<void()> reward) {
  if (reward) reward();
  Resurrection();
}

// Clears the idle tip before starting a new waiting interval, so the tip is timed from the moment
// play goes on.
void GameController::ResetIdleTip(bool restartCorrect) {
  auto& tip = experiments::Exp3Props::Instance();
  tip.Reset();
  tip.UpdateUserOperateInterval(restartCorrect);
}

void GameController::Resurrection() {
  // Lowered first, so an OnIncentiveTimeOver that arrives late no longer replaces the panel with
  // the fail page.
  NeedResurrection = false;
  if (!_itemManager) return;
  // A bomb revive adds no seconds, while a timeout revive must, since the clock has run out.
  if (CurrentFailType == dialogs::FailType::Bomb) {
    (void)experiments::Exp43Manager::Instance().IsExpB();
    _itemManager->Resurrection();
    // Only the main mode brings the countdown back here: the clock is shown, its button reset and
    // the unlimited display switched off.
    if (Game().GetGameMode() == "main") {
      GameTop.SetTopTimeActive(true);
      GameTop.ResetTopUnlimitedButton();
      GameTop.SetUnlimitedTime(false, 0, {});
      base::logging::LogUtils::RemoveTimeLog("the clock shows again after a bomb");
    }
    _itemManager->TryAddLandmine(false);
    // Group B of this experiment plays without bombs and the magic tool, so the button's state is
    // left alone there.
    if (MagicButton && !experiments::Exp1Manager::Instance().IsExpB()) MagicButton->CheckState();
    ResetIdleTip(experiments::Exp3Props::Instance().IsGroupC());
  } else {
    const int32_t time = CurrentLevel() ? CurrentLevel()->Time : 0;
    const int32_t revive = ReviveSeconds(time);
    base::logging::LogUtils::ReviveLog("extra time is {}", time / 2);
    base::logging::LogUtils::ReviveLog("level data time is {}", time);
    base::logging::LogUtils::ReviveLog("Resurrection time is {}", revive);
    _itemManager->SetLandmineAnim(false);
    // For a 150 second level this hands the board 80 seconds, the same figure OnFailed gave the
    // dialog.
    _itemManager->Resurrection(float(revive));
    // Only timeout revives add to this total; the bomb branch does not touch it.
    data::PlayerConfig::AddTotalReviveCount();
  }
  // Comes last, so the board is already revived when the offer closes and the music returns.
  ResumeGame();
}

void GameController::OnIncentiveTimeOver() {
  // After a revive the flag is down and the call does nothing, which keeps a late timer from
  // failing a running level.
  if (!NeedResurrection) return;
  // Copied by value because the fail page is set up later, inside two nested callbacks, when
  // CurrentFailType may have changed.
  const dialogs::FailType type = CurrentFailType;
  Panels().Pop({}, [type](shell::BasePanel&) {
    Panels().Push(shell::PanelType::Fail_B, [type](shell::BasePanel& panel) {
      if (auto* dialog = dynamic_cast<dialogs::FailedDialog_B*>(&panel)) dialog->CurrentFailType = type;
    });
  });
}

void GameController::ResumeGame(std::function<void()> action) {
  // Outside normal mode no panel is popped and the action is not run; only the mismatch reset at
  // the end still happens.
  if (NormalMode()) {
    sound::Click();
    engine::Ref<GameController> self(this);
    // The first callback brings back music and landmine sound, the second runs the caller's
    // action. Both belong to the pop, so code placed after this call must not count on them having
    // run.
    Panels().Pop(
        [self](shell::BasePanel&) {
          if (auto* audio = Audio()) audio->PlayBg(false);
          if (self) self->ResetLandmineSound(true);
        },
        [action = std::move(action)](shell::BasePanel&) {
          if (action) action();
        });
    // Every resume in normal mode counts here, whether it follows a revive or added time.
    ++Retycount;
    Analysis().send_game_start_pv(IsDaily() ? -GetRealCurrentLevel() : GetRealCurrentLevel(), "continue",
                                  Game().GetGameMode());
  }
  if (_itemManager) _itemManager->ResetTripleMismatchEvent();
}

void GameController::GainTime() {
  // The board gets its 60 seconds before the panel closes, so play goes on with the new time
  // already in place.
  if (_itemManager) _itemManager->GainTime(60);
  Analysis().send_game_add_time(Game().CurrentLevel());
  engine::Ref<GameController> self(this);
  ResumeGame([self] {
    shell::UIManager::Instance().ShowTextTip(true, "Time +60s");
    // Time can be added before the level has begun; then nothing else here would start it, so the
    // board is started once the panel is gone.
    if (self && self->_itemManager && !self->_itemManager->GameStarted()) self->_itemManager->BeginGame();
  });
}

void GameController::OnUnlimitedResumeClick() {
  // The panel closes even when there is no board. This path does not use ResumeGame, so no
  // "continue" start is reported.
  Panels().Pop();
  if (!_itemManager) return;
  _itemManager->ResetOnUnlimited();
  _itemManager->SetLandmineAnim(false);
  GameTop.SetTopTimeActive(false);
  GameTop.ResetTopUnlimitedButton();
  // Shows the board's RealLevelTime as the value behind the unlimited display; no follow-up is
  // needed, so the callback is empty.
  GameTop.SetUnlimitedTime(true, _itemManager->RealLevelTime, {});
}

void GameController::LoadAdRewardWapper(std::function<void()> action, std::string, std::string from,
                                        std::function<void()> cancel) {
  mediation::AdHelper::RewardWrapper(std::move(action), from, std::move(cancel));
}

// --- the pause page -----------------------------------------------------------------------------------------------

void GameController::OnResumeClick() { Analysis().send_game_stopmenu_btncontinue(GetRealCurrentLevel()); }
void GameController::OnResumeClose() { Analysis().send_game_stopmenu_btnclose(GetRealCurrentLevel()); }

// Only reports the press and clicks; leaving the level is the work of GoHome.
void GameController::OnHomeClick() {
  Analysis().send_game_stopmenu_btnhome(GetRealCurrentLevel());
  sound::Click();
}

void GameController::OnThemeClick() {
  Panels().Push(shell::PanelType::Theme);
  sound::Click();
  Analysis().Send_theme_pv("setting", 1);
}

bool GameController::IsCanShowPausePageInterstitialAd() {
  // A full minute must have passed: 59999 ms is still too soon, 60000 ms is enough.
  return UnixMillis() - mediation::AdHelper::LastPausePageInterstitialShowTimeLong() > 59999;
}

void GameController::ResetPausePageInterstitialAdInterval() {
  // The helper returns a reference, so this assignment moves the shared time stamp and starts the
  // minute tested above anew.
  mediation::AdHelper::LastPausePageInterstitialShowTimeLong() = UnixMillis();
}

// --- restart, skip --------------------------------------------------------------------------------------------------

void GameController::OnRestartClick(std::string from) {
  sound::Click();
  if (auto* audio = Audio()) audio->PlayBg(true);
  // ResetGame lowers this flag at its end, so it covers the whole rebuild.
  mIsRestart = true;
  if (!NormalMode()) return;
  engine::Ref<GameController> self(this);
  // The rebuild waits for the pop, by which time the controller may be gone, hence the Ref and its
  // test.
  Panels().Pop({}, [self, from = std::move(from)](shell::BasePanel&) {
    if (!self) return;
    // Must be set before ResetGame: OnCreateItem reads it to decide whether the unlimited time
    // effect waits or starts at once.
    Game().LastGameFromScene = data::GameInstance::GameFromScene::Game;
    self->ClearAllFunctionCount();
    self->ResetGame(from);
  });
}

void GameController::OnPauseRestartClick() {
  Analysis().send_game_stopmenu_btnrestart(GetRealCurrentLevel());
  OnRestartClick("pause_restart");
}

void GameController::OnFailRestartClick() {
  Analysis().send_game_over_restart(GetRealCurrentLevel());
  Game().SetHasFailedRetry(true);
  // The tag matters: ResetGame tests it to put an interstitial before the new board, and the start
  // report turns it into "replay".
  OnRestartClick("failure_restart");
  isRestartForTimeOver = true;
  if (_itemManager) _itemManager->ResetTripleMismatchEvent();
}

// The level is skipped only from the reward callback; a cancelled ad runs the caller's function
// and the level stays.
void GameController::OnSkipLevelClick(std::string from, std::function<void()> cancel) {
  sound::Click();
  mediation::AdHelper::UploadRewardClid(fmt::format("rid_{}", GetRealCurrentLevel()));
  engine::Ref<GameController> self(this);
  mediation::AdHelper::RewardWrapper(
      [self] {
        if (self) self->SkipLevel();
      },
      from, std::move(cancel));
}

void GameController::SkipLevel() {
  Panels().Pop();
  if (_itemManager) _itemManager->FunctionGoToNext();
}

// --- next -----------------------------------------------------------------------------------------------------------

bool GameController::ChapterMapCheck() const {
  // Applies to ordinary levels only: activity and daily puzzle games never open the chapter map
  // from here.
  auto& game = Game();
  return NormalMode() && !sidemodes::ActivityGame::Instance().IsActivityGame && !IsDaily() && game.UseMapMode &&
         game.CheckMapAmount();
}

bool GameController::LandmarkCheck() const {
  if (!NormalMode() || sidemodes::ActivityGame::Instance().IsActivityGame) return false;
  return progression::WorldTripSaveSystem::Instance().NeedPlayLandmark();
}

bool GameController::ChallengeCheck() const {
  // Level 56 must be both the current and the highest level, on its first arrival.
  // CheckNormalGuide clears that arrival flag once it handles the newest level, so this test has
  // to come before the level is built.
  auto& game = Game();
  return NormalMode() && game.ChallengeABTest() != 0 && game.CurrentLevel() == 56 && game.NormalMaxLevel() == 56 &&
         game.IsFirstArriveLevel;
}

void GameController::OnNextGameClick() {
  sound::Click();
  if (!NormalMode()) return;
  Analysis().send_game_win_next(GetRealCurrentLevel());
  // Group A leaves through the chapter map, the others through the world trip. The first matching
  // branch below wins, so their order is the priority: map or landmark, challenge, badge, daily,
  // then the plain next level.
  const bool mapFlow = experiments::Exp32Manager::Instance().IsExpA();
  if (mapFlow ? ChapterMapCheck() : LandmarkCheck()) {
    if (mapFlow) {
      Game().SetUnlockChapterPlayed(false);
      FromGameToMap();
    } else {
      FromGameToWorldTrip();
    }
  } else if (ChallengeCheck()) {
    engine::Ref<GameController> self(this);
    Panels().Push(shell::PanelType::ChallengeInfo, [self](shell::BasePanel& panel) {
      // The next level starts only when the info panel runs its NextAction.
      panel.NextAction = [self] {
        if (self) self->NextGame();
      };
    });
  } else if (sidemodes::ActivityManager::Instance().IsBadgeLevel(GetRealCurrentLevel())) {
    sidemodes::ActivityGame::Instance().ToEvent();
  } else if (IsDaily()) {
    BackToHomeForDailyPuzzle();
  } else if (mapFlow) {
    NextGame();
  } else if (_worldTripLandmarkChannel) {
    engine::LogInfo("Game", "_worldTripLandmarkChannel 事件调用");
    // The event carries the level before the current one: with 21 as the current level it raises
    // 20.
    _worldTripLandmarkChannel->RaiseEvent(GetRealCurrentLevel() - 1);
  } else {
    engine::LogInfo("Game", "_worldTripLandmarkChannel 为努力了 事件不能调用");
  }
  // Runs after every branch, so a tool guide does not outlive the win; dropping the reference
  // keeps a second press from ending it twice.
  if (guideFunctionButton) {
    guideFunctionButton->ExitGuideState();
    guideFunctionButton.Reset();
  }
}

void GameController::NextGame() {
  Analysis().SendCrashlytics("Start NextGame");
  Analysis().SendCrashlytics("PopAllStart");
  engine::Ref<GameController> self(this);
  // All panels go first, and the rebuild sits in the callback so that it does not run beneath
  // them.
  Panels().PopAll(
      {},
      [self](shell::BasePanel&) {
        if (!self) return;
        if (auto* audio = Audio()) audio->PlayBg(true);
        // Brings the run's level copy in line with the stored level before the new board is built.
        data::PlayerConfig::Run().LevelCopy = data::PlayerConfig::GetLevel();
        Game().LastGameFromScene = data::GameInstance::GameFromScene::Game;
        self->ResetGame("next");
      },
      true, 10);
  // Marks that the pop was requested; the rebuild inside the callback may still be to come.
  Analysis().SendCrashlytics("End NextGame");
}

// --- home -----------------------------------------------------------------------------------------------------------

void GameController::SwitchHome() {
  experiments::Exp32Manager::Instance().IsExpA() ? shell::SceneController::Instance().ToHome()
                                                 : shell::SceneController::Instance().ToWorldTripHome();
}

void GameController::PopAndGoHome(std::function<void()> beforeSwitch) {
  // Stars go at once, while the scene change waits for the pop. The optional step runs between the
  // two, and the callback needs no controller because SwitchHome is static.
  ClearStar();
  Panels().Pop([before = std::move(beforeSwitch)](shell::BasePanel&) {
    if (before) before();
    SwitchHome();
  });
}

void GameController::GoHome() { PopAndGoHome(); }

void GameController::BackToHomeForInAppActivity() {
  sound::Click();
  PopAndGoHome();
}

void GameController::BackToHomeForDailyPuzzle() {
  sound::Click();
  // Set just before the switch, so the flag is in place when the home scene opens.
  PopAndGoHome([] { sidemodes::DailyPuzzleManager::Instance().SetFromGame(true); });
}

void GameController::FromGameToMap() {
  // The flag goes up before the scene call, so the home scene can tell that it was entered from a
  // game.
  Game().GameToMap = true;
  shell::SceneController::Instance().ToHome();
}

void GameController::FromGameToWorldTrip() {
  // Unlike PopAndGoHome, this does not wait for the pop before it changes scene.
  Panels().Pop();
  Game().GameToWorldTrip = true;
  shell::SceneController::Instance().ToWorldTripHome();
}

void GameController::OnMapInfoClick() {
  Game().GameToMap = true;
  shell::SceneController::Instance().ToHome();
}

}  // namespace play
