// The level controller's set-up, frame loop, application events, the pause page and the small properties that the
// board and the dialogs read. Level start is game_controller_level.cpp, victory game_controller_victory.cpp,
// failure and leaving game_controller_failure.cpp, boosters and guides game_controller_tools.cpp, drawings
// game_controller_lines.cpp.
#include "play/game_controller.h"

#include <fmt/format.h>

#include "base/logging/log_utils.h"
#include "board/item.h"
#include "board/line_or_point.h"
#include "board/tile_factory.h"
#include "board/time_controller.h"
#include "data/game_asset.h"
#include "data/game_instance.h"
#include "data/local_storage.h"
#include "data/player_config.h"
#include "debug/debug_controller.h"
#include "dialogs/fail_type.h"
#include "engine/core/application.h"
#include "engine/core/run_local.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "experiments/exp3_props.h"
#include "experiments/experiment_switches.h"
#include "mediation/game/ad_helper.h"
#include "play/combo_controller.h"
#include "play/fade.h"
#include "play/function_button.h"
#include "play/guide_items.h"
#include "play/hand.h"
#include "play/sounds.h"
#include "play/tool_functions.h"
#include "progression/star_store.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/event_channels.h"
#include "shell/home_controller.h"
#include "shell/scene_controller.h"
#include "shell/theme_switch.h"
#include "shell/ui_manager.h"
#include "shop/reward_pools.h"
#include "sidemodes/activity.h"
#include "sidemodes/daily_puzzle_manager.h"

namespace play {

namespace {
// Awake puts the controller here and OnDestroy takes it out again, so code that runs before or
// after the play scene gets nullptr from Instance() and has to test for it.
engine::RunLocal<engine::Ref<GameController>> instance;

// A data asset by address when someone registered it; none (and no complaint) otherwise.
template <class T>
T* LoadIfThere(const std::string& address) {
  // Has is asked before Load, so an unknown address gives nullptr. The members filled through this
  // helper in Awake may therefore be null, and their users test them first.
  auto& assets = engine::Assets::Instance();
  return assets.Has(address) ? assets.Load<T>(address) : nullptr;
}

// Seconds without a touch before Update opens the pause page by itself.
constexpr float kNoTouchSeconds = 60;
// Counted in calls of Update, not in seconds: 150 frames are 2.5 s at 60 frames per second and 5 s
// at 30.
constexpr int32_t kBannerFrames = 150;
}  // namespace

GameController::GameController() : tileFactory_(std::make_unique<board::TileFactory>()) {}
// Defaulted here and not in the header, because the header only forward-declares
// board::TileFactory and unique_ptr needs the complete type to delete it.
GameController::~GameController() = default;

GameController* GameController::Instance() { return instance->Alive(); }

// --- creation, enabling, start ----------------------------------------------------------------------------------

void GameController::Awake() {
  *instance = engine::Ref<GameController>(this);
  CanvasAdaptation.Adaptation();
  auto& panels = shell::UIManager::Instance();
  panels.PopupCanvas = PopupParent;
  panels.PanelCanvas = DialogParent;
  // LoadByGuide() hands out a reference to a flag. It is copied and then cleared, so the request
  // counts for this scene load and not for the next one.
  FromHomeHowToPlay = shell::HomeController::LoadByGuide();
  shell::HomeController::LoadByGuide() = false;
  _changeSceneEndChannel = LoadIfThere<shell::VoidEventChannelSO>(_changeSceneEndChannelRef);
  _worldTripChapterChannel = LoadIfThere<shell::IntEventChannelSO>(_worldTripChapterChannelRef);
  _worldTripLandmarkChannel = LoadIfThere<shell::IntEventChannelSO>(_worldTripLandmarkChannelRef);
  _timeInfo = LoadIfThere<shell::IntVariable>(_timeInfoRef);
  _comboInfo = LoadIfThere<shell::IntVariable>(_comboInfoRef);
  _factory = LoadIfThere<shop::RewardPoolFactorySO>(_factoryRef);
  _saveSystem = LoadIfThere<progression::NormalStarSaveSystem>(_saveSystemRef);
  StarSO = LoadIfThere<progression::NormalStarSO>(StarSORef);
  _TileFactory = tileFactory_.get();
  // An open lesson keeps the level clock paused through the end of a build, which would resume it otherwise.
  board::TimeController::SetHold(this, [this] { return openLessons_ > 0; });
  Start(InitDebugView());
}

// Every subscription is tied to listeners_, which OnDisable ends, so enabling again does not leave
// two handlers for one event. The channel pointer comes from Awake, which has to run first.
void GameController::OnEnable() {
  auto& game = data::GameInstance::Instance();
  game.OnCurrentBackgroundChange.Add(listeners_, [this](int32_t index) { ChangeBackGround(index); });
  if (game.ThemeSwitch)
    game.ThemeSwitch->OnSwitchBig.Add(listeners_, [this](const std::string& picture) {
      for (auto* image : {BackgroundImage.Get(), SlideBackgroundImage.Get()})
        if (image) image->SetSprite(picture);
    });
  // A press and its release can come in the same frame (a quick tap, a touchpad's tap): the press itself starts the
  // idle minute again, or such taps would never count as touches.
  engine::EventSystem::Instance().OnAnyPress.Add(listeners_, [this](engine::Vec2) { droneTimer = kNoTouchSeconds; });
  // The handler waits for the scene change to end before it asks for the banner and the start
  // sound. When no channel was loaded, this route starts neither.
  if (_changeSceneEndChannel)
    _changeSceneEndChannel->OnEventRaised.Add(listeners_, [this] {
      StartCheckBannerDelay();
      PlayAudioDelay();
    });
}

void GameController::OnDisable() { listeners_.EndAll(); }

// The order matters: the top bar, the board manager and the booster buttons are set up before
// FirstStartGame builds a level that reports to them.
void GameController::OnStart() {
  auto& game = data::GameInstance::Instance();
  if (mPauseImage && experiments::Exp35Manager::Instance().IsExpB()) {
    mPauseImage->SetSprite("Game/Pause");
    mPauseImage->GetNode().size = {72, 72};
  }
  if (game.ThemeSwitch) game.ThemeSwitch->Check(game.CurrentBackground());
  if (game.IsNormalMode()) {
    GameTop.Init(game.CurrentChallengeMode);
    if (sidemodes::DailyPuzzleManager::Instance().IsDailyGame) GameTop.InitAsDailyPuzzleMode();
  }
  // CubeContiner is dereferenced without a test, so the scene's builder must have set it by now.
  // The manager also gets this controller as its callback.
  _itemManager = std::make_unique<board::ItemManager>(*this, *this, *CubeContiner);
  _itemManager->EffectContainer = EffectContiner;
  _itemManager->HighLightContainer = HighLightContiner;
  if (auto* audio = game.CurrentAudioController.Alive()) audio->RefreshBg();
  InitFunctionButtons();
  ResetFunctionCount();
  // Subscribed before the first level starts, so the time used is taken at the moment of victory
  // and UpdateVictoryInfo can publish it later.
  _itemManager->OnVictory.Add(listeners_, [this] { StopTimeRecording(); });
  FirstStartGame();
  // The curtain is a parameter and not a capture: a coroutine copies its parameters into its own
  // frame, while the captures of this temporary lambda would be gone after the first co_await. It
  // is tested again after the wait.
  Start([](engine::Ref<shell::SceneTransition> curtain) -> engine::Task<> {
    co_await engine::Seconds(0.01f);
    if (curtain) curtain->Enter();
  }(SceneTransition));
  experiments::Exp3Props::Instance().AddPropsObservable();
}

void GameController::InitFunctionButtons() {
  const auto& asset = *data::GameInstance::Instance().GameAsset;
  const auto& shop = asset.GoldShopDatas().Datas();
  // All boosters share the price of the first gold shop entry; with an empty shop list the price
  // is 0.
  const int32_t price = shop.empty() ? 0 : shop.front().Price;
  using data::Counter;
  using data::PlayerConfig;
  struct Row {
    engine::Ref<FunctionButton> button;
    Counter counter;
    bool (GameController::*click)();
    bool (GameController::*check)();
  };
  // A nullptr in the last column means no usability check, so that button's state depends on its
  // lock and count alone. The rocket is the exception: its check is filled in by the loop.
  const Row rows[] = {
      {ChangeButton, Counter::FUN_CHANGE, &GameController::OnChangeClick, nullptr},
      {MagicButton, Counter::FUN_MAGIC, &GameController::OnMagicClick, &GameController::OnMagicCheck},
      {ShuffleButton, Counter::FUN_SHUFFLE, &GameController::OnShuffleClick, nullptr},
      {FindButton, Counter::FUN_FIND, &GameController::OnFindClick, nullptr},
      {RocketButton, Counter::FUN_ROCKET, &GameController::OnRocketClick, nullptr},
      {GotoNextButton, Counter::FUN_Next, &GameController::OnGoToNextClick, nullptr},
  };
  for (const Row& row : rows) {
    if (!row.button) continue;
    std::function<bool()> check;
    // The member pointer is copied into the lambda, because rows is a local array that ends with
    // this function while the button keeps the handler.
    if (row.check) check = [this, f = row.check] { return (this->*f)(); };
    // The rocket's check asks the board directly. It answers false while there is no board, which
    // puts the button into its Disable state.
    if (row.button == RocketButton) check = [this] { return _itemManager && _itemManager->CheckLaunchRocket(); };
    row.button->Init(
        PlayerConfig::Count(row.counter), price, [this, f = row.click] { return (this->*f)(); }, std::move(check));
    // Without bombs the Magic button has nothing to defuse: it leaves the bar, and the others close up.
    if (row.button == MagicButton && experiments::Exp1Manager::Instance().IsExpB()) {
      MagicButton->HideInfo();
      MagicButton->GetNode().SetActive(false);
    }
  }
}

// --- the frame --------------------------------------------------------------------------------------------------

void GameController::Update() {
  // Outside group B the banner is shown once, after enough frames on which it was allowed.
  // Counting from 0, the 150th such frame calls ShowBanner and sets mIsInitAd, which ends the
  // count.
  if (!experiments::Exp32Manager::Instance().IsExpB() && !mIsInitAd) {
    if (mediation::AdHelper::GetBannerShow()) {
      mTimeCount += 1;
      if (mTimeCount >= kBannerFrames) {
        mediation::AdHelper::ShowBanner(mFrom);
        mIsInitAd = true;
      }
    } else {
      // One frame on which banners are not allowed also ends the count, so this route does not try
      // again while mIsInitAd stays set.
      mIsInitAd = true;
    }
  }
  // The board gets no frame update while onCreate() answers true.
  if (_itemManager && !_itemManager->onCreate()) _itemManager->Update();
  // A panel or a lesson holds the level still and waits for the player: the pause page is for an idle board only.
  if (data::PausePageTestUtil::Instance().IsGroupA() || IsGuideLevel() || engine::EventSystem::Instance().IsPressed() ||
      board::TimeController::IsPause() || board::TimeController::IsHeld())
    droneTimer = kNoTouchSeconds;
  else
    droneTimer = std::max(0.f, droneTimer - engine::Application::Current().Time().deltaTime);
  // The timer is clamped at 0: with 0.01 s left, a frame of 0.016 s gives 0 and opens the page. It
  // is wound back to 60 even when OnPauseClick refuses, so a refused call is repeated after
  // another idle minute and not on the next frame.
  if (droneTimer <= 0) {
    OnPauseClick();
    droneTimer = kNoTouchSeconds;
  }
  PropsTip();
}

void GameController::StartCheckBannerDelay() {
  // This test leaves out group A, while the frame count in Update leaves out group B.
  if (!experiments::Exp32Manager::Instance().IsExpA()) mediation::AdHelper::ShowBanner(mFrom);
}

void GameController::PlayAudioDelay() {
  // For group A audioFirstPlayed stays as it was, since the sound has not been played here.
  if (experiments::Exp32Manager::Instance().IsExpA()) return;
  sound::GameStart();
  audioFirstPlayed = true;
}

// --- the pause page and the application's pause -----------------------------------------------------------------

void GameController::OnPauseClick() {
  // A won board has nothing left to pause: from level 100 on the progress tops out below 1, so ask for the
  // victory too, or the pause page would open over a won level and its home button would throw the win away.
  if (!_itemManager || _itemManager->Progress() >= 1 || _itemManager->IsVictory()) return;
  sound::Click();
  // Silences the ticking bomb before the page covers the board; without a bomb the call does
  // nothing.
  ResetLandmineSound(false);
  services::AnalysisUtil::Instance().send_game_stopmenu(GetRealCurrentLevel());
  shell::UIManager::Instance().Push(experiments::Exp35Manager::Instance().IsExpA() ? shell::PanelType::Pause
                                                                                   : shell::PanelType::PauseB);
}

void GameController::DisPlayPausePageForAction() {
  // The timer must have run out already; otherwise the call changes nothing.
  if (!IsNeedDisplayPausePageForNoAction()) return;
  OnPauseClick();
  droneTimer = kNoTouchSeconds;
}

void GameController::OnApplicationFocus(bool focused) {
  engine::LogInfo("Game", "OnApplicationPause hasFocus = {}", focused);
  // Losing focus is handled as a pause and gaining it as a return, hence the negation.
  OnApplicationPause(!focused);
}

void GameController::OnApplicationPause(bool paused) {
  engine::LogInfo("Game", "OnApplicationPause paused = {}", paused);
  // Going to the background needs no work here; everything below handles the return.
  if (paused) return;
  engine::LogInfo("Game", "OnApplicationPause TimeController.IsPause = {}", board::TimeController::IsPause());
  // A clock that is already paused needs no second pause page, so the return is only reported.
  if (board::TimeController::IsPause()) {
    services::AnalysisUtil::Instance().send_home_resume();
    return;
  }
  auto& panels = shell::UIManager::Instance();
  // The stack is tested first, so the type of the top panel is asked for only when there is one.
  // An open theme panel stays on top.
  if (panels.IsPanelStackNotEmpty() && panels.GetPeekType() == shell::PanelType::Theme) return;
  if (isRestartForTimeOver) {
    // The flag works once: it swallows the pause page for a single return, and the next return
    // opens it as usual.
    isRestartForTimeOver = false;
    return;
  }
  if (!data::PausePageTestUtil::Instance().IsGroupA() && !IsGuideLevel()) OnPauseClick();
}

// --- destruction ------------------------------------------------------------------------------------------------

void GameController::OnDestroy() {
  // The slot is cleared only if it still holds this controller, so a newer one that has already
  // run Awake keeps its place.
  if (instance->Get() == this) instance->Reset();
  // The function given in Awake captured this. The empty one replaces it, so the clock does not
  // call into a destroyed controller.
  board::TimeController::SetHold(this, {});
  auto& tip = experiments::Exp3Props::Instance();
  tip.Reset();
  // These flags live in objects that outlast the scene. If they stayed set, the next level would
  // be taken for an activity or daily game, as OnStart does when it reads IsDailyGame.
  sidemodes::ActivityGame::Instance().IsActivityGame = false;
  sidemodes::DailyPuzzleManager::Instance().IsDailyGame = false;
  data::GameInstance::Instance().IsGaming = false;
  if (FindFunction) {
    FindFunction->AnimationKill();
    FindFunction->ResetObject();
  }
  if (gameMask) engine::tween::Kill(gameMask);
}

// --- properties -------------------------------------------------------------------------------------------------

const board::LevelData* GameController::CurrentLevel() const {
  // Gives the address of the board's own record, not a copy, so a caller must not keep it beyond
  // the life of the board.
  return _itemManager && _itemManager->CurrentLevelData ? &*_itemManager->CurrentLevelData : nullptr;
}

int32_t GameController::NoPairsLeft() const { return _itemManager ? _itemManager->NoPairsLeft() : 0; }

int32_t GameController::GetRealCurrentLevel() const {
  // Before OnStart has made the board, the stored current level stands in for the board's number.
  return _itemManager ? _itemManager->GetLevelCount() : data::GameInstance::Instance().CurrentLevel();
}

bool GameController::HadLandmine() const { return _itemManager && _itemManager->landmineItem(); }

int32_t GameController::LevelItemCount() const { return _itemManager ? _itemManager->LevelItemCount : 0; }

bool GameController::FunctionEnable() const { return _itemManager && _itemManager->FunctionEnable; }

void GameController::SetFunctionEnable(bool enable) {
  if (_itemManager) _itemManager->FunctionEnable = enable;
}

SourceStarController* GameController::CurrentStarSource() {
  // Without a board the progress counts as 0, so the top bar is asked for the star source of a
  // level just begun.
  return GameTop.GetTargetStarSource(_itemManager ? _itemManager->Progress() : 0.f);
}

void GameController::SetGameMask(bool on) {
  if (!gameMask) return;
  gameMask->color = engine::Color{0, 0, 0, on ? 0.5f : 0.f};
  gameMask->SetEnabled(on);
}

engine::Image* GameController::GameMaskImage() const { return gameMask.Get(); }

bool GameController::IsGuideLevel() const {
  const board::LevelData* level = CurrentLevel();
  // Either sign is enough: the level record's own mark or the board's old zero guide. A guide
  // level gets no pause page from idling or from returning to the application.
  return (level && level->IsGuide()) || (_itemManager && _itemManager->IsOldZeroGuide());
}

void GameController::ResetLandmineSound(bool play) {
  if (!_itemManager) return;
  // The bomb is looked up on each call and not stored, so one that has left the board is not
  // touched.
  if (board::Item* bomb = _itemManager->landmineItem())
    play ? bomb->ResumeTimeSoundEffects() : bomb->PauseTimeSoundEffects();
}

void GameController::ChangeBackGround(int32_t index) {
  if (auto& themes = data::GameInstance::Instance().ThemeSwitch) themes->Load(index);
}

std::string GameController::GetTileBg() const {
  (void)experiments::Exp44Manager::Instance().IsExpA();
  return oldTileBg;
}

void GameController::StopTimeRecording() {
  // Copies the board's time once; usedTime then stays fixed until the next call, whatever the
  // clock does.
  if (_itemManager) usedTime = _itemManager->GetUseTime();
}

void GameController::UpdateVictoryInfo() {
  // The results go into shared variable assets, either of which may be absent. StopTimeRecording
  // must have run before, or the time written is the one left from an earlier call.
  if (_comboInfo && ComboController) _comboInfo->Value = ComboController->GetAccumulateCombo();
  if (_timeInfo) _timeInfo->Value = usedTime;
}

void GameController::UpdateSelect(engine::Node& view) {
  if (_itemManager) _itemManager->OnItemClick(view);
}

void GameController::DeathAll() {
  if (_itemManager) _itemManager->DeathAll();
}

bool GameController::MatchHintPair() { return _itemManager && _itemManager->MatchHintPair(); }

bool GameController::RandomClick() { return _itemManager && _itemManager->RandomClick(); }

}  // namespace play
