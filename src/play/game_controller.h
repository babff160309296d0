// GameController: the level controller of the play scene. It makes the board (board::ItemManager), receives its
// reports as the board's callback, and runs start, victory, failure, revive, pause and leaving a level with the
// result dialogs, the panel stack and the advertisement glue. One instance lives while the play scene does.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "board/item_manager.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/scene/component.h"
#include "play/game_top.h"
#include "shell/adaptation.h"

namespace board {
class TileFactory;
}
namespace data {
enum class RewardType : int32_t;
}
namespace dialogs {
enum class FailType : int32_t;
}
namespace shell {
enum class GuideType : int32_t;
}

namespace play {

class ComboController;
class Hand;

class GameController : public engine::Component, public board::ItemManager::ICallback {
 public:
  // The live controller of the play scene; nullptr outside it.
  static GameController* Instance();

  // --- the board -----------------------------------------------------------------------------------------------
  // The record of the level on the board, or none before the first build.
  const board::LevelData* CurrentLevel() const;
  int32_t NoPairsLeft() const;
  // The board's level number: the daily puzzle's id in a daily game, -999 outside challenge mode Normal.
  int32_t GetRealCurrentLevel() const;
  bool HadLandmine() const;
  int32_t LevelItemCount() const;
  board::TileFactory* TileFactory() const;
  bool FunctionEnable() const;
  void SetFunctionEnable(bool enable);
  // A tapped tile view, passed to the board.
  void UpdateSelect(engine::Node& view);
  // Puts the tutorial's lifted tiles back under the board.
  void ReleaseGuideItems();
  // The background picture (address) that every tile gets.
  std::string GetTileBg() const;
  void ResetFunctionCount();
  void DeathAll();
  bool MatchHintPair();
  bool RandomClick();

  // --- victory ---------------------------------------------------------------------------------------------------
  // The stars (1 to 3) of the level just won, computed once and then kept.
  int32_t GetStarLevel();
  // The coins of a won level, one draw from the reward pools.
  int32_t GetGold();
  // Stars that the last victory added to the milestone counter (0 when none).
  uint8_t BSaveMileStone() const;
  void UpdateVictoryInfo();
  void OnNextGameClick();
  void NextGame();
  int32_t GetSaveLastStar(int32_t level);
  bool SetSaveLastStar(int32_t level, int32_t star);

  // --- failure, revive, continue ---------------------------------------------------------------------------------
  void OnIncentiveTimeOver();
  // A rewarded advertisement for the placement `from`; on reward, `reward` then the revive; `cancel` on failure.
  void OnResurrectionClick(std::string from, std::function<void()> reward, std::function<void()> cancel);
  void OnCoinResurrectionClick(std::function<void()> reward);
  void Resurrection();
  // Closes the top panel and plays on; `action` (may be empty) runs when the panel has closed.
  void ResumeGame(std::function<void()> action = {});
  void OnSkipLevelClick(std::string from, std::function<void()> cancel);
  void OnFailRestartClick();
  void OnRestartClick(std::string from);
  void OnUnlimitedResumeClick();
  // Adds 60 s to the clock and plays on.
  void GainTime();

  // --- the pause page and leaving --------------------------------------------------------------------------------
  void OnResumeClose();
  void OnResumeClick();
  void OnHomeClick();
  void OnThemeClick();
  void GoHome();
  void OnMapInfoClick();
  void BackToHomeForInAppActivity();
  void BackToHomeForDailyPuzzle();
  // More than 59 999 ms since the last pause-page interstitial.
  bool IsCanShowPausePageInterstitialAd();
  void ResetPausePageInterstitialAdInterval();

  // --- boosters and their offers ---------------------------------------------------------------------------------
  void OnAdRewardBuyClick(data::RewardType type, int32_t amount, bool isAd);
  void OnAdRewardClose();
  void OnAdRewardContinueClick(data::RewardType type, std::string impressionScene, std::string from, int32_t amount);

  // --- tutorials and developer shortcuts -------------------------------------------------------------------------
  // Closes a tool guide.
  void GuideClose(engine::Node& guide);
  // The guided booster is used for free and the guide closes.
  void UseFunctionAndCloseGuide(engine::Node& guide, shell::GuideType type);
  // In debug mode: the developer view under its container.
  engine::Task<> InitDebugView();
  // Normal mode: the current level becomes max(1, level), stored when above the highest; restarts with "debug".
  void ToLevel(int32_t level);

  // --- the board's callback ----------------------------------------------------------------------------------------
  void OnUpdateTime(int32_t timeSecond, bool starMode) override;
  void OnUpdateProgress(float progress) override;
  void OnUpdateModeProgress(int32_t current) override;
  void OnUpdateModeProgress(int32_t current, int32_t target) override;
  void OnCreateItem(const board::LevelData& level) override;
  void OnHintWay(board::Item& startItem, board::Item& endItem, std::span<const board::Position> positions) override;
  void OnVictory(std::string_view what) override;
  // "bomb" records the bomb failure; any other text is time over.
  void OnFailed(std::string_view msg) override;
  void OnShuffle() override;
  void OnFunctionDeath() override;
  void OnClickItem(board::Item& item) override;
  void OnSelectItem(board::Item* beforeSelect, board::Item* nowSelect) override;
  void OnDeathError(board::Item& start, board::Item& end) override;
  void DrawErrorLine(std::span<const board::Position> positions) override;
  void DrawNoPathErrorLineAndPoint(std::span<const board::Position> positions) override;
  void DrawErrorPoint(const board::Position& start, const board::Position& end) override;
  void ShowTip(std::string_view content, int32_t position) override;
  void SetItemHighLight(engine::Node& view) override;
  void SetMaskActive(bool active) override;
  void SetLastHand(std::shared_ptr<Hand> hand) override;
  Hand* GetLastHand() override;
  bool HowToPlay() override;
  void OnDeathSuccess(bool isGuide, bool victory, int32_t comboCount, board::Item& start, board::Item* end,
                      std::span<const board::Position> path, int32_t vibrate) override;
  void OnComboShow(bool isGuide) override;
  void OnComboUpdate(bool isGuide, bool first, float progress, int32_t count) override;
  void OnComboHidden(bool isGuide) override;
  void OnCleanSnowTile(board::Item& item) override;
  void OnCleanIceTile(board::Item& item) override;

  // --- state that others read ------------------------------------------------------------------------------------
  // Uses of each booster in this level; the board adds 1 per use (Change counts as Cloth_use).
  int32_t Cloth_use = 0;
  int32_t Magic_use = 0;
  int32_t Shuffle_use = 0;
  int32_t Find_use = 0;
  int32_t Rocket_use = 0;
  int32_t Next_use = 0;
  bool mIsRestart = false;  // a restart is under way; a dead tile then shows no hint
  dialogs::FailType CurrentFailType{};
  bool NeedResurrection = false;
  engine::Ref<engine::Node> HighLightContiner;
  engine::Ref<engine::Node> DebugViewContainer;
  engine::Ref<play::ComboController> ComboController;
  play::GameTop GameTop;
  shell::CanvasAdaptation CanvasAdaptation;  // the canvas scaler that the board's cell-size fit reads
};

}  // namespace play
