"""Pins the board model's pairing rule, sliding, build and reshuffle to the game's rules; the level report is only as
good as these. Run: python3 -m unittest discover tools/levelgen
"""
import random
import unittest

import board as bm
import levelgen as lg


def board_from(rows: list[str], move_way: int = -1, direction: int = 0) -> bm.Board:
    """A board from text rows: '.' an empty cell, a letter a tile of that picture."""
    columns, styles = len(rows[0]), []
    for row in rows:
        styles += [bm.NONE if ch == "." else ord(ch) - ord("a") for ch in row]
    setup = bm.Setup(level=5, columns=columns, rows=len(rows), styles=styles, move_way=move_way,
                     direction=direction)
    return bm.Board(setup, random.Random(1), bm.Player())


def tile(b: bm.Board, x: int, y: int) -> bm.Tile:
    return b.grid[y][x]


class PairingRule(unittest.TestCase):
    CASES = [
        # (board, a, b, joinable, why)
        (["aa"], (0, 0), (1, 0), True, "neighbours"),
        (["a.a"], (0, 0), (2, 0), True, "straight over an empty cell"),
        (["abax",
          "xxxx"], (0, 0), (2, 0), True, "round the top through the ring"),
        (["xxxx",
          "abax",
          "xxxx"], (0, 1), (2, 1), False, "walled in above and below, the ring is out of reach"),
        (["a..",
          "xx.",
          "..a"], (0, 0), (2, 2), True, "one turn"),
        (["a.x",
          "x.x",
          "x.a"], (0, 0), (2, 2), True, "two turns down the middle column"),
        (["xxxxx",
          "a.xxx",
          "x.x.a",
          "x...x",
          "xxxxx"], (0, 1), (4, 2), False, "needs three turns"),
        (["xa",
          "xx",
          "xa"], (1, 0), (1, 2), True, "same column, round the right edge"),
        (["xax",
          "xxx",
          "xax"], (1, 0), (1, 2), False, "same column, the way round takes three turns"),
        (["xaxa"], (1, 0), (3, 0), True, "one row, over the top ring"),
    ]

    def test_table(self):
        for rows, a, b_, expect, why in self.CASES:
            with self.subTest(why):
                b = board_from(rows)
                self.assertEqual(b.joinable(tile(b, *a), tile(b, *b_)), expect)
                self.assertEqual(b.joinable(tile(b, *b_), tile(b, *a)), expect, "the rule is symmetric")

    def test_matches_a_plain_search_on_random_boards(self):
        """The run-based test agrees with a breadth-first search counting turns, over the ring as well."""
        rng = random.Random(7)
        for _ in range(300):
            c, r = rng.randint(2, 6), rng.randint(2, 6)
            rows = ["".join(rng.choice("ab..") for _ in range(c)) for _ in range(r)]
            b = board_from(rows)
            tiles = list(b.live)
            for _ in range(5):
                if len(tiles) < 2:
                    break
                s, e = rng.sample(tiles, 2)
                self.assertEqual(b.joinable(s, e), turns_needed(b, s, e) <= 2, (rows, s, e))


def turns_needed(b: bm.Board, s: bm.Tile, e: bm.Tile) -> int:
    """Fewest turns from s to e over empty cells and the ring (a 0-1 search: a straight step costs nothing)."""
    from collections import deque
    best = {}
    todo = deque()
    for d in range(4):
        best[(s.x, s.y, d)] = 0
        todo.append((s.x, s.y, d, 0))
    steps = [(1, 0), (0, 1), (-1, 0), (0, -1)]
    while todo:
        x, y, d, t = todo.popleft()
        if (x, y) == (e.x, e.y):
            return t
        for nd, (dx, dy) in enumerate(steps):
            nt = t + (nd != d)
            if nt > 3:
                continue
            nx, ny = x + dx, y + dy
            if not (-1 <= nx <= b.C and -1 <= ny <= b.R):
                continue
            inside = 0 <= nx < b.C and 0 <= ny < b.R
            if inside and b.grid[ny][nx] is not None and (nx, ny) != (e.x, e.y):
                continue
            if best.get((nx, ny, nd), 99) <= nt:
                continue
            best[(nx, ny, nd)] = nt
            (todo.appendleft if nt == t else todo.append)((nx, ny, nd, nt))
    return 99


class Sliding(unittest.TestCase):
    def test_each_direction_closes_up_towards_its_front(self):
        cases = [(0, ["..a.b"], ["ab..."]), (2, ["a.b.."], ["...ab"]),
                 (1, [".", "a", ".", "b"], ["a", "b", ".", "."]), (3, ["a", ".", "b", "."], [".", ".", "a", "b"])]
        for direction, before, after in cases:
            with self.subTest(direction=direction):
                filler = ["z" * len(before[0])] * 13  # the board slides only while more than 12 tiles are live
                b = board_from(before + filler if direction in (0, 2) else before, 1, direction)
                if direction in (1, 3):
                    b.live += [bm.Tile(-9, -9, 99)] * 13
                b._slide()
                got = ["".join("." if t is None else chr(ord("a") + t.style) for t in row)
                       for row in b.grid[:len(after)]]
                self.assertEqual(got, after)

    def test_turning_boards_turn_before_each_slide(self):
        b = board_from(["a.b"] + ["zzz"] * 5, 4, 3)
        b._slide()
        self.assertEqual(b.direction, 4)
        self.assertEqual([t.style for t in b.grid[0] if t], [0, 1])
        self.assertIsNone(b.grid[0][2], "direction 4 is direction 0: towards the left")


class Build(unittest.TestCase):
    def test_every_picture_gets_an_even_count_and_rockets_come_in_pairs(self):
        for layout in lg.LAYOUTS:
            c, r = lg.SIZE[layout]
            for rockets in range(4):
                styles = bm.build_styles(c, r, rockets, 2, random.Random(rockets))
                self.assertEqual(len(styles), c * r)
                self.assertEqual(styles.count(bm.ROCKET), 2 * rockets)
                for s in set(styles):
                    self.assertEqual(styles.count(s) % 2, 0, (layout, s))
                self.assertLessEqual(max(styles), 20)

    def test_template_keeps_fixed_and_empty_cells_in_place(self):
        template = [1, 1, 0, 0, 0, 0, -1]
        styles = bm.build_template_styles(template, 1, 0, random.Random(3))
        self.assertEqual(styles[0], styles[1])
        self.assertEqual(styles[6], bm.NONE)
        ordinary = styles[2:6]
        self.assertEqual(sorted(ordinary.count(v) for v in set(ordinary)), [2, 2])
        self.assertNotIn(styles[0], ordinary)


class Reshuffle(unittest.TestCase):
    def test_a_stuck_board_is_reshuffled_into_a_playable_one(self):
        rng = random.Random(5)
        for _ in range(50):
            b = board_from(["abab", "baba", "abab", "baba"])
            b.rng = random.Random(rng.random())
            pairs = b.ensure_playable()
            self.assertTrue(pairs)
            for s, e in pairs:
                self.assertEqual(s.style, e.style)
                self.assertTrue(b.joinable(s, e))

    def test_covers_come_off_when_no_picture_has_an_uncovered_pair(self):
        b = board_from(["ab", "ab"])
        tile(b, 0, 0).frozen = tile(b, 1, 1).frozen = True
        self.assertTrue(b.uncover_when_stuck())
        self.assertLess(sum(t.frozen for t in b.live), 2)


class WholePlays(unittest.TestCase):
    def test_every_plain_layout_clears(self):
        for layout in lg.LAYOUTS:
            c, r = lg.SIZE[layout]
            for seed in range(5):
                rng = random.Random(seed)
                setup = bm.Setup(level=50, columns=c, rows=r, styles=bm.build_styles(c, r, 0, 2, rng))
                result = bm.Board(setup, rng, bm.Player()).play()
                self.assertTrue(result.cleared, (layout, seed))
                self.assertEqual(result.pairs, c * r // 2)

    def test_a_rocket_pair_takes_a_pair_of_pictures_with_it(self):
        b = board_from(["ab", "ba"])
        b.live[0].style = b.live[3].style = bm.ROCKET
        b._pending_done = []
        b.remove_pair(b.live[0], b.live[3])
        self.assertEqual(b.live, [], "the rockets hit the last pair, which needs no path")


if __name__ == "__main__":
    unittest.main()
