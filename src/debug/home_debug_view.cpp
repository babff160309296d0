/*
 * Connects the home scene's debug buttons to the daily puzzle manager and runs automatic passing
 * on the chapter map. Both components destroy their node when debug mode is off. Automatic passing
 * is a coroutine steered by a flag and a run number, and it also ends when the game's IsPlaying
 * goes false.
 */
#include "debug/home_debug_view.h"

#include "data/game_instance.h"
#include "debug/debug_controller.h"
#include "engine/core/application.h"
#include "engine/core/run_local.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "shell/home_controller.h"
#include "sidemodes/daily_puzzle_manager.h"

namespace debug {

// --- the daily puzzle's dates
// -----------------------------------------------------------------------------------------

void HomeDebugView::Awake() {
  if (!DebugController::isDebugMode()) {
    GetNode().Destroy();
    return;
  }
  WireShowButton();
  using Daily = sidemodes::DailyPuzzleManager;
  const struct {
    engine::Ref<engine::Button>& button;
    void (Daily::*move)();
  } rows[] = {{nextDay, &Daily::AddDay},
              {lastDay, &Daily::ReduceDay},
              {nextMonth, &Daily::AddMonth},
              {lastMonth, &Daily::ReduceMonth},
              {addProgress, &Daily::AddProgress}};
  for (const auto& row : rows)
    if (auto* button = row.button.Alive())
      button->OnClick.Add(this, [move = row.move] {
        auto& daily = Daily::Instance();
        if (daily.IsDailyActive()) (daily.*move)();
      });
}

// --- the map's automatic passing
// --------------------------------------------------------------------------------------

namespace {
engine::RunLocal<bool> ignoreToGame;
}

bool& DebugMap::IgnoreToGame() { return *ignoreToGame; }

void DebugMap::Awake() {
  GetNode().SetActive(false);
  if (!DebugController::isDebugMode()) {
    GetNode().Destroy();
    return;
  }
  if (auto* button = autoButton.Alive()) button->Init("Auto", [this] { AutoUnlock(); });
  GetNode().SetActive(true);
  if (auto* button = ignoreButton.Alive()) button->Init(IgnoreToGame() ? "Stay" : "GoTo", [this] { ToggleIgnore(); });
}

void DebugMap::ToggleIgnore() {
  bool& ignore = IgnoreToGame();
  ignore = !ignore;
  if (auto* button = ignoreButton.Alive()) button->SetDescription(ignore ? "Stay" : "GoTo");
}

void DebugMap::SetIsAutoPlaying(bool on) {
  isAutoPlaying = on;
  if (auto* button = autoButton.Alive()) button->SetDescription(on ? "Stop" : "Auto");
}

void DebugMap::AutoUnlock() {
  if (isAutoPlaying) {
    // Clears just the flag; the routine ends itself after its current wait.
    SetIsAutoPlaying(false);
    return;
  }
  // Looked up at the first start unless already set.
  if (!homeController) homeController = engine::Ref<shell::HomeController>(shell::HomeController::Instance());
  SetIsAutoPlaying(true);
  Start(AutoPass(++run_));
}

engine::Task<> DebugMap::AutoPass(uint32_t run) {
  auto& game = data::GameInstance::Instance();
  const auto playing = [&game] { return game.IsPlaying; };
  game.SetCurrentLevel(game.NormalMaxLevel());
  // Set before the loop, because a false IsPlaying would end the run after one step.
  game.IsPlaying = true;
  if (!isAutoPlaying || run != run_) co_return;
  float t = 0;
  while (true) {
    // The wait adds up frame times to 0.3 s, about 18 frames at 60 a second, and is cut short by a
    // stop or the end of play.
    while (isAutoPlaying && t < 0.3f && playing()) {
      co_await engine::NextFrame();
      t += engine::Application::Current().Time().deltaTime;
    }
    // A newer run owns the flag now, so the old one leaves without a step and without clearing it.
    if (run != run_) co_return;
    // A stop asked for during the wait still takes this one step.
    if (auto* home = homeController.Alive()) home->AddMapProgress();
    if (isAutoPlaying && playing()) {
      t = 0;
      continue;
    }
    SetIsAutoPlaying(false);
    co_return;
  }
}

}  // namespace debug
