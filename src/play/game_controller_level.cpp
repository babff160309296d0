// The level controller's builds of a level (ResetGame with its source tag, the board's OnCreateItem, the one-time
// guides of a fresh board) and the board's reports during play. Drawings of hints and errors are
// game_controller_lines.cpp; victory and failure their own files.
#include <fmt/format.h>

#include <cstdlib>

#include "base/handler.h"
#include "base/logging/log_utils.h"
#include "board/item.h"
#include "board/level_manager.h"
#include "board/player_ability_manager.h"
#include "board/tile_destroy.h"
#include "board/tile_save_manager.h"
#include "board/time_controller.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "data/tables.h"
#include "engine/anim/animator.h"
#include "engine/render/space.h"
#include "engine/scene/node.h"
#include "engine/ui/scroll_view.h"
#include "experiments/exp16_func_interval.h"
#include "experiments/exp3_props.h"
#include "experiments/experiment_switches.h"
#include "mediation/game/ad_helper.h"
#include "play/combo_controller.h"
#include "play/function_button.h"
#include "play/game_controller.h"
#include "play/hand.h"
#include "play/sounds.h"
#include "play/tool_functions.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/guide_type.h"
#include "shell/guides.h"
#include "shell/level_guide_error_manager.h"
#include "shell/scene_controller.h"
#include "shell/ui_manager.h"
#include "sidemodes/daily_puzzle_manager.h"

namespace play {

namespace {
// Builds a level and answers what the board reports while it is played. ResetGame clears the old
// board, hints, stars and top bar, then creates the new one directly or behind an interstitial.
// OnCreateItem then sets up clock, tools and combo and leads into the one-time guides. Opening a
// guide counts it in openLessons_ and pauses the time controller. The remaining handlers turn
// selections, matches, errors and clock ticks into sound, lines, stars and button states, with
// LastHand and VibrateCounter carried from one report to the next.
data::GameInstance& Game() { return data::GameInstance::Instance(); }
bool IsDaily() { return sidemodes::DailyPuzzleManager::Instance().IsDailyGame; }
bool NormalMode() { return Game().IsNormalMode(); }

// The "from" of game_start_pv and of game_play for a build's source tag.
std::string StartPvFrom(std::string_view tag) {
  // Only the two restart tags are renamed; "play", "first", "next" and "victory" pass through as
  // they are.
  if (tag == "pause_restart") return "restart";
  if (tag == "failure_restart") return "replay";
  return std::string(tag);
}
std::string GamePlayFrom(std::string_view tag) {
  // Only game_play folds "victory" into "next"; the start report keeps the two apart.
  if (tag == "victory") return "next";
  return StartPvFrom(tag);
}
// Daily levels are negated, so level 12 is reported as -12.
int32_t Rid(int32_t level) { return IsDaily() ? -level : level; }

// Accepts an empty reference, so callers can switch optional nodes without testing them.
void SetActive(const engine::Ref<engine::Node>& node, bool active) {
  if (node) node->SetActive(active);
}
}  // namespace

// --- building ---------------------------------------------------------------------------------------------------

void GameController::FirstStartGame() {
  // Level 0 is the tutorial and gives "first". Neither tag is one ResetGame singles out, so both
  // build the board at once without an ad.
  mFrom = Game().CurrentLevel() != 0 ? "play" : "first";
  ResetGame(mFrom);
}

void GameController::CreateItem() {
  auto& analysis = services::AnalysisUtil::Instance();
  analysis.SendCrashlytics("Start CreateItem");
  // The flag tells the board whether this is the how-to-play replay rather than the player's own
  // level.
  if (_itemManager) _itemManager->CreateItem(FromHomeHowToPlay);
  analysis.SendCrashlytics("End CreateItem");
}

void GameController::ResetGame(std::string from) {
  shell::LevelGuideErrorManager::Instance().Init();
  // The old board goes first, so the clearing below does not work on tiles that are still in play.
  if (_itemManager) _itemManager->RemoveGame();
  ReleaseGuideItems();
  board::PlayerAbilityManager::Instance().ResetUseNext();
  ClearEffect();
  ClearHint(false);
  if (FindFunction) {
    // The animation is stopped before the object is reset; one still running could move it again
    // afterwards.
    FindFunction->AnimationKill();
    FindFunction->ResetObject();
  }
  ClearStar();
  GameTop.UpdateProgress(0);
  GameTop.Reset();
  GameTop.UpdateLevelTitle(Game().CurrentLevel());
  SetGameMask(false);

  auto& analysis = services::AnalysisUtil::Instance();
  // The how-to-play replay is not a real start, so it sends neither this report nor game_play
  // below.
  if (NormalMode() && !FromHomeHowToPlay)
    analysis.send_game_start_pv(Rid(Game().CurrentLevel()), StartPvFrom(from), Game().GetGameMode());
  // Group A gets its banner on every build; the others only when the game is not in the middle of
  // a change of play.
  if (experiments::Exp32Manager::Instance().IsExpA() || !Game().IsPlayingChanging)
    mediation::AdHelper::ShowBanner(from);
  base::logging::LogUtils::TimeoutLog(fmt::format("ResetGame {}", from));

  // A restart passes through an interstitial, and the board is created in its callback. The rest
  // of this method may therefore run before the new tiles exist and must not rely on them.
  if (from == "pause_restart" || from == "failure_restart") {
    analysis.SendCrashlytics("Start Restart_restart_CreateItem");
    mediation::AdHelper::UploadInterClid(fmt::format("rid_{}", GetRealCurrentLevel()));
    engine::Ref<GameController> self(this);
    mediation::AdHelper::InterstitialWrapper(
        from,
        [self] {
          if (self) self->CreateItem();
        },
        false);
  } else if (from == "next") {
    // Outside normal mode the "next" tag creates no board here.
    if (NormalMode()) {
      analysis.SendCrashlytics("Start Next_restart_CreateItem");
      CreateItem();
    }
  } else {
    CreateItem();
  }

  // Any level other than the highest one counts as a replay, such as level 30 when the highest is
  // 42, and so does every daily puzzle.
  isRePlayCompletedLevel = GetRealCurrentLevel() != Game().NormalMaxLevel() || IsDaily();
  if (!FromHomeHowToPlay) {
    const board::LevelData* level = CurrentLevel();
    // Reads the level again after the build was requested; without level data the move mode falls
    // back to Fixed and the time to 0.
    analysis.send_game_play(GamePlayFrom(from), Rid(Game().CurrentLevel()), Game().GetGameMode(),
                            board::MoveModeExtension::GetModeChar(level ? level->MoveMode : board::MoveMode::Fixed),
                            LevelItemCount(), level ? level->Time : 0,
                            board::LevelManager::Instance().GetTemplateId(Game().CurrentLevel()));
    if (level) board::TileSaveManager::Instance().SetTileUsedState(level->Style, true);
  }
  auto& tip = experiments::Exp3Props::Instance();
  // Old tip state is cleared and its animation stopped before the new interval starts, so a tip
  // from the last board cannot show on this one.
  tip.Reset();
  tip.StopTipAnimation(experiments::KillTipAnimationType::ResetGame);
  tip.UpdateUserOperateInterval(false);
  // The flag raised by OnRestartClick ends here, so the steps above can still tell a restart from
  // a first build.
  mIsRestart = false;
}

void GameController::OnCreateItem(const board::LevelData& level) {
  GameTop.UpdateLevelTitle(Game().CurrentLevel());
  // Drops an unlimited display left by the previous level before this level's clock is set up.
  GameTop.SetUnlimitedTime(false, 0, {});
  if (NormalMode())
    CheckFirstGuide();
  else
    PlayLevelStartAudio();
  if (NormalMode()) {
    // Levels without a time limit keep the clock hidden.
    GameTop.SetTopTimeActive(level.NeedTime());
    GameTop.ResetTopUnlimitedButton();
  }
  ResetFunctionCount();
  if (ComboController) {
    // Combo maxima, the accumulated combo and its offset all start afresh, so nothing carries over
    // from the last level.
    ComboController->ClearSingleComboMax();
    ComboController->ClearStageComboMax();
    ComboController->ClearAccumulateCombo();
    ComboController->ClearComboOffset();
  }
  if (!NormalMode()) return;
  // A reference, so writing to it below changes the handler's own flag.
  bool& removeTime = board::RemoveTimeHandler::ShouldRemoveTime();
  (void)experiments::Exp43Manager::Instance().IsExpB();
  // Without a pending removal the guides and tool buttons come at once. In modes other than main a
  // raised flag is left as it is for a later main level.
  if (Game().GetGameMode() != "main" || !removeTime) {
    CheckNormalGuide();
    ChangeFunctionButtonState();
    return;
  }
  // Used up here, so the removal applies to this one level and the next gets its countdown back.
  removeTime = false;
  base::logging::LogUtils::RemoveTimeLog("the countdown of this level is removed");
  engine::Ref<GameController> self(this);
  auto effect = [self] {
    if (!self) return;
    const int32_t time = self->_itemManager ? self->_itemManager->RealLevelTime : 0;
    // Guides and buttons wait for the end of the clock effect, so a guide does not open on top of
    // it. Both this callback and the outer one test the controller again, since it may be gone by
    // then.
    self->GameTop.SetUnlimitedTime(true, time, [self] {
      if (!self) return;
      self->CheckNormalGuide();
      self->ChangeFunctionButtonState();
    });
  };
  // In group B an entry from another scene delays the effect by 2. Next and restart set
  // LastGameFromScene to Game, so they start it at once.
  if (experiments::Exp32Manager::Instance().IsExpB() &&
      Game().LastGameFromScene != data::GameInstance::GameFromScene::Game)
    base::Handler::Delay(this, 2, effect);
  else
    effect();
}

void GameController::PlayLevelStartAudio() {
  // Outside group A, the first main-mode call is silent and only raises audioFirstPlayed; from the
  // second call on the sound plays.
  if (experiments::Exp32Manager::Instance().IsExpA() || Game().GetGameMode() != "main" || audioFirstPlayed)
    sound::GameStart();
  else
    audioFirstPlayed = true;
}

// --- one-time guides --------------------------------------------------------------------------------------------

void GameController::CheckFirstGuide() {
  PlayLevelStartAudio();
  // The guide content exists only until the first build has used it. Later builds stop here with
  // the bars shown and the skip hidden.
  if (!ContentGuide) {
    SetActive(Top, true);
    SetActive(Bottom, true);
    SetActive(GuideSkipContainer, false);
    return;
  }
  // The tutorial is the board's level 0: the how-to-play replay builds it while the player's own level stays where it
  // is, and shows it as the first time did, with its skip and without the level's bars.
  const bool tutorial = _itemManager && _itemManager->CurrentLevelData ? _itemManager->CurrentLevelData->IsGuide()
                                                                       : Game().CurrentLevel() == 0;
  if (tutorial && !FromHomeHowToPlay) {
    // The beginner guide starts here; the how-to-play replay from the settings is not a start.
    services::AnalysisUtil::Instance().send_guide_tutorial_start();
    // Sends the current step and then moves on, so the matches in OnDeathSuccess continue the same
    // numbering.
    services::AnalysisUtil::Instance().send_guide_tutorial_step(guideStep++);
  }
  for (auto* node : {ContentGuide.Get(), ContentMask.Get()})
    if (node) {
      node->SetActive(false);
      node->Destroy();
    }
  // Cleared after the nodes are destroyed, which is what sends later builds down the short path
  // above.
  ContentGuide.Reset();
  ContentMask.Reset();
  if (!tutorial) {
    SetActive(GuideSkipContainer, false);
    SetActive(Top, true);
    SetActive(Bottom, true);
  } else {
    LoadGuideSkipView();
  }
}

void GameController::CheckNormalGuide() {
  if (!NormalMode() || FromHomeHowToPlay) return;
  auto& game = Game();
  const int32_t level = game.CurrentLevel();
  // One-time guides belong to the first arrival at the highest level; a replayed level or a later
  // build gets only the zen mode check.
  if (!game.IsFirstArriveLevel || level != game.NormalMaxLevel()) {
    base::logging::LogUtils::ZenModeLog("not the first arrival at the highest level");
    CheckZenMode();
    return;
  }
  // Lowered before any guide opens, so a restart of this level does not show the guide again.
  game.IsFirstArriveLevel = false;

  // The time guide sits at level 5, except in group A, where the table row decides. If that row is
  // missing the value is empty and no level matches.
  std::optional<int32_t> timeGuideLevel = 5;
  if (experiments::Exp37Manager::Instance().IsExpA()) {
    const auto* row = data::CsvFunctionOpenMgr::Ins().GetModel("7");
    timeGuideLevel = row ? std::optional<int32_t>(row->threshold) : std::nullopt;
  }
  // Comes before all tool guides and returns, so a level that triggers it skips both zen mode and
  // the tool checks.
  if (timeGuideLevel && level == *timeGuideLevel && !data::PlayerConfig::Get(data::Flag::TimeGuideIsTriggered)) {
    services::AnalysisUtil::Instance().send_guide_gametimer();
    InstantiateGuideWrapper("Guide/Time");
    isNormalGuideMaskShow = true;
    return;
  }

  CheckZenMode();
  auto& unlock = experiments::Exp16FuncInterval::Instance();
  // Switches off the bomb and magic guides below. The chain then goes on, so a level that would
  // have shown the bomb guide can still match a later one.
  const bool noBombs = experiments::Exp1Manager::Instance().IsExpB();
  if (noBombs) {
    base::logging::LogUtils::ExpLog("用户炸弹移除实验B组，不触发炸弹引导");
    base::logging::LogUtils::ExpLog("用户炸弹移除实验B组，不触发钳子引导");
  }
  // At most one guide opens per level, the first that matches. A tool whose button is missing is
  // passed over, not waited for.
  if (unlock.CheckFindGuid(level) && FindButton) {
    OpenToolGuide(*FindButton, shell::GuideType::Find);
  } else if (unlock.CheckLevelRock(level)) {
    InstantiateGuideWrapper("Guide/Rocket");
  } else if (!noBombs && unlock.CheckLevelBomb(level)) {
    InstantiateGuideWrapper(experiments::Exp25Effect::Instance().IsExpA() ? "Guide/Bomb" : "Guide/Bomb_B");
  } else if (unlock.CheckLevelCountDown(level)) {
    InstantiateGuideWrapper("Guide/Countdown");
  } else if (unlock.CheckShuffleGuid(level) && ShuffleButton) {
    OpenToolGuide(*ShuffleButton, shell::GuideType::Shuffle);
    isNormalGuideMaskShow = true;
    return;
  } else if (!noBombs && unlock.CheckMagicGuid(level) && MagicButton) {
    // Returns without raising isNormalGuideMaskShow, as the slide rocket guide below does too,
    // unlike the other guides.
    OpenToolGuide(*MagicButton, shell::GuideType::Magic);
    return;
  } else if (unlock.CheckRocketToolGuid(level) && RocketButton) {
    OpenSlideRocketGuide();
    return;
  } else {
    return;
  }
  // Reached by the find, rocket, bomb and countdown guides.
  isNormalGuideMaskShow = true;
}

void GameController::CheckZenMode() {
  if (FromHomeHowToPlay || !experiments::Exp23ZenMode::Instance().ShouldOpenZenMode()) return;
  data::PlayerConfig::SetZenMode(true);
  data::PlayerConfig::SetZenModeSetting();
  shell::UIManager::Instance().Push(shell::PanelType::ZenMode);
  // The stored request is dropped only after the mode is set and its panel pushed.
  data::PlayerConfig::SetShouldZenMode(false);
}

engine::AssetLoad<engine::Ref<engine::Node>> GameController::InstantiateGuideWrapper(std::string_view address) {
  // The guide loads in the background, but the lesson count and the pause take effect at once, so
  // the player loses no time while it loads.
  auto load = engine::Assets::Instance().InstantiateAsync(address, DialogParent.Get());
  ResetLandmineSound(false);
  ++openLessons_;
  board::TimeController::PauseTime("");
  return load;
}

void GameController::OpenToolGuide(FunctionButton& button, shell::GuideType type) {
  // The button's own info is hidden first, so it does not overlap the guide.
  button.HideInfo();
  auto load = engine::Assets::Instance().InstantiateAsync("Guide/Function", DialogParent.Get());
  ResetLandmineSound(false);
  ++openLessons_;
  board::TimeController::PauseTime("guide wrapper");
  // The task gets a Ref, not a plain reference, because the button may be destroyed before the
  // guide has loaded.
  Start(ShowToolGuide(load, type, engine::Ref<FunctionButton>(&button)));
}

engine::Task<> GameController::ShowToolGuide(engine::AssetLoad<engine::Ref<engine::Node>> load, shell::GuideType type,
                                             engine::Ref<FunctionButton> button) {
  const engine::Ref<engine::Node>& guide = co_await load;
  if (!guide) co_return;
  // Hidden until it has been placed; otherwise it would show for a moment in the wrong spot.
  guide->SetActive(false);
  if (!guide->Get<shell::FunctionGuideButton>()) co_return;
  // Waits until the scene has finished entering, as the button's place on screen may still change
  // before that.
  if (SceneTransition) co_await SceneTransition->EnteredTaskCompletionSource;
  // Both may have been destroyed during the wait, so they are tested again.
  if (!guide || !button) co_return;
  // The lit copy stands where the button is seen: the guide's canvas may have another scale than the bar's (on a
  // screen taller than 9 by 16 the two match different sides), so the place goes through the screen.
  const engine::Vec2 onScreen = engine::LocalToScreen(button->GetNode()).Apply({0, 0});
  // Takes the button's screen point back into the guide's own space, whatever the scale of the two
  // canvases.
  const engine::Vec2 target = engine::RootToScreen(*guide).Inverse().Apply(onScreen);
  if (auto* tutorial = guide->Get<shell::FunctionGuideButton>()) {
    tutorial->Init(type, target);
    // The number is copied only while the button's badge is really visible; otherwise the copy
    // gets an empty text and no badge to follow.
    const bool counted = button->countImage && button->countImage->ActiveInHierarchy() && button->countText;
    tutorial->ShowCount(counted ? button->countText->Text() : std::string());
    tutorial->Follow(button->GetNode(), counted ? button->countImage.Alive() : nullptr);
  }
  guide->SetActive(true);
}

void GameController::OpenSlideRocketGuide() {
  // Needs a live RocketButton, which CheckNormalGuide has tested before the call.
  RocketButton->HideInfo();
  // The bar is scrolled to its start before the guide is set up on the rocket button's place.
  if (BottomScrollView) BottomScrollView->SetNormalizedPosition(0);
  auto load = InstantiateGuideWrapper("Guide/SlideRocket");
  engine::Ref<FunctionButton> rocket = RocketButton;
  engine::Ref<engine::Node> canvas = BottomCanvas;
  engine::Ref<engine::ScrollView> scroll = BottomScrollView;
  // The callback holds its own Refs, since button, canvas and scroll view may change or go while
  // the guide loads.
  load.OnCompleted(this, [rocket, canvas, scroll](const engine::Ref<engine::Node>& guide) {
    if (!guide || !rocket) return;
    if (auto* tutorial = guide->Get<shell::SlideRocketGuide>())
      tutorial->Init(canvas.Get(), scroll.Get(), &rocket->GetNode(), *rocket);
  });
}

// --- the board's reports during play ----------------------------------------------------------------------------

void GameController::OnUpdateTime(int32_t timeSecond, bool starMode) {
  GameTop.UpdateTime(timeSecond);
  if (starMode) {
    // A star is due once the clock is at least 9 seconds away from the last one: after a star at
    // 60 the next comes at 51. The absolute difference also covers a clock that moves up.
    if (std::abs(timeSecond - LastStarTime) >= 9) {
      LastStarTime = timeSecond;
      AddTimeStar(false);
    }
    // At zero a closing call follows, even if a regular star was added just above.
    if (timeSecond == 0) AddTimeStar(true);
    return;
  }
  // Ticks for the last five seconds, 5 down to 1. Zero is left out, as the time is over by then.
  if (timeSecond >= 1 && timeSecond <= 5) {
    sound::ClockTick();
    if (RocketButton) RocketButton->CheckState();
  }
}

void GameController::OnUpdateProgress(float progress) { GameTop.UpdateProgress(progress); }
void GameController::OnUpdateModeProgress(int32_t current) { GameTop.UpdateModeProgress(current); }
void GameController::OnUpdateModeProgress(int32_t current, int32_t target) {
  GameTop.UpdateModeProgress(current, target);
}

void GameController::OnShuffle() {
  // A shuffle moves the tiles, so hints and guide marks drawn for the old places would point at
  // the wrong ones.
  ClearHint(false);
  ReleaseGuideItems();
}

void GameController::OnFunctionDeath() { ClearHint(false); }

void GameController::OnClickItem(board::Item&) {
  ClearHint(false);
  ReleaseGuideItems();
  experiments::Exp3Props::Instance().StopTipAnimation(experiments::KillTipAnimationType::ClickItem);
}

void GameController::ReleaseHand() {
  if (!LastHand) return;
  // Tweens are stopped before their node is destroyed, so none goes on driving a dead object.
  LastHand->KillTweens();
  if (LastHand->ViewObject) LastHand->ViewObject->Destroy();
  LastHand.reset();
}

void GameController::OnSelectItem(board::Item*, board::Item*) {
  sound::Select();
  // The hand goes at the first selection, except in the new level 0 guide, which keeps it on
  // screen.
  if (LastHand && !(_itemManager && _itemManager->IsNewZeroGuide())) ReleaseHand();
}

void GameController::OnDeathError(board::Item&, board::Item&) {
  sound::Error();
  if (ShakeAnimation) ShakeAnimation->Play("PlaneShake");
}

void GameController::SetMaskActive(bool active) { SetGameMask(active); }
void GameController::SetLastHand(std::shared_ptr<Hand> hand) { LastHand = std::move(hand); }
// A borrowed pointer: it can be null and is no longer valid once ReleaseHand runs or another hand
// is set.
Hand* GameController::GetLastHand() { return LastHand.get(); }
bool GameController::HowToPlay() { return FromHomeHowToPlay; }

void GameController::OnDeathSuccess(bool isGuide, bool victory, int32_t comboCount, board::Item& start,
                                    board::Item* end, std::span<const board::Position> path, int32_t vibrate) {
  auto& tip = experiments::Exp3Props::Instance();
  tip.StopTipAnimation(experiments::KillTipAnimationType::DeathSuccess);
  tip.UpdateUserOperateInterval(true);
  if (RocketButton) RocketButton->CheckState();
  if (MagicButton && !experiments::Exp1Manager::Instance().IsExpB()) MagicButton->CheckState();
  VibrateCounter += vibrate;
  // Guide matches pass 1 whatever the combo, so the sound does not climb during a lesson.
  sound::Match(isGuide ? 1 : comboCount);
  // The amounts add up over several matches: at 1 per match the fifth one triggers. The counter
  // restarts even if the player has vibration switched off.
  if (VibrateCounter > 4) {
    VibrateCounter = 0;
    // Length grows with the combo but is at least 6: a combo of 2 gives 6, a combo of 5 gives 10.
    if (data::PlayerConfig::Get(data::Flag::VibrateEnable))
      shell::DeviceVibrator::VibrateForGivenDuration(std::max(2 * comboCount, 6));
  }
  const bool newGuide = experiments::NoviceGuideExpManager::InNewGuide();
  if (newGuide && victory) SetActive(GuideSkipContainer, false);
  // Without a path there is no line to draw, so the stars go to the tiles themselves. The second
  // tile may be null, and this route returns before the tutorial step is counted.
  if (path.empty()) {
    std::vector<board::Position> tiles;
    for (board::Item* tile : {&start, end})
      if (tile) tiles.push_back(tile->Position());
    AddStar(tiles, victory);
    return;
  }
  // A rocket match draws its line but gets stars only when it wins the level.
  if (start.Style == board::LevelData::RocketStyle) {
    AddLine(path, true);
    if (victory) AddStar(path, victory);
  } else if (newGuide || FromHomeHowToPlay) {
    // Lessons use the guide's own line and leave the stars out here, passing the victory on to it.
    AddGuideLine(path, false, victory);
  } else {
    AddLine(path, true);
    AddStar(path, victory);
  }
  // Each match on level 0 with a path moves the tutorial report one step on; the how-to-play
  // replay is not counted.
  if (Game().CurrentLevel() == 0 && !FromHomeHowToPlay)
    services::AnalysisUtil::Instance().send_guide_tutorial_step(guideStep++);
}

void GameController::OnComboShow(bool isGuide) {
  // Guide matches are kept out of the combo display, here and in the two handlers below.
  if (!isGuide && ComboController) ComboController->Show();
}

void GameController::OnComboUpdate(bool isGuide, bool first, float progress, int32_t count) {
  if (!isGuide && ComboController && ComboContiner)
    ComboController->UpdateStatus(*ComboContiner, first, progress, count);
}

void GameController::OnComboHidden(bool isGuide) {
  if (!isGuide && ComboController) ComboController->Hidden(false);
}

void GameController::OnCleanSnowTile(board::Item& item) {
  // A tile may have lost its view by now; then there is no position for the effect and it is left
  // out.
  if (!EffectContiner || !item.ViewObject) return;
  const float s = item.RelativeScale();
  board::TileDestroyLogic::PlaySnowEffect(*EffectContiner, item.ViewObject->RootPosition(), {s, s});
}

void GameController::OnCleanIceTile(board::Item& item) {
  // The sound comes before the view test, so it plays even when the effect cannot be shown.
  sound::VineCutting();
  if (!EffectContiner || !item.ViewObject) return;
  board::TileDestroyLogic::PlayVineEffect(*EffectContiner, item.ViewObject->RootPosition(), item.RelativeScale());
}

}  // namespace play
