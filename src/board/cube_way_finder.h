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

  // A path of at most two turns from a to b, or none.
  std::optional<Path> FindWay(const Item* a, const Item* b) const;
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
};

}  // namespace board
