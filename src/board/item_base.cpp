// ItemBase and Position: a cell of a board grid and where its centre lies on the board layer (origin at the board
// centre, y up, row 0 on top). Tiles (item.cpp), path corners (cube_way_finder.cpp) and the hand derive from them.
#include "board/item_base.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "board/neighbours.h"
#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace board {

ItemBase::ItemBase(engine::Node* view, float width, float height, int32_t columns, int32_t rows, int32_t x, int32_t y)
    : ItemBase(view, board::GridInfo{columns, rows, width, height}, x, y) {}

ItemBase::ItemBase(engine::Node* view, const board::GridInfo& grid, int32_t x, int32_t y)
    : ViewObject(view), X(x), Y(y), GridInfo(grid) {}

void ItemBase::Reset(float width, float height, int32_t columns, int32_t rows, int32_t x, int32_t y) {
  Reset(board::GridInfo{columns, rows, width, height}, x, y);
}

void ItemBase::Reset(const board::GridInfo& grid, int32_t x, int32_t y) {
  GridInfo = grid;
  X = x;
  Y = y;
}

int32_t ItemBase::PositionX() const {
  const float w = Width();
  const int32_t c = Column();
  float pull = 0;  // ring cells sit three quarters of a cell beyond the outer tiles
  if (X == -1) pull = w / 4;
  if (X == c) pull = -w / 4;
  const float x = w * static_cast<float>(X - c / 2) + (c % 2 == 0 ? w / 2 : 0) + pull;
  return engine::TruncToInt(x);
}

int32_t ItemBase::PositionY() const {
  const float h = Height();
  const int32_t r = Row();
  float pull = 0;
  if (Y == -1) pull = -h / 4;
  if (Y == r) pull = h / 4;
  const float y = h * static_cast<float>(r / 2 - Y) - (r % 2 == 0 ? h / 2 : 0) + pull;
  return engine::TruncToInt(y) + GetMiniGamePositionYOffset();
}

int32_t ItemBase::GetMiniGamePositionYOffset() const {
  return neighbours::IsHighHeelMiniGame() ? (Row() - Y) * 30 - 40 : 0;
}

board::Position ItemBase::Position() const { return board::Position(Width(), Height(), Column(), Row(), X, Y); }

int32_t ItemBase::VerticalLayout() const {
  if (Row() <= 0) return 0;
  const float band = std::clamp(2.f * static_cast<float>(Y) / static_cast<float>(Row()), 0.f, 2.f);
  return engine::ToIntOr(band, 0);
}

void ItemBase::Exchange(ItemBase& other) {
  std::swap(X, other.X);
  std::swap(Y, other.Y);
}

Position::Position(float width, float height, int32_t columns, int32_t rows, int32_t x, int32_t y)
    : ItemBase(nullptr, width, height, columns, rows, x, y) {}

bool Position::Equals(const Position& other) const { return X == other.X && Y == other.Y; }

void Position::Conversion() { std::swap(X, Y); }

std::string Position::ToString() const { return fmt::format("Position[{},{}]", PositionX(), PositionY()); }

}  // namespace board
