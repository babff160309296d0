/*
 * Builds the developer buttons when the panel wakes and turns each press into a call on the game
 * controller, the saved progress or the experiments. Actions that need a number go through the
 * input panel and carry on in a callback once text arrives. Automatic play is a coroutine that
 * shares a flag, a run number and the application's time scale with the buttons. The level form
 * works indirectly: it stores an override in DebugController and then restarts the current level.
 * References are checked with Alive before use, so a part absent from the template disables just
 * its own function.
 */
#include "debug/debug_view.h"

#include <algorithm>

#include "base/logging/log_utils.h"
#include "board/level_data.h"
#include "board/level_manager.h"
#include "board/player_ability_manager.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "data/tables.h"
#include "debug/debug_controller.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "experiments/exp9_tile_lock_manager.h"
#include "experiments/experiment_client.h"
#include "experiments/experiment_switches.h"
#include "play/game_controller.h"
#include "progression/star_store.h"
#include "progression/world_trip.h"
#include "shop/consumables.h"
#include "sidemodes/daily_puzzle_manager.h"

namespace debug {

namespace {
data::GameInstance& Game() { return data::GameInstance::Instance(); }
play::GameController* Controller() { return play::GameController::Instance(); }
bool InDailyGame() { return sidemodes::DailyPuzzleManager::Instance().IsDailyGame; }
engine::Application& App() { return engine::Application::Current(); }
}  // namespace

void DebugView::Awake() {
  const bool debug = DebugController::isDebugMode();
  engine::LogInfo("debug", "DebugController.isDebugMode(){}", debug ? "True" : "False");
  if (!debug) {
    // Outside debug mode the node goes before a button is made or a listener is added.
    GetNode().Destroy();
    return;
  }
  auto& assets = engine::Assets::Instance();
  // Without this asset _starSaveSystem stays null, and ToGoto then skips the stars but still does
  // the rest of the jump.
  if (assets.Has(progression::kNormalStarSaveSystemAddress))
    _starSaveSystem = assets.Load<progression::NormalStarSaveSystem>(progression::kNormalStarSaveSystemAddress);

  addPropsButton = AddNormalButton("Add\nProp", [this] { OnAddProps(); });
  lastButton = AddNormalButton("Last", [this] { OnLast(); });
  victoryButton = AddNormalButton("Next", [this] { OnNext(); });
  autoPlay = AddNormalButton("Auto", [this] { OnAuto(); });
  accelerationButton = AddNormalButton("X1", [this] { OnAcceleration(); });
  gotoButton = AddNormalButton("Goto", [this] { OnGoto(); });
  addStarButton = AddNormalButton("Add\nStar", [this] { OnAddStar(); });
  expButton = AddNormalButton("Exp\nPanel", [this] { OnExpPanel(); });
  logModeButton = AddNormalButton("Log\nMode", [this] { OnLogMode(); });
  GameTunerTimeButton = AddNormalButton("Time\nLimit", [this] { OnTimeLimit(); });

  if (auto* button = debugLevelButton.Alive()) button->OnClick.Add(this, &DebugView::ToggleLevelForm);
  if (auto* button = debugLevelDecisionButton.Alive()) button->OnClick.Add(this, &DebugView::OnDebugLevelDecision);
  WireShowButton();
  GetNode().SetActive(true);
}

void DebugView::OnDisable() {
  // A scene change ends the routine with the panel: automatic play must not leave the game fast.
  if (!_isAutoPlaying) return;
  // The new number makes a suspended MatchHintPair fail its run check, so it can't change the flag
  // or the time scale later. That is why both are put back here instead.
  ++autoRun_;
  SetIsAutoPlaying(false);
  ReleaseTimeScale();
}

DebugButton* DebugView::AddNormalButton(const std::string& text, std::function<void()> action) {
  engine::Node* parent = buttonsParent.Alive();
  // A null result is allowed: the button is then missing, and later label changes skip it through
  // Alive.
  if (!parent) return nullptr;
  engine::Node* copy = engine::Assets::Instance().Instantiate(buttonTemplate, parent);
  auto* button = copy ? copy->Get<DebugButton>() : nullptr;
  if (!button) return nullptr;
  button->Init(text, std::move(action));
  return button;
}

void DebugView::GetInput(const std::string& description, std::function<void(const std::string&)> action) {
  if (auto* panel = debugInputPanel.Alive()) panel->Open(description, std::move(action));
}

void DebugView::SetIsAutoPlaying(bool on) {
  // Changes just the flag and the label. The routine notices a cleared flag at its next check and
  // releases the time scale itself.
  _isAutoPlaying = on;
  if (auto* button = autoPlay.Alive()) button->SetDescription(on ? "Stop" : "Auto");
}

// --- the buttons
// ------------------------------------------------------------------------------------------------------

void DebugView::OnAddProps() {
  using data::Counter;
  // Adds to the stored counts first, so that the running game, if there is one, resets its tool
  // counts afterwards from the new values.
  for (Counter tool : {Counter::FUN_CHANGE, Counter::FUN_FIND, Counter::FUN_MAGIC, Counter::FUN_SHUFFLE,
                       Counter::FUN_ROCKET, Counter::FUN_Next})
    data::PlayerConfig::Count(tool).AddCount(1);
  if (auto* game = Controller()) game->ResetFunctionCount();
}

void DebugView::OnLast() {
  if (InDailyGame()) return;
  if (auto* game = Controller()) game->ToLevel(Game().CurrentLevel() - 1);
}

void DebugView::OnNext() {
  if (auto* game = Controller()) game->DeathAll();
}

void DebugView::OnAuto() {
  // While the game is paused (time scale 0) a press neither starts nor stops automatic play.
  if (App().Time().timeScale == 0) return;
  if (_isAutoPlaying) {
    SetIsAutoPlaying(false);
    return;
  }
  SetIsAutoPlaying(true);
  // Each start takes a fresh number. After a quick stop and start the old routine may still be
  // waiting for its frame; it then sees a foreign number and leaves without ending the new run.
  Start(MatchHintPair(++autoRun_));
}

void DebugView::OnAcceleration() {
  // Nothing speeds up here: MatchHintPair applies TimeScale on its next frame, so outside
  // automatic play the choice is just remembered.
  _isAccelerating = !_isAccelerating;
  if (auto* button = accelerationButton.Alive()) button->SetDescription(_isAccelerating ? "X8" : "X1");
}

void DebugView::OnGoto() {
  GetInput("点击输入要跳转的关卡", [this](const std::string& text) { ToGoto(text); });
}

void DebugView::OnAddStar() {
  GetInput("增加星星数量", [this](const std::string& text) { AddStars(text); });
}

void DebugView::OnExpPanel() { experiments::ExperimentClient::OpenExperimentsPanel(); }

void DebugView::OnLogMode() {
  const std::string mode = base::logging::LogUtils::SwitchLogState();
  if (auto* button = logModeButton.Alive()) button->SetDescription("LogType\n" + mode);
}

void DebugView::OnTimeLimit() { board::GameTunerUtil::Instance().InputTimes(); }

// --- automatic play
// ---------------------------------------------------------------------------------------------------

void DebugView::ReleaseTimeScale() {
  // A pause is also a time scale, 0, so writing 1 without this test would resume a paused game.
  if (App().Time().timeScale != 0) App().SetTimeScale(1);
}

engine::Task<> DebugView::MatchHintPair(uint32_t run) {
  // The flag alone isn't enough, since a newer run may have set it again; the number tells whose
  // flag it is.
  const auto stillOn = [this, run] { return _isAutoPlaying && autoRun_ == run; };
  auto* game = Controller();
  // The first pair is matched at once, without a wait. If that fails, the time scale hasn't been
  // touched yet, so clearing the flag is enough.
  if (!stillOn() || !game || !game->MatchHintPair()) {
    if (autoRun_ == run) SetIsAutoPlaying(false);
    co_return;
  }
  float t = 0;
  while (stillOn()) {
    if (t < 1.0f) {
      // Written again each frame, so a press of the speed button takes effect during a run, while
      // a time scale of 0 is left alone to keep the pause.
      if (App().Time().timeScale != 0) App().SetTimeScale(TimeScale());
      co_await engine::NextFrame();
      t += App().Time().deltaTime;
      continue;
    }
    // Fetched again because frames have passed since the last use and the controller may have
    // gone. No controller or no pair left to match ends the run.
    game = Controller();
    if (!game || !game->MatchHintPair()) break;
    t = 0;
  }
  // A newer start owns the flag and the time scale now.
  if (autoRun_ != run) co_return;
  SetIsAutoPlaying(false);
  ReleaseTimeScale();
}

// --- jumps
// --------------------------------------------------------------------------------------------------------------

void DebugView::CatchUpWorldTrip(int32_t from, int32_t to) {
  // The same steps, in the same order, as the world-trip listener takes after each won level: first the chapter
  // of the level that the win leads to, then the landmark that the won level completes. Each chapter is counted
  // once, by UnlockChapter itself.
  auto& trip = progression::WorldTripSaveSystem::Instance();
  auto& chapters = progression::CsvWorldTripChapterMgr::Ins();
  auto& landmarks = data::CsvLandMarkMgr::Ins();
  // Starting from the saved chapter keeps the loop from unlocking it again; after that a chapter
  // is handled once, when the number changes.
  int32_t lastChapter = trip.LatestChapter();
  for (int32_t level = from; level < to; ++level) {
    // Winning a level leads to the next one, hence level + 1: a jump from 4 to 6 walks levels 4
    // and 5 and looks up the chapters of levels 5 and 6.
    const int32_t chapter = progression::WorldTripUtil::GetCurrentChapter(level + 1);
    const bool known = chapters.GetModel(std::to_string(chapter)) != nullptr;
    // Chapter 0 counts only if the table has a row for it, and a chapter above the table's count
    // is passed over.
    if (chapter != lastChapter && chapter <= chapters.GetAllModeCount() && (known || chapter != 0)) {
      lastChapter = chapter;
      trip.UnlockChapter(chapter);
    }
    if (level == 0) continue;
    const int32_t id = trip.GetUnlockLandmarkID();
    const data::CsvLandMark* row = landmarks.GetModel(std::to_string(id));
    // The landmark id moves on only after UnlockLandmark reports success. One id is tested per
    // level, so at most one landmark is unlocked for each.
    if (row && row->condition_global == level && trip.UnlockLandmark(id)) trip.AddUnlockLandmarkID();
  }
  // Saved once after the loop rather than for each level.
  trip.SaveData();
}

void DebugView::ToGoto(const std::string& text) {
  if (!Game().IsNormalMode() || InDailyGame()) return;
  int32_t target = 0;
  if (!ParseInt(text, target)) return;
  if (experiments::Exp32Manager::Instance().IsExpB()) {
    const int32_t highest = Game().NormalMaxLevel();
    // Runs only for a jump beyond the highest level reached. From 10 to 12 the stars cover levels
    // 10, 11 and 12, the target included, while the world trip covers just 10 and 11.
    if (highest < target) {
      if (_starSaveSystem)
        for (int32_t level = highest; level <= target; ++level)
          _starSaveSystem->SetLevelStars(level, App().Rng().Range(1, 4), false, true);
      CatchUpWorldTrip(highest, target);
    }
  }
  // The jump comes after the records, so the target level starts with stars and world trip already
  // filled in.
  if (auto* game = Controller()) game->ToLevel(target);
  experiments::Exp9TileLockManager::Instance().UnlockTiles(target, false);
}

void DebugView::AddStars(const std::string& text) {
  int32_t n = 0;
  // Text that isn't a number leaves the saves and the level as they are.
  if (!ParseInt(text, n)) return;
  auto* game = Controller();
  if (!game) return;
  const int32_t m = Game().NormalMaxLevel();
  const int32_t a = game->GetSaveLastStar(m);
  if (a > 0) {
    if (a < 3) game->SetSaveLastStar(m, 3 - a);
    n = n + a - 3;
  }
  // Three stars fill a level. With m = 10, no stars saved there and n = 7, k is 2, so levels 10
  // and 11 get 3 each; r is 1, so level 12 gets 1 and the jump goes to 13. With n = 6, r is 0 and
  // the jump goes to 12.
  const int32_t k = n / 3;
  if (n > 2)
    for (int32_t level = m; level < m + k; ++level) game->SetSaveLastStar(level, 3);
  const int32_t r = n % 3;
  int32_t target = m + k;
  if (r > 0) {
    game->SetSaveLastStar(m + k, r);
    target = m + k + 1;
  }
  game->ToLevel(target);
  experiments::Exp9TileLockManager::Instance().UnlockTiles(target, false);
}

// --- the level form -------------------------------------------------------------------------------------------------

void DebugView::ToggleLevelForm() {
  if (auto* form = debugLevelPanel.Alive()) form->SetActive(!form->ActiveSelf());
}

void DebugView::OnDebugLevelDecision() {
  std::array<int32_t, 5> values{};
  // All five fields must exist and parse before anything is stored. One bad field keeps the
  // earlier override, the running level and the open form.
  for (size_t i = 0; i < values.size(); ++i) {
    auto* field = debugLevelInput[i].Alive();
    if (!field || !ParseInt(field->Text(), values[i])) return;
  }
  board::LevelData level;
  level.Column = values[0];
  level.Row = values[1];
  level.Time = values[2];
  level.Rocket = values[3];
  level.LandmineCount = values[4];
  const auto& ways = board::LevelManager::AllMoveWay;
  const int32_t way = debugLevelMoveWay ? debugLevelMoveWay->Value() : 0;
  // The clamp keeps the index inside the list, so a dropdown value of -1 picks the first move way.
  // The list must have at least one entry.
  level.MoveWay = ways[size_t(std::clamp<int32_t>(way, 0, int32_t(ways.size()) - 1))];
  level.Style = debugLevelStyle ? debugLevelStyle->Value() : 0;
  // Stored before ToLevel, so that the restarted level finds it pending. It replaces an override
  // not yet used, and the lower limits are applied later, in DebugController::Update.
  DebugController::DebugLevel() = level;
  if (auto* game = Controller()) game->ToLevel(Game().CurrentLevel());
  ToggleLevelForm();
}

}  // namespace debug
