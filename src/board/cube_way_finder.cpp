// The pair path finder. The two-turn search looks for the middle segment of a path: a column whose cells between
// the two rows are empty and that both tiles' rows reach over empty cells; the second pass reads the same grid with
// rows and columns swapped (a horizontal middle segment) without copying it. The any-turns search is a breadth-first
// walk that explains a failed match (and makes it in zen mode).
#include "board/cube_way_finder.h"

#include <algorithm>
#include <deque>

#include "board/item.h"
#include "engine/core/application.h"

namespace board {

// Finds paths between tiles and picks pairs from a tile list, over a grid shared with the board.
// ResetGame has to bind that grid first; until then each cell counts as empty. Search settles only
// the middle segment, which is all CanJoin needs, and MakePath turns it into two to four
// positions. FindAnyWay alone stores a hint, which FindAnyConnect also reuses while it is not old.
// ShuffleMovable builds on the finder to put a matching pair on joinable cells.
bool HintBean::IsOld() const {
  return !StartItem || !EndItem || StartItem->IsDead || EndItem->IsDead || !StartItem->CanSelect() ||
         !EndItem->CanSelect();
}

void CubeWayFinder::ResetGame(std::shared_ptr<const ItemGrid> grid, float cellWidth, float cellHeight, int32_t columns,
                              int32_t rows) {
  grid_ = std::move(grid);
  cellWidth_ = cellWidth;
  cellHeight_ = cellHeight;
  columns_ = columns;
  rows_ = rows;
  // The hint holds plain pointers to tiles that IsOld dereferences, so it must not outlive the
  // tiles of the previous build.
  hint_.reset();
}

void CubeWayFinder::ClearHint() { hint_.reset(); }

const std::optional<HintBean>& CubeWayFinder::HintBean() const { return hint_; }

board::Position CubeWayFinder::At(int32_t x, int32_t y) const {
  return board::Position(cellWidth_, cellHeight_, columns_, rows_, x, y);
}

bool CubeWayFinder::Empty(int32_t x, int32_t y, bool transposed) const {
  const int32_t column = transposed ? y : x;
  const int32_t row = transposed ? x : y;
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_ || !grid_) return true;  // the ring
  // Rows or cells the grid lacks within the bound size read as empty, which also keeps the
  // indexing below in range.
  if (row >= static_cast<int32_t>(grid_->size())) return true;
  const auto& line = (*grid_)[static_cast<size_t>(row)];
  if (column >= static_cast<int32_t>(line.size())) return true;
  const Item* tile = line[static_cast<size_t>(column)];
  return !tile || tile->IsDead;
}

// Returns k so that a, (k, a.y), (k, b.y), b is a free path. The end cells are never tested, since
// they hold the tiles themselves. Cells of one row give none here; Search handles them in the
// transposed pass.
std::optional<int32_t> CubeWayFinder::VerticalMiddle(Cell a, Cell b, bool transposed) const {
  if (a.y == b.y) return std::nullopt;
  const int32_t c = transposed ? rows_ : columns_;
  // The free run of a cell along its row; reaching the board's edge runs on into the ring.
  auto run = [&](Cell cell) {
    int32_t left = cell.x;
    while (left > 0 && Empty(left - 1, cell.y, transposed)) --left;
    int32_t right = cell.x;
    while (right < c - 1 && Empty(right + 1, cell.y, transposed)) ++right;
    // A run touching the edge is widened onto the ring: with 5 columns, 0..4 becomes -1..5. A tile
    // standing in column 0 gets -1 as well, even with no empty cell beside it.
    return std::pair{left == 0 ? -1 : left, right == c - 1 ? c : right};
  };
  const auto [aL, aR] = run(a);
  const auto [bL, bR] = run(b);
  const int32_t lo = std::max(aL, bL);
  const int32_t hi = std::min(aR, bR);
  // Runs of -1..1 and 3..5 give lo 3 and hi 1: no column is reachable from both rows.
  if (lo > hi) return std::nullopt;

  const int32_t top = std::min(a.y, b.y);
  const int32_t bottom = std::max(a.y, b.y);
  auto clear = [&](int32_t k) {
    for (int32_t y = top + 1; y < bottom; ++y)
      if (!Empty(k, y, transposed)) return false;
    return true;
  };

  // Columns outward from A's, the right one before the left one in each round; the cursor on B's side moves
  // first, and the other waits until the first has come to B's column.
  int32_t r = std::max(a.x, lo);
  int32_t l = std::min(a.x, hi);
  // With 5 columns, a at (1, 0), b at (3, 2) and both rows otherwise free, the columns are tried
  // as 1, 2, 3, 4, 0 and then 5, the ring. The left cursor stays at 1 until the right one has
  // reached 3.
  bool goRight = a.x <= b.x;
  bool goLeft = a.x >= b.x;
  while (true) {
    // Columns c and -1 lie on the ring, where nothing stands, so they need no scan between the
    // rows.
    if (r <= hi && (r == c || clear(r))) return r;
    if (r > hi && l < lo) return std::nullopt;
    if (l >= lo && (l == -1 || clear(l))) return l;
    if (goRight) {
      ++r;
    } else {
      goRight = l <= b.x;
    }
    if (goLeft) {
      --l;
    } else {
      goLeft = r >= b.x;
    }
  }
}

std::optional<CubeWayFinder::Route> CubeWayFinder::Search(Cell a, Cell b) const {
  if (auto k = VerticalMiddle(a, b, false)) return Route{*k, false};
  // Swapped coordinates make k a row. For (1, 0) and (3, 0) with (2, 0) empty, k is 0 and the path
  // is a straight line; if (2, 0) is blocked, row 1 is tried next, then the ring row -1.
  if (auto k = VerticalMiddle({a.y, a.x}, {b.y, b.x}, true)) return Route{*k, true};
  return std::nullopt;
}

Path CubeWayFinder::MakePath(Cell a, Cell b, const Route& route) const {
  if (route.transposed) {
    a = {a.y, a.x};
    b = {b.y, b.x};
  }
  Path path;
  path.reserve(4);
  auto add = [&](int32_t x, int32_t y) {
    if (route.transposed) std::swap(x, y);
    path.push_back(At(x, y));
  };
  add(a.x, a.y);
  // A corner that coincides with an end cell is left out: (1, 0) to (3, 2) with k = 1 gives (1,
  // 0), (1, 2), (3, 2), a single turn.
  if (route.k != a.x) add(route.k, a.y);
  if (route.k != b.x) add(route.k, b.y);
  add(b.x, b.y);
  return path;
}

Path CubeWayFinder::CellsAlong(const Path& corners) const {
  Path cells;
  if (corners.empty()) return cells;
  cells.push_back(At(corners.front().X, corners.front().Y));
  const Position* reference = &corners.front();
  for (size_t i = 1; i < corners.size(); ++i) {
    const Position& corner = corners[i];
    if (corner.X == reference->X) {
      const int32_t step = corner.Y > reference->Y ? 1 : -1;
      // Starts one past the reference and stops after the corner, so no corner is added twice: (1,
      // 0), (1, 2), (3, 2) becomes (1, 0), (1, 1), (1, 2), (2, 2), (3, 2). A repeated corner adds
      // nothing.
      for (int32_t y = reference->Y + step; y != corner.Y + step; y += step) cells.push_back(At(corner.X, y));
    } else if (corner.Y == reference->Y) {
      const int32_t step = corner.X > reference->X ? 1 : -1;
      for (int32_t x = reference->X + step; x != corner.X + step; x += step) cells.push_back(At(x, corner.Y));
    } else {
      // A corner in neither the row nor the column of the reference is skipped, and the reference
      // stays for the next one.
      continue;
    }
    reference = &corner;
  }
  return cells;
}

std::optional<Path> CubeWayFinder::FindWay(const Item* a, const Item* b) const {
  if (!a || !b) return std::nullopt;
  const Cell ca{a->X, a->Y}, cb{b->X, b->Y};
  if (auto route = Search(ca, cb)) return MakePath(ca, cb, *route);
  return std::nullopt;
}

bool CubeWayFinder::CanJoin(const Item* a, const Item* b) const {
  return a && b && Search({a->X, a->Y}, {b->X, b->Y}).has_value();
}

std::optional<Path> CubeWayFinder::AnyTurns(Cell from, Cell to) const {
  // The ring adds one cell on each side, so index shifts by one: with 5 columns the width is 7,
  // (-1, -1) maps to 0 and (0, 0) to 8.
  const int32_t width = columns_ + 2, height = rows_ + 2;
  auto index = [&](int32_t x, int32_t y) {
    return static_cast<size_t>(y + 1) * static_cast<size_t>(width) + static_cast<size_t>(x + 1);
  };
  // The target is occupied by its own tile and would otherwise block the walk.
  auto open = [&](int32_t x, int32_t y) { return (x == to.x && y == to.y) || Empty(x, y, false); };
  struct Step {
    int32_t x, y, dx, dy;
  };
  constexpr Step kDirections[] = {{0, 0, 1, 0}, {0, 0, 0, 1}, {0, 0, -1, 0}, {0, 0, 0, -1}};  // right down left up
  std::vector<char> seen(static_cast<size_t>(width * height), 0);
  std::vector<Step> reached(static_cast<size_t>(width * height));
  // Steps that keep their direction join current, and turns wait in next until current runs out.
  // The start has no direction, so its first steps all go to next.
  std::deque<Step> current{{from.x, from.y, 0, 0}}, next;
  seen[index(from.x, from.y)] = 1;
  std::optional<Step> end;
  while (!end) {
    if (current.empty()) {
      if (next.empty()) return std::nullopt;
      current.swap(next);
    }
    const Step p = current.front();
    current.pop_front();
    // Stored on expansion, so each cell the walk back passes through has its arrival direction
    // here; the last step is kept in end instead.
    reached[index(p.x, p.y)] = p;
    for (const Step& d : kDirections) {
      const int32_t qx = p.x + d.dx, qy = p.y + d.dy;
      if (qx < -1 || qy < -1 || qx > columns_ || qy > rows_ || !open(qx, qy)) continue;
      if (qx == to.x && qy == to.y) {
        end = Step{qx, qy, d.dx, d.dy};
        break;
      }
      if (seen[index(qx, qy)]) continue;
      seen[index(qx, qy)] = 1;
      (d.dx == p.dx && d.dy == p.dy ? current : next).push_back({qx, qy, d.dx, d.dy});
    }
  }
  // Back from the end: the cells where the direction changes are the corners.
  Path path{At(to.x, to.y)};
  Step step = *end;
  while (true) {
    const int32_t px = step.x - step.dx, py = step.y - step.dy;
    // Stopping at the start matters: its zero direction would count as a turn and add it a second
    // time.
    if (px == from.x && py == from.y) break;
    const Step& before = reached[index(px, py)];
    if (before.dx != step.dx || before.dy != step.dy) path.push_back(At(px, py));
    step = before;
  }
  // The list was built backwards, so it runs from the target to the start.
  path.push_back(At(from.x, from.y));
  return path;
}

std::optional<Path> CubeWayFinder::FindFullWay(const Item* a, const Item* b, int32_t maxBreak) const {
  if (!a || !b) return std::nullopt;
  // F is the upper tile of a column, the right one of a row, else the left one.
  const Item* f = a;
  const Item* t = b;
  // Ordering by position makes the result independent of which tile the caller passes first.
  if (a->X == b->X) {
    if (b->Y < a->Y) std::swap(f, t);
  } else if (a->Y == b->Y) {
    if (b->X > a->X) std::swap(f, t);
  } else if (b->X < a->X) {
    std::swap(f, t);
  }
  auto search = [&](const Item* s, const Item* e) -> std::optional<Path> {
    if (maxBreak >= 3) return AnyTurns({s->X, s->Y}, {e->X, e->Y});
    return FindWay(s, e);
  };
  auto first = search(f, t);
  auto second = search(t, f);
  // Size counts corners, not cells crossed; on a tie the path searched from f stays.
  if (first && second && second->size() < first->size()) return second;
  return first;
}

std::optional<Path> CubeWayFinder::FindAnyWay(std::span<Item* const> tiles) {
  // A hint that is not old is returned without looking at the given tiles or testing its path
  // again.
  if (hint_ && !hint_->IsOld()) return hint_->Positions;
  for (Item* s : tiles) {
    if (!s || !s->CanSelect()) continue;
    for (Item* e : tiles) {
      if (!e || e == s || e->Style != s->Style || !e->CanSelect()) continue;
      if (auto route = Search({s->X, s->Y}, {e->X, e->Y})) {
        hint_ = board::HintBean{s, e, MakePath({s->X, s->Y}, {e->X, e->Y}, *route)};
        return hint_->Positions;
      }
    }
  }
  return std::nullopt;
}

int32_t CubeWayFinder::GetAnyWayCount(std::span<Item* const> tiles) const {
  int32_t count = 0;
  for (const Item* s : tiles) {
    if (!s || !s->CanSelect()) continue;
    for (const Item* e : tiles) {
      if (!e || e == s || e->Style != s->Style || !e->CanSelect()) continue;
      if (CanJoin(s, e)) {
        ++count;
        // One partner is enough, so tiles are counted, not pairs: three tiles of one style that
        // all join give 3.
        break;
      }
    }
  }
  return count;
}

std::optional<std::pair<Item*, Item*>> CubeWayFinder::FindAnyConnect(std::span<Item* const> tiles) const {
  if (hint_ && !hint_->IsOld()) return std::pair{hint_->StartItem, hint_->EndItem};
  // Style is not compared here, because ShuffleMovable needs two joinable cells, whatever stands
  // on them.
  auto movable = [](const Item* tile) { return tile && tile->Movable() && !tile->IsHitByRocket; };
  for (Item* s : tiles) {
    if (!movable(s)) continue;
    for (Item* e : tiles)
      if (e != s && movable(e) && CanJoin(s, e)) return std::pair{s, e};
  }
  return std::nullopt;
}

bool CubeWayFinder::IsAnyConnect(std::span<Item* const> tiles) const { return FindAnyConnect(tiles).has_value(); }

std::optional<std::pair<Item*, Item*>> CubeWayFinder::FindAnySame(std::span<Item* const> tiles) const {
  const auto n = static_cast<int32_t>(tiles.size());
  // The empty list is kept away from the random range, which would have no index to give.
  const int32_t k = n > 0 ? engine::Application::Current().Rng().Range(0, n) : 0;
  auto usable = [](const Item* tile) { return tile && !tile->IsDead && tile->CanSelect(); };
  auto pairFrom = [&](int32_t i) -> std::optional<std::pair<Item*, Item*>> {
    Item* tile = tiles[static_cast<size_t>(i)];
    if (!usable(tile) || tile->Style < 0) return std::nullopt;
    for (int32_t j = i + 1; j < n; ++j) {
      Item* other = tiles[static_cast<size_t>(j)];
      if (usable(other) && other->Style == tile->Style) return std::pair{tile, other};
    }
    return std::nullopt;
  };
  for (int32_t i = k; i < n; ++i)
    if (auto found = pairFrom(i)) return found;
  // Partners are looked for only at higher indices, but up to the end of the list. With 5 tiles, k
  // = 3 and a pair at 1 and 4, the first loop finds nothing and this one returns it at i = 1.
  for (int32_t i = 0; i < k; ++i)
    if (auto found = pairFrom(i)) return found;
  return std::nullopt;
}

std::vector<Item*> ShuffleMovable(std::span<Item* const> tiles, ItemGrid& grid, const CubeWayFinder& finder) {
  std::vector<Item*> movable;
  for (Item* tile : tiles)
    if (tile->Movable()) movable.push_back(tile);
  const auto n = static_cast<int32_t>(movable.size());
  auto& random = engine::Application::Current().Rng();
  // As many random trades as there are tiles; one tile may be drawn several times or not at all.
  for (int32_t k = 0; k < n; ++k) {
    Item* a = movable[static_cast<size_t>(random.Range(0, n))];
    Item* b = movable[static_cast<size_t>(random.Range(0, n))];
    a->Exchange(*b);
  }
  // A same-picture pair on two cells that join. Both cells are noted before anything moves, so the second
  // exchange cannot undo the first.
  const auto cells = finder.FindAnyConnect(movable);
  const auto same = cells ? finder.FindAnySame(movable) : std::nullopt;
  if (cells && same) {
    const std::pair<int32_t, int32_t> targets[] = {{cells->first->X, cells->first->Y},
                                                   {cells->second->X, cells->second->Y}};
    Item* const wanted[] = {same->first, same->second};
    for (int k = 0; k < 2; ++k) {
      auto [x, y] = targets[k];
      // The holder is looked up by its present cell, since the first exchange may have put another
      // tile on the second target.
      auto holder = std::find_if(movable.begin(), movable.end(), [x, y](Item* t) { return t->IsSame(x, y); });
      if (holder != movable.end() && *holder != wanted[k]) (*holder)->Exchange(*wanted[k]);
    }
  }
  // Written once all trades are done: the tiles have only swapped cells among themselves, so each
  // cell they held gets its new tile.
  for (Item* tile : movable) grid[static_cast<size_t>(tile->Y)][static_cast<size_t>(tile->X)] = tile;
  for (Item* tile : movable) tile->MoveToReal(true, 0);
  return movable;
}

}  // namespace board
