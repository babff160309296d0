// ItemBase: one cell of the board grid together with the geometry of its board. Tiles (item.h), the cells of a
// path (Position, below), the tutorial hand and the flying stars of the level screen derive from it, and so does
// the mini games' separator cell.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object.h"

namespace engine {
class Node;
}

namespace board {

class Position;

// The geometry of a board; cells are square on the board itself (Width == Height).
struct GridInfo {
  int32_t Column = 0;
  int32_t Row = 0;
  float Width = 0;  // cell size in board-layer units
  float Height = 0;
  constexpr bool operator==(const GridInfo&) const = default;
};

class ItemBase {
 public:
  ItemBase(engine::Node* view, float width, float height, int32_t columns, int32_t rows, int32_t x, int32_t y);
  ItemBase(engine::Node* view, const board::GridInfo& grid, int32_t x, int32_t y);

  // Keep the view; replace geometry and cell.
  void Reset(float width, float height, int32_t columns, int32_t rows, int32_t x, int32_t y);
  void Reset(const board::GridInfo& grid, int32_t x, int32_t y);

  int32_t Column() const { return GridInfo.Column; }
  int32_t Row() const { return GridInfo.Row; }
  float Width() const { return GridInfo.Width; }
  float Height() const { return GridInfo.Height; }

  // The cell centre on the board layer in whole units; ring cells are pulled a quarter cell toward the board, and
  // PositionY adds the mini-game offset.
  int32_t PositionX() const;
  int32_t PositionY() const;
  // (Row - Y) x 30 - 40 while the high-heel mini game runs, else 0.
  int32_t GetMiniGamePositionYOffset() const;
  // A new cell without a view, of this geometry and cell.
  board::Position Position() const;
  // The band 0 (top), 1 or 2 (bottom): 2 x Y / Row clamped to 0..2, rounded half to even.
  int32_t VerticalLayout() const;
  // Swaps X and Y with `other`.
  void Exchange(ItemBase& other);

  engine::Ref<engine::Node> ViewObject;  // absent for a Position
  int32_t X = 0;                         // column; -1 and Column are the ring just outside the board
  int32_t Y = 0;                         // row, 0 the top row; -1 and Row are the ring
  board::GridInfo GridInfo;
};

// A cell of a board without a view: the corners of a path and the cells that drawings point at.
class Position : public ItemBase {
 public:
  Position(float width, float height, int32_t columns, int32_t rows, int32_t x, int32_t y);

  // The same cell (X and Y).
  bool Equals(const Position& other) const;
  // Swaps X and Y in place (the path finder's transposed grid).
  void Conversion();
  // "Position[{0},{1}]" with PositionX and PositionY.
  std::string ToString() const;
};

}  // namespace board
