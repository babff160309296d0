// CubeWayFinder: the pair path finder. A path joins two tiles with at most two turns over removed cells and the
// ring just outside the board; it is the list of the two cells and the corners between them. The board, the
// level screen's guide hand and the mini-game board each bind one to their grid.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "board/item_base.h"

namespace board {

class Item;

// The board's grid of tiles, [row][column]; shared by the board and its finder, rebuilt by every build.
using ItemGrid = std::vector<std::vector<Item*>>;
using Path = std::vector<Position>;

// The remembered hint pair.
struct HintBean {
  Item* StartItem = nullptr;
  Item* EndItem = nullptr;
  Path Positions;
  // Either tile is dead or cannot be selected.
  bool IsOld() const;
};

class CubeWayFinder {
 public:
  // Binds the finder to a board and drops the remembered hint.
  void ResetGame(std::shared_ptr<const ItemGrid> grid, float cellWidth, float cellHeight, int32_t columns,
                 int32_t rows);
  void ClearHint();
  // The remembered hint pair, or none.
  const std::optional<board::HintBean>& HintBean() const;

  // A path of at most two turns from a to b, or none. A pair in one row is joined by a horizontal middle segment,
  // a pair in one column by a vertical one; any other pair prefers a vertical middle segment. The grid is read in
  // place, never copied.
  std::optional<Path> FindWay(const Item* a, const Item* b) const;
  // A path with any number of turns (maxBreak 3 or more; below that the two-turn search), or none. Its direction
  // follows the search: see the .cpp.
  std::optional<Path> FindFullWay(const Item* a, const Item* b, int32_t maxBreak) const;
  // The path of the first pair of distinct selectable live tiles of one picture that can be joined; remembered as
  // the hint and returned again while both stay selectable.
  std::optional<Path> FindAnyWay(std::span<Item* const> tiles);
  // The number of distinct tiles that belong to some joinable pair of one picture.
  int32_t GetAnyWayCount(std::span<Item* const> tiles) const;
  // Whether, and which, two distinct movable tiles of any picture (not rocket targets) can be joined.
  bool IsAnyConnect(std::span<Item* const> tiles) const;
  std::optional<std::pair<Item*, Item*>> FindAnyConnect(std::span<Item* const> tiles) const;
  // A pair of selectable live tiles of one picture, searched from a random index to the end, then from the start.
  std::optional<std::pair<Item*, Item*>> FindAnySame(std::span<Item* const> tiles) const;

  // Whether two tiles join with at most two turns, without making the path.
  bool CanJoin(const Item* a, const Item* b) const;
  // Every cell a path of corners crosses, in order, each corner once, as cells of the bound board.
  Path CellsAlong(const Path& corners) const;

 private:
  struct Cell {
    int32_t x, y;
  };
  // The middle segment's column (or, transposed, row) of a two-turn path, when there is one.
  struct Route {
    int32_t k = 0;
    bool transposed = false;
  };
  std::optional<Route> Search(Cell a, Cell b) const;
  std::optional<int32_t> VerticalMiddle(Cell a, Cell b, bool transposed) const;
  // Removed cells and the ring are empty; `transposed` reads the grid with rows and columns swapped.
  bool Empty(int32_t x, int32_t y, bool transposed) const;
  Path MakePath(Cell a, Cell b, const Route& route) const;
  std::optional<Path> AnyTurns(Cell from, Cell to) const;
  board::Position At(int32_t x, int32_t y) const;

  std::shared_ptr<const ItemGrid> grid_;
  float cellWidth_ = 0, cellHeight_ = 0;
  int32_t columns_ = 0, rows_ = 0;
  std::optional<board::HintBean> hint_;
};

// The reshuffle of a stuck board: the movable tiles of `tiles` trade cells at random, then a pair of one picture takes
// two cells that join, when there are both; the grid is written and the tiles slide to their cells. Returns the
// tiles that may have moved.
std::vector<Item*> ShuffleMovable(std::span<Item* const> tiles, ItemGrid& grid, const CubeWayFinder& finder);

}  // namespace board
