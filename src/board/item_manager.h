// ItemManager: the board of one level. It builds the grid from the level's record, handles taps, matches pairs,
// runs the obstacles, boosters and clocks, and reports every step to the level controller (play::GameController)
// through ItemManager::ICallback, which that controller implements and passes in.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "board/cube_way_finder.h"
#include "board/level_data.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class Component;
class Node;
}  // namespace engine
namespace play {
class BombFunction;
class Hand;
class RocketFunction;
}  // namespace play

namespace board {

class Item;

class ItemManager {
 public:
  // The one channel from the board to its level controller, called on the main thread, synchronously. A path
  // argument that is empty means none. isGuide is always false (the old first tutorial is off).
  class ICallback {
   public:
    virtual ~ICallback() = default;
    virtual void OnUpdateTime(int32_t timeSecond, bool starMode) = 0;
    virtual void OnUpdateProgress(float progress) = 0;  // never called by the board
    virtual void OnUpdateModeProgress(int32_t current) = 0;
    virtual void OnUpdateModeProgress(int32_t current, int32_t target) = 0;  // never called by the board
    virtual void OnCreateItem(const LevelData& level) = 0;
    virtual void OnHintWay(Item& startItem, Item& endItem, std::span<const Position> positions) = 0;
    virtual void OnVictory(std::string_view what) = 0;  // "victory"
    virtual void OnFailed(std::string_view msg) = 0;    // "notime" from the board, "bomb" from a bomb tile
    virtual void OnShuffle() = 0;
    virtual void OnFunctionDeath() = 0;
    virtual void OnClickItem(Item& item) = 0;
    virtual void OnSelectItem(Item* beforeSelect, Item* nowSelect) = 0;
    virtual void OnDeathError(Item& start, Item& end) = 0;
    virtual void DrawErrorLine(std::span<const Position> positions) = 0;
    virtual void DrawNoPathErrorLineAndPoint(std::span<const Position> positions) = 0;
    virtual void DrawErrorPoint(const Position& start, const Position& end) = 0;  // never called by the board
    virtual void ShowTip(std::string_view content, int32_t position) = 0;         // band 0 top, 1 middle, 2 bottom
    virtual void SetItemHighLight(engine::Node& view) = 0;
    virtual void SetMaskActive(bool active) = 0;
    virtual void SetLastHand(std::shared_ptr<play::Hand> hand) = 0;
    // The tutorial hand; it must exist while the tutorial runs or HowToPlay() is true.
    virtual play::Hand* GetLastHand() = 0;
    virtual bool HowToPlay() = 0;
    // end is none for a single tile (vibrate 2); path is empty for rocket hits and single tiles.
    virtual void OnDeathSuccess(bool isGuide, bool victory, int32_t comboCount, Item& start, Item* end,
                                std::span<const Position> path, int32_t vibrate) = 0;
    virtual void OnComboShow(bool isGuide) = 0;
    virtual void OnComboUpdate(bool isGuide, bool first, float progress, int32_t count) = 0;
    virtual void OnComboHidden(bool isGuide) = 0;
    virtual void OnCleanSnowTile(Item& item) = 0;  // never called by the board
    virtual void OnCleanIceTile(Item& item) = 0;
  };

  // The order in which the guided tutorial asks for tiles by picture, and the teaching levels.
  static constexpr std::array<int32_t, 12> GuileRemove{9, 7, 4, 10, 2, 3, 2, 10, 5, 6, 1, 8};
  static constexpr std::array<int32_t, 9> Teaching{0, 1, 2, 3, 4, 5, 6, 7, 10};

  // An empty board: `host` runs its routines, `callback` receives its reports, `board` is the tiles' layer.
  ItemManager(engine::Component& host, ICallback& callback, engine::Node& board);
  ItemManager(const ItemManager&) = delete;
  ItemManager& operator=(const ItemManager&) = delete;
  ~ItemManager();

  // --- building and the frame ----------------------------------------------------------------------------------
  // Builds the game-wide current level (challenge mode Normal only) and reports OnCreateItem.
  void CreateItem(bool fromHowToPlay);
  // True while a build runs; the level controller skips Update meanwhile.
  bool onCreate() const;
  // The per-frame step: clocks, hints, combo window, bomb and time-out (challenge mode Normal only).
  void Update();
  // Stops a running Next-booster clearing and enables the boosters.
  void RemoveGame();

  // --- the grid --------------------------------------------------------------------------------------------------
  Item* GetItem(int32_t x, int32_t y) const;
  Item* GetItem(const Position& position) const;
  // Every grid tile of that style, dead or alive, row by row; none before the first build.
  std::optional<std::vector<Item*>> GetItemsByStyle(int32_t style) const;
  std::span<Item* const> ActiveItemList() const;
  int32_t NoPairsLeft() const;  // the live tiles
  int32_t RemainingCount() const;
  double RemainingRate() const;
  // The removed fraction, from level 100 on scaled by the current star mark.
  float Progress() const;
  float GetProgress(int32_t starIndex);
  // The daily puzzle's level id in a daily game, -999 outside challenge mode Normal, else the board's level.
  int32_t GetLevelCount() const;
  bool IsOldZeroGuide() const;
  bool IsNewZeroGuide() const;
  bool IsVictory() const;
  Item* landmineItem() const;  // the bomb tile, or none

  // --- clocks (whole seconds unless said) -------------------------------------------------------------------------
  bool GameStarted() const;
  int32_t GetDurationTime() const;
  float GetDurationTimeF() const;
  int32_t GetUseTime() const;
  int32_t GetSurplusTime() const;
  int32_t GetIdleMaxTime() const;
  void SetIdleTimeStart();
  void SetIdleTimeEnd();
  int32_t GetRewardCount() const;
  void GainTime(float time);
  // Makes the level untimed and reports the time.
  void ResetOnUnlimited();

  // --- play --------------------------------------------------------------------------------------------------------
  void OnItemClick(engine::Node& view);
  // The first user action starts the level; BeginGame starts the clock, the match timer and the bomb once.
  void StartGame();
  void BeginGame();
  // After the last match: star mode on a timed level with time left, else the victory report.
  void StartTimeStarOrSuccess();
  void ResetTripleMismatchEvent();
  void TryAddLandmine(bool start);
  void SetLandmineAnim(bool play);
  bool CheckBombEnable() const;
  // Revival after a bomb; with seconds, after a time-out with that many seconds on the clock.
  void Resurrection();
  void Resurrection(float time);

  // --- boosters: true when used; each adds 1 to the level controller's use counter ------------------------------
  bool CheckFunction() const;
  bool FunctionChangeSprite();
  bool FunctionMagicLandmine(play::BombFunction& bombFunction);
  bool FunctionShuffleItem(bool isDeathLevevelcheck);
  bool FunctionShowHint(bool autoFind);
  bool CheckLaunchRocket() const;
  bool FunctionLaunchRocket(play::RocketFunction& rocketFunction);
  bool FunctionGoToNext();

  // --- developer tools -----------------------------------------------------------------------------------------
  bool MatchHintPair();
  bool RandomClick();
  void DeathAll();

  engine::Ref<engine::Node> EffectContainer;     // removal particles and animations; set by the level controller
  engine::Ref<engine::Node> HighLightContainer;  // tiles lifted by boosters
  engine::Event<> OnVictory;                     // every tile but stone and wood is removed
  std::optional<LevelData> CurrentLevelData;
  int32_t LevelItemCount = 0;
  int32_t DeathCount = 0;
  int32_t RealLevelTime = 0;  // the time limit as built, seconds
  float RelativeScale = 0;    // tile scale
  float LineWidth = 15;       // thickness of drawn path pieces
  bool FunctionEnable = true;
};

}  // namespace board
