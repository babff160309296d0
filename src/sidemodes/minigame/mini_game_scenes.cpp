// The mini games' scene components: the entrance's energy and buttons, and the game scenes' board, progress,
// result and paths.
#include "sidemodes/minigame/mini_game_scenes.h"

#include <fmt/format.h>

#include <algorithm>

#include "board/item.h"
#include "board/time_controller.h"
#include "data/game_asset.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "experiments/experiment_switches.h"
#include "shell/adaptation.h"
#include "shell/audio_controller.h"
#include "shell/panel_type.h"
#include "shell/scene_controller.h"
#include "shell/ui_manager.h"
#include "sidemodes/minigame/mini_game_destroy.h"
#include "sidemodes/minigame/mini_game_dialogs.h"

namespace sidemodes {

namespace {

constexpr std::string_view kChannel = "MiniGame";

shell::AudioController* Audio() { return data::GameInstance::Instance().CurrentAudioController.Alive(); }

void OpenCurtain() {
  if (auto* curtain = shell::SceneController::Instance().SceneTransition.Alive()) curtain->Enter();
}

// Each game's running scene, entered in InitGame and emptied in OnDestroy. The hub reaches the
// scenes through these, so Instance() can be null.
engine::RunLocal<engine::Ref<IQMiniGame>> iqInstance;
engine::RunLocal<engine::Ref<HighHeelMiniGame>> highHeelInstance;

}  // namespace

// --- the entrance ----------------------------------------------------------------------------------------------------

void MiniGameEntrance::Awake() { MiniGameManager::Instance().LoadGameConfigData(); }

void MiniGameEntrance::OnStart() {
  auto& panels = shell::UIManager::Instance();
  if (DialogParent) panels.PanelCanvas = DialogParent;
  if (PopupParent) panels.PopupCanvas = PopupParent;
  // Called for its refill on a new day; the answer is not needed. It must come before RefreshHp,
  // or the label would show the old count.
  MiniGameManager::Instance().IsCanPlayMiniGame();
  RefreshHp();
  // A return from the phone's pause refills on a new day too.
  engine::Application::Current().OnFocusChanged.Add(this, [this](bool gained) {
    if (!gained) return;
    MiniGameManager::Instance().IsCanPlayMiniGame();
    RefreshHp();
  });
  Start(Open());
}

engine::Task<> MiniGameEntrance::Open() {
  // The curtain opens a moment after the start, when the label already shows the count.
  co_await engine::Seconds(0.01f);
  OpenCurtain();
  MiniGameManager::Instance().ShowBanner();
}

void MiniGameEntrance::RefreshHp() {
  if (HPText) HPText->SetText(fmt::format("{}/{}", MiniGameManager::Instance().GetPhCount(), MiniGameManager::MaxPh));
}

void MiniGameEntrance::ClickHp() {
  auto& hub = MiniGameManager::Instance();
  // The same tip appears either way; whether energy is left decides between its success and
  // failure form.
  hub.ShowPhTip(ContentTransform.Alive(), hub.GetPhCount() > 0);
}

void MiniGameEntrance::OpenIqGame() { ToMiniGame(MiniGameType::iq); }
void MiniGameEntrance::OpenHighHeelGame() { ToMiniGame(MiniGameType::highHeel); }

void MiniGameEntrance::ToMiniGame(MiniGameType type) {
  if (auto* audio = Audio()) audio->PlayDialogClick();
  // The flag lets one start through at a time. Further taps during the delay still click but do
  // nothing, so a double tap cannot pay energy twice.
  if (!isCanClickPlay_) return;
  isCanClickPlay_ = false;
  Start(PlayAfter(type));
}

engine::Task<> MiniGameEntrance::PlayAfter(MiniGameType type) {
  co_await engine::Seconds(0.2f);
  // Released before the start is tried, because a refused start leaves the player here and the
  // buttons must work again.
  isCanClickPlay_ = true;
  MiniGameManager::Instance().PlayMiniGame(ContentTransform.Alive(), type);
  // Shows the count after PlayMiniGame, which may have refilled it, lowered it or left it alone.
  RefreshHp();
}

void MiniGameEntrance::CloseMiniGameEntrance() {
  if (experiments::Exp32Manager::Instance().IsExpA())
    shell::SceneController::Instance().ToHome();
  else
    shell::SceneController::Instance().ToWorldTripHome();
}

// --- a game scene ----------------------------------------------------------------------------------------------------

void BaseMiniGame::Awake() {
  // Comes first because it sets the game type and registers the scene, which Begin and the hub
  // depend on.
  InitGame();
  CanvasAdaptation.Adaptation();
  auto& panels = shell::UIManager::Instance();
  if (PopupParent) panels.PopupCanvas = PopupParent;
  if (DialogParent) panels.PanelCanvas = DialogParent;
  MiniGameManager::Instance().SetCallback(this);
}

void BaseMiniGame::OnStart() { Start(Begin()); }

engine::Task<> BaseMiniGame::Begin() {
  // The tiles come from the entrance's pool; a scene opened without the entrance brings its own.
  if (!MiniGameObjectPoolManager::Instance()) {
    engine::Node& holder = engine::Node::Create("MiniGameObjectPoolManager");
    holder.Add<MiniGameObjectPoolManager>();
  }
  // Waits at most 30 frames for the tile pool and then goes on whether or not it is ready, so a
  // slow pool cannot hold the scene shut for good.
  for (int frames = 0; frames < 30; ++frames) {
    auto* pools = MiniGameObjectPoolManager::Instance();
    if (pools && pools->Ready()) break;
    co_await engine::NextFrame();
  }
  if (BackgroundImage) shell::AdaptationUtil::Instance().DoAdaptationBg(BackgroundImage->GetNode(), 0.56210333f);
  if (engine::Node* cubes = CubeContainer.Alive()) {
    // Without a cube container there is no board; the other methods test itemManager_ for that
    // reason.
    itemManager_ = std::make_unique<MiniGameItemManager>(*this, *this, *cubes, type_);
    itemManager_->EffectContainer = EffectContainer;
  }
  if (auto* audio = Audio()) audio->RefreshBg();
  auto& hub = MiniGameManager::Instance();
  // The count goes up before the start event that sends it. Reset puts progress and seconds back
  // before the board is created and the clock can report.
  hub.UpdateMiniGameCount();
  hub.Reset();
  hub.SendIqGameStart();
  ResetGame();
  // The board is built behind the closed curtain, which opens after this short wait.
  co_await engine::Seconds(0.01f);
  OpenCurtain();
}

void BaseMiniGame::Update() {
  if (itemManager_) itemManager_->Update();
}

void BaseMiniGame::OnDestroy() {
  auto& hub = MiniGameManager::Instance();
  // Another scene may have registered itself before this one is destroyed; its callback must not
  // be wiped.
  if (hub.Callback() == this) hub.SetCallback(nullptr);
}

void BaseMiniGame::ResetGame() {
  if (!itemManager_) return;
  // The old tiles and effects go before CreateItem builds the new board. On the first run from
  // Begin this happens on a board just constructed.
  itemManager_->RemoveGame();
  ClearEffect();
  MiniGameManager::Instance().ShowBanner();
  itemManager_->CreateItem();
}

void BaseMiniGame::ClearEffect() {
  engine::Node* effects = EffectContainer.Alive();
  if (!effects) return;
  // Releasing or destroying a child can change the parent's list, so the loop runs over a copy of
  // the pointers.
  std::vector<engine::Node*> children;
  for (const auto& child : effects->Children()) children.push_back(child.get());
  for (engine::Node* child : children)
    if (!engine::Assets::Instance().ReleaseInstance(*child)) child->Destroy();
}

void BaseMiniGame::UpdateSelect(engine::Node& view) {
  // Taps are ignored once a result has been handled, so tiles cannot be removed behind the reward
  // panel.
  if (itemManager_ && !resultHandled_) itemManager_->OnItemClick(view);
}

void BaseMiniGame::CloseGame() {
  // A cleared board is already won: its result, not a quit, ends the game.
  if (resultHandled_ || victoryPending_) return;
  shell::UIManager::Instance().Push(shell::PanelType::MiniGameQuit);
  if (auto* audio = Audio()) audio->PlayDialogPop();
  board::TimeController::PauseTime("");
}

void BaseMiniGame::OnUpdateTime(int32_t timeSecond, bool starMode) {
  engine::LogInfo(kChannel, "timeSecond = {},starMode = {}", timeSecond, starMode);
  if (TimeText) {
    // The label never goes below 0:00; 75 seconds read 1:15.
    const int32_t seconds = std::max(0, timeSecond);
    TimeText->SetText(fmt::format("{}:{:02}", seconds / 60, seconds % 60));
  }
  // Leads through the hub and the rules back to UpdateProgress of this scene, so a clock update
  // can end the game before this call returns.
  MiniGameManager::Instance().TimeUpdate();
}

void BaseMiniGame::OnDeathSuccess(bool isGuide, bool victory, int32_t comboCount, board::Item&, board::Item*,
                                  std::span<const board::Position> path, int32_t vibrate) {
  // Reports back into UpdateProgress at once, so the bar and the IQ already include this pair when
  // the rest runs.
  MiniGameManager::Instance().IncreaseProgress();
  VibrateCounter += vibrate;
  if (auto* audio = Audio()) audio->PlayDeathSuccess(isGuide ? 1 : comboCount);
  // The amounts add up over several pairs and the device vibrates once the sum passes 4. The
  // counter restarts even when vibration is switched off.
  if (VibrateCounter > 4) {
    VibrateCounter = 0;
    if (data::PlayerConfig::Get(data::Flag::VibrateEnable)) {
      // At least 6: combos up to 3 give 6 and a combo of 5 gives 10.
      LastVibrateMs = std::max(2 * comboCount, 6);
      shell::DeviceVibrator::VibrateForGivenDuration(LastVibrateMs);
    }
  }
  if (!path.empty()) AddLine(path, true);
  if (victory && !victoryPending_ && !resultHandled_) {
    // Set at once although the result follows a second later. In between it blocks a loss, the
    // quit dialog and a second victory.
    victoryPending_ = true;
    if (Close) Close->SetInteractable(false);
    Start(HandleVictory(1));
  }
}

void BaseMiniGame::OnDeathError(board::Item&, board::Item&) {
  if (auto* audio = Audio()) audio->PlayDeathError();
  if (ShakeAnimation) ShakeAnimation->Play("PlaneShake");
}

void BaseMiniGame::OnVictory(std::string_view) { engine::LogInfo(kChannel, "Mini Game On Victory"); }
void BaseMiniGame::OnFailed(std::string_view) { engine::LogInfo(kChannel, "Mini Game On Fail"); }

void BaseMiniGame::UpdateProgress(float value, float percent) {
  // Must run before IsFail, because the IQ game judges by the value that this call stores.
  UpdateProgressUI(value, percent);
  // A board cleared in its last second is won, whatever the clock or the IQ say a moment later.
  if (!resultHandled_ && !victoryPending_ && IsFail()) HandleResult(false);
}

engine::Task<> BaseMiniGame::HandleVictory(int32_t delay) {
  engine::LogInfo(kChannel, "HandleVictory Delay = {}", delay);
  // Leaves the last pair's animation a second before the reward panel covers the board. The close
  // button, disabled by OnDeathSuccess, comes back afterwards.
  co_await engine::Seconds(float(delay));
  HandleResult(true);
  if (Close) Close->SetInteractable(true);
}

void BaseMiniGame::HandleResult(bool isVictory) {
  // Victory and loss both end here, and the first one wins; later calls would send a second event
  // and open a second panel.
  if (resultHandled_) return;
  resultHandled_ = true;
  auto& hub = MiniGameManager::Instance();
  // The event must precede CloseGame, which clears the type whose name is sent.
  if (isVictory)
    hub.SendIqGameWin();
  else
    hub.SendIqGameOver();
  const dialogs::ItemData reward = hub.GetReward(isVictory);
  hub.CloseGame();
  // The panel may be closed after this scene is gone, so the callbacks hold a Ref and ask it again
  // instead of keeping a raw this.
  engine::Ref<BaseMiniGame> self(this);
  shell::UIManager::Instance().Push(
      shell::PanelType::MiniGameReward,
      [reward](shell::BasePanel& panel) {
        // The span points at the copy of the reward held by this callback, not at the local
        // variable of HandleResult, which is gone once that method returns.
        if (auto* rewards = dynamic_cast<MiniGameRewardPanel*>(&panel))
          rewards->Init("mini_game_reward", std::span(&reward, 1));
      },
      [self, isVictory](shell::BasePanel& panel) {
        auto* rewards = dynamic_cast<MiniGameRewardPanel*>(&panel);
        if (!rewards) return;
        rewards->OnClose = [self, isVictory] {
          auto leave = [self] {
            // A living scene destroys itself on the way out; if it no longer exists, only the
            // change of scene remains to be done.
            if (BaseMiniGame* game = self.Alive())
              game->Leave();
            else
              shell::SceneController::Instance().ToMiniGameEntrance("minigame");
          };
          // After a victory the way back is handed to the interstitial as its action; after a loss
          // it runs directly.
          if (isVictory)
            MiniGameManager::Instance().ShowVictoryInterstitial(leave);
          else
            leave();
        };
      });
}

void BaseMiniGame::Leave() {
  Destroy();
  shell::SceneController::Instance().ToMiniGameEntrance("minigame");
}

// --- paths -----------------------------------------------------------------------------------------------------------

std::vector<board::Position> BaseMiniGame::Corners(std::span<const board::Position> cells) {
  // Reduces a path cell by cell to its start, its turns and its end. (0,0), (1,0), (2,0), (2,1),
  // (2,2) becomes (0,0), (2,0), (2,2): the step to (2,1) changes Y, so the cell before it is a
  // corner.
  std::vector<board::Position> corners;
  if (cells.empty()) return corners;
  corners.push_back(cells.front());
  // Assumed for the first step. If that step is vertical, the direction flips at i = 1 without
  // adding a corner, since the start is already in the list.
  bool horizontal = true;
  for (size_t i = 1; i < cells.size(); ++i) {
    const board::Position& previous = cells[i - 1];
    const board::Position& next = cells[i];
    const bool stays = horizontal ? next.Y == previous.Y : next.X == previous.X;
    if (!stays) {
      if (i > 1) corners.push_back(previous);
      horizontal = !horizontal;
    }
  }
  // A single cell is start and end at once and is listed once.
  if (cells.size() > 1) corners.push_back(cells.back());
  // A first step that turns at once leaves the start twice.
  corners.erase(std::unique(corners.begin(), corners.end(),
                            [](const board::Position& a, const board::Position& b) { return a.Equals(b); }),
                corners.end());
  return corners;
}

void BaseMiniGame::AddLine(std::span<const board::Position> cells, bool move) {
  // The container also tells the pieces apart later: AddLineItem and AddLintPoint compare their
  // parent with LineContainer to know a move from a hint.
  engine::Node* parent = (move ? LineContainer : HintContainer).Alive();
  if (!parent) return;
  const auto corners = Corners(cells);
  // Three corners give two lines and three points, the outer two with the end picture. Writing i +
  // 1 < size avoids the unsigned wrap of size - 1 on an empty list.
  for (size_t i = 0; i + 1 < corners.size(); ++i) {
    AddLineItem(corners[i], corners[i + 1], *parent);
    AddLintPoint(corners[i], i == 0, *parent);
  }
  if (!corners.empty()) AddLintPoint(corners.back(), true, *parent);
}

void BaseMiniGame::AddLineItem(const board::Position& a, const board::Position& b, engine::Node& parent) {
  const auto* asset = data::GameInstance::Instance().GameAsset;
  engine::Node* node = engine::Assets::Instance().Instantiate(asset ? asset->LineTemplate : "Board/Line", &parent);
  if (!node) return;
  const float width = itemManager_ ? itemManager_->LineWidth : 15.f;
  // The piece is centred between the two corners and is as long as their distance, so it reaches
  // from centre to centre.
  node->position = {float((a.PositionX() + b.PositionX()) / 2), float((a.PositionY() + b.PositionY()) / 2)};
  const float dx = float(std::abs(b.PositionX() - a.PositionX()));
  const float dy = float(std::abs(b.PositionY() - a.PositionY()));
  // Equal X means a vertical piece, with the line width across and the distance along Y; otherwise
  // the two swap. Corners only yields straight pieces, so one axis is enough.
  node->size = a.X == b.X ? engine::Vec2{width, dy} : engine::Vec2{dx, width};
  auto piece = std::make_shared<board::LineOrPoint>(*node);
  const bool move = &parent == LineContainer.Get();
  piece->Show(move);
  // Hint pieces are kept in HintLineList, while a move's piece is not stored by the scene after
  // Show.
  if (!move) HintLineList.push_back(std::move(piece));
}

void BaseMiniGame::AddLintPoint(const board::Position& at, bool end, engine::Node& parent) {
  const auto* asset = data::GameInstance::Instance().GameAsset;
  const std::string address = end ? (asset ? asset->MiniGameEndPointTemplate : "MiniGame/EndPoint")
                                  : (asset ? asset->PointTemplate : "Board/Point");
  engine::Node* node = engine::Assets::Instance().Instantiate(address, &parent);
  if (!node) return;
  node->position = {float(at.PositionX()), float(at.PositionY())};
  auto piece = std::make_shared<board::LineOrPoint>(*node);
  const bool move = &parent == LineContainer.Get();
  piece->Show(move);
  if (!move) HintLineList.push_back(std::move(piece));
}

// --- the IQ game -----------------------------------------------------------------------------------------------------

IQMiniGame* IQMiniGame::Instance() { return iqInstance->Alive(); }

void IQMiniGame::InitGame() {
  type_ = int32_t(MiniGameType::iq);
  *iqInstance = engine::Ref<IQMiniGame>(this);
  // A slider already assigned is kept; otherwise the first one found below the top bar is used.
  // Without either, UpdateProgressUI just skips the bar.
  if (!SliderProgress)
    if (engine::Node* top = TopTransform.Alive())
      if (auto* slider = top->GetInChildren<engine::Slider>()) SliderProgress = engine::Ref<engine::Slider>(slider);
}

void IQMiniGame::OnDestroy() {
  BaseMiniGame::OnDestroy();
  // Emptied only if it still names this scene, so a newer scene that has registered itself stays
  // reachable.
  if (iqInstance->Get() == this) *iqInstance = {};
}

void IQMiniGame::UpdateProgressUI(float iqValue, float percent) {
  // Kept for IsFail, which UpdateProgress calls right after this.
  iqValue_ = iqValue;
  if (IqValueText) IqValueText->SetText(fmt::format("{}", iqValue));
  if (SliderProgress) SliderProgress->SetValue(percent, false);
}

// An exact comparison is enough because ReduceProgress clamps the IQ to 0.
bool IQMiniGame::IsFail() { return iqValue_ == 0; }

bool IQMiniGame::MatchHintPair() { return itemManager_ && itemManager_->MatchHintPair(); }

// --- the high-heel game --------------------------------------------------------------------------------------------

HighHeelMiniGame* HighHeelMiniGame::Instance() { return highHeelInstance->Alive(); }

void HighHeelMiniGame::InitGame() {
  type_ = int32_t(MiniGameType::highHeel);
  *highHeelInstance = engine::Ref<HighHeelMiniGame>(this);
  InitGameBg();
  // The two centres are read once here; moving the nodes later does not change where the pairs
  // fly.
  if (engine::Node* c = centerObject.Alive()) centerPosition_ = c->RootPosition();
  if (engine::Node* c = centerObject2.Alive()) centerPosition2_ = c->RootPosition();
  if (engine::Node* c = centerObject.Alive())
    engine::LogInfo(kChannel, "rectTransform = ({}, {})", c->position.x, c->position.y);
}

void HighHeelMiniGame::OnDestroy() {
  BaseMiniGame::OnDestroy();
  if (highHeelInstance->Get() == this) *highHeelInstance = {};
}

void HighHeelMiniGame::InitGameBg() {
  const int32_t id = MiniGameManager::Instance().GetGameBg();
  engine::LogInfo(kChannel, "mini game bg id = {}", id);
  // Id 0 takes the second sprite, -2 the first and any other id the third. The test below leaves
  // the picture as it is when the list is shorter.
  const size_t index = id == 0 ? 1 : id == -2 ? 0 : 2;
  if (gameBg && index < bgSprites.size()) gameBg->SetSprite(bgSprites[index]);
}

void HighHeelMiniGame::SetGameSeparators(const std::vector<std::pair<float, float>>& positions) {
  // Goes over the scene's separators, not the positions: spare separators are hidden, and
  // positions beyond the list are ignored.
  for (size_t j = 0; j < separatorList.size(); ++j) {
    engine::Node* separator = separatorList[j].Alive();
    if (!separator) continue;
    if (j >= positions.size()) {
      separator->SetActive(false);
      continue;
    }
    // The position's Y is reduced by two thirds of the separator's own height: at a height of 30,
    // a Y of 400 becomes 380.
    separator->position = {positions[j].first, positions[j].second - 2.f / 3.f * separator->size.y};
    separator->SetActive(true);
  }
}

engine::Vec2 HighHeelMiniGame::GetGameCenter() {
  // Each call uses up one centre. SetCenterPositions adds two for a pair, so it has to run before
  // the pair's two animations ask; with nothing queued the first centre is returned.
  if (centerPositions_.empty()) {
    engine::LogWarning(kChannel, "_centerPositions is Empty!!!");
    return centerPosition_;
  }
  const engine::Vec2 next = centerPositions_.front();
  centerPositions_.pop_front();
  return next;
}

void HighHeelMiniGame::SetCenterPositions(const board::ItemBase& start, const board::ItemBase& end) {
  // The pair's two animations fly to the two centres; which goes where follows the pair's placement.
  struct Case {
    int32_t number;
    const char* text;
    bool swapped;
  };
  // 0, 1 and 2 stand for smaller, equal and greater, and index the table with X as the row and Y
  // as the column.
  const int sx = start.X < end.X ? 0 : start.X == end.X ? 1 : 2;
  const int sy = start.Y < end.Y ? 0 : start.Y == end.Y ? 1 : 2;
  static constexpr Case cases[3][3] = {
      {{1, "1 start.X < end.X && start.Y < end.Y", false},
       {2, "2 start.X < end.X && start.Y == end.Y", false},
       {3, "3 start.X < end.X && start.Y > end.Y", false}},
      {{4, "4 start.X == end.X && start.Y < end.Y", false},
       {5, "5 start.X == end.X && start.Y > end.Y", true},
       {5, "5 start.X == end.X && start.Y > end.Y", true}},
      {{6, "6 start.X > end.X && start.Y < end.Y", false},
       {7, "7 start.X > end.X && start.Y == end.Y", true},
       {8, " 8start.X > end.X && start.Y > end.Y", false}},
  };
  const Case& c = cases[sx][sy];
  engine::LogInfo(kChannel, "{},startX = {},startY = {},endX = {},endY = {}", c.text, start.X, start.Y, end.X, end.Y);
  // For start (3, 2) and end (1, 2) the indexes are 2 and 1, case 7, so the second centre is
  // queued first. The order matters because GetGameCenter hands the centres out from the front.
  if (c.swapped) {
    centerPositions_.push_back(centerPosition2_);
    centerPositions_.push_back(centerPosition_);
  } else {
    centerPositions_.push_back(centerPosition_);
    centerPositions_.push_back(centerPosition2_);
  }
}

// Judged by the board's clock, not by the reported progress, which stays at 0 in this game.
// Without a board nothing can be lost.
bool HighHeelMiniGame::IsFail() { return itemManager_ && itemManager_->GetSurplusTime() <= 0; }

}  // namespace sidemodes
