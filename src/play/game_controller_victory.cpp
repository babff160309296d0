// The level controller's victory: the result's bookkeeping and analytics, the level-complete and victory panels,
// the tutorial's completion banner, the star rating and the stars that fly into the top bar. Leaving the victory
// panel for the next level is game_controller_failure.cpp's.
#include <fmt/format.h>

#include <algorithm>
#include <numeric>

#include "base/logging/log_utils.h"
#include "board/item_base.h"
#include "board/level_manager.h"
#include "board/player_ability_manager.h"
#include "data/game_asset.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "debug/debug_controller.h"
#include "dialogs/victory_dialogs.h"
#include "engine/core/application.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "experiments/experiment_switches.h"
#include "play/combo_controller.h"
#include "play/fade.h"
#include "play/game_controller.h"
#include "play/hand.h"
#include "play/sounds.h"
#include "play/star.h"
#include "play/star_level.h"
#include "play/tools_use_manage.h"
#include "progression/star_store.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/event_channels.h"
#include "shell/scene_controller.h"
#include "shell/ui_manager.h"
#include "shop/reward_pools.h"
#include "sidemodes/activity.h"
#include "sidemodes/daily_puzzle_manager.h"

namespace play {

namespace {
data::GameInstance& Game() { return data::GameInstance::Instance(); }
bool IsDaily() { return sidemodes::DailyPuzzleManager::Instance().IsDailyGame; }
engine::Application& App() { return engine::Application::Current(); }
}  // namespace

// --- the victory ------------------------------------------------------------------------------------------------

void GameController::OnVictory(std::string_view what) {
  // Owns its text, because the view it was built from may not stay valid across the resets and
  // saves that run before the tag is compared and handed on.
  const std::string from(what);
  // Logged ahead of ClearComboCountList, which would leave nothing to report.
  if (ComboController) base::logging::LogUtils::ComboLog("{}", ComboController->GetComboCountStr());
  UpdateVictoryInfo();
  if (_itemManager) _itemManager->SetIdleTimeEnd();
  if (ComboController) ComboController->ClearComboCountList();
  ClearHint(true);
  // Besides removing the flying stars, this sets the cached rating back to 0, so the next
  // GetStarLevel rates the level afresh.
  ClearStar();
  ClearCombo();
  // Other modes stop after the cleanup: they save nothing, report no win and open no panel from
  // here.
  if (!Game().IsNormalMode()) return;

  const board::LevelData* level = CurrentLevel();
  const int32_t duration = _itemManager ? _itemManager->GetDurationTime() : 0;
  if (level) board::LevelBuildLogic::UpdateUserVictoryData(level->Column, level->Row, duration);
  Game().SetIsTimeFailedLevel(false);

  // A daily puzzle only marks its day as done; unlocks, milestones, badges and stored stars belong
  // to the other branch.
  if (IsDaily()) {
    sidemodes::DailyPuzzleManager::Instance().CompleteToday();
  } else {
    if (experiments::Exp32Manager::Instance().IsExpB()) {
      CheckChapterUnlock();
      CheckLandmarkUnlock();
    }
    // Goes to SetLevelStars as its third argument; it turns false only for group B of the
    // milestone experiment, which is also the value SetSaveLastStar passes.
    bool off = true;
    if (experiments::Exp20MileStone::Instance().IsExpB()) {
      // The check sees the star amount as it stands before this level's stars are written below.
      data::PlayerConfig::MileStoneUnlockCheck(StarSO ? StarSO->CurrentAmount() : 0);
      off = false;
    }
    const int32_t number = level ? level->Level : GetRealCurrentLevel();
    // An activity game never reaches SetLevelStars, even when the level carries no badge.
    if (sidemodes::ActivityGame::Instance().IsActivityGame) {
      if (sidemodes::ActivityManager::Instance().IsBadgeLevel(number))
        sidemodes::ActivityManager::Instance().ObtainedBadge();
    } else if (_saveSystem) {
      // Levels below 100 are stored with full marks without asking for a rating. Level 99 stores
      // 3, level 100 stores whatever GetStarLevel gives.
      mSaveMileStone = _saveSystem->SetLevelStars(number, number < 100 ? 3 : GetStarLevel(), off, true);
    }
  }

  // Stays -1 for the win report when there is no level data to compute a percentage from.
  int32_t score = -1;
  auto& ability = board::PlayerAbilityManager::Instance();
  if (level && ability.TryGetPlayerPercent(*level, duration, score) && (score < 0 || level->Level >= 1))
    ability.SetProperty();
  // Has to run before ClearAllFunctionCount, since the report carries the tool and retry counters
  // which that call sets to zero.
  if (!FromHomeHowToPlay) SendWin(score);
  ClearAllFunctionCount();

  // Ordinary levels, and a win without level data, end here with the panels. Only guide levels go
  // on to the tutorial's ending.
  if (!level || !level->IsGuide()) {
    LevelCompletePanel();
    return;
  }
  auto& analysis = services::AnalysisUtil::Instance();
  // A tutorial opened from the home screen returns there, without a win report and without the
  // tutorial-complete event.
  if (FromHomeHowToPlay) {
    SwitchHome();
    return;
  }
  // Skipping shows no banner: the hand's tweens are stopped and the game is reset in the same
  // call.
  if (from == "skip") {
    Game().LastGameFromScene = data::GameInstance::GameFromScene::Game;
    if (LastHand) LastHand->KillTweens();
    ResetGame("skip");
  } else {
    PlayGuideLevelComplete(from);
  }
  // After a banner was started this is sent while it still plays, because PlayGuideLevelComplete
  // only starts a task and returns.
  analysis.Send_tutorial_complete();
}

void GameController::SendWin(int32_t score) {
  const int32_t number = CurrentLevel() ? CurrentLevel()->Level : GetRealCurrentLevel();
  // Level 0 and group A stay out of the tool statistics. For the other groups GetGold later reads
  // the same ToolsUseManage value, and OnVictory sends the win before it opens a panel, so this
  // level's use is already recorded by then.
  if (!experiments::Exp5Manager::Instance().IsExpA() && number != 0) {
    auto& uses = ToolsUseManage::Instance();
    uses.SetToolsCount(AllToolUse());
    if (debug::DebugController::isDebugMode()) engine::LogInfo("ToolsUse", "average {}", uses.GetToolsCount());
  }
  // The sign tells daily puzzles from ordinary levels in the report: puzzle 12 is sent as -12,
  // level 12 as 12.
  const int32_t rid = IsDaily() ? -GetRealCurrentLevel() : GetRealCurrentLevel();
  board::ItemManager* board = _itemManager.get();
  // The board's figures fall back to 0 without a board. GetStarLevel may do the rating here and
  // keep it for later callers. The combo value comes from _comboInfo if there is one and otherwise
  // from the combo controller.
  services::AnalysisUtil::Instance().send_game_win_pv(
      rid, board ? board->GetDurationTime() : 0, board ? board->GetSurplusTime() : 0, Game().GetGameMode(),
      AllToolsHave(), AllToolUse(), ComboController ? ComboController->GetStageMaxCombo() : 0,
      board ? board->GetIdleMaxTime() : 0, score, GetStarLevel(), Retycount, Cloth_use, Magic_use, Shuffle_use,
      Find_use, _comboInfo ? _comboInfo->Value : (ComboController ? ComboController->GetAccumulateCombo() : 0),
      board::LevelManager::Instance().GetTemplateId(Game().CurrentLevel()), LevelItemCount());
}

void GameController::ClearAllFunctionCount() {
  Cloth_use = Magic_use = Shuffle_use = Find_use = Rocket_use = Next_use = 0;
  Retycount = 0;
}

// --- the result panels ------------------------------------------------------------------------------------------

void GameController::LevelCompletePanel() {
  if (auto* audio = Game().CurrentAudioController.Alive()) audio->PauseBg();
  const bool a = experiments::Exp35Manager::Instance().IsExpA();
  // The panel calls back at some later time, so the callback holds a Ref and tests it instead of
  // relying on this.
  engine::Ref<GameController> self(this);
  // Read once for the first panel and the log line; the victory panel asks the board again when it
  // opens.
  const float progress = _itemManager ? _itemManager->Progress() : 1.f;
  auto next = [self, progress] {
    if (!self) return;
    // The level-complete panel leaves the stack first, so the victory panel does not open on top
    // of it.
    shell::UIManager::Instance().Pop();
    const board::LevelData* level = self->CurrentLevel();
    const int32_t number = level ? level->Level : self->GetRealCurrentLevel();
    engine::LogInfo("Game", "Victory Dialog = {},{}", progress, number);
    auto& exp40 = experiments::Exp40Manager::Instance();
    // Group A always has the plain panel; group B, and everyone else past level 50, the one with the info.
    if (!exp40.IsExpA() && (exp40.IsExpB() || number > 50))
      self->ShowVictoryPanelWithInfo();
    else
      self->ShowVictoryPanel();
  };
  shell::UIManager::Instance().Push(a ? shell::PanelType::LevelComplete : shell::PanelType::LevelComplete_B,
                                    [progress, next](shell::BasePanel& panel) {
                                      // The setup does not know which variant was pushed, so it
                                      // tries both classes; a cast that does not fit yields null
                                      // and is passed over.
                                      if (auto* dialog = dynamic_cast<dialogs::LevelCompleteDialog*>(&panel))
                                        dialog->Init(progress, next);
                                      if (auto* dialog = dynamic_cast<dialogs::LevelCompleteDialogB*>(&panel))
                                        dialog->Init(progress, next);
                                    });
}

namespace {
// Both victory variants are filled through the same dialog class. The values are captured by copy,
// so the setup does not depend on the caller's variables still existing when it runs.
void PushVictory(shell::PanelType type, float progress, int32_t gold, int32_t level) {
  shell::UIManager::Instance().Push(type, [progress, gold, level](shell::BasePanel& panel) {
    if (auto* dialog = dynamic_cast<dialogs::VictoryDialogMileStoneUI*>(&panel)) dialog->Init(progress, gold, level);
  });
}
}  // namespace

void GameController::ShowVictoryPanel() {
  PushVictory(shell::PanelType::VictoryDialog_MileStone_UI_Opt, _itemManager ? _itemManager->Progress() : 1.f,
              GetGold(), GetRealCurrentLevel());
}

void GameController::ShowVictoryPanelWithInfo() {
  PushVictory(shell::PanelType::VictoryDialog_MileStone_UI_Opt_B, _itemManager ? _itemManager->Progress() : 1.f,
              GetGold(), GetRealCurrentLevel());
}

// The tutorial level's short banner instead of the result panels; the next level follows at once.
void GameController::PlayGuideLevelComplete(std::string from) {
  base::logging::LogUtils::NoviceGuideLog("Guide Level Complete");
  // Without a banner node the game goes on at once, with the same origin scene and the same tag as
  // at the end of the animation.
  if (!GuideLevelComplete) {
    Game().LastGameFromScene = data::GameInstance::GameFromScene::Game;
    ResetGame(from);
    return;
  }
  // The lambda captures nothing and takes all it needs as parameters: parameters are copied into
  // the coroutine's frame, while captures would die with the lambda object at the first
  // suspension. From start to reset it takes 1 + 0.5 + 0.4 + 0.5 + 0.5 = 2.9 seconds.
  Start([](GameController& self, engine::Ref<engine::Node> banner, std::string tag) -> engine::Task<> {
    // The banner's picture fades as a whole through its group.
    engine::CanvasGroup& picture = banner->GetOrAdd<engine::CanvasGroup>();
    engine::Image* mask = self.gameMask.Get();
    banner->position = {0, -200};
    banner->scale = {0, 0};
    // The banner is made invisible and shrunk to nothing before it is activated, so it does not
    // flash up during the one-second wait.
    picture.alpha = 0;
    banner->SetActive(true);
    co_await engine::RealSeconds(1);
    if (mask) {
      mask->SetEnabled(true);
      // Only the colour is forced to black; the alpha is kept as the starting point of the fade
      // below.
      mask->color = engine::Color{0, 0, 0, mask->color.a};
    }
    // A task of its own, so the sound falls 0.2 seconds into the pop without holding up the
    // movement.
    self.Start([]() -> engine::Task<> {
      co_await engine::RealSeconds(0.2f);
      sound::Clip("GuideLevelComplete");
    }());
    // Move, fades and scale run side by side and only the scale is awaited. The banner overshoots
    // to height 300 and scale 1.05, then settles at 200 and 1. Real seconds and unscaled tweens
    // keep it going whatever the game's time scale is.
    engine::tween::MoveY(banner, 300, 0.5f).Unscaled();
    FadeAlpha(picture, 1, 0.4f).Unscaled();
    if (mask) FadeAlpha(*mask, 0.75f, 0.4f).Unscaled();
    co_await engine::tween::Scale(banner, 1.05f, 0.5f).Unscaled();
    engine::tween::MoveY(banner, 200, 0.4f).Unscaled();
    co_await engine::tween::Scale(banner, 1.f, 0.4f).Unscaled();
    co_await engine::RealSeconds(0.5f);
    // Lasts as long as the picture's fade that is awaited next, so the mask can be disabled right
    // after it.
    if (mask) FadeAlpha(*mask, 0, 0.5f).Unscaled();
    co_await FadeAlpha(picture, 0, 0.5f).Unscaled();
    if (mask) mask->SetEnabled(false);
    if (banner) banner->SetActive(false);
    Game().LastGameFromScene = data::GameInstance::GameFromScene::Game;
    self.ResetGame(tag);
  }(*this, GuideLevelComplete, std::move(from)));
}

// --- the star rating --------------------------------------------------------------------------------------------

int32_t GameController::GetStarLevel() {
  // 0 means not rated yet. The first caller fixes the rating and later ones get the same number
  // even if the clock has moved on, until ClearStar resets it.
  if (mStarLevel == 0) mStarLevel = GetGameStar();
  base::logging::LogUtils::StarLog("Get Star {}", mStarLevel);
  return mStarLevel;
}

int32_t GameController::GetGameStar() {
  if (GetRealCurrentLevel() < 100 || IsDaily()) return 3;
  const int32_t duration = _itemManager ? _itemManager->GetDurationTime() : 0;
  // Must come before the tables are tested below, since GetIndexByAbility is what loads them when
  // they are not there yet.
  const int32_t index = GetIndexByAbility();
  const board::LevelData* level = CurrentLevel();
  auto& tables = StarLevelJson::Data();
  // The row is found by ability group and number of cells, so an 8 by 10 board is looked up as 80.
  // No tables, no level or no row gives null, which StarsFor rates with 3.
  const data::CsvStarLevel* row = tables && level ? tables->GetStarLevel(index, level->Column * level->Row) : nullptr;
  return StarsFor(duration, row);
}

int32_t GameController::StarsFor(int32_t duration, const data::CsvStarLevel* row) {
  // Both limits are inclusive. With limits of 60 and 90 seconds, 60 gives 3 stars, 61 and 90 give
  // 2, and 91 gives 1. The result is never 0, which GetStarLevel needs as its mark for an unrated
  // level.
  if (!row || duration <= row->ThreeStar) return 3;
  return duration <= row->TwoStar ? 2 : 1;
}

int32_t GameController::GetIndexByAbility() {
  if (!StarLevelJson::Data()) StarLevelJson::ReadJsonFromFile();
  const auto& tables = StarLevelJson::Data();
  if (!tables) return 0;
  const int32_t ability = board::PlayerAbilityManager::Instance().GetPlayerAbility();
  const auto& bounds = tables->skillLevel;
  // Takes the first bound that is not below the ability: with bounds 10, 20 and 30, an ability of
  // 15 or of 20 gives index 1. This relies on the bounds being in ascending order.
  const auto it = std::find_if(bounds.begin(), bounds.end(), [ability](int32_t bound) { return bound >= ability; });
  return it == bounds.end() ? 0 : int32_t(it - bounds.begin());
}

int32_t GameController::GoldPoolFor(float averageToolUse, bool economyA) {
  // The results are pool ids for GetRewardByPoolID, not amounts. Outside group A the upper limits
  // are inclusive: an average of 0.4 gives pool 8, 0.5 gives 10, 0.7 gives 13 and 0.9 gives 7.
  if (economyA) return 4;
  if (averageToolUse <= 0.4f) return 8;
  if (averageToolUse <= 0.6f) return 10;
  if (averageToolUse <= 0.8f) return 13;
  return 7;
}

int32_t GameController::GetGold() {
  const bool economyA = experiments::Exp5Manager::Instance().IsExpA();
  // Group A passes 0 because GoldPoolFor ignores the average for it.
  const int32_t pool = GoldPoolFor(economyA ? 0.f : ToolsUseManage::Instance().GetToolsCount(), economyA);
  if (!_factory) return 0;
  const auto reward = _factory->GetRewardByPoolID(pool);
  return reward ? reward->Amount : 0;
}

// --- flying stars -----------------------------------------------------------------------------------------------

void GameController::AddStar(std::span<const board::Position> positions, bool victory) {
  if (!StarContiner || positions.empty()) return;
  const size_t n = positions.size();
  // More stars are spread over a longer time, up to 0.5 seconds from 15 stars on. Three stars get
  // 0.1 + 0.4 * 0.2 = 0.18 seconds, hence delays of 0, 0.06 and 0.12.
  const float spread = engine::Lerp(0.1f, 0.5f, std::clamp(float(n) / 15.f, 0.f, 1.f));
  std::vector<float> delays(n);
  for (size_t i = 0; i < n; ++i) delays[i] = engine::Lerp(0.f, spread, float(i) / float(n));
  auto& rng = App().Rng();
  // A Fisher-Yates shuffle, so the stars do not set off in list order. It relies on Range leaving
  // out its upper end, and on the early return for an empty list, without which n - 1 would wrap
  // round.
  for (size_t i = n - 1; i > 0; --i) std::swap(delays[i], delays[size_t(rng.Range(0, int32_t(i) + 1))]);

  const std::string& address = Game().GameAsset->StarTemplate;
  const int32_t number = CurrentLevel() ? CurrentLevel()->Level : GetRealCurrentLevel();
  engine::Ref<GameController> self(this);
  // The layer and the indicator stay put while the stars are made: their maps are found once for all of them.
  SourceStarController* source = CurrentStarSource();
  const engine::Vec2 sourcePosition = source ? source->GetPosition() : engine::Vec2{};
  const engine::ChildFrames layer(*StarContiner);
  for (size_t i = 0; i < n; ++i) {
    engine::Node* view = engine::Assets::Instance().Instantiate(address, StarContiner.Get());
    if (!view) continue;
    view->position = {float(positions[i].PositionX()), float(positions[i].PositionY())};
    const float target = _itemManager ? _itemManager->GetProgress(number < 100 ? 3 : 1) : 1.f;
    auto star = Star::TileStar(*view, positions[i].X, positions[i].Y, source, sourcePosition);
    star->ScaleSize = _itemManager ? _itemManager->RelativeScale : 1.f;
    // The bar moves when the star arrives, to the progress read when it was launched.
    star->OnMoveEndAction = [self, target] {
      if (self) self->GameTop.UpdateProgress(target);
    };
    std::function<void()> finish;
    // One star alone carries the follow-up, so the board is told once per victory and not once per
    // star.
    if (victory && i == n - 1)
      finish = [self] {
        if (self && self->_itemManager) self->_itemManager->StartTimeStarOrSuccess();
      };
    // The layer's frames are a local of this function, so the pointer is good only for the
    // duration of the call.
    star->MoveToEnd(delays[i], 0.8f, std::move(finish), engine::Ease::InBack, &layer);
  }
}

void GameController::RefrushTimeStarData(bool) {
  // Runs once per round of time stars: the first star fixes the rating and the target, and
  // ClearStar opens the next round.
  if (mStarLevelbool) return;
  mStarLevelbool = true;
  GetStarLevel();
  mTargerProgress = _itemManager ? _itemManager->GetProgress(mStarLevel) : 1.f;
  mProgressvalue = 0.512f;
}

void GameController::AddTimeStar(bool last) {
  if (!StarContiner) return;
  engine::Node* view = engine::Assets::Instance().Instantiate(Game().GameAsset->StarTemplate, StarContiner.Get());
  if (!view) return;
  // Has to precede the reads of mTargerProgress and mStarLevel, which it fills in for the first
  // star.
  RefrushTimeStarData(last);
  float progress = mTargerProgress;
  // From level 100 on, with a rating of 2 or 3, the stars before the last climb in steps of 0.2 up
  // to the target. Starting from 0.512 with a target of 0.8, they aim at 0.712, then 0.8, and stay
  // there. In the other cases a star goes straight to the target.
  if (GetRealCurrentLevel() >= 100 && !last && mStarLevel > 1) {
    mProgressvalue = std::min(mProgressvalue + 0.2f, mTargerProgress);
    progress = mProgressvalue;
  }
  auto star = Star::TimeStar(*view, GameTop.TimeStarStart(), GameTop.GetTargetStarSourceByfillAmount(progress));
  engine::Ref<GameController> self(this);
  star->OnMoveEndAction = [self, progress] {
    if (self) self->GameTop.UpdateProgress(progress);
  };
  std::function<void()> finish;
  if (last)
    finish = [self] {
      if (self && self->_itemManager) self->_itemManager->StartTimeStarOrSuccess();
    };
  star->MoveToEnd(0, 1, std::move(finish), engine::Ease::OutQuart);
}

void GameController::ClearStar() {
  // The rating is reset ahead of the layer test, so it is cleared even when there is no layer to
  // empty.
  mStarLevelbool = false;
  mStarLevel = 0;
  if (!StarContiner) return;
  for (const auto& child : StarContiner->Children()) child->Destroy();
}

void GameController::ClearCombo() {
  // The flag passed on is true for levels 0 and 1 only.
  if (Game().IsNormalMode() && ComboController) ComboController->Hidden(GetRealCurrentLevel() < 2);
}

// --- world trip and stored stars ----------------------------------------------------------------------------------

void GameController::CheckChapterUnlock() {
  if (_worldTripChapterChannel) _worldTripChapterChannel->RaiseEvent(Game().CurrentLevel());
}

void GameController::CheckLandmarkUnlock() {
  // Raises one less than CheckChapterUnlock does: at current level 40 the chapter channel gets 40
  // and this one 39.
  if (_worldTripLandmarkChannel) _worldTripLandmarkChannel->RaiseEvent(Game().CurrentLevel() - 1);
}

int32_t GameController::GetSaveLastStar(int32_t level) { return _saveSystem ? _saveSystem->GetLevelStars(level) : 0; }

bool GameController::SetSaveLastStar(int32_t level, int32_t star) {
  // Without a save system this reports false, as it does when SetLevelStars returns 0 or less.
  return _saveSystem && _saveSystem->SetLevelStars(level, star, false, true) > 0;
}

}  // namespace play
