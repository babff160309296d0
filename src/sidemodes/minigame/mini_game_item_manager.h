// MiniGameItemManager: the mini games' board, a reduced sibling of the main board (board/item_manager.h). It uses
// the same tiles, path finder, clocks and level record, takes its tiles from the mini-game tile pool, sizes itself
// by the mini-game type and reports to its scene through MiniGameItemManager::ICallback. No tools, hints, bombs,
// covers or rockets of its own.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/cube_way_finder.h"
#include "board/level_data.h"
#include "board/tile_data.h"
#include "board/time_controller.h"
#include "engine/core/object.h"
#include "engine/core/owner.h"
#include "engine/core/task.h"

namespace engine {
class Component;
class Node;
}  // namespace engine
namespace board {
class Item;
}

namespace sidemodes {

// A remembered pair of the mini-game board; the board itself keeps its hint in the path finder.
struct MiniGameHintBean {
  board::Item* StartItem = nullptr;
  board::Item* EndItem = nullptr;
  board::Path Positions;
  // Either tile is removed or cannot be selected.
  bool IsOld() const;
};

class MiniGameItemManager {
 public:
  // The board's reports to its scene, on the main thread, synchronously. A path that is empty means none.
  class ICallback {
   public:
    virtual ~ICallback() = default;
    virtual void OnUpdateTime(int32_t timeSecond, bool starMode) = 0;
    virtual void OnCreateItem(const board::LevelData& level) = 0;
    virtual void OnHintWay(board::Item& start, board::Item& end, std::span<const board::Position> positions) = 0;
    virtual void OnVictory(std::string_view what) = 0;
    virtual void OnFailed(std::string_view msg) = 0;
    virtual void OnShuffle() = 0;
    virtual void OnFunctionDeath() = 0;
    virtual void OnClickItem(board::Item& item) = 0;
    virtual void OnSelectItem(board::Item* beforeSelect, board::Item* nowSelect) = 0;
    virtual void OnDeathError(board::Item& start, board::Item& end) = 0;
    virtual void DrawErrorLine(std::span<const board::Position> positions) = 0;
    virtual void DrawNoPathErrorLineAndPoint(std::span<const board::Position> positions) = 0;
    virtual void DrawErrorPoint(const board::Position& start, const board::Position& end) = 0;
    virtual void ShowTip(std::string_view content, int32_t position) = 0;
    virtual void SetItemHighLight(engine::Node& view) = 0;
    virtual void SetMaskActive(bool active) = 0;
    virtual void SetLastHand() = 0;
    virtual void OnDeathSuccess(bool isGuide, bool victory, int32_t comboCount, board::Item& start, board::Item* end,
                                std::span<const board::Position> path, int32_t vibrate) = 0;
    virtual void OnComboShow(bool isGuide) = 0;
    virtual void OnComboUpdate(bool isGuide, bool first, float progress, int32_t count) = 0;
    virtual void OnComboHidden(bool isGuide) = 0;
  };

  // `host` runs the board's routines, `container` holds the tiles; `type` is the MiniGameType's number.
  MiniGameItemManager(engine::Component& host, ICallback& callback, engine::Node& container, int32_t type);
  MiniGameItemManager(const MiniGameItemManager&) = delete;
  MiniGameItemManager& operator=(const MiniGameItemManager&) = delete;

  void CreateItem();
  void RemoveGame();
  void Update();
  void OnItemClick(engine::Node& view);
  // Removes one joinable pair as if tapped; false when there is none.
  bool MatchHintPair();
  void ClearHint();
  bool CheckFunction() const;
  // In 0.5 s: shuffles when no pair of one picture can be joined.
  void TestWayAndIfNeededShuffle();
  bool FunctionShuffleItem();

  int32_t GetSurplusTime() const { return Timer.getSurplusTime(); }
  int32_t GetDurationTime() const { return Timer.getDurationTime(); }
  int32_t GetVictorySurplusTime() const { return Timer.GetVictorySurplusTime(); }
  int32_t GetIdleMaxTime() const { return IdleTimer.IdleTimeMax(); }
  void SetIdleTimeStart() { IdleTimer.StartIdle(); }
  void SetIdleTimeEnd() { IdleTimer.EndIdle(); }

  // The mini-game effect table of a picture set (0, 9, 8 and 24 in that order), or none.
  static const board::TileDatas* GetTileDatas(int32_t pictureSet);
  // The main game's table of a set.
  static const board::TileDatas* GetOldTileDatas(int32_t pictureSet);
  // The address of a set's picture sheet.
  static std::string GetTileStylePath(int32_t pictureSet);
  static int32_t GetVerticalLayout(const board::Item& a, const board::Item& b);

  // Single removals outside the tap rule, for effects that take tiles off by themselves.
  void CheckVictory();
  void DeathOne(board::Item& tile, bool testWay, bool showCombo);
  void EndDeath(bool testWay);
  // Removes each pair without a path; the selection stays unless it went.
  void DeathNoPositions(const std::vector<std::pair<board::Item*, board::Item*>>& pairs);

  bool IsVictory() const { return victory_; }
  bool GameStarted() const { return Timer.GameStarted; }
  int32_t DeathCount() const { return deathCount_; }
  bool IsAllEliminated() const;
  float Progress() const;
  int32_t NoPairsLeft() const { return int32_t(activeItemList_.size()); }
  std::span<board::Item* const> ActiveItemList() const { return activeItemList_; }
  const board::ItemGrid& Grid() const { return *grid_; }
  board::Item* SelectedItem() const { return lastClickItem_; }
  board::CubeWayFinder& Finder() { return finder_; }

  engine::Ref<engine::Node> EffectContainer;
  std::optional<board::LevelData> CurrentLevelData;
  int32_t ItemColumn = 5;
  int32_t ItemRow = 8;
  float ItemWidth = 0;
  float ItemHeight = 0;
  float LineWidth = 15;
  float ItemInitWidth = 100;
  float ItemInitHeight = 100;
  int32_t LevelItemCount = 0;
  int32_t MisMatchCount = 0;
  bool FunctionEnable = true;
  board::TimeController Timer;
  board::IdleTimeController IdleTimer;
  float RelativeScale = 1;
  std::array<board::Item*, 4> ItemCache{};
  int32_t HandTimes = 0;
  int32_t CreateTimes = 0;
  int32_t MoveModeDelay = 0;
  std::vector<std::pair<float, float>> SeparatorPositions;  // the last build's, high-heel only

 private:
  void RealCreateItem();
  std::vector<int32_t> BuildStyles();
  void FitToScreen();
  void BeginGame();
  void BeginIdle();
  void ToDeath(board::Item& chosen);
  void DeathPair(board::Item& start, board::Item& end, const board::Path& path);
  void Death(board::Item& tile);
  void TileDestroyEffect(board::Item& tile);
  int32_t CheckCombo(bool showCombo);
  void SendMisMatchEvent();
  engine::Task<> WaitAndCheck();
  void CleanObstacles();

  engine::Ref<engine::Component> host_;
  ICallback* callback_;
  engine::Ref<engine::Node> cubeContainer_;
  int32_t type_;
  board::CubeWayFinder finder_;
  std::shared_ptr<board::ItemGrid> grid_;
  std::vector<std::string> styleSprites_;
  std::vector<int32_t> styleIndex_;
  std::map<int32_t, int32_t> styleMap_;
  std::vector<board::Item*> activeItemList_;
  std::map<uint64_t, board::Item*> itemMap_;  // view serial -> tile
  std::vector<int32_t> randomStyle_;
  board::Item* lastClickItem_ = nullptr;
  bool created_ = false;
  bool victory_ = false;
  bool notifyFail_ = false;
  int32_t deathCount_ = 0;
  engine::Routine pending_;
};

}  // namespace sidemodes
