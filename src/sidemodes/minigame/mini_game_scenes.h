// The mini games' scene components: MiniGameEntrance, the lobby with the energy and the two games; BaseMiniGame,
// the controller of a game scene that builds and drives the board, draws removed pairs' paths, decides victory and
// failure and opens the result and quit dialogs; IQMiniGame and HighHeelMiniGame, its two kinds. Their looks are
// built in views/mini_game_views.cpp.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "board/line_or_point.h"
#include "engine/core/math.h"
#include "engine/core/task.h"
#include "engine/scene/component.h"
#include "shell/adaptation.h"
#include "sidemodes/mini_game_manager.h"
#include "sidemodes/minigame/mini_game_item_manager.h"

namespace engine {
class Animator;
class Button;
class Canvas;
class Image;
class Label;
class Node;
class Slider;
}  // namespace engine
namespace shell {
class SceneTransition;
}

namespace sidemodes {

class MiniGameEntrance : public engine::Component {
 public:
  void ClickHp();
  void OpenIqGame();
  void OpenHighHeelGame();
  void ToMiniGame(MiniGameType type);
  void CloseMiniGameEntrance();
  void RefreshHp();

  engine::Ref<engine::Label> HPText;
  engine::Ref<engine::Node> ContentTransform;
  engine::Ref<engine::Node> DialogParent, PopupParent;

 protected:
  void Awake() override;
  void OnStart() override;

 private:
  engine::Task<> Open();
  engine::Task<> PlayAfter(MiniGameType type);
  bool isCanClickPlay_ = true;
};

class BaseMiniGame : public engine::Component,
                     public MiniGameItemManager::ICallback,
                     public MiniGameManager::IMiniGameManagerCallback {
 public:
  // --- the board's reports ---------------------------------------------------------------------------------------
  void OnUpdateTime(int32_t timeSecond, bool starMode) override;
  void OnCreateItem(const board::LevelData&) override {}
  void OnHintWay(board::Item&, board::Item&, std::span<const board::Position>) override {}
  void OnVictory(std::string_view what) override;
  void OnFailed(std::string_view msg) override;
  void OnShuffle() override {}
  void OnFunctionDeath() override {}
  void OnClickItem(board::Item&) override {}
  void OnSelectItem(board::Item*, board::Item*) override {}
  void OnDeathError(board::Item& start, board::Item& end) override;
  void DrawErrorLine(std::span<const board::Position>) override {}
  void DrawNoPathErrorLineAndPoint(std::span<const board::Position>) override {}
  void DrawErrorPoint(const board::Position&, const board::Position&) override {}
  void ShowTip(std::string_view, int32_t) override {}
  void SetItemHighLight(engine::Node&) override {}
  void SetMaskActive(bool) override {}
  void SetLastHand() override {}
  void OnDeathSuccess(bool isGuide, bool victory, int32_t comboCount, board::Item& start, board::Item* end,
                      std::span<const board::Position> path, int32_t vibrate) override;
  void OnComboShow(bool) override {}
  void OnComboUpdate(bool, bool, float, int32_t) override {}
  void OnComboHidden(bool) override {}

  // --- the hub's report and the kinds' parts ---------------------------------------------------------------------
  void UpdateProgress(float value, float percent) override;
  virtual void UpdateProgressUI(float, float) {}
  virtual void SetGameSeparators(const std::vector<std::pair<float, float>>&) {}
  virtual bool IsFail() = 0;
  virtual void InitGame() = 0;
  // The point removal animations fly to, in root units.
  virtual engine::Vec2 GetGameCenter() { return {0, 0}; }
  virtual void SetCenterPositions(const board::ItemBase&, const board::ItemBase&) {}

  // --- operations --------------------------------------------------------------------------------------------------
  void ResetGame();
  void ClearEffect();
  void UpdateSelect(engine::Node& view);
  // The close button: the quit dialog, with the clock paused.
  void CloseGame();
  // The one result of a game: sends its event, clears the running type and shows the reward.
  void HandleResult(bool isVictory);
  // Left through the quit dialog: the game ends without a result, even when its clock, running again behind the
  // advert on the way out, ends there.
  void Quit() { resultHandled_ = true; }
  engine::Task<> HandleVictory(int32_t delay);
  // Corner pieces and line pieces of a removed pair's path.
  void AddLine(std::span<const board::Position> cells, bool move);
  static std::vector<board::Position> Corners(std::span<const board::Position> cells);
  bool ResultHandled() const { return resultHandled_; }
  MiniGameItemManager* Board() const { return itemManager_.get(); }

  engine::Ref<engine::Canvas> CanvasScaler;
  shell::CanvasAdaptation CanvasAdaptation;  // the canvas match for the phone's aspect, which the board's fit reads
  engine::Ref<engine::Node> CubeContainer, LineContainer, HintContainer, EffectContainer, TopTransform;
  engine::Ref<engine::Node> PopupParent, DialogParent;
  engine::Ref<engine::Image> BackgroundImage;
  engine::Ref<engine::Button> Close;
  engine::Ref<engine::Animator> ShakeAnimation;
  engine::Ref<engine::Label> TimeText;
  std::vector<std::shared_ptr<board::LineOrPoint>> HintLineList;
  int32_t VibrateCounter = 0;
  int32_t LastVibrateMs = 0;  // the length of the last vibration asked for

 protected:
  void Awake() override;
  void OnStart() override;
  void Update() override;
  void OnDestroy() override;

  int32_t type_ = 0;
  std::unique_ptr<MiniGameItemManager> itemManager_;

 private:
  engine::Task<> Begin();
  void Leave();
  void AddLineItem(const board::Position& a, const board::Position& b, engine::Node& parent);
  void AddLintPoint(const board::Position& at, bool end, engine::Node& parent);
  bool resultHandled_ = false;
  bool victoryPending_ = false;
};

class IQMiniGame final : public BaseMiniGame {
 public:
  static IQMiniGame* Instance();
  void UpdateProgressUI(float iqValue, float percent) override;
  bool IsFail() override;
  void InitGame() override;
  bool MatchHintPair();

  engine::Ref<engine::Label> IqValueText;
  engine::Ref<engine::Slider> SliderProgress;
  float IqValue() const { return iqValue_; }

 protected:
  void OnDestroy() override;

 private:
  float iqValue_ = 150;
};

class HighHeelMiniGame final : public BaseMiniGame {
 public:
  static HighHeelMiniGame* Instance();
  bool IsFail() override;
  void InitGame() override;
  void InitGameBg();
  void SetGameSeparators(const std::vector<std::pair<float, float>>& positions) override;
  engine::Vec2 GetGameCenter() override;
  void SetCenterPositions(const board::ItemBase& start, const board::ItemBase& end) override;

  engine::Ref<engine::Image> gameBg;
  std::vector<engine::Ref<engine::Node>> separatorList;
  engine::Ref<engine::Node> centerObject, centerObject2;
  std::vector<std::string> bgSprites;  // three pictures
  size_t QueuedCenters() const { return centerPositions_.size(); }

 protected:
  void OnDestroy() override;

 private:
  engine::Vec2 centerPosition_{}, centerPosition2_{};
  std::deque<engine::Vec2> centerPositions_;
};

}  // namespace sidemodes
