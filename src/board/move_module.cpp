// The sliding modules: each line of the board (a row or a column, by direction) is planned on its own, its moves
// handed to the board's callback at once, so the animations of one slide start together.
#include <deque>
#include <memory>
#include <optional>

#include "board/item.h"
#include "board/level_data.h"
#include "board/move_mode.h"
#include "engine/core/run_local.h"

namespace board {

namespace {

// Every record ever made, owned here, and the idle ones, oldest first.
struct MovePool {
  std::vector<std::unique_ptr<Move>> made;
  std::deque<Move*> idle;
};
engine::RunLocal<MovePool> movePool;

struct Line {
  bool rows;          // the lines are rows (else columns)
  bool frontAtStart;  // tiles close up toward index 0 (else toward the last index)
};

std::optional<Line> LineOf(int32_t direction) {
  const int32_t d = direction % 4;
  if (d < 0) return std::nullopt;
  constexpr Line lines[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  return lines[d];
}

}  // namespace

Move* Move::GetMove(Item* tile, int32_t toX, int32_t toY, bool anim, int32_t animType) {
  auto& pool = *movePool;
  Move* move = nullptr;
  if (!pool.idle.empty()) {
    move = pool.idle.front();
    pool.idle.pop_front();
  } else {
    move = pool.made.emplace_back(std::make_unique<Move>()).get();
  }
  move->BindItem = tile;
  move->ToX = toX;
  move->ToY = toY;
  move->PlayAnimation = anim;
  move->AnimType = animType;
  return move;
}

void Move::MoveToReal() {
  if (BindItem) BindItem->MoveToReal(ToX, ToY, PlayAnimation, 0.4f, AnimType);
  BindItem = nullptr;
  movePool->idle.push_back(this);
}

NormalMoveModule& NormalMoveModule::Instance() {
  static engine::RunLocal<NormalMoveModule> instance;
  return *instance;
}

LoopMoveModule& LoopMoveModule::Instance() {
  static engine::RunLocal<LoopMoveModule> instance;
  return *instance;
}

namespace {

// The tiles of line `index` and, for each, its cell.
template <class F>
void ForLines(const Line& line, int32_t rows, int32_t columns, F&& plan) {
  const int32_t lines = line.rows ? rows : columns;
  const int32_t length = line.rows ? columns : rows;
  if (lines <= 0 || length <= 0) return;
  for (int32_t i = 0; i < lines; ++i) plan(i, length);
}

}  // namespace

void NormalMoveModule::MoveToWard(std::vector<Move*>& moves, const ItemGrid& grid, int32_t rows, int32_t columns,
                                  int32_t direction, const std::function<void()>& callback) {
  const auto line = LineOf(direction);
  if (!line) return;
  std::vector<Item*> cells;
  std::vector<int32_t> target;
  ForLines(*line, rows, columns, [&](int32_t index, int32_t length) {
    moves.clear();
    cells.resize(static_cast<size_t>(length));
    target.assign(static_cast<size_t>(length), 0);
    for (int32_t k = 0; k < length; ++k)
      cells[static_cast<size_t>(k)] = line->rows ? grid[static_cast<size_t>(index)][static_cast<size_t>(k)]
                                                 : grid[static_cast<size_t>(k)][static_cast<size_t>(index)];
    auto isStone = [&](int32_t k) {
      const Item* tile = cells[static_cast<size_t>(k)];
      return tile && tile->Style == LevelData::StoneStyle;
    };
    auto isLive = [&](int32_t k) {
      const Item* tile = cells[static_cast<size_t>(k)];
      return tile && !tile->IsDead;
    };
    // Parts between stones close up separately: live tiles to the front, dead ones to the back, orders kept.
    int32_t start = 0;
    while (start < length) {
      if (isStone(start)) {
        target[static_cast<size_t>(start)] = start;
        ++start;
        continue;
      }
      int32_t end = start;
      while (end + 1 < length && !isStone(end + 1)) ++end;
      int32_t live = 0;
      for (int32_t k = start; k <= end; ++k) live += isLive(k) ? 1 : 0;
      int32_t nextLive = line->frontAtStart ? start : end - live + 1;
      int32_t nextDead = line->frontAtStart ? start + live : start;
      for (int32_t k = start; k <= end; ++k) target[static_cast<size_t>(k)] = isLive(k) ? nextLive++ : nextDead++;
      start = end + 1;
    }
    for (int32_t k = 0; k < length; ++k) {
      Item* tile = cells[static_cast<size_t>(k)];
      const int32_t to = target[static_cast<size_t>(k)];
      moves.push_back(Move::GetMove(tile, line->rows ? to : index, line->rows ? index : to, tile && !tile->IsDead, 0));
    }
    if (callback) callback();
  });
}

void LoopMoveModule::MoveToWard(std::vector<Move*>& moves, const ItemGrid& grid, int32_t rows, int32_t columns,
                                int32_t direction, const std::function<void()>& callback) {
  const auto line = LineOf(direction);
  if (!line) return;
  ForLines(*line, rows, columns, [&](int32_t index, int32_t length) {
    moves.clear();
    for (int32_t k = 0; k < length; ++k) {
      Item* tile = line->rows ? grid[static_cast<size_t>(index)][static_cast<size_t>(k)]
                              : grid[static_cast<size_t>(k)][static_cast<size_t>(index)];
      // One cell toward the front; the tile at the front wraps to the back with the pop move.
      const int32_t front = line->frontAtStart ? 0 : length - 1;
      const bool wraps = k == front;
      const int32_t to = wraps ? (line->frontAtStart ? length - 1 : 0) : (line->frontAtStart ? k - 1 : k + 1);
      moves.push_back(
          Move::GetMove(tile, line->rows ? to : index, line->rows ? index : to, tile && !tile->IsDead, wraps ? 1 : 0));
    }
    if (callback) callback();
  });
}

}  // namespace board
