// The pair path finder against the game's rule: the edge cases of where a path runs, a brute-force search over many
// random boards, the hint cache, the pair scans, and no copying of the grid.
#include "board/cube_way_finder.h"

#include <gmock/gmock.h>

#include <atomic>
#include <deque>
#include <set>
#include <tuple>

#include "board_fixture.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
// Set when the compiler reports the address sanitizer, whose runtime supplies the allocation
// hooks. In other builds the allocation test is left out. The two conditions are nested because a
// compiler without __has_feature could not parse them on one line.
#define TANGLET_COUNT_ALLOCATIONS 1
#endif
#endif

namespace board::testing {
namespace {

using Cells = std::vector<std::pair<int, int>>;

// No path gives an empty list, so the tests read an empty result as "no way".
Cells CellsOf(const std::optional<Path>& path) {
  Cells out;
  if (path)
    for (const auto& p : *path) out.emplace_back(p.X, p.Y);
  return out;
}

class FinderTest : public BoardTest {
 protected:
  CubeWayFinder& Finder() { return board_->Finder(); }
  Cells Way(int x1, int y1, int x2, int y2) { return CellsOf(Finder().FindWay(&At(x1, y1), &At(x2, y2))); }
  // Empty cells and the ring are open.
  bool Open(int x, int y) {
    // Answers for cells off the grid before GetItem is asked about them.
    if (x < 0 || y < 0 || x >= board_->ItemColumn() || y >= board_->ItemRow()) return true;
    return board_->GetItem(x, y)->IsDead;
  }
  // Every way with at most three straight runs through open cells, searched cell by cell.
  bool BruteForce(int ax, int ay, int bx, int by) {
    const int c = board_->ItemColumn(), r = board_->ItemRow();
    constexpr int dx[] = {1, 0, -1, 0}, dy[] = {0, 1, 0, -1};
    // A state is a cell with its direction and turns. Marking cells alone would lose ways, since a
    // first visit with two turns used would shut out a later one that can still turn.
    std::set<std::tuple<int, int, int, int>> seen;
    std::deque<std::tuple<int, int, int, int>> queue;  // x, y, direction, turns
    // All four directions start with no turns, so the first run costs nothing.
    for (int d = 0; d < 4; ++d) queue.emplace_back(ax, ay, d, 0);
    while (!queue.empty()) {
      auto [x, y, d, turns] = queue.front();
      queue.pop_front();
      const int nx = x + dx[d], ny = y + dy[d];
      // The ring is one cell wide: x runs from -1 to c and y from -1 to r.
      if (nx < -1 || ny < -1 || nx > c || ny > r) continue;
      // Tested before Open(), because the target is a live tile and would count as a wall.
      if (nx == bx && ny == by) return true;
      if (!Open(nx, ny)) continue;
      for (int e = 0; e < 4; ++e) {
        const int t = turns + (e == d ? 0 : 1);
        // Two turns make three runs. Opposite directions are two apart in dx and dy, so the second
        // test forbids going straight back: 0 is right and 2 is left.
        if (t > 2 || (e + 2) % 4 == d) continue;
        if (seen.emplace(nx, ny, e, t).second) queue.emplace_back(nx, ny, e, t);
      }
    }
    return false;
  }
  // A found path: from a to b, straight runs over open cells only, at most three of them.
  void ExpectValid(const Cells& path, int ax, int ay, int bx, int by) {
    ASSERT_GE(path.size(), 2u);
    // Three runs have at most four points: both ends and two corners.
    ASSERT_LE(path.size(), 4u);
    EXPECT_EQ(path.front(), std::pair(ax, ay));
    EXPECT_EQ(path.back(), std::pair(bx, by));
    for (size_t i = 1; i < path.size(); ++i) {
      auto [x0, y0] = path[i - 1];
      auto [x1, y1] = path[i];
      ASSERT_TRUE(x0 == x1 || y0 == y1) << "a diagonal piece";
      // Steps of -1, 0 or 1. One of them is 0, because the piece was just checked to be straight.
      const int sx = (x1 > x0) - (x1 < x0), sy = (y1 > y0) - (y1 < y0);
      // Visits the cells strictly between the two points. The corner itself is checked below,
      // except for the last point, which is the target tile and not open.
      for (int x = x0 + sx, y = y0 + sy; std::pair(x, y) != std::pair(x1, y1); x += sx, y += sy)
        EXPECT_TRUE(Open(x, y)) << "through " << x << "," << y;
      if (i + 1 < path.size()) EXPECT_TRUE(Open(x1, y1)) << "corner " << x1 << "," << y1;
    }
  }
};

TEST_F(FinderTest, WhereThePathRuns) {
  Build({"aa#a",  //
         "a###",  //
         "####"});
  EXPECT_EQ(Way(0, 0, 1, 0), (Cells{{0, 0}, {1, 0}})) << "neighbours in a row";
  EXPECT_EQ(Way(0, 0, 0, 1), (Cells{{0, 0}, {0, 1}})) << "neighbours in a column";
  EXPECT_EQ(Way(1, 0, 3, 0), (Cells{{1, 0}, {1, -1}, {3, -1}, {3, 0}})) << "over the top through the ring";

  Build({"#a####",  //
         "a#####",  //
         "a#####",  //
         "######",  //
         "######",  //
         "a#####"});
  EXPECT_EQ(Way(0, 2, 0, 5), (Cells{{0, 2}, {-1, 2}, {-1, 5}, {0, 5}})) << "down the left ring";

  // Column 1 offers a way too, by 1,1 and 1,4, with one corner more.
  Build({"######",  //
         "#.a...",  //
         "#.###.",  //
         "#.###.",  //
         "#....a"});
  EXPECT_EQ(Way(2, 1, 5, 4), (Cells{{2, 1}, {5, 1}, {5, 4}})) << "column 5 is tried before column 1";

  // Both 0,1 and 1,0 are free corners here, so the result depends on the order of the search
  // alone.
  Build({"a.",  //
         ".a"});
  EXPECT_EQ(Way(0, 0, 1, 1), (Cells{{0, 0}, {0, 1}, {1, 1}})) << "a vertical middle piece comes first";
}

TEST_F(FinderTest, CellsAlongACornerPathCountEveryCellOnce) {
  Build({"######",  //
         "######",  //
         "######",  //
         "######"});
  auto along = [&](Cells corners) {
    Path path;
    // The 6 columns and 4 rows repeat the board built above, and cells on the ring, such as 3,-1,
    // are legal points.
    for (auto [x, y] : corners) path.emplace_back(100.f, 100.f, 6, 4, x, y);
    return CellsOf(Finder().CellsAlong(path));
  };
  const struct {
    Cells corners, cells;
  } rows[] = {
      {{{0, 0}, {0, 3}, {2, 3}}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}}},
      {{{3, 0}, {3, -1}, {0, -1}, {0, 0}}, {{3, 0}, {3, -1}, {2, -1}, {1, -1}, {0, -1}, {0, 0}}},
      {{{4, 2}, {5, 2}}, {{4, 2}, {5, 2}}},
      {{}, {}},
  };
  for (const auto& row : rows) EXPECT_EQ(along(row.corners), row.cells);
}

TEST_F(FinderTest, ThreeTurnsOnlyByTheFullSearch) {
  // Down, right, up and right again: three turns, inside walls that keep the ring away.
  Build({"########",  //
         "#a#..b##",  //
         "#.#.####",  //
         "#...####",  //
         "########"});
  // The tiles show different pictures, a and b. The full search below joins them all the same, so
  // it looks at the way and leaves the pictures to its caller.
  EXPECT_TRUE(Way(1, 1, 5, 1).empty());
  const auto full = Finder().FindFullWay(&At(1, 1), &At(5, 1), 10);
  ASSERT_TRUE(full.has_value());
  // Five points make four runs and so three turns, one more than FindWay allows.
  EXPECT_EQ(SelectInfo::GetTurn(&*full), 3);
  // A pair in a row is searched from its right tile, and the search lists its path from where it ends.
  EXPECT_EQ(CellsOf(full), (Cells{{1, 1}, {1, 3}, {3, 3}, {3, 1}, {5, 1}}));
  EXPECT_FALSE(Finder().FindFullWay(&At(1, 1), &At(0, 0), 10)) << "no way leaves the walls";
}

TEST_F(FinderTest, AgreesWithABruteForceSearchOnRandomBoards) {
  auto& random = App().Rng();
  int joined = 0, apart = 0;
  for (int round = 0; round < 150; ++round) {
    const int columns = random.Range(2, 8), rows = random.Range(2, 9);
    // The range goes from sparse boards, where most tiles can be reached, to crowded ones, where
    // many are shut in.
    const float fill = random.Range(0.35f, 0.95f);
    std::vector<std::string> lines(static_cast<size_t>(rows));
    for (auto& line : lines)
      for (int x = 0; x < columns; ++x) line += random.Value() < fill ? 'a' : '.';
    std::vector<std::string_view> views(lines.begin(), lines.end());
    Build(views, Ordinary(), 0);
    std::vector<std::pair<int, int>> tiles;
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x)
        if (!At(x, y).IsDead) tiles.emplace_back(x, y);
    // Every pair is searched in both directions, so an answer that depends on which tile comes
    // first is caught too.
    for (size_t i = 0; i < tiles.size(); ++i)
      for (size_t j = 0; j < tiles.size(); ++j) {
        if (i == j) continue;
        auto [ax, ay] = tiles[i];
        auto [bx, by] = tiles[j];
        const Cells way = Way(ax, ay, bx, by);
        const bool expected = BruteForce(ax, ay, bx, by);
        // Stops at the first disagreement, which would otherwise be repeated for many pairs of the
        // same board.
        ASSERT_EQ(!way.empty(), expected) << "round " << round << ": " << ax << "," << ay << " to " << bx << "," << by;
        if (expected) ExpectValid(way, ax, ay, bx, by);
        (expected ? joined : apart) += 1;
      }
  }
  // Without these limits a generator that gave just one kind of pair would let the comparison pass
  // while proving little.
  EXPECT_GT(joined, 1000);
  EXPECT_GT(apart, 1000);
}

TEST_F(FinderTest, HintIsKeptWhileBothTilesStaySelectable) {
  Build({"a.a",  //
         "b.b"});
  const auto first = Finder().FindAnyWay(board_->ActiveItemList());
  ASSERT_TRUE(first);
  // A reference to the finder's own hint. It is fetched anew after the next scan, further down, to
  // see the replacement.
  const auto& hint = *Finder().HintBean();
  EXPECT_EQ(RecordingCallback::Cell(*hint.StartItem), "0,0");
  EXPECT_EQ(RecordingCallback::Cell(*hint.EndItem), "2,0");
  // The cached hint comes back without a new scan, even once its way is blocked; a frozen tile makes it old.
  At(1, 0).IsDead = false;
  // With 1,0 alive again, a fresh scan could not run straight along the row, so equal corners show
  // that the kept way was returned.
  EXPECT_EQ(CellsOf(Finder().FindAnyWay(board_->ActiveItemList())), CellsOf(first));
  At(0, 0).IsFrozen = true;
  ASSERT_TRUE(Finder().FindAnyWay(board_->ActiveItemList()));
  // With one a frozen, the b pair in the second row is all that is left to find.
  EXPECT_EQ(RecordingCallback::Cell(*Finder().HintBean()->StartItem), "0,1");
  At(0, 0).IsFrozen = false;
  At(1, 0).IsDead = true;
}

TEST_F(FinderTest, PairScans) {
  Build({"abW#",  //
         "ab.c"});
  auto tiles = board_->ActiveItemList();
  // The count is of tiles, not pairs: two a and two b make 4.
  EXPECT_EQ(Finder().GetAnyWayCount(tiles), 4) << "both a and both b join; the lone a and the obstacles do not";
  At(0, 0).IsFrozen = true;
  // Drops any kept hint, so that the scans below have to look at the tiles. The list was taken
  // before the freeze, so they must pass over the frozen tile themselves.
  Finder().ClearHint();
  // Repeated because a scan whose choice varies could meet the conditions once by luck.
  for (int i = 0; i < 20; ++i) {
    const auto pair = Finder().FindAnyConnect(tiles);
    ASSERT_TRUE(pair);
    for (Item* tile : {pair->first, pair->second}) {
      EXPECT_NE(tile->Style, LevelData::StoneStyle);
      EXPECT_FALSE(tile->IsFrozen);
    }
    const auto same = Finder().FindAnySame(tiles);
    ASSERT_TRUE(same) << "the only selectable pair of one picture: b";
    // Picture 1 is 'b', counted from 'a' as 0.
    EXPECT_EQ(same->first->Style, 1);
    EXPECT_EQ(same->second->Style, 1);
  }
  At(0, 0).IsFrozen = false;
}

#ifdef TANGLET_COUNT_ALLOCATIONS
// Atomic, because the hooks run on whichever thread allocates.
std::atomic<int> allocations{0};
std::atomic<bool> counting{false};
// The hook must not allocate, or it would call itself. Outside the measured stretch it does
// nothing.
void CountMalloc(const volatile void*, size_t) {
  if (counting) ++allocations;
}
void IgnoreFree(const volatile void*) {}

TEST_F(FinderTest, ReadsTheGridWithoutCopyingIt) {
  // Static, so that repeated runs in one process install the hooks once. They stay in place
  // afterwards, and the counting flag keeps them quiet.
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(CountMalloc, IgnoreFree) != 0;
  ASSERT_TRUE(installed);
  Build({"a#a#a#a",  //
         "#######",  //
         "a#a#a#a"},
        Ordinary(), 0);
  // Reset after Build(), which allocates freely. The checks wait until counting is off, since a
  // test message may allocate as well.
  allocations = 0;
  counting = true;
  // Neither this pair nor the next can be joined: the middle row is solid, and going round by the
  // ring takes more than three runs. So no path is built, whose storage would be counted, and the
  // search has to try all its passes.
  const bool joined = Finder().CanJoin(&At(0, 0), &At(6, 2));
  const auto way = Finder().FindWay(&At(2, 0), &At(2, 2));
  // The result is not used; the call is here for what it allocates over a whole board, including
  // the tiles along the edges that do join.
  Finder().GetAnyWayCount(board_->ActiveItemList());
  counting = false;
  EXPECT_FALSE(joined);
  EXPECT_FALSE(way);
  EXPECT_EQ(allocations.load(), 0) << "the transposed pass reads the grid in place";
}
#endif

}  // namespace
}  // namespace board::testing
