"""A model of the puzzle board for checking authored levels: the same build, pairing rule, covers, snow, bombs,
rockets, regrowth, sliding and automatic reshuffle as the game's board, without drawing. levelgen.py plays it with a
modelled player; test_board.py pins the pairing rule and the sliding.

The model follows the game's rules where they change what a player can do; it leaves out what only changes looks
(animations, tips, analytics) and the boosters, which the simulated player never uses.
"""
from __future__ import annotations

import math
import random
from dataclasses import dataclass, field

ROCKET = -1  # picture value of a rocket cell
NONE = -2  # picture value of an empty cell

# The fixed tutorial board of level 0, row by row; 0 marks a cell emptied at the build.
TUTORIAL = [
    1, 2, 3, 3, 4,
    5, 6, 5, 7, 8,
    4, 9, 0, 9, 7,
    10, 2, 0, 0, 6,
    8, 10, 0, 0, 1,
]


def build_styles(columns: int, rows: int, rockets: int, repeat: int, rng: random.Random) -> list[int]:
    """The picture array of a level without template: rockets first, then the 21 pictures in a random order,
    2 x repeat cells each, cycling until the board is full; then the build's shuffle of the non-empty cells."""
    cells = columns * rows
    styles = [0] * cells
    c = 0
    for _ in range(min(2 * rockets, cells)):
        styles[c] = ROCKET
        c += 1
    order = list(range(21))
    for _ in range(21):
        i, j = rng.randrange(21), rng.randrange(21)
        order[i], order[j] = order[j], order[i]
    k = 0
    while c < cells:
        picture = order[k % 21]
        for _ in range(2 * repeat):
            if c >= cells:
                break
            styles[c] = picture
            c += 1
        k += 1
    shuffle_styles(styles, rng)
    return styles


def shuffle_styles(styles: list[int], rng: random.Random) -> None:
    """The build's shuffle: as many random swaps among the non-empty cells as the array has cells."""
    slots = [i for i, s in enumerate(styles) if s != NONE]
    if not slots:
        return
    values = [styles[i] for i in slots]
    n = len(values)
    for _ in range(len(styles)):
        i, j = rng.randrange(n), rng.randrange(n)
        values[i], values[j] = values[j], values[i]
    for i, v in zip(slots, values):
        styles[i] = v


def build_template_styles(template: list[int], repeat: int, rockets: int, rng: random.Random) -> list[int]:
    """The picture array of a templated level: fixed groups take the first pictures, ordinary cells the next ones,
    2 x repeat cells each, rocket pairs replace pairs of one picture; only ordinary cells are shuffled."""
    order = list(range(21))
    for _ in range(21):
        i, j = rng.randrange(21), rng.randrange(21)
        order[i], order[j] = order[j], order[i]
    j = max(template) if template else 0
    n = 2 * repeat
    values, filled = [], []
    for kind in template:
        if kind < 0:
            values.append(NONE)
            filled.append(-1)
        elif kind > 0:
            values.append(order[(kind - 1) % 21] if kind - 1 < 21 else 10_000 + kind)
            filled.append(kind)
        else:
            values.append(order[j] if j < 21 else 10_000 + j)
            filled.append(0)
            if n == 1:
                j += 1
                n = 2 * repeat
            else:
                n -= 1
    r = rockets
    for i in range(len(values)):
        if r <= 0:
            break
        if values[i] in (NONE, ROCKET):
            continue
        for k in range(i + 1, len(values)):
            if values[k] == values[i]:
                values[i] = values[k] = ROCKET
                r -= 1
                break
    ordinary = [i for i, f in enumerate(filled) if f == 0]
    if ordinary:
        moved = [values[i] for i in ordinary]
        for _ in range(len(values)):
            a, b = rng.randrange(len(moved)), rng.randrange(len(moved))
            moved[a], moved[b] = moved[b], moved[a]
        for i, v in zip(ordinary, moved):
            values[i] = v
    return values


@dataclass(eq=False)
class Tile:
    x: int
    y: int
    style: int
    frozen: bool = False
    snow: bool = False
    bomb: bool = False
    bomb_start: float | None = None  # modelled seconds at which its countdown started


@dataclass
class Setup:
    """What a level build hands the board (the fields of a built level record that the rules read)."""
    level: int
    columns: int
    rows: int
    styles: list[int]
    bombs: int = 0
    ice: int = 0
    snow: int = 0
    rebirth: int = 0
    move_way: int = -1
    direction: int = 0


@dataclass
class Player:
    """The modelled player: how long a pair takes, and what the board's own pauses cost."""
    tap_seconds: float = 1.4
    search_seconds: float = 0.45
    search_cap: float = 12.0
    reshuffle_seconds: float = 1.05
    slide_seconds: float = 0.3

    def pair_seconds(self, live: int, playable: int) -> float:
        return self.tap_seconds + self.search_seconds * min(self.search_cap, live / max(1, playable))


@dataclass
class Result:
    cleared: bool  # the board was emptied (clocks ignored)
    seconds: float  # modelled play time to the end of the board
    pairs: int  # pairs the player matched
    reshuffles: int
    bomb_alive: float  # longest time a bomb counted down before its tile went (0 without bombs)
    stuck: bool  # no two movable tiles could be joined and nothing could change that
    regrown: int = 0


class Board:
    def __init__(self, setup: Setup, rng: random.Random, player: Player):
        self.s = setup
        self.rng = rng
        self.player = player
        self.C, self.R = setup.columns, setup.rows
        self.grid: list[list[Tile | None]] = [[None] * self.C for _ in range(self.R)]
        self.live: list[Tile] = []
        self.dead_done: set[tuple[int, int]] = set()  # cells whose removal has finished
        for i, style in enumerate(setup.styles):
            x, y = i % self.C, i // self.C
            if style == NONE:
                self.dead_done.add((x, y))
                continue
            t = Tile(x, y, style)
            self.grid[y][x] = t
            self.live.append(t)
        self.death_count = len(self.dead_done)
        self.bombs_left = setup.bombs
        self.rebirth_left = setup.rebirth
        self.snow_count = 0
        self.snow_tile: Tile | None = None
        self.bomb_tile: Tile | None = None
        self.last_bomb: Tile | None = None
        self.direction = setup.direction
        self.clock = 0.0
        self.started = False
        self.reshuffles = 0
        self.regrown = 0
        self.bomb_alive = 0.0
        self.stuck = False

    # ---- the pairing rule -------------------------------------------------------------------------------------

    def _runs(self):
        """Per live cell, its free horizontal run [l, r] and vertical run [u, d] over empty cells, reaching into
        the ring (-1, C or R) when it runs to the edge; and per column and row the prefix counts of live tiles."""
        C, R, g = self.C, self.R, self.grid
        col_pre = [[0] * (R + 1) for _ in range(C)]
        for x in range(C):
            acc = col_pre[x]
            for y in range(R):
                acc[y + 1] = acc[y] + (g[y][x] is not None)
        row_pre = [[0] * (C + 1) for _ in range(R)]
        for y in range(R):
            acc = row_pre[y]
            row = g[y]
            for x in range(C):
                acc[x + 1] = acc[x] + (row[x] is not None)
        return col_pre, row_pre

    def _hrun(self, x: int, y: int) -> tuple[int, int]:
        row = self.grid[y]
        left = x
        while left - 1 >= 0 and row[left - 1] is None:
            left -= 1
        if left == 0:
            left = -1
        right = x
        while right + 1 < self.C and row[right + 1] is None:
            right += 1
        if right == self.C - 1:
            right = self.C
        return left, right

    def _vrun(self, x: int, y: int) -> tuple[int, int]:
        g = self.grid
        up = y
        while up - 1 >= 0 and g[up - 1][x] is None:
            up -= 1
        if up == 0:
            up = -1
        down = y
        while down + 1 < self.R and g[down + 1][x] is None:
            down += 1
        if down == self.R - 1:
            down = self.R
        return up, down

    def joinable(self, a: Tile, b: Tile, cache=None) -> bool:
        """At most three straight segments through empty cells or the ring: a middle segment along a column
        between the two rows, or along a row between the two columns."""
        if cache is None:
            cache = {}
        pre = cache.get("pre")
        if pre is None:
            pre = cache["pre"] = self._runs()
        col_pre, row_pre = pre
        ra = cache.get(a)
        if ra is None:
            ra = cache[a] = (self._hrun(a.x, a.y), self._vrun(a.x, a.y))
        rb = cache.get(b)
        if rb is None:
            rb = cache[b] = (self._hrun(b.x, b.y), self._vrun(b.x, b.y))
        if a.y != b.y:
            lo, hi = max(ra[0][0], rb[0][0]), min(ra[0][1], rb[0][1])
            y1, y2 = (a.y, b.y) if a.y < b.y else (b.y, a.y)
            for k in range(lo, hi + 1):
                if k < 0 or k >= self.C or col_pre[k][y2] - col_pre[k][y1 + 1] == 0:
                    return True
        if a.x != b.x:
            lo, hi = max(ra[1][0], rb[1][0]), min(ra[1][1], rb[1][1])
            x1, x2 = (a.x, b.x) if a.x < b.x else (b.x, a.x)
            for k in range(lo, hi + 1):
                if k < 0 or k >= self.R or row_pre[k][x2] - row_pre[k][x1 + 1] == 0:
                    return True
        return False

    def playable_pairs(self) -> list[tuple[Tile, Tile]]:
        groups: dict[int, list[Tile]] = {}
        for t in self.live:
            if not t.frozen:
                groups.setdefault(t.style, []).append(t)
        cache: dict = {}
        pairs = []
        for tiles in groups.values():
            for i in range(len(tiles)):
                for j in range(i + 1, len(tiles)):
                    if self.joinable(tiles[i], tiles[j], cache):
                        pairs.append((tiles[i], tiles[j]))
        return pairs

    def any_connect(self, tiles: list[Tile]) -> tuple[Tile, Tile] | None:
        cache: dict = {}
        for i in range(len(tiles)):
            for j in range(len(tiles)):
                if i != j and self.joinable(tiles[i], tiles[j], cache):
                    return tiles[i], tiles[j]
        return None

    def any_same(self, tiles: list[Tile]) -> tuple[Tile, Tile] | None:
        n = len(tiles)
        k = self.rng.randrange(n) if n else 0
        for start, stop in ((k, n), (0, k)):
            for i in range(start, stop):
                a = tiles[i]
                if a.style < 0 or a.frozen:
                    continue
                for j in range(i + 1, n):
                    b = tiles[j]
                    if b.style == a.style and not b.frozen:
                        return a, b
        return None

    # ---- hazards ----------------------------------------------------------------------------------------------

    def _neighbours4(self, t: Tile):
        for dx, dy in ((0, 1), (1, 0), (0, -1), (-1, 0)):
            x, y = t.x + dx, t.y + dy
            if 0 <= x < self.C and 0 <= y < self.R and self.grid[y][x] is not None:
                yield self.grid[y][x]

    def _neighbours8(self, t: Tile):
        for dx, dy in ((0, 1), (1, 1), (1, 0), (1, -1), (0, -1), (-1, -1), (-1, 0), (-1, 1)):
            x, y = t.x + dx, t.y + dy
            if 0 <= x < self.C and 0 <= y < self.R and self.grid[y][x] is not None:
                yield self.grid[y][x]

    @staticmethod
    def _freezable(t: Tile) -> bool:
        return not t.frozen and not t.bomb and not t.snow and t.style != ROCKET

    def add_ice_covers(self) -> None:
        for _ in range(self.s.ice):
            candidates = [t for t in self.live if self._freezable(t)]
            if candidates:
                self.rng.choice(candidates).frozen = True

    def try_add_landmine(self, start: bool) -> None:
        if self.bombs_left <= 0:
            self.bomb_tile = None
            return
        self.bombs_left -= 1
        candidates = [t for t in self.live if t is not self.last_bomb and not t.snow and not t.frozen]
        if not candidates:
            return
        t = self.rng.choice(candidates)
        t.bomb = True
        t.bomb_start = self.clock if start else None
        self.bomb_tile = self.last_bomb = t

    def try_add_snow(self, last: Tile | None) -> bool:
        if self.s.snow <= 0 or self.snow_count <= 0 or not self.live:
            return False
        candidates = [t for t in self.live
                      if not t.frozen and not t.bomb and t.style != ROCKET and not t.snow and t is not last]
        if not candidates:
            return False
        t = self.rng.choice(candidates)
        t.snow = True
        self.snow_tile = t
        self.snow_count -= 1
        return True

    def move_snow(self) -> None:
        old = self.snow_tile
        if old is None:
            return
        old.snow = False
        self.snow_tile = None
        self.try_add_snow(old)

    def _uncover_around(self, t: Tile, rocket_target: bool) -> bool:
        if rocket_target:
            return False
        near_snow = False
        for n in self._neighbours4(t):
            if n.frozen:
                n.frozen = False
                if any(m.snow for m in self._neighbours8(n)):
                    near_snow = True
        return near_snow

    def ice_snow_check(self, a: Tile, b: Tile, targets: bool) -> None:
        if not any(t.frozen for t in self.live) and self.snow_tile is None:
            return
        near_a = self._uncover_around(a, targets)
        near_b = self._uncover_around(b, targets)
        if self.snow_tile is a or self.snow_tile is b:
            self.move_snow()
            return
        if targets or near_a or near_b:
            return
        snow = self.snow_tile
        if snow is not None and snow in self.live:
            around = [n for n in self._neighbours8(snow) if self._freezable(n)]
            if around:
                self.rng.choice(around).frozen = True
            elif self.snow_count > 0:
                self.move_snow()

    def uncover_when_stuck(self) -> bool:
        removed = False
        while True:
            covered = [t for t in self.live if t.frozen]
            if not covered:
                return removed
            balance: dict[int, int] = {}
            for t in self.live:
                balance[t.style] = balance.get(t.style, 0) + (-1 if t.frozen else 1)
            if any(v > 0 for v in balance.values()):
                return removed
            self.rng.choice(covered).frozen = False
            removed = True

    # ---- removal ----------------------------------------------------------------------------------------------

    def _death(self, t: Tile) -> None:
        self.live.remove(t)
        self.grid[t.y][t.x] = None
        self.death_count += 1
        if t.bomb:
            if t.bomb_start is not None:
                self.bomb_alive = max(self.bomb_alive, self.clock - t.bomb_start)
            t.bomb = False
            self.bomb_tile = None
            self.try_add_landmine(True)
        if self.s.level != 0:
            self._rebirth_check()
        # the removal animation of this cell finishes later; only earlier removals can grow again
        self._pending_done.append((t.x, t.y))

    def _rebirth_check(self) -> None:
        if self.s.rebirth <= 0 and self.rebirth_left <= 0:
            return
        if self.death_count < 10 or (self.death_count + 2) % 4 != 0:
            return
        was = self.rebirth_left
        self.rebirth_left -= 1
        if was <= 0:
            return
        style = self.rng.randrange(21)
        cells = sorted(self.dead_done, key=lambda c: (c[1], c[0]))
        n = len(cells)
        if n == 0:
            return
        first = cells[_round_even((n - 1) * self.rng.uniform(0.0, 0.3))]
        second = cells[_round_even((n - 1) * self.rng.uniform(0.7, 1.0))]
        if first == second:
            return  # one cell only: nothing sensible grows
        for x, y in (first, second):
            t = Tile(x, y, style)
            self.grid[y][x] = t
            self.live.append(t)
            self.dead_done.discard((x, y))
        self.regrown += 1

    def _slide(self) -> None:
        if self.s.move_way <= 0 or len(self.live) <= 12:
            return
        if self.s.move_way == 4:
            self.direction += 1
        d = self.direction % 4
        C, R, g = self.C, self.R, self.grid
        lines = ([[(x, y) for x in range(C)] for y in range(R)] if d in (0, 2)
                 else [[(x, y) for y in range(R)] for x in range(C)])
        for cells in lines:
            if d in (2, 3):
                cells = cells[::-1]
            tiles = [g[y][x] for x, y in cells if g[y][x] is not None]
            holes = [c for c in cells if g[c[1]][c[0]] is None]
            for (x, y), t in zip(cells, tiles):
                g[y][x] = t
                t.x, t.y = x, y
            for x, y in cells[len(tiles):]:
                g[y][x] = None
            # dead cells keep their finished state, in their new places at the back of the line
            done = [c in self.dead_done for c in holes]
            for c in holes:
                self.dead_done.discard(c)
            for (x, y), was_done in zip(cells[len(tiles):], done):
                if was_done:
                    self.dead_done.add((x, y))
        self.clock += self.player.slide_seconds

    def remove_pair(self, a: Tile, b: Tile) -> None:
        self._pending_done = []
        targets = None
        if a.style == ROCKET:
            same = self.any_same([t for t in self.live if t is not a and t is not b])
            targets = same
        self._death(a)
        self._death(b)
        self.ice_snow_check(a, b, False)
        self._finish_removals()
        if self.live:
            self._slide()
        if targets:
            self._pending_done = []
            t1, t2 = targets
            self._death(t1)
            self._death(t2)
            self.ice_snow_check(t1, t2, True)
            self._finish_removals()
            if self.live:
                self._slide()

    def _finish_removals(self) -> None:
        for c in self._pending_done:
            if self.grid[c[1]][c[0]] is None:
                self.dead_done.add(c)
        self._pending_done = []

    # ---- reshuffle --------------------------------------------------------------------------------------------

    def shuffle(self) -> bool:
        movable = [t for t in self.live if not t.frozen]
        if self.any_connect(movable) is None:
            return False
        cells = [(t.x, t.y) for t in movable]
        n = len(cells)
        for _ in range(n):
            i, j = self.rng.randrange(n), self.rng.randrange(n)
            cells[i], cells[j] = cells[j], cells[i]
        for t, (x, y) in zip(movable, cells):
            t.x, t.y = x, y
        for t in movable:
            self.grid[t.y][t.x] = t
        joined = self.any_connect(movable)
        same = self.any_same(movable)
        if joined and same:
            for fixed, moved in zip(joined, same):
                if fixed is moved:
                    continue
                fixed.x, moved.x = moved.x, fixed.x
                fixed.y, moved.y = moved.y, fixed.y
                self.grid[fixed.y][fixed.x] = fixed
                self.grid[moved.y][moved.x] = moved
        self.reshuffles += 1
        self.clock += self.player.reshuffle_seconds
        return True

    def ensure_playable(self) -> list[tuple[Tile, Tile]]:
        """The half-second playable-pair check after every removal, repeated as the board does until a pair
        exists; an empty list when the board cannot be helped."""
        for _ in range(200):
            if not self.live:
                return []
            pairs = self.playable_pairs()
            if pairs:
                return pairs
            if not self.uncover_when_stuck():
                if self.any_connect([t for t in self.live if not t.frozen]) is not None:
                    self.shuffle()
            pairs = self.playable_pairs()
            if pairs:
                return pairs
            if not self.shuffle():
                return []
        return []

    # ---- a whole play -----------------------------------------------------------------------------------------

    def play(self) -> Result:
        self._pending_done = []
        self.try_add_landmine(False)
        self.add_ice_covers()
        self.snow_count = self.s.snow
        pairs = self.ensure_playable()
        self.try_add_snow(None)
        matched = 0
        while self.live:
            pairs = self.playable_pairs() or self.ensure_playable()
            if not pairs:
                self.stuck = True
                break
            if not self.started:
                self.started = True
                if self.bomb_tile is not None and self.bomb_tile.bomb_start is None:
                    self.bomb_tile.bomb_start = self.clock
            bombed = [p for p in pairs if p[0].bomb or p[1].bomb]
            a, b = self.rng.choice(bombed or pairs)
            self.clock += self.player.pair_seconds(len(self.live), len(pairs))
            if b.bomb and not a.bomb:
                a, b = b, a
            self.remove_pair(a, b)
            matched += 1
        if self.bomb_tile is not None and self.bomb_tile.bomb_start is not None:
            self.bomb_alive = max(self.bomb_alive, self.clock - self.bomb_tile.bomb_start)
        return Result(cleared=not self.live, seconds=self.clock, pairs=matched, reshuffles=self.reshuffles,
                      bomb_alive=self.bomb_alive, stuck=self.stuck, regrown=self.regrown)


def _round_even(v: float) -> int:
    return int(round(v))  # Python rounds halves to even, as the game does
