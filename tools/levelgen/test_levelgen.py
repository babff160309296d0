"""The generator's own guards: the plan checks catch the faults they exist for, and the picture-set checks and the
catalogue derivation hold to the unlock progression's rules. Run: python3 -m unittest discover tools/levelgen
"""
import copy
import json
import tomllib
import unittest
from pathlib import Path

import levelgen as lg
import pictures

HERE = Path(__file__).resolve().parent
CURVE = tomllib.loads((HERE / "curve.toml").read_text(encoding="utf-8"))
SETS = json.loads((HERE.parents[1] / "assets/settings/picture_sets.json").read_text(encoding="utf-8"))
NO_FONT = Path("/nonexistent/font.ttf")


class PlanChecks(unittest.TestCase):
    def setUp(self):
        self.plans = lg.plan_levels(CURVE)

    def test_the_shipped_curve_passes(self):
        self.assertEqual(lg.check_plan(self.plans, CURVE, SETS), [])

    def test_each_fault_is_caught(self):
        def bomb_on_small(ps):
            ps[30].layout, ps[30].mech = "5*6", {"bombs": 1}

        def bomb_untimed(ps):
            ps[3].mech = {"bombs": 1}
            ps[3].layout = "5*8"

        def early_mechanism(ps):
            ps[5].mech = {"regrowth": 1}

        def small_late(ps):
            ps[150].layout, ps[150].mech = "6*8", {}

        def odd_size(ps):
            ps[40].layout = "5*7"

        def many_rockets(ps):
            ps[60].mech = {"rockets": 4}

        def covered(ps):
            ps[60].layout, ps[60].mech = "6*8", {"vines": 4, "snow": 2}

        def untimed_late(ps):
            ps[5].timed = False

        def guide_clash(ps):  # the first bomb on the Shuffle guide's level
            ps[13].mech = {"bombs": 1}
            ps[13].layout = "5*8"

        def magic_without_bomb(ps):
            ps[21].mech = {}

        cases = [(bomb_on_small, "no bomb time"), (bomb_untimed, "untimed"), (early_mechanism, "before its"),
                 (small_late, "no bomb time"), (odd_size, "none of the six layouts"),
                 (many_rockets, "more than 3 rocket pairs"), (covered, "a tenth of the cells"),
                 (untimed_late, "are timed"), (guide_clash, "two guides"), (magic_without_bomb, "no bomb")]
        for mutate, expected in cases:
            with self.subTest(expected):
                plans = copy.deepcopy(self.plans)
                mutate(plans)
                faults = lg.check_plan(plans, CURVE, SETS)
                self.assertTrue(any(expected in f for f in faults), faults)

    def test_the_curve_keeps_its_promises(self):
        intros = {m["name"]: m["intro"] for m in CURVE["mechanism"]}
        for name, level in intros.items():
            first = min(p.level for p in self.plans if p.count(name))
            self.assertEqual(first, level, f"{name} first appears on its introduction level")
            self.assertEqual(list(self.plans[level].mech), [name], "an introduction brings one mechanism only")
        self.assertTrue(self.plans[21].count("bombs"), "the Magic tool's guide on level 21 needs a bomb")
        for p in self.plans:
            if p.kind == "breather":
                self.assertEqual(p.mech, {})
        self.assertTrue(all(p.layout == "5*6" and not p.mech for p in self.plans[1:8]))
        self.assertEqual(len(self.plans), 300, "rows 0 to 299")
        self.assertEqual({n: [k for k in ("rockets", "slide", "bombs", "regrowth")
                              if min(p.level for p in self.plans if p.count(k)) == n] for n in (8, 12, 16, 25)},
                         {8: ["rockets"], 12: ["slide"], 16: ["bombs"], 25: ["regrowth"]})

    def test_the_change_tool_follows_the_second_picture_set(self):
        second = sorted(s["unlock"]["level"] for s in SETS["sets"] if "level" in s["unlock"])[1]
        self.assertEqual(lg.change_level(SETS), second + 1)


class PictureChecks(unittest.TestCase):
    def test_faults_in_a_set_are_caught(self):
        def few(d):
            d["sets"][0]["pictures"] = d["sets"][0]["pictures"][:20]

        def repeat(d):
            d["sets"][1]["pictures"][3] = dict(d["sets"][1]["pictures"][4])

        def text_style(d):
            d["sets"][0]["pictures"][0] = {"cp": "2600", "name": "sun"}

        def no_first(d):
            d["sets"] = [s for s in d["sets"] if s["id"] != 0]

        def no_coin_set(d):
            d["sets"] = [s for s in d["sets"] if s["id"] != 33]

        def slot_clash(d):
            d["sets"].append(dict(d["sets"][1], id=54))
            d["sets"].append(dict(d["sets"][1], id=63))  # ids from 63 on take slot id - 9: 54 again

        cases = [(few, "a level needs 21"), (repeat, "occurs twice"), (text_style, "U+FE0F"),
                 (no_first, "set 0"), (no_coin_set, "set 33"), (slot_clash, "effect-table slot")]
        for mutate, expected in cases:
            with self.subTest(expected):
                d = copy.deepcopy(SETS)
                mutate(d)
                faults, _ = pictures.check(d, 600, NO_FONT)
                self.assertTrue(any(expected in f for f in faults), faults)

    def test_the_shipped_sets_pass_without_the_font(self):
        self.assertEqual(pictures.check(SETS, 600, NO_FONT)[0], [])


class Catalogue(unittest.TestCase):
    def setUp(self):
        self.cat = pictures.catalogue(SETS)

    def test_level_steps_add_up_to_the_unlock_levels(self):
        levels = {s["id"]: s["unlock"]["level"] for s in SETS["sets"] if "level" in s["unlock"]}
        kinds = {k["ID"]: k for k in self.cat["TileTypeData"]}
        total = 0
        for lock in sorted(self.cat["TileLockData"], key=lambda r: r["Order"]):
            if lock["TileId"] in levels:
                total += lock["UnlockCondition"]
                self.assertEqual(total, levels[lock["TileId"]])
                self.assertEqual(kinds[lock["TileId"]]["UnlockCondidion"], levels[lock["TileId"]])

    def test_the_first_set_and_the_sets_not_won_by_levels(self):
        locks = {r["TileId"]: r for r in self.cat["TileLockData"]}
        self.assertEqual(locks[0]["Order"], 0, "set 0 is the preferred first set")
        active = pictures.LOCK_TYPE["Active"]
        for sid, lock in locks.items():
            by_level = pictures.LOCK_TYPE["Normal"] in lock["LockTypes"]
            self.assertNotEqual(by_level, active in lock["LockTypes"], sid)
        kinds = {k["ID"]: k for k in self.cat["TileTypeData"]}
        prices = {p["SpriteIndex"]: p["Cost"] for p in self.cat["PurchaseData"]}
        for sid in pictures.SPECIAL_SETS:
            self.assertEqual(kinds[sid]["UnlockCondidionList"][0], 3600, "the coin lock shows the list's first entry")
            self.assertEqual(prices[sid], 3600, "the dialog charges 3600 for sets 32 and 33")
            self.assertTrue(kinds[sid]["Type"] & pictures.TILE_TYPE["Purchase"])

    def test_every_set_has_an_effect_row_per_picture_in_its_slot(self):
        for s in SETS["sets"]:
            slot = s["id"] if s["id"] < 63 else s["id"] - 9
            self.assertEqual(len(self.cat["TileDatas"][slot]), len(s["pictures"]))


if __name__ == "__main__":
    unittest.main()
