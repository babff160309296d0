// Sliding after removals: MoveMode (how a level's tiles slide, as reported in analytics), Move (one planned move
// of one tile, pooled) and the modules that plan a whole board's moves line by line: NormalMoveModule closes gaps
// toward one side with stones as walls, LoopMoveModule rotates every line by one cell. The board applies the moves.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace board {

class Item;
using ItemGrid = std::vector<std::vector<Item*>>;

enum class MoveMode : int32_t { Fixed = 0, Move_1 = 1, Move_4 = 2, Shift_1 = 3 };

struct MoveModeExtension {
  // "move-1", "move-4", "shift-1" for 1, 2, 3; "fixed" for every other value.
  static std::string GetModeChar(MoveMode mode);
};

// One planned move. Records come from a class-wide queue of idle ones and go back to it after MoveToReal.
class Move {
 public:
  static Move* GetMove(Item* tile, int32_t toX, int32_t toY, bool anim, int32_t animType);
  // The tile takes its cell and, when animated, slides there after 0.4 s; the record is then idle again and must
  // not be used.
  void MoveToReal();

  Item* BindItem = nullptr;
  int32_t ToX = 0;
  int32_t ToY = 0;
  bool PlayAnimation = false;
  int32_t AnimType = 0;  // 0 the straight slide, 1 the pop move
};

class IMoveModule {
 public:
  virtual ~IMoveModule() = default;
  // Plans the moves of every line for `direction` (taken modulo 4: 0 to the left, 1 up, 2 right, 3 down; a
  // negative one does nothing); for each line it refills `moves` and runs `line`.
  virtual void MoveToWard(std::vector<Move*>& moves, const ItemGrid& grid, int32_t rows, int32_t columns,
                          int32_t direction, const std::function<void()>& line) = 0;
};

class NormalMoveModule final : public IMoveModule {
 public:
  static NormalMoveModule& Instance();
  void MoveToWard(std::vector<Move*>& moves, const ItemGrid& grid, int32_t rows, int32_t columns, int32_t direction,
                  const std::function<void()>& line) override;
};

class LoopMoveModule final : public IMoveModule {
 public:
  static LoopMoveModule& Instance();
  void MoveToWard(std::vector<Move*>& moves, const ItemGrid& grid, int32_t rows, int32_t columns, int32_t direction,
                  const std::function<void()>& line) override;
};

}  // namespace board
