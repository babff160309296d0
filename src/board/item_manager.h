// ItemManager: the board of one level. It builds the grid from the level's record, handles taps, matches pairs,
// runs the obstacles, boosters and clocks, and reports every step to the level controller (play::GameController)
// through ItemManager::ICallback, which that controller implements and passes in. Its work is spread over
// item_manager.cpp (building, the frame, the grid), _play (taps, matches, removal, sliding), _mechanisms (covers,
// snow, bombs, rockets, regrowth, revivals) and _boosters (boosters, hints, reshuffle, the tutorial hand).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/cube_way_finder.h"
#include "board/level_data.h"
#include "board/select_info.h"
#include "board/time_controller.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/owner.h"
#include "engine/core/task.h"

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

class IMoveModule;
class Item;
class Move;
class TilePool;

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
    virtual void OnFailed(std::string_view msg) = 0;    // "notime" from the clock, "bomb" from a bomb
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
    // The tutorial hand, or none; the board skips it when there is none.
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
  // The fixed picture layout of the tutorial board (5 x 5); its 0 cells are emptied at the build.
  static constexpr std::array<int32_t, 25> GuileStyles{1, 2, 3,  3, 4, 5, 6, 5, 7,  8, 4, 9, 0,
                                                       9, 7, 10, 2, 0, 0, 6, 8, 10, 0, 0, 1};

  // An empty board: `host` runs its routines, `callback` receives its reports, `board` is the tiles' layer.
  ItemManager(engine::Component& host, ICallback& callback, engine::Node& board);
  ItemManager(const ItemManager&) = delete;
  ItemManager& operator=(const ItemManager&) = delete;
  ~ItemManager();
  // The board made last that still exists; taps reach it when there is no level controller or mini game.
  static ItemManager* Current();
  // Pictures of the configuration asset: the rocket tile's, and those of stone, wood and ice.
  static std::string RocketSprite();
  static std::string ImmovableObstacle();
  static std::string MovableObstacle();
  static std::string FrozenBlock();

  // --- building and the frame ----------------------------------------------------------------------------------
  // Builds the game-wide current level (challenge mode Normal only) and reports OnCreateItem.
  void CreateItem(bool fromHowToPlay);
  // The same build from a given record and picture array (the level builder's output), for the developer tools
  // and tests.
  void CreateItem(const LevelData& level, std::vector<int32_t> styles);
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
  CubeWayFinder& Finder() { return finder_; }
  const ItemGrid& Grid() const { return *grid_; }
  int32_t ItemColumn() const { return itemColumn_; }
  int32_t ItemRow() const { return itemRow_; }
  float ItemWidth() const { return itemWidth_; }
  // The selected tile, or none.
  Item* SelectedItem() const { return lastClickItem_; }
  engine::Node& CubeContainer() const;
  TimeController& Timer() { return timer_; }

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
  // Run when every tile but stone and wood is removed; any number of listeners.
  engine::Event<> OnVictory;
  std::optional<LevelData> CurrentLevelData;
  int32_t LevelItemCount = 0;  // cells that started with a tile
  int32_t DeathCount = 0;      // removed since the build, the cells emptied at the build included
  int32_t RealLevelTime = 0;   // the time limit as built, seconds
  float RelativeScale = 0;     // tile scale
  float LineWidth = 15;        // thickness of drawn path pieces
  bool FunctionEnable = true;
  int32_t MisMatchCount = 0;
  int32_t SendNoPathCount = 0;
  int32_t HandTimes = 0;             // tutorial hand steps left
  int32_t CreateTimes = 0;           // builds so far
  std::array<Item*, 4> ItemCache{};  // the Rocket booster's targets
  Item* LastLandmineItem = nullptr;
  std::vector<Item*> IceItemList;
  std::vector<Move*> TilesToMove;
  IMoveModule* MoveModule = nullptr;
  float ItemInitWidth = 100;  // the tile template's size
  float ItemInitHeight = 100;

 private:
  // Building (item_manager.cpp).
  void RealCreateItem(std::optional<std::pair<LevelData, std::vector<int32_t>>> given);
  LevelData BuildLevelData();
  std::vector<int32_t> BuildStyles(bool isGuide);
  std::vector<int32_t> FailRebuildStyles(bool isGuide);
  void InitItem(Item& tile, int32_t x, int32_t y, int32_t style);
  void FitToScreen();
  Position CreatePosition(int32_t x, int32_t y) const;
  bool LocationInRange(int32_t x, int32_t y) const;
  std::vector<int32_t> FindCrossNeighbors(const std::vector<int32_t>& styles, int32_t index) const;
  std::vector<int32_t> FindSameStyles(const std::vector<int32_t>& styles, int32_t index) const;
  void LogTiles(const std::vector<int32_t>& styles, std::string_view description, int32_t i = -1, int32_t j = -1) const;
  std::vector<Item*> Neighbours4(const Item& tile) const;
  std::vector<Item*> Neighbours8(const Item& tile) const;
  bool IsNormal() const;
  bool IsAllEliminated() const;
  void RemoveLive(Item& tile);
  int32_t LevelNumber() const;

  // Play (item_manager_play.cpp).
  void BeginIdle();
  void ToDeath(Item& tile);
  void DeathPair(Item& start, Item& end, const Path& path);
  void DeathNoPositions(const std::vector<std::pair<Item*, Item*>>& pairs);
  void Death(Item& tile);
  void DeathOne(Item& tile, bool move, bool testWay, bool showCombo);
  void EndDeath(bool move, bool testWay);
  int32_t CheckCombo(bool showCombo);
  void CheckVictory();
  void MoveIfNeed();
  void RealChangeLocation(std::vector<Move*>& moves);
  void ResetCubeIndex();
  void TileDestroyEffect(Item& tile);
  void SendProgressEvent();
  void SendNoPath(Item& start, Item& end);
  void SendMoreTurn(Item& start, Item& end, const Path& full);
  void LogMatchTimes();
  void CheckZenMode();
  void SendMisMatchEvent();
  void AddTripleMismatchEvent(int32_t kind);
  void DrawForNoPath(Item& start, Item& tile, int32_t band);
  void DrawForMoreTurns(const Path& full, int32_t band);
  static int32_t GetVerticalLayout(const Item& a, const Item& b);
  void SwitchHand(Item* before, Item* now);
  bool TutorialRuns();

  // Obstacles and mechanisms (item_manager_mechanisms.cpp).
  void AddAnIceCover();
  bool ClearIceCover(Item& tile);
  void UpdateIceItemList();
  bool FrozenTileCheck4(Item& tile);
  bool FrozenTileCountCheck();
  void IceSnowCheck(Item& start, Item& end);
  void SnowTileWork();
  bool TryAddSnowCover(Item* last);
  void ClearSnowCover(Item& tile);
  void ClearAndAddSnowCover();
  void RocketCheck(Item& start, Item& end);
  void TileRebirthCheck();
  void TileRebirth(int32_t pairs, float delay);
  void RebirthItem(Item& tile, int32_t style, float delay);
  void ReportBomb(int32_t build);
  float BombTime() const;

  // Boosters, hints and the reshuffle (item_manager_boosters.cpp).
  void SetUseTools(std::string_view type, int32_t counter);
  void ClearHint();
  void TestWayAndIfNeededShuffle();
  engine::Task<> WaitAndCheck(int32_t build);
  void ShuffleCheck();
  void TryHandOnePair();
  engine::Task<> ClearBoard();

  engine::Ref<engine::Component> host_;
  ICallback* callback_;
  engine::Ref<engine::Node> cubeContainer_;
  CubeWayFinder finder_;
  TimeController timer_;
  IdleTimeController idleTimer_;
  std::optional<RemoveTimeHandler> removeTimeHandler_;
  SelectInfo selectInfo_;
  std::shared_ptr<TilePool> tilePool_;
  std::shared_ptr<ItemGrid> grid_;
  int32_t itemColumn_ = 5;
  int32_t itemRow_ = 8;
  float itemWidth_ = 0;
  float itemHeight_ = 0;
  std::vector<Item*> activeItemList_;
  std::map<uint64_t, Item*> itemMap_;  // view serial -> tile; every placed tile, dead or alive
  std::vector<std::string> styleSprites_;
  std::vector<int32_t> styleIndex_;
  std::map<int32_t, int32_t> styleMap_;
  std::vector<int32_t> randomStyle_;
  Item* lastClickItem_ = nullptr;
  Item* landmineItem_ = nullptr;
  Item* snowCoverItem_ = nullptr;
  int32_t snowCount_ = 0;
  bool created_ = false;
  bool onCreate_ = false;
  bool victory_ = false;
  bool victoryReported_ = false;  // OnVictory("victory") went out for this build
  bool notifyFail_ = false;
  bool createFromHowToPlay_ = false;
  std::string tripleMismatchEvent_;
  engine::Routine nextFunctionRoutine_;
  std::array<float, 3> starTarget_{0.512f, 0.715f, 1.0f};
  int32_t starIndex_ = 3;
  engine::Lifetime lifetime_;
};

}  // namespace board
