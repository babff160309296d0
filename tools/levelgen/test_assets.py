"""Reads the written assets as the game's loaders will and checks what a loader would silently get wrong: column and
key names, integer cells, unique keys, the order of tables read by "first row at least", and agreement between the
level rows and the JSON sets that patch them at load. Run: python3 -m unittest discover tools/levelgen
"""
import json
import unittest
from pathlib import Path

ASSETS = Path(__file__).resolve().parents[2] / "assets"
SIX = ["col5row6", "col5row8", "col6row8", "col6row10", "col7row10", "col7row12"]
FOUR = ["col5row8", "col6row10", "col7row10", "col7row12"]

# table -> (columns, key column or None, columns that hold text)
TABLES = {
    "csvLevelLayout1": (["rid", "layout", "pairs", "version"], "rid", {"layout"}),
    "csvLevelLayout2": (["rid", "layout", "pairs", "version"], "rid", {"layout"}),
    "csvLevelLayout3": (["rid", "layout", "pairs", "version"], "rid", {"layout"}),
    "csvLevelMechanism_exp31_A": (["rid", "rocket", "regenerate", "bomb", "move", "shift", "version"], "rid", set()),
    "csvLevelMechanism_exp31_B": (["rid", "rocket", "regenerate", "bomb", "move", "shift", "version"], "rid", set()),
    "csvLevelMove_exp31_A": (["rid", "startLevel", "endLevel", "noMove", "move_1", "move_4", "shift_1", "version"],
                             "rid", set()),
    "csvLevelMove_exp31_B": (["rid", "startLevel", "endLevel", "noMove", "move_1", "move_4", "shift_1", "version"],
                             "rid", set()),
    "SkilllevelTime": (["skillid"] + SIX, "skillid", set()),
    "layoutBombTime": (["skillid"] + FOUR, "skillid", set()),
    "bombTime": (["skillid", "bombTime"], "skillid", set()),
    "StarLevel": (["levelLayout", "blocks", "TwoStar", "ThreeStar"], "blocks", {"levelLayout"}),
    "StarLevel1": (["levelLayout", "blocks", "TwoStar", "ThreeStar"], "blocks", {"levelLayout"}),
    "StarLevel2": (["levelLayout", "blocks", "TwoStar", "ThreeStar"], "blocks", {"levelLayout"}),
    "StarLevel3": (["levelLayout", "blocks", "TwoStar", "ThreeStar"], "blocks", {"levelLayout"}),
    "StarLevel4": (["levelLayout", "blocks", "TwoStar", "ThreeStar"], "blocks", {"levelLayout"}),
    "LevelTemplate/csvTemplateLayout": (["rid", "template_id", "repeat"], "rid", set()),
    "Exp36/CsvGameTunerBasicTime": (["layout", "limit"], "layout", {"layout"}),
    "Exp36/CsvGameTunerTimeLimit": (["layout", "timeLimitMin", "timeLimitMax"], "layout", {"layout"}),
    "Exp36/CsvZScoreB": (["LevelId"] + FOUR + ["other"], "LevelId", set()),
    "csvFunctionOpenB": (["id", "name", "condition", "threshold"], "id", {"name"}),
}
# The authoring form of the level rows: size as columns*rows, then the counts (the level table's reader).
LEVEL_CELLS = ["Level", "Size", "Time", "LandmineCount", "MoveWay", "Repeat", "UpdateStyle", "Rocket", "RebirthCount",
               "Stone", "Wood", "IceCoverCount", "SnowCoverCount"]


def level_rows() -> list[dict]:
    lines = (ASSETS / "settings/LevelDatas.csv").read_text(encoding="utf-8").splitlines()
    rows = []
    for line in lines:
        if not line or line.startswith("#"):
            continue
        cells = line.split(",")
        assert len(cells) == len(LEVEL_CELLS), line
        row = {k: (c if k == "Size" else int(c)) for k, c in zip(LEVEL_CELLS, cells)}
        row["Column"], row["Row"] = (int(v) for v in row.pop("Size").split("*"))
        row["MoveShift"] = 0  # not in the authoring form: a parsed row keeps 0
        rows.append(row)
    return rows


def read_table(path: Path) -> tuple[list[str], list[list[str]]]:
    lines = [l for l in path.read_text(encoding="utf-8").replace("\r", "\n").split("\n") if l]
    return lines[0].split(","), [l.split(",") for l in lines[1:]]


def rows_as_dicts(path: Path) -> list[dict]:
    header, rows = read_table(path)
    return [{h: (c if not c.lstrip("-").isdigit() else int(c)) for h, c in zip(header, row)} for row in rows]


def load_json(rel: str):
    return json.loads((ASSETS / rel).read_text(encoding="utf-8"))


class Tables(unittest.TestCase):
    def test_columns_cells_and_keys(self):
        for name, (columns, key, text) in TABLES.items():
            with self.subTest(name):
                header, rows = read_table(ASSETS / "csv" / f"{name}.csv")
                self.assertEqual(header, columns)
                self.assertTrue(rows)
                for row in rows:
                    self.assertEqual(len(row), len(columns), row)
                    for col, cell in zip(columns, row):
                        self.assertNotIn('"', cell)
                        if col not in text:
                            int(cell)  # a cell that is no decimal integer would load as 0
                keys = [row[columns.index(key)] for row in rows]
                self.assertEqual(len(keys), len(set(keys)), "a repeated key hides its earlier row")

    def test_tables_read_by_first_row_at_least_are_ascending(self):
        for name, col in [("SkilllevelTime", "skillid"), ("layoutBombTime", "skillid"), ("bombTime", "skillid"),
                          ("Exp36/CsvZScoreB", "LevelId")]:
            with self.subTest(name):
                values = [r[col] for r in rows_as_dicts(ASSETS / "csv" / f"{name}.csv")]
                self.assertEqual(values, sorted(values))

    def test_time_tables_agree(self):
        basic = {r["layout"]: r["limit"] for r in rows_as_dicts(ASSETS / "csv/Exp36/CsvGameTunerBasicTime.csv")}
        bounds = rows_as_dicts(ASSETS / "csv/Exp36/CsvGameTunerTimeLimit.csv")
        self.assertEqual(bounds[-1]["layout"], "n*n", "the last row serves every other size")
        for b in bounds:
            self.assertLessEqual(b["timeLimitMin"], basic[b["layout"]])
            self.assertLessEqual(basic[b["layout"]], b["timeLimitMax"])
        for i in range(5):
            name = "StarLevel" if i == 0 else f"StarLevel{i}"
            for r in rows_as_dicts(ASSETS / "csv" / f"{name}.csv"):
                self.assertLess(r["ThreeStar"], r["TwoStar"])

    def test_level_scores_give_higher_abilities_to_faster_times(self):
        scores = load_json("jsondata/DdaConfig.json")["_levelScores"]
        self.assertEqual(len(scores), 12, "the default difficulty set holds twelve level scores")
        abilities = [s["ability"] for s in scores]
        self.assertEqual(abilities, sorted(abilities, reverse=True))
        for col in SIX:
            times = [s[col] for s in scores]
            self.assertEqual(times, sorted(times), col)


class LevelRows(unittest.TestCase):
    def setUp(self):
        self.rows = level_rows()

    def test_rows_are_levels_in_order(self):
        self.assertEqual([r["Level"] for r in self.rows], list(range(len(self.rows))))
        self.assertEqual(len(self.rows), 300)
        self.assertEqual((self.rows[0]["Column"], self.rows[0]["Row"]), (5, 5), "the tutorial board is 5*5")

    def test_json_sets_patch_the_rows_with_their_own_values(self):
        layouts = load_json("jsondata/LayoutConfig.json")["levelLayouts"]
        mechanisms = load_json("jsondata/hanismConfigfig.json")["levelMechanisms"]
        cells_to_size = {25: (5, 5), 30: (5, 6), 40: (5, 8), 48: (6, 8), 60: (6, 10), 70: (7, 10), 84: (7, 12)}
        self.assertEqual(len(layouts), len(self.rows))
        self.assertEqual(len(mechanisms), len(self.rows))
        for row, lay, mech in zip(self.rows, layouts, mechanisms):
            self.assertEqual(lay["rid"], row["Level"])
            self.assertEqual(cells_to_size[lay["pairs"]], (row["Column"], row["Row"]))
            self.assertEqual(lay["layout"], f"{row['Column']}*{row['Row']}")
            self.assertEqual(mech, {"rid": row["Level"], "rocket": row["Rocket"], "regenerate": row["RebirthCount"],
                                    "bomb": row["LandmineCount"], "move": row["MoveWay"], "shift": row["MoveShift"]})
        table = rows_as_dicts(ASSETS / "csv/csvLevelLayout1.csv")
        self.assertEqual([(r["rid"], r["layout"], r["pairs"]) for r in table],
                         [(l["rid"], l["layout"], l["pairs"]) for l in layouts])

    def test_templates_of_every_level_exist_and_fit(self):
        templates = load_json("settings/LevelTemplates.json")["LevelTemplateList"]
        for r in rows_as_dicts(ASSETS / "csv/LevelTemplate/csvTemplateLayout.csv"):
            t = templates[r["template_id"] - 1]
            self.assertEqual(len(t["TileTypeList"]), t["Row"] * t["Column"])

    def test_difficulty_sets_are_complete(self):
        skill = load_json("jsondata/JsonSkillLevelTime.json")
        self.assertEqual(set(skill), {"Dataversion", "Levelarr", "SkillLevelLimits"})
        self.assertEqual(set(skill["SkillLevelLimits"][0][0]), {"skillid", *SIX})
        dda = load_json("jsondata/DdaConfig.json")
        self.assertEqual(set(dda), {"dataVersion", "_levelScores", "_skillLevelTimes", "_bombTimes"})
        stars = load_json("jsondata/JsonStarLevel.json")
        self.assertEqual(len(stars["StarLevels"]), 5)
        self.assertEqual(stars["skillLevel"], [r["skillid"] for r in dda["_skillLevelTimes"]])


if __name__ == "__main__":
    unittest.main()
