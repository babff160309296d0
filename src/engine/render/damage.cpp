// Damage: matching two frames' patches in draw order, and shaping the regions that differ for painting.
#include "engine/render/damage.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace engine {

bool Intersects(const PixelRect& a, const PixelRect& b) {
  return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.x < b.x + b.width && b.x < a.x + a.width &&
         a.y < b.y + b.height && b.y < a.y + a.height;
}

PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  if (a.width <= 0 || a.height <= 0) return b;
  if (b.width <= 0 || b.height <= 0) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Contains(const PixelRect& outer, const PixelRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

namespace {

// What painting a region costs beyond its pixels (walking the runs, drawing each that reaches into it), as pixels.
constexpr int64_t kRegionCost = int64_t{32} * 32;

bool CheaperJoined(const PixelRect& a, const PixelRect& b) {
  return Area(Union(a, b)) <= Area(a) + Area(b) + kRegionCost;
}

// The longest increasing run of `values` (distinct), as the positions in `values` of its members.
std::vector<size_t> LongestIncreasing(const std::vector<size_t>& values) {
  std::vector<size_t> tails;  // positions: the smallest tail of each length
  std::vector<size_t> previous(values.size(), std::numeric_limits<size_t>::max());
  for (size_t i = 0; i < values.size(); ++i) {
    const auto at =
        std::lower_bound(tails.begin(), tails.end(), values[i], [&](size_t pos, size_t v) { return values[pos] < v; });
    if (at != tails.begin()) previous[i] = *(at - 1);
    if (at == tails.end()) {
      tails.push_back(i);
    } else {
      *at = i;
    }
  }
  std::vector<size_t> run(tails.size());
  size_t k = tails.empty() ? 0 : tails.back();
  for (size_t i = run.size(); i-- > 0;) {
    run[i] = k;
    k = previous[k];
  }
  return run;
}

}  // namespace

PatchMatching MatchPatches(std::span<const Patch> before, std::span<const Patch> after) {
  const size_t n = before.size(), m = after.size();
  PatchMatching out;
  out.partnerOfAfter.assign(m, PatchMatching::kNone);
  out.pairedBefore.assign(n, false);
  const auto pair = [&](size_t b, size_t a) {
    out.pairedBefore[b] = true;
    out.partnerOfAfter[a] = b;
  };
  // Matches the patches of before[b0, b1) and after[a0, a1) that are equal from either end.
  const auto matchEnds = [&](size_t b0, size_t b1, size_t a0, size_t a1) {
    while (b0 < b1 && a0 < a1 && before[b0] == after[a0]) pair(b0++, a0++);
    while (b1 > b0 && a1 > a0 && before[b1 - 1] == after[a1 - 1]) pair(--b1, --a1);
  };
  size_t head = 0;
  while (head < n && head < m && before[head] == after[head]) ++head;
  size_t endBefore = n, endAfter = m;
  while (endBefore > head && endAfter > head && before[endBefore - 1] == after[endAfter - 1]) {
    --endBefore;
    --endAfter;
  }
  for (size_t i = 0; i < head; ++i) pair(i, i);
  for (size_t i = 0; endBefore + i < n; ++i) pair(endBefore + i, endAfter + i);

  // In between, patches found once in each frame anchor a matching (the longest run of them in the same order),
  // and the gaps between anchors are matched from their ends.
  struct Seen {
    int inBefore = 0, inAfter = 0;
    size_t atBefore = 0, atAfter = 0;
  };
  std::unordered_map<uint64_t, Seen> seen;
  for (size_t i = head; i < endBefore; ++i) {
    Seen& s = seen[before[i].signature];
    ++s.inBefore;
    s.atBefore = i;
  }
  for (size_t i = head; i < endAfter; ++i) {
    Seen& s = seen[after[i].signature];
    ++s.inAfter;
    s.atAfter = i;
  }
  std::vector<size_t> candidateAfter, candidateBefore;
  for (size_t i = head; i < endAfter; ++i) {
    const Seen& s = seen[after[i].signature];
    if (s.inBefore == 1 && s.inAfter == 1 && before[s.atBefore] == after[i]) {
      candidateAfter.push_back(i);
      candidateBefore.push_back(s.atBefore);
    }
  }
  size_t b = head, a = head;
  for (size_t k : LongestIncreasing(candidateBefore)) {
    const size_t ab = candidateBefore[k], aa = candidateAfter[k];
    matchEnds(b, ab, a, aa);
    pair(ab, aa);
    b = ab + 1;
    a = aa + 1;
  }
  matchEnds(b, endBefore, a, endAfter);
  return out;
}

std::vector<PixelRect> ChangedRegions(std::span<const Patch> before, std::span<const Patch> after) {
  return ChangedRegions(before, after, MatchPatches(before, after));
}

std::vector<PixelRect> ChangedRegions(std::span<const Patch> before, std::span<const Patch> after,
                                      const PatchMatching& matching) {
  std::vector<PixelRect> regions;
  for (size_t i = 0; i < before.size(); ++i)
    if (!matching.pairedBefore[i] && before[i].bounds.width > 0 && before[i].bounds.height > 0)
      regions.push_back(before[i].bounds);
  for (size_t i = 0; i < after.size(); ++i)
    if (matching.partnerOfAfter[i] == PatchMatching::kNone && after[i].bounds.width > 0 && after[i].bounds.height > 0)
      regions.push_back(after[i].bounds);
  return regions;
}

void PrepareRegions(std::vector<PixelRect>& regions, std::span<const PixelRect> whole, const PixelRect& bounds,
                    size_t maxRegions, std::span<const PixelRect> apart) {
  for (PixelRect& r : regions) r = Intersection(r, bounds);
  std::erase_if(regions, [](const PixelRect& r) { return r.width <= 0 || r.height <= 0; });
  std::vector<PixelRect> wholes;
  for (const PixelRect& w : whole)
    if (const PixelRect c = Intersection(w, bounds); c.width > 0) wholes.push_back(c);
  maxRegions = std::max<size_t>(maxRegions, 1);

  for (bool changed = true; changed;) {
    changed = false;
    // Two regions become one where painting the rectangle around them costs no more than painting both. Each
    // region is painted whole from the bottom up, so overlapping ones may stay apart: the one painted later
    // paints their common pixels again, as they were. A path drawn along the board and the stars on it stay a
    // few thin rectangles instead of the box around them all.
    for (size_t i = 0; i < regions.size(); ++i)
      for (size_t j = i + 1; j < regions.size(); ++j)
        if (CheaperJoined(regions[i], regions[j])) {
          regions[i] = Union(regions[i], regions[j]);
          regions[j] = regions.back();
          regions.pop_back();
          j = i;  // the grown region may now meet one already passed
          changed = true;
        }
    for (const PixelRect& w : wholes)
      for (PixelRect& r : regions)
        if (Intersects(r, w) && !Contains(r, w)) {
          r = Union(r, w);
          changed = true;
        }
    if (regions.size() > 4 * maxRegions) {
      PixelRect all{};
      for (const PixelRect& r : regions) all = Union(all, r);
      regions.assign(1, all);
      changed = true;
    }
    while (regions.size() > maxRegions) {
      // Join the two whose joined rectangle adds the least area.
      size_t bi = 0, bj = 1;
      int64_t best = std::numeric_limits<int64_t>::max();
      for (size_t i = 0; i < regions.size(); ++i)
        for (size_t j = i + 1; j < regions.size(); ++j) {
          const int64_t extra = Area(Union(regions[i], regions[j])) - Area(regions[i]) - Area(regions[j]);
          if (extra < best) {
            best = extra;
            bi = i;
            bj = j;
          }
        }
      regions[bi] = Union(regions[bi], regions[bj]);
      regions[bj] = regions.back();
      regions.pop_back();
      changed = true;
    }
  }
  if (apart.empty()) return;

  // What a region paints last stays: a copy that a region cuts comes out whole when the last region that reaches
  // into it holds it. Where that is not so, a region of its own is painted after the others, grown to hold every
  // such rectangle it touches, so that it cuts none. (Growing the cutting region instead makes a thin one, a path
  // along the board, the box around it and every copy it passes.)
  std::vector<PixelRect> aparts;
  for (const PixelRect& w : apart)
    if (const PixelRect c = Intersection(w, bounds); c.width > 0) aparts.push_back(c);
  const auto cutByLast = [&](const PixelRect& w) {
    for (size_t k = regions.size(); k-- > 0;)
      if (Intersects(regions[k], w)) return !Contains(regions[k], w);
    return false;
  };
  for (const PixelRect& w : aparts) {
    if (!cutByLast(w)) continue;
    // A region that costs little more joined to it comes along: holding all it touches, the rectangle painted
    // last leaves every pixel of the region as it was.
    PixelRect own = w;
    for (bool grew = true; grew;) {
      grew = false;
      for (const auto* list : {&wholes, &aparts})
        for (const PixelRect& x : *list)
          if (Intersects(own, x) && !Contains(own, x)) {
            own = Union(own, x);
            grew = true;
          }
      for (size_t k = 0; k < regions.size(); ++k)
        if (CheaperJoined(regions[k], own)) {
          own = Union(own, regions[k]);
          regions.erase(regions.begin() + ptrdiff_t(k));
          grew = true;
          break;
        }
    }
    regions.push_back(own);
  }
  // Each region added holds all it touches, so none is cut by the last region now; should one be, every region
  // takes in what it touches.
  if (std::any_of(aparts.begin(), aparts.end(), cutByLast)) {
    std::vector<PixelRect> all = wholes;
    all.insert(all.end(), aparts.begin(), aparts.end());
    PrepareRegions(regions, all, bounds, maxRegions);
  }
}

}  // namespace engine
