// What the driver sees of the board and does with it: the grid as text, a player's tap on a cell (a pointer press
// and release through the event system, hit-tested like any tap), and the pairs that could be matched now. All
// act on the board made last (ItemManager::Current).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "board/item_base.h"

namespace board::probe {

// One line a row, cells apart by a blank: the picture index, "." for an empty cell, "R" a rocket, "S" a stone,
// "W" wood; then the marks "v" covered, "s" snowed, "b" bomb, "t" rocket target, "k" locked, "*" selected.
// Empty without a board.
std::string BoardText();

// Presses and releases the pointer at the cell's centre on the screen and runs one frame; false without a board or
// for a cell off it.
bool TapCell(int column, int row);

// Every pair of selectable tiles of one picture that a path of at most two turns joins, each pair once, in the
// order of the board's live tiles.
std::vector<std::pair<Position, Position>> JoinablePairs();

}  // namespace board::probe
