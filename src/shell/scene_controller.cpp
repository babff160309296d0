// Scene switching behind the curtain. One switch at a time: from its request until its scene has activated, a
// second request is refused (logged), so that the scene that activates is always the one CurrentScene names.
// A scene that no folder has registered yet is refused the same way, and the game stays where it is.
#include "shell/scene_controller.h"

#include "base/object_pool_manager.h"
#include "board/views/board_views.h"
#include "data/game_instance.h"
#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "mediation/game/ad_helper.h"
#include "shell/breadcrumb.h"
#include "shell/ui_manager.h"
#include "sidemodes/mini_game_manager.h"

namespace shell {

namespace {
// Indexed by the enum's value, so the order must match Scene exactly: WorldTrip is 7 and takes the
// eighth name. A new scene needs its name at the same position.
constexpr std::string_view kSceneNames[] = {
    "Loading",          "Home",      "Game",         "ChristmasGame", "MiniGameEntrance", "IQMiniGame",
    "HighHeelMiniGame", "WorldTrip", "WorldTripHome"};

void FreeBoardPools() {
  if (auto* pools = base::ObjectPoolManager::Instance()) pools->FreeAll();
}
}  // namespace

SceneController& SceneController::Instance() {
  static engine::RunLocal<SceneController> instance;
  return *instance;
}

std::string_view SceneController::SceneName(Scene scene) { return kSceneNames[static_cast<size_t>(scene)]; }

// Operation is kept after its scene has activated, so a non-null pointer alone does not mean that
// a load is waiting.
bool SceneController::IsLoadPending() const { return Operation && !Operation->IsDone(); }

bool SceneController::IsMiniGameScene() const {
  return CurrentScene == Scene::IQMiniGame || CurrentScene == Scene::HighHeelMiniGame;
}

// A held preload blocks switches to other scenes: after TryLoadHome, ToGame is refused while
// ToHome goes ahead and uses that load.
bool SceneController::CanSwitch(Scene scene) const {
  if (!engine::Scenes::Instance().Has(SceneName(scene))) {
    engine::LogWarning("Scene", "there is no scene {} yet; staying on {}", SceneName(scene), SceneName(CurrentScene));
    return false;
  }
  if (switching_ || (IsLoadPending() && loading_ != scene)) {
    engine::LogWarning("Scene", "a switch to {} is under way; the switch to {} is ignored", SceneName(loading_),
                       SceneName(scene));
    return false;
  }
  return true;
}

// True while any load is pending, even one for another scene. The To methods rule that out with
// CanSwitch first, which also makes it sound for them to ignore this result.
bool SceneController::TryLoad(Scene scene) {
  if (IsLoadPending()) return true;
  if (!engine::Scenes::Instance().Has(SceneName(scene))) {
    engine::LogWarning("Scene", "there is no scene {} to load", SceneName(scene));
    return false;
  }
  Operation = engine::Scenes::Instance().LoadAsync(SceneName(scene), /*allowActivation=*/false);
  loading_ = scene;
  return true;
}

// Needs a non-null Operation, so CanSwitch and TryLoad must have succeeded before.
void SceneController::SwitchTo(Scene scene, bool homeBreadcrumbs) {
  switching_ = true;
  // Hooked up before activation is allowed, so that the end of the load cannot be missed;
  // otherwise switching_ would stay set and refuse every later switch.
  Operation->Done().OnDone(lifetime_, [] { SceneController::Instance().switching_ = false; });
  const bool announce = scene == Scene::Home || scene == Scene::WorldTripHome;
  if (!SceneTransition) {
    if (announce) Breadcrumb("SceneTransitionNull");
    Activate(scene, announce);
    return;
  }
  if (homeBreadcrumbs) Breadcrumb("SceneTransitionNotNull");
  // Set before Exit, because OnExitEnd takes whatever action is there when the closing animation
  // ends. Activation thus waits for that animation event.
  SceneTransition->OnExitEndAction = [scene, announce] { SceneController::Instance().Activate(scene, announce); };
  if (homeBreadcrumbs) Breadcrumb("SceneTransitionExit");
  SceneTransition->Exit();
  if (homeBreadcrumbs) Breadcrumb("ToHomeEnd");
}

// CurrentScene changes as soon as activation is allowed, not when the load is done, so
// IsMiniGameScene already answers for the new scene while switching_ is still true. The panels are
// released last.
void SceneController::Activate(Scene scene, bool announceActive) {
  if (Operation) Operation->AllowActivation(true);
  CurrentScene = scene;
  if (announceActive) Breadcrumb("OnSceneChange_" + engine::Scenes::Instance().ActiveName());
  OnSceneChange();
}

void SceneController::OnSceneChange() {
  Breadcrumb("ReleaseAll");
  UIManager::Instance().ReleaseAll();
}

void SceneController::ToGame(bool isChallenge) {
  if (!CanSwitch(Scene::Game)) return;
  Breadcrumb("ToGameStart");
  // For a challenge the mode is left as the caller set it, so it has to be set before this call.
  if (!isChallenge) data::GameInstance::Instance().CurrentChallengeMode = data::ChallengeMode::Normal;
  TryLoad(Scene::Game);
  SwitchTo(Scene::Game);
  // While the curtain comes down, not in this frame, which starts it.
  engine::Application::Current().PostNextFrame(board::views::WarmPictureFont);
  Breadcrumb("ToGameStart");
}

void SceneController::ToHome() {
  // The check comes before any side effect: a refused switch leaves the challenge mode, the banner
  // and the pools as they were.
  if (!CanSwitch(Scene::Home)) return;
  data::GameInstance::Instance().CurrentChallengeMode = data::ChallengeMode::None;
  Breadcrumb("HideBanner");
  mediation::AdHelper::HideBanner();
  Breadcrumb("TryLoadHome");
  TryLoad(Scene::Home);
  FreeBoardPools();
  SwitchTo(Scene::Home, /*breadcrumbs=*/true);
}

void SceneController::ToWorldTripHome() {
  if (!CanSwitch(Scene::WorldTripHome)) return;
  data::GameInstance::Instance().CurrentChallengeMode = data::ChallengeMode::None;
  Breadcrumb("HideBanner");
  mediation::AdHelper::HideBanner();
  Breadcrumb("TryLoadHome");
  TryLoad(Scene::WorldTripHome);
  FreeBoardPools();
  SwitchTo(Scene::WorldTripHome);
}

void SceneController::ToChristmas() {
  if (!CanSwitch(Scene::ChristmasGame)) return;
  TryLoad(Scene::ChristmasGame);
  FreeBoardPools();
  SwitchTo(Scene::ChristmasGame);
}

void SceneController::ToMiniGameEntrance(std::string_view from) {
  // Sent before the check, so the page view counts even when the switch is refused.
  sidemodes::MiniGameManager::Instance().SendMiniGamePV(from);
  if (!CanSwitch(Scene::MiniGameEntrance)) return;
  TryLoad(Scene::MiniGameEntrance);
  SwitchTo(Scene::MiniGameEntrance);
}

void SceneController::ToMiniGame(MiniGameType type) {
  // Any value other than iq leads to HighHeelMiniGame.
  const Scene scene = type == MiniGameType::iq ? Scene::IQMiniGame : Scene::HighHeelMiniGame;
  if (!CanSwitch(scene)) return;
  TryLoad(scene);
  SwitchTo(scene);
}

void SceneController::ToWorldTrip() {
  // The world-trip scene-change panel covers this switch with its own animation.
  if (!CanSwitch(Scene::WorldTrip)) return;
  TryLoad(Scene::WorldTrip);
  // Does by hand what SwitchTo does, without the curtain. The flag and its reset must be in place
  // before Activate lets the load finish.
  switching_ = true;
  Operation->Done().OnDone(lifetime_, [] { SceneController::Instance().switching_ = false; });
  Activate(Scene::WorldTrip, false);
}

void SceneController::TryLoadGame() { TryLoad(Scene::Game); }
// Preloads skip CanSwitch: while a load is pending, a further preload changes nothing, even for
// another scene.
void SceneController::TryLoadHome() { TryLoad(Scene::Home); }
void SceneController::TryLoadWorldTripHome() { TryLoad(Scene::WorldTripHome); }
void SceneController::TryLoadChristmas() { TryLoad(Scene::ChristmasGame); }
void SceneController::TryLoadMiniGameEntrance() { TryLoad(Scene::MiniGameEntrance); }
void SceneController::TryLoadMiniGame(MiniGameType type) {
  TryLoad(type == MiniGameType::iq ? Scene::IQMiniGame : Scene::HighHeelMiniGame);
}
void SceneController::TryLoadWorldTrip() { TryLoad(Scene::WorldTrip); }

// --- SceneTransition -----------------------------------------------------------------------------------------------

void SceneTransition::Awake() {
  if (!animator) animator = GetNode().Get<engine::Animator>();
  if (startOpen) {
    IsEntered = true;
    EnteredTaskCompletionSource.Set(true);
  }
  Block(!startOpen);
  // The curtain created last replaces the one before it, so a switch closes the newest.
  SceneController::Instance().SceneTransition = this;
}

void SceneTransition::Block(bool blocked) {
  if (blocker) blocker->blocksRaycasts = blocked;
}

// Taps stay blocked during the opening; OnEnterEnd lifts the block.
void SceneTransition::Enter() {
  if (animator) animator->SetTrigger("Enter");
  for (auto& child : animators)
    if (child) child->SetTrigger("Enter");
}

void SceneTransition::OnEnterEnd() {
  // The action is taken out before it runs, so it runs once and may set a new one for the next
  // opening. It still sees IsEntered false and the taps blocked.
  if (auto action = std::exchange(OnEnterEndAction, nullptr)) action();
  IsEntered = true;
  Block(false);
  EnteredTaskCompletionSource.Set(true);
}

// Blocks taps at once, before the animation starts. Only the main animator gets the trigger, not
// the child animators, and IsEntered keeps its value.
void SceneTransition::Exit() {
  Block(true);
  if (animator) animator->SetTrigger("Exit");
  Breadcrumb("Animator");
  Breadcrumb("ReleaseAll");
}

void SceneTransition::OnExitEnd() {
  // This is where a switch behind the curtain activates its scene; with no action set, the closing
  // has no further effect.
  if (auto action = std::exchange(OnExitEndAction, nullptr)) action();
}

}  // namespace shell
