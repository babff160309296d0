#!/usr/bin/env python3
"""Writes Tanglet's level list and the board, time and star tables from the curve in curve.toml, after playing every
level on the board model (board.py). Run by hand from the repository root:

    python3 tools/levelgen/levelgen.py            # check, simulate and write assets/ and tools/levelgen/report.md
    python3 tools/levelgen/levelgen.py --check    # check and simulate only; write nothing

It refuses to write when a level fails a check. Picture sets come from assets/settings/picture_sets.json
(checked by pictures.py); the set unlock levels feed the rows' UpdateStyle column.
"""
from __future__ import annotations

import argparse
import csv
import io
import json
import math
import os
import random
import statistics
import sys
import tomllib
from concurrent.futures import ProcessPoolExecutor
from dataclasses import dataclass, field
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import board as bm  # noqa: E402
import pictures  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
HERE = Path(__file__).resolve().parent

LAYOUTS = ["5*6", "5*8", "6*8", "6*10", "7*10", "7*12"]
SIZE = {name: tuple(int(v) for v in name.split("*")) for name in LAYOUTS}  # columns, rows
BOMB_LAYOUTS = {"5*8", "6*10", "7*10", "7*12"}  # the sizes that have a bomb-time column
ZSCORE_COLUMNS = ["col5row8", "col6row10", "col7row10", "col7row12", "other"]
SKILL_COLUMNS = ["col5row6", "col5row8", "col6row8", "col6row10", "col7row10", "col7row12"]
BOMB_COLUMNS = ["col5row8", "col6row10", "col7row10", "col7row12"]
TOOL_IDS = {"Change": 1, "Magic": 2, "Shuffle": 3, "Find": 4, "Rocket": 5, "GotoNext": 6, "Timer": 7, "Rate": 8}
MECHANISMS = ["vines", "rockets", "bombs", "snow", "regrowth", "slide", "turn"]
ENGINE_DRAWN_ABOVE_100 = {"rockets", "slide", "turn"}  # the builder decides these itself above level 100
PEAK_BUMPED = {"vines", "snow", "regrowth"}  # counts that a peak level raises
ZSCORE_PAST_THE_LIST = 2_000_000_000  # LevelId of the quantile row for levels past the list
DATA_VERSION = 3  # version of the difficulty set, also the score table version the ability is computed with

# Constant experiment answers that change the build of early levels (levels 1 to 4 untimed; 2 and 3 enlarged).
EARLY_SIZE_OVERRIDE = {2: "6*10", 3: "7*10"}
EARLY_UNTIMED_UNTIL = 4

# Board templates: ids 1 to 4 keep the board whole, 5 and up are hollow (the builder then turns off sliding and
# rockets). Cell values: 0 an ordinary cell, -1 empty, k > 0 a cell of fixed group k.
TEMPLATE_LAYOUT = {"5*6": 1, "5*8": 2, "6*8": 3, "6*10": 4, "7*10": 6, "7*12": 7}
TEMPLATE_BREATHER = {"6*10": 5, "7*10": 8, "7*12": 9}


def _templates() -> list[dict]:
    def grid(columns, rows, fn):
        return {"Row": rows, "Column": columns,
                "TileTypeList": [fn(x, y, columns, rows) for y in range(rows) for x in range(columns)]}

    def corners(x, y, c, r):  # group 1 in the four corners, group 2 in the two centre cells of the middle rows
        if (x in (0, c - 1)) and (y in (0, r - 1)):
            return 1
        if x == c // 2 and y in (r // 2 - 1, r // 2):
            return 2
        return 0

    def hole(x, y, c, r):  # an empty 2-wide centre column
        return -1 if x in (c // 2 - 1, c // 2) and 2 <= y < r - 2 and c % 2 == 0 else 0

    def pillars(x, y, c, r):  # single empty cells down the second and the second-to-last column, every other row
        return -1 if x in (1, c - 2) and y % 2 == 1 and y < r - 1 else 0

    def diamond(x, y, c, r):  # empty cut corners
        cx, cy = (c - 1) / 2, (r - 1) / 2
        return -1 if abs(x - cx) / (c / 2) + abs(y - cy) / (r / 2) > 1.05 else 0

    return [
        grid(5, 6, corners),   # 1
        grid(5, 8, corners),   # 2
        grid(6, 8, corners),   # 3
        grid(6, 10, corners),  # 4
        grid(6, 10, hole),     # 5
        grid(7, 10, pillars),  # 6
        grid(7, 12, pillars),  # 7
        grid(7, 10, diamond),  # 8
        grid(7, 12, diamond),  # 9
    ]


# ---- the curve ------------------------------------------------------------------------------------------------

def piecewise(points: list[list[float]], n: float) -> float:
    if n <= points[0][0]:
        return points[0][1]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        if n <= x1:
            return y0 + (y1 - y0) * (n - x0) / (x1 - x0)
    return points[-1][1]


def step(points: list[list[int]], n: int) -> int:
    value = points[0][1]
    for x, y in points:
        if n >= x:
            value = y
    return value


@dataclass
class Plan:
    level: int
    layout: str
    kind: str  # tutorial, normal, intro:<name>, breather, peak, fixed
    timed: bool
    mech: dict[str, int] = field(default_factory=dict)

    @property
    def columns(self) -> int:
        return 5 if self.level == 0 else SIZE[self.layout][0]

    @property
    def rows(self) -> int:
        return 5 if self.level == 0 else SIZE[self.layout][1]

    def count(self, name: str) -> int:
        return self.mech.get(name, 0)

    @property
    def move_way(self) -> int:
        return 4 if self.count("turn") else 1 if self.count("slide") else 0


def cover_cap(curve: dict, p: Plan) -> int:
    """The most tiles a level may start with under vines or snow: a share of its cells, rounded up."""
    return math.ceil(p.columns * p.rows * curve["covers"]["share"] - 1e-9)


def guide_levels(curve: dict, plans: list[Plan], sets: dict) -> dict[str, int]:
    """The level on which each guide opens: the tools' own levels (the time guide is the Timer's, the rating guide
    the Rate's), and the first level whose row carries rockets, bombs or regrowth."""
    levels = {name: level for name, level in curve["tools"].items() if name != "GotoNext"}
    for name in ("rockets", "bombs", "regrowth"):
        levels[name] = min((p.level for p in plans if p.count(name)), default=-1)
    return levels


def change_level(sets: dict) -> int:
    """The Change tool unlocks on the level after the one that unlocks the second picture set."""
    by_level = sorted(s["unlock"]["level"] for s in sets["sets"] if "level" in s["unlock"])
    return by_level[1] + 1


def band_of(curve: dict, n: int) -> dict:
    for band in curve["band"]:
        if band["from"] <= n <= band["to"]:
            return band
    raise SystemExit(f"level {n}: no band of curve.toml holds it")


def plan_levels(curve: dict) -> list[Plan]:
    rng = random.Random(curve["seed"])
    mechs = {m["name"]: m for m in curve["mechanism"]}
    intros = {m["intro"]: m["name"] for m in curve["mechanism"]}
    fixed = {f["level"]: f for f in curve.get("fixed", [])}
    rhythm = curve["rhythm"]
    plans = [Plan(0, "5*5", "tutorial", False)]
    for n in range(1, curve["levels"] + 1):
        band = band_of(curve, n)
        timed = n > curve["untimed_until"]
        if n in fixed:
            f = fixed[n]
            plan = Plan(n, f["layout"], "fixed", timed, {k: v for k, v in f.items() if k in MECHANISMS})
        elif n in intros:
            name = intros[n]
            plan = Plan(n, mechs[name]["intro_layout"], "intro:" + name, timed,
                        {name: max(1, round(piecewise(mechs[name]["amount"], n)))})
        elif n % 10 == rhythm["breather_digit"] and n >= rhythm["breather_from"]:
            plan = Plan(n, band["breather"], "breather", timed)
        else:
            peak = n % 10 == rhythm["peak_digit"] and n >= rhythm["peak_from"]
            layouts = band["layouts"]
            layout = rng.choices(layouts, weights=band.get("weights", [1] * len(layouts)))[0]
            plan = Plan(n, layout, "peak" if peak else "normal", timed)
            k = step(rhythm["mix"], n)
            if k > 1 and not peak and rng.random() < rhythm["mix_fewer"]:
                k -= 1
            elif peak and k > 0:
                k += 1
            pool = [m for m in curve["mechanism"] if m["intro"] < n
                    and not (n > 100 and m["name"] in ENGINE_DRAWN_ABOVE_100)]
            for _ in range(k):
                if not pool:
                    break
                weights = [rhythm["recent_boost"] if n - m["intro"] <= 10 else 1.0 for m in pool]
                pick = rng.choices(pool, weights=weights)[0]
                bump = peak and pick["name"] in PEAK_BUMPED
                amount = piecewise(pick["amount"], n) * (1.25 if bump else 1.0)
                plan.mech[pick["name"]] = max(1, math.ceil(amount - 1e-9) if bump else round(amount))
                pool = [m for m in pool if m is not pick
                        and not ({m["name"], pick["name"]} == {"slide", "turn"})]
        for d in curve.get("damp", []):
            if plan.count(d["when"]) and plan.count(d["scale"]):
                plan.mech[d["scale"]] = max(1, round(plan.mech[d["scale"]] * d["by"]))
        if plan.count("bombs") and plan.layout not in BOMB_LAYOUTS:
            plan.layout = band["bomb"]
        cap = cover_cap(curve, plan)
        while plan.count("vines") + plan.count("snow") > cap:
            name = "vines" if plan.count("vines") > 1 or not plan.count("snow") else "snow"
            plan.mech[name] -= 1
            if not plan.mech[name]:
                del plan.mech[name]
        plans.append(plan)
    return plans


# ---- checks ---------------------------------------------------------------------------------------------------

def check_plan(plans: list[Plan], curve: dict, sets: dict | None = None) -> list[str]:
    faults = []
    intros = {m["name"]: m["intro"] for m in curve["mechanism"]}
    if [p.level for p in plans] != list(range(len(plans))):
        faults.append("the rows are not the levels 0, 1, 2 ... in order")
    guides: dict[int, str] = {}
    for name, level in guide_levels(curve, plans, sets or {"sets": []}).items():
        if level in guides:
            faults.append(f"level {level}: two guides open there ({guides[level]} and {name})")
        guides[level] = name
    if any(row["weights"][3] for row in curve["moves"]):
        faults.append("the move weights draw the looping shift, which levels do not use")
    magic = curve["tools"]["Magic"]
    if magic < len(plans) and not plans[magic].count("bombs"):
        faults.append(f"level {magic}: the Magic tool's guide opens there, yet the level has no bomb")
    for p in plans:
        where = f"level {p.level}"
        if p.level == 0:
            if (p.columns, p.rows) != (5, 5) or p.timed or p.mech:
                faults.append(f"{where}: the tutorial row must be an untimed 5*5 board without mechanisms")
            continue
        if p.layout not in SIZE:
            faults.append(f"{where}: size {p.layout} is none of the six layouts")
            continue
        cells = p.columns * p.rows
        if p.count("rockets") > min(3, cells // 2):
            faults.append(f"{where}: more than 3 rocket pairs")
        if p.count("vines") + p.count("snow") > cover_cap(curve, p):
            faults.append(f"{where}: vines and snow on more than a tenth of the cells")
        if p.timed != (p.level > curve["untimed_until"]):
            faults.append(f"{where}: levels from {curve['untimed_until'] + 1} on are timed, the others not")
        if (p.count("bombs") or p.level > 100) and p.layout not in BOMB_LAYOUTS:
            faults.append(f"{where}: size {p.layout} has no bomb time, yet the level can carry a bomb")
        if p.count("bombs") and not p.timed:
            faults.append(f"{where}: a bomb on an untimed level has no countdown")
        for name in p.mech:
            if p.level < intros.get(name, 0):
                faults.append(f"{where}: {name} before its introduction on level {intros[name]}")
        rng = random.Random(p.level)
        styles = bm.build_styles(p.columns, p.rows, p.count("rockets"), 2, rng)
        counts: dict[int, int] = {}
        for s in styles:
            counts[s] = counts.get(s, 0) + 1
        odd = [s for s, c in counts.items() if c % 2]
        if odd:
            faults.append(f"{where}: pictures {odd} have an odd number of tiles")
        if any(s > 20 for s in counts):
            faults.append(f"{where}: the build needs more than 21 pictures")
    for t, template in enumerate(_templates(), start=1):
        faults += [f"template {t}: {f}" for f in check_template(template, repeat_for_template(t))]
    return faults


def repeat_for_template(template_id: int) -> int:
    return 2  # four tiles a picture, as on boards without template; 21 pictures then fill every layout


def check_template(template: dict, repeat: int) -> list[str]:
    faults = []
    size = f"{template['Column']}*{template['Row']}"
    types = template["TileTypeList"]
    if size not in SIZE:
        faults.append(f"size {size} is none of the six layouts")
    if len(types) != template["Column"] * template["Row"]:
        faults.append("the cell list does not fit the size")
    styles = bm.build_template_styles(types, repeat, 0, random.Random(1))
    counts: dict[int, int] = {}
    for s in styles:
        if s != bm.NONE:
            counts[s] = counts.get(s, 0) + 1
    if any(c % 2 for c in counts.values()):
        faults.append("a picture has an odd number of tiles")
    if any(s > 20 for s in counts):
        faults.append("the template needs more than 21 pictures")
    return faults


# ---- simulation -----------------------------------------------------------------------------------------------

def move_weights(curve: dict, level: int, breather: bool) -> list[float]:
    weights = [1.0, 0.0, 0.0, 0.0]
    for row in curve["moves"]:
        if row["from"] <= level and (row["to"] == -1 or level <= row["to"]):
            weights = row["weights"]
    return [1.0, 0.0, 0.0, 0.0] if breather else weights


def draw_move(weights: list[float], rng: random.Random) -> int:
    """The builder's draw of a move mode from level-move weights: 0 fixed, 1 one way, 2 turning, 3 shift."""
    r = rng.uniform(0.0, float(sum(weights)))
    for mode, w in enumerate(weights):
        r -= w
        if r <= 0:
            return mode
    return 0


def _play_level(job: tuple) -> tuple[int, list[dict]]:
    level, plan, curve, seeds = job
    base = {k: v for k, v in curve["player"].items() if k != "log_sd"}
    out = []
    for seed in seeds:
        rng = random.Random(seed)
        pace = math.exp(rng.gauss(0.0, curve["player"]["log_sd"]))  # this play's pace, as a player's day varies
        player = bm.Player(**{k: v * pace if k.endswith("seconds") else v for k, v in base.items()})
        layout = EARLY_SIZE_OVERRIDE.get(level, plan["layout"])
        columns, rows = (5, 5) if level == 0 else SIZE[layout]
        rockets, bombs, move_way = plan["rockets"], plan["bombs"], plan["move_way"]
        if level > 100:
            rockets = rng.randrange(4)
            if rng.randrange(8) == 0:
                bombs = 1
            mode = draw_move(plan["move_weights"], rng)
            move_way = {0: -1, 1: 1, 2: 4, 3: -1}[mode]
        if level == 0:
            styles = [s - 1 if s > 0 else bm.NONE for s in bm.TUTORIAL]
        elif plan.get("template") is not None:
            styles = bm.build_template_styles(plan["template"], plan["template_repeat"], rockets, rng)
        else:
            styles = bm.build_styles(columns, rows, rockets, 2, rng)
        setup = bm.Setup(level=level, columns=columns, rows=rows, styles=styles, bombs=bombs, ice=plan["ice"],
                         snow=plan["snow"], rebirth=plan["rebirth"], move_way=move_way,
                         direction=rng.randrange(4) if move_way > 0 else 0)
        result = bm.Board(setup, rng, player).play()
        out.append({"cleared": result.cleared, "seconds": result.seconds, "pace": pace, "pairs": result.pairs,
                    "reshuffles": result.reshuffles, "stuck": result.stuck, "bomb_alive": result.bomb_alive,
                    "layout": "5*5" if level == 0 else layout, "regrown": result.regrown})
    return level, out


def job_of(p: Plan, curve: dict, plays: int, template: list[int] | None = None, repeat: int = 2) -> tuple:
    d = {"layout": p.layout if p.level else "5*6", "rockets": p.count("rockets"), "bombs": p.count("bombs"),
         "ice": p.count("vines"), "snow": p.count("snow"), "rebirth": p.count("regrowth"),
         "move_way": p.move_way, "move_weights": move_weights(curve, p.level, p.kind == "breather"),
         "template": template, "template_repeat": repeat}
    seeds = [curve["seed"] * 1_000_003 + p.level * 1009 + k for k in range(plays)]
    return p.level, d, curve, seeds


def simulate(plans: list[Plan], curve: dict, plays: int, workers: int) -> dict[int, list[dict]]:
    jobs = [job_of(p, curve, plays) for p in plans]
    with ProcessPoolExecutor(max_workers=workers) as pool:
        return dict(pool.map(_play_level, jobs, chunksize=4))


def baseline(curve: dict, plays: int, workers: int) -> dict[str, float]:
    """Median modelled time of a plain board (no mechanisms) of each layout."""
    jobs = []
    for i, layout in enumerate(LAYOUTS):
        p = Plan(1000 + i, layout, "normal", True)
        job = job_of(p, curve, plays)
        job[1]["move_weights"] = [1, 0, 0, 0]
        jobs.append((50, job[1], curve, job[3]))  # played as a level below 100: no drawn rockets
    with ProcessPoolExecutor(max_workers=workers) as pool:
        results = list(pool.map(_play_level, jobs))
    return {layout: statistics.median(r["seconds"] for r in res) for layout, (_, res) in zip(LAYOUTS, results)}


def replay_plans(curve: dict, plans: list[Plan]) -> list[Plan]:
    """The levels past the list up to replay_until, each on the row it replays (50 + n mod (rows - 50))."""
    out = []
    for n in range(len(plans), curve["replay_until"] + 1):
        row = plans[50 + n % (len(plans) - 50)]
        out.append(Plan(n, row.layout, row.kind, row.timed, dict(row.mech)))
    return out


def replay_text(replays: list[Plan], results: dict) -> str:
    lines = ["", "## Levels past the list", "",
             "Played on the rows they replay, as the level builder picks them; clocks ignored.", "",
             "| level | row | layout | clear | stuck plays | reshuffles |", "|---|---|---|---|---|---|"]
    n_rows = replays[0].level if replays else 0
    for p in replays:
        res = results[p.level]
        lines.append(f"| {p.level} | {50 + p.level % (n_rows - 50)} | {res[0]['layout']} | "
                     f"{sum(r['cleared'] for r in res) / len(res):.0%} | {sum(r['stuck'] for r in res)} | "
                     f"{statistics.mean(r['reshuffles'] for r in res):.2f} |")
    return "\n".join(lines) + "\n"


# ---- derived numbers ------------------------------------------------------------------------------------------

def up10(v: float) -> int:
    return int(math.ceil(v / 10.0 - 1e-9) * 10)


def ability_factor(skill: dict, ability: float) -> float:
    return skill["speed_base"] ** ((skill["reference"] - ability) / 30.0)


def class_mids(skill: dict) -> list[float]:
    bounds = [0] + skill["classes"]
    return [(a + b) / 2 for a, b in zip(bounds, bounds[1:])]


def class_index(skill: dict, ability: float) -> int:
    for i, bound in enumerate(skill["classes"]):
        if bound >= ability:
            return i
    return len(skill["classes"]) - 1


def bomb_share(curve: dict, layout: str, klass: int) -> float:
    skill = curve["skill"]
    ref = class_index(skill, skill["reference"])
    return curve["bomb_share"][layout] + skill["bomb_share_step"] * (ref - klass)


def target_z(curve: dict, p: Plan) -> float:
    """The quantile the curve asks of a level: its point on z_points and the rhythm's adjustments."""
    tc = curve["time"]
    z = piecewise(tc["z_points"], p.level)
    if p.kind == "breather":
        z += tc["breather_z"]
    elif p.kind.startswith("intro") or p.kind == "fixed":
        z += tc["intro_z"]
    elif p.kind == "peak":
        z += tc["peak_z"]
    return z


def tune_levels(curve: dict, plans: list[Plan], results: dict, plain: dict[str, float]):
    """Replays the time tuner for the reference player, who plays the levels in order: per layout it keeps the last
    ten finish times as the tuner does, and solves each level's z so that the tuned limit is beaten with the
    probability the curve's z asks, given the level's own measured cost. Returns z and the tuned limit (None while
    the layout has fewer than five times, when the default limit applies) per level."""
    sd = curve["player"]["log_sd"]
    tc = curve["time"]
    bounds = {l: (up10(plain[l] * tc["min_factor"]), up10(plain[l] * tc["max_factor"])) for l in LAYOUTS}
    rng = random.Random(curve["seed"] + 1)
    history: dict[str, list[int]] = {}
    zs, limits = {}, {}
    for p in plans:
        res = results[p.level]
        layout = res[0]["layout"]
        own = statistics.median(r["seconds"] / r["pace"] for r in res)  # the level's cost without the paces
        want = target_z(curve, p)
        times = history.setdefault(layout, [])
        if layout in SIZE and len(times) >= 5:
            logs = [math.log(t) for t in times]
            m, s = statistics.fmean(logs), statistics.stdev(logs)
            z = (math.log(own) - m + sd * want) / max(s, 0.05)
            z = max(-1.0, min(4.5, z))
            t = int(math.exp(m + s * z))
            if t > 0 and t % 10:
                t += 10 - t % 10
            limits[p.level] = max(bounds[layout][0], min(bounds[layout][1], t))
        else:
            base = plain.get(layout, plain["5*6"])
            z = max(-1.0, min(4.5, want + math.log(max(0.3, min(4.0, own / base))) / sd))
            limits[p.level] = None
        zs[p.level] = z
        if p.level > 0:
            times.append(max(1, int(own * math.exp(rng.gauss(0.0, sd)))))
            del times[:-10]
    return zs, limits


# ---- writers --------------------------------------------------------------------------------------------------

def csv_text(header: list[str], rows: list[list]) -> str:
    buf = io.StringIO()
    w = csv.writer(buf, lineterminator="\n")
    w.writerow(header)
    for row in rows:
        w.writerow(row)
    return buf.getvalue()


def json_text(value) -> str:
    return json.dumps(value, ensure_ascii=False, separators=(",", ":")) + "\n"


class Output:
    def __init__(self):
        self.files: dict[Path, str] = {}

    def put(self, rel: str, text: str):
        self.files[ROOT / rel] = text

    def write(self):
        for path, text in self.files.items():
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")


def unlock_styles(sets: dict) -> dict[int, int]:
    """Level -> picture-set id first unlocked after it (the rows' UpdateStyle)."""
    return {s["unlock"]["level"]: s["id"] for s in sets["sets"] if "level" in s["unlock"] and s["unlock"]["level"] > 0}


def write_all(out: Output, curve: dict, plans: list[Plan], plain: dict[str, float], zs: dict[int, float],
              sets: dict) -> None:
    tc, skill = curve["time"], curve["skill"]
    default = {l: up10(plain[l] * tc["default_factor"]) for l in LAYOUTS}
    bounds = {l: (up10(plain[l] * tc["min_factor"]), up10(plain[l] * tc["max_factor"])) for l in LAYOUTS}
    widest = LAYOUTS[-1]
    style_at = unlock_styles(sets)

    # Level rows in the authoring form of the level table, one line a level in level order. Stone and wood stay 0:
    # the builder places none, and victory would wait for them.
    lines = ["# level,size,time,bombs,move way,pairs per picture,picture set,rocket pairs,regrowth,stone,wood,vines,"
             "snow"]
    for p in plans:
        time = default[p.layout] if p.timed else 0
        update = 0 if p.level == 0 else style_at.get(p.level, -1)
        lines.append(",".join(str(v) for v in [
            p.level, f"{p.columns}*{p.rows}", time, p.count("bombs"), p.move_way, 2, update, p.count("rockets"),
            p.count("regrowth"), 0, 0, p.count("vines"), p.count("snow")]))
    out.put("assets/settings/LevelDatas.csv", "\n".join(lines) + "\n")

    # Layouts per level, as the table and as the JSON set the game reads; variants move boards a step.
    def layout_rows(shift: int):
        res = []
        for p in plans:
            name = "5*5" if p.level == 0 else p.layout
            if shift and p.level > 0:
                i = max(0, min(len(LAYOUTS) - 1, LAYOUTS.index(name) + shift))
                if (p.count("bombs") or p.level > 100) and LAYOUTS[i] not in BOMB_LAYOUTS:
                    i += 1 if shift > 0 or i == 0 else -1
                name = LAYOUTS[i]
            c, r = (int(v) for v in name.split("*"))
            res.append([p.level, name, c * r, 1])
        return res

    layout_a = layout_rows(0)
    out.put("assets/csv/csvLevelLayout1.csv", csv_text(["rid", "layout", "pairs", "version"], layout_a))
    out.put("assets/csv/csvLevelLayout2.csv",
            csv_text(["rid", "layout", "pairs", "version"], layout_rows(curve["variants"]["layout_b_shift"])))
    out.put("assets/csv/csvLevelLayout3.csv",
            csv_text(["rid", "layout", "pairs", "version"], layout_rows(curve["variants"]["layout_c_shift"])))
    out.put("assets/jsondata/LayoutConfig.json", json_text(
        {"dataVersion": 1, "levelLayouts": [{"rid": r[0], "layout": r[1], "pairs": r[2]} for r in layout_a]}))

    # Mechanisms per level. The looping shift is not used, so the variant of its experiment is the same table.
    mech_a = [[p.level, p.count("rockets"), p.count("regrowth"), p.count("bombs"), p.move_way, 0, 1] for p in plans]
    mech_b = mech_a
    mech_header = ["rid", "rocket", "regenerate", "bomb", "move", "shift", "version"]
    out.put("assets/csv/csvLevelMechanism_exp31_A.csv", csv_text(mech_header, mech_a))
    out.put("assets/csv/csvLevelMechanism_exp31_B.csv", csv_text(mech_header, mech_b))
    out.put("assets/jsondata/hanismConfigfig.json", json_text(
        {"dataVersion": 1, "levelMechanisms": [dict(zip(mech_header[:6], r[:6])) for r in mech_a]}))

    # Movement weights above level 100: the bands, then one row per breather that forbids sliding (later rows win).
    move_header = ["rid", "startLevel", "endLevel", "noMove", "move_1", "move_4", "shift_1", "version"]

    def move_rows():
        res, rid = [], 1
        for band in curve["moves"]:
            w = list(band["weights"])
            res.append([rid, band["from"], band["to"], *w, 1])
            rid += 1
        for p in plans:
            if p.level > 100 and p.kind == "breather":
                res.append([rid, p.level, p.level, 1, 0, 0, 0, 1])
                rid += 1
        return res

    out.put("assets/csv/csvLevelMove_exp31_A.csv", csv_text(move_header, move_rows()))
    out.put("assets/csv/csvLevelMove_exp31_B.csv", csv_text(move_header, move_rows()))

    # Board templates (used only while the template experiment is on) and the template of every level.
    templates = _templates()
    out.put("assets/settings/LevelTemplates.json", json_text({"LevelTemplateList": templates}))
    trows = []
    for p in plans[1:]:
        t = TEMPLATE_BREATHER.get(p.layout) if p.kind == "breather" else None
        t = t or TEMPLATE_LAYOUT[p.layout]
        trows.append([p.level, t, repeat_for_template(t)])
    out.put("assets/csv/LevelTemplate/csvTemplateLayout.csv", csv_text(["rid", "template_id", "repeat"], trows))

    # Time tuning: defaults, bounds and the quantile of every level.
    basic = [[l, default[l]] for l in LAYOUTS] + [["n*n", default[widest]]]
    out.put("assets/csv/Exp36/CsvGameTunerBasicTime.csv", csv_text(["layout", "limit"], basic))
    lim = [[l, *bounds[l]] for l in LAYOUTS] + [["n*n", *bounds[widest]]]
    out.put("assets/csv/Exp36/CsvGameTunerTimeLimit.csv", csv_text(["layout", "timeLimitMin", "timeLimitMax"], lim))
    zrows = [[n] + [round(zs[n] * 1000)] * len(ZSCORE_COLUMNS) for n in sorted(zs) if n > 0]
    # Levels past the list replay rows 50 on, but the tuner looks the quantile up by the level's own number: one
    # last row, reached by every such level, holds the median of the rows they replay.
    cycled = statistics.median(zs[n] for n in zs if n >= 50)
    zrows.append([ZSCORE_PAST_THE_LIST] + [round(cycled * 1000)] * len(ZSCORE_COLUMNS))
    out.put("assets/csv/Exp36/CsvZScoreB.csv", csv_text(["LevelId"] + ZSCORE_COLUMNS, zrows))

    # Skill classes: level time per layout, bomb shares, fixed bomb times, star thresholds.
    mids = class_mids(skill)
    skill_rows = [[bound] + [up10(plain[l] * ability_factor(skill, mid) * skill["class_time_factor"]) for l in LAYOUTS]
                  for bound, mid in zip(skill["classes"], mids)]
    skill_rows = [[r[0]] + [r[1 + LAYOUTS.index(l)] for l in LAYOUTS] for r in skill_rows]
    out.put("assets/csv/SkilllevelTime.csv", csv_text(["skillid"] + SKILL_COLUMNS, skill_rows))
    bomb_rows = [[bound] + [round(bomb_share(curve, l, i)) for l in ["5*8", "6*10", "7*10", "7*12"]]
                 for i, bound in enumerate(skill["classes"])]
    out.put("assets/csv/layoutBombTime.csv", csv_text(["skillid"] + BOMB_COLUMNS, bomb_rows))
    out.put("assets/csv/bombTime.csv",
            csv_text(["skillid", "bombTime"], [[b, t] for b, t in zip(skill["classes"], skill["bomb_seconds"])]))
    star_tables = []
    for i, mid in enumerate(mids):
        rows_i = []
        for l in LAYOUTS:
            c, r = SIZE[l]
            base = plain[l] * ability_factor(skill, mid)
            rows_i.append([l, c * r, round(base * skill["two_star"]), round(base * skill["three_star"])])
        star_tables.append(rows_i)
        name = "StarLevel" if i == 0 else f"StarLevel{i}"
        out.put(f"assets/csv/{name}.csv", csv_text(["levelLayout", "blocks", "TwoStar", "ThreeStar"], rows_i))
    out.put("assets/jsondata/JsonStarLevel.json", json_text({
        "Dataversion": 1, "skillLevel": skill["classes"],
        "StarLevels": [[{"levelLayout": r[0], "blocks": r[1], "TwoStar": r[2], "ThreeStar": r[3]} for r in t]
                       for t in star_tables]}))

    # The difficulty set: level scores (a finish time gives the ability of the first threshold it does not pass),
    # skill times and bomb times.
    scores = []
    for a in skill["scores"]:
        scores.append({"ability": a, **{col: int(math.ceil(plain[l] * ability_factor(skill, a)))
                                         for col, l in zip(SKILL_COLUMNS, LAYOUTS)}})
    out.put("assets/jsondata/DdaConfig.json", json_text({
        "dataVersion": DATA_VERSION, "_levelScores": scores,
        "_skillLevelTimes": [dict(zip(["skillid"] + SKILL_COLUMNS, r)) for r in skill_rows],
        "_bombTimes": [{"skillid": b, "bombTime": t} for b, t in zip(skill["classes"], skill["bomb_seconds"])]}))
    out.put("assets/jsondata/JsonSkillLevelTime.json", json_text({
        "Dataversion": DATA_VERSION, "Levelarr": [1],
        "SkillLevelLimits": [[dict(zip(["skillid"] + SKILL_COLUMNS, r)) for r in skill_rows]]}))

    # Tool unlock levels.
    tools = dict(curve["tools"], Change=change_level(sets))
    out.put("assets/csv/csvFunctionOpenB.csv", csv_text(
        ["id", "name", "condition", "threshold"],
        [[TOOL_IDS[name], name, 0, tools[name]] for name in sorted(TOOL_IDS, key=TOOL_IDS.get)]))

    out.put("assets/settings/tile_catalogue.json", json_text(pictures.catalogue(sets)))


# ---- report ---------------------------------------------------------------------------------------------------

REPORT_BANDS = [(0, 0), (1, 10), (11, 25), (26, 50), (51, 100), (101, 200), (201, 299)]


def evaluate(curve, plans, results, plain, limits):
    """Per level: clear rates under the new player's limits and under the tuned limits of the reference player."""
    tc, skill = curve["time"], curve["skill"]
    default = {l: up10(plain[l] * tc["default_factor"]) for l in LAYOUTS}
    bounds = {l: (up10(plain[l] * tc["min_factor"]), up10(plain[l] * tc["max_factor"])) for l in LAYOUTS}
    ref_class = class_index(skill, skill["reference"])
    new_class = class_index(skill, 100)
    rows = []
    for p in plans:
        res = results[p.level]
        layout = res[0]["layout"]
        timed = p.timed and p.level > EARLY_UNTIMED_UNTIL
        new_limit = default.get(layout) if timed else None
        ref_limit = (limits[p.level] or default.get(layout)) if timed else None

        def passed(r, limit, klass):
            if not r["cleared"]:
                return False
            if limit is None:
                return True
            if r["seconds"] > limit:
                return False
            if r["bomb_alive"] and layout in BOMB_LAYOUTS:
                return r["bomb_alive"] <= limit * bomb_share(curve, layout, klass) / 100.0
            return not r["bomb_alive"]

        rows.append({
            "level": p.level, "kind": p.kind, "layout": layout, "mech": p.mech,
            "clear": sum(r["cleared"] for r in res) / len(res),
            "stuck": sum(r["stuck"] for r in res),
            "new": sum(passed(r, new_limit, new_class) for r in res) / len(res),
            "ref": sum(passed(r, ref_limit, ref_class) for r in res) / len(res),
            "pairs": statistics.mean(r["pairs"] for r in res),
            "seconds": statistics.mean(r["seconds"] for r in res),
            "reshuffles": statistics.mean(r["reshuffles"] for r in res),
            "new_limit": new_limit, "ref_limit": ref_limit,
            "stars": stars_of(curve, plain, layout, res) if p.level >= 100 else None,
        })
    return rows


def stars_of(curve, plain, layout, res) -> list[float]:
    """Shares of one, two and three stars among cleared plays, by the reference class's star row."""
    skill = curve["skill"]
    mid = class_mids(skill)[class_index(skill, skill["reference"])]
    base = plain[layout] * ability_factor(skill, mid)
    three, two = round(base * skill["three_star"]), round(base * skill["two_star"])
    won = [r["seconds"] for r in res if r["cleared"]]
    if not won:
        return [0.0, 0.0, 0.0]
    counts = [sum(1 for t in won if t > two), sum(1 for t in won if three < t <= two),
              sum(1 for t in won if t <= three)]
    return [c / len(won) for c in counts]


def report_text(curve, plans, rows, plain, plays, faults_pictures) -> str:
    tc = curve["time"]
    lines = ["# Level check report", "",
             "Written by tools/levelgen/levelgen.py from curve.toml; every figure below was measured by the run "
             f"that wrote it ({plays} simulated plays a level, seeded, with the modelled player of curve.toml).", "",
             "- clear: share of plays in which random legal pairs (with the board's automatic reshuffle) emptied the "
             "board, clocks ignored.",
             "- new player: share also within the default limit of the layout and, on bomb levels, within every "
             "bomb's countdown at the top skill class (what a new player, ability 100, gets).",
             "- tuned: the same with the limit the time tuner sets for the reference player, who has played the levels "
             "in order (the generator keeps that player's last ten times per layout as the tuner does), and the "
             "reference class's bomb share.",
             "- The simulated player removes the bomb's tile whenever that pair is playable, and otherwise picks a "
             "playable pair at random; it never uses a booster.", "",
             "## Plain boards (baseline)", "", "| layout | median s | default limit | tuner bounds |", "|---|---|---|---|"]
    for l in LAYOUTS:
        lines.append(f"| {l} | {plain[l]:.1f} | {up10(plain[l] * tc['default_factor'])} | "
                     f"{up10(plain[l] * tc['min_factor'])}..{up10(plain[l] * tc['max_factor'])} |")
    lines += ["", "## By level band", "",
              "| levels | n | clear | new player | tuned | stuck plays | pairs | seconds | reshuffles | "
              "mechanism levels |", "|---|---|---|---|---|---|---|---|---|---|"]
    for lo, hi in REPORT_BANDS:
        band = [r for r in rows if lo <= r["level"] <= hi]
        if not band:
            continue
        mech = sum(1 for r in band if r["mech"])
        lines.append(
            f"| {lo}-{hi} | {len(band)} | {statistics.mean(r['clear'] for r in band):.1%} | "
            f"{statistics.mean(r['new'] for r in band):.1%} | {statistics.mean(r['ref'] for r in band):.1%} | "
            f"{sum(r['stuck'] for r in band)} | {statistics.mean(r['pairs'] for r in band):.1f} | "
            f"{statistics.mean(r['seconds'] for r in band):.1f} | "
            f"{statistics.mean(r['reshuffles'] for r in band):.2f} | {mech} |")
    lines += ["", "## Stars from level 100 on", "",
              "Share of cleared plays by star count, with the star row of the reference player's class "
              "(whole seconds of play against ThreeStar and TwoStar).", "",
              "| levels | 3 stars | 2 stars | 1 star |", "|---|---|---|---|"]
    for lo, hi in REPORT_BANDS:
        band = [r for r in rows if lo <= r["level"] <= hi and r["stars"] is not None]
        if band:
            lines.append(f"| {lo}-{hi} | {statistics.mean(r['stars'][2] for r in band):.1%} | "
                         f"{statistics.mean(r['stars'][1] for r in band):.1%} | "
                         f"{statistics.mean(r['stars'][0] for r in band):.1%} |")
    lines += ["", "## By kind of level", "", "| kind | n | clear | tuned | seconds |", "|---|---|---|---|---|"]
    kinds = sorted({r["kind"].split(":")[0] for r in rows})
    for k in kinds:
        sel = [r for r in rows if r["kind"].split(":")[0] == k]
        lines.append(f"| {k} | {len(sel)} | {statistics.mean(r['clear'] for r in sel):.1%} | "
                     f"{statistics.mean(r['ref'] for r in sel):.1%} | {statistics.mean(r['seconds'] for r in sel):.1f} |")
    lines += ["", "## By mechanism", "", "Levels whose row carries the mechanism (above level 100 the builder adds "
              "rockets, sliding and one bomb in eight levels on its own, which the plays include but this table "
              "does not count).", "", "| mechanism | levels | clear | tuned | seconds | reshuffles |",
              "|---|---|---|---|---|---|"]
    for name in MECHANISMS:
        sel = [r for r in rows if name in r["mech"]]
        if sel:
            lines.append(f"| {name} | {len(sel)} | {statistics.mean(r['clear'] for r in sel):.1%} | "
                         f"{statistics.mean(r['ref'] for r in sel):.1%} | "
                         f"{statistics.mean(r['seconds'] for r in sel):.1f} | "
                         f"{statistics.mean(r['reshuffles'] for r in sel):.2f} |")
    plain_rows = [r for r in rows if not r["mech"] and r["level"] > 0]
    lines.append(f"| none | {len(plain_rows)} | {statistics.mean(r['clear'] for r in plain_rows):.1%} | "
                 f"{statistics.mean(r['ref'] for r in plain_rows):.1%} | "
                 f"{statistics.mean(r['seconds'] for r in plain_rows):.1f} | "
                 f"{statistics.mean(r['reshuffles'] for r in plain_rows):.2f} |")
    lines += ["", "## Introductions", "", "| level | mechanism | layout | clear | new player | tuned |",
              "|---|---|---|---|---|---|"]
    for r in rows:
        if r["kind"].startswith("intro") or r["kind"] == "fixed":
            what = r["kind"].split(":")[1] if ":" in r["kind"] else ", ".join(r["mech"])
            lines.append(f"| {r['level']} | {what} | {r['layout']} | {r['clear']:.0%} | {r['new']:.0%} | "
                         f"{r['ref']:.0%} |")
    worst = sorted(rows, key=lambda r: (r["clear"], r["ref"]))[:10]
    lines += ["", "## Hardest ten levels", "", "| level | kind | layout | mechanisms | clear | tuned |",
              "|---|---|---|---|---|---|"]
    for r in worst:
        mech = ", ".join(f"{k} {v}" for k, v in r["mech"].items()) or "-"
        lines.append(f"| {r['level']} | {r['kind']} | {r['layout']} | {mech} | {r['clear']:.0%} | {r['ref']:.0%} |")
    lines += ["", "## Picture sets", ""]
    lines += [f"- {line}" for line in faults_pictures] or ["- every check passed"]
    return "\n".join(lines) + "\n"


# ---- main -----------------------------------------------------------------------------------------------------

def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="check and simulate only, write nothing")
    ap.add_argument("--plays", type=int, help="simulated plays per level (default: curve.toml)")
    ap.add_argument("--workers", type=int, default=max(1, (os.cpu_count() or 2) - 1))
    ap.add_argument("--curve", default=str(HERE / "curve.toml"))
    args = ap.parse_args()

    curve = tomllib.loads(Path(args.curve).read_text(encoding="utf-8"))
    plays = args.plays or curve["plays"]
    plans = plan_levels(curve)
    sets = json.loads((ROOT / "assets/settings/picture_sets.json").read_text(encoding="utf-8"))
    faults = check_plan(plans, curve, sets)
    picture_faults, picture_notes = pictures.check(sets, curve["levels"])
    faults += picture_faults
    if faults:
        print("\n".join(faults), file=sys.stderr)
        print(f"{len(faults)} faults; nothing written", file=sys.stderr)
        return 1

    plain = baseline(curve, max(plays * 4, 96), args.workers)
    results = simulate(plans, curve, plays, args.workers)
    for p in plans:
        if not any(r["cleared"] for r in results[p.level]):
            faults.append(f"level {p.level}: no simulated play cleared the board")
    replays = replay_plans(curve, plans)
    replayed = simulate(replays, curve, plays, args.workers)
    for p in replays:
        if not any(r["cleared"] for r in replayed[p.level]):
            faults.append(f"level {p.level} (past the list): no simulated play cleared the board")
    # templated builds, checked on the levels of each template's first use
    seen = set()
    tjobs = []
    for p in plans[1:]:
        t = (TEMPLATE_BREATHER.get(p.layout) if p.kind == "breather" else None) or TEMPLATE_LAYOUT[p.layout]
        if t in seen:
            continue
        seen.add(t)
        template = _templates()[t - 1]
        tp = Plan(p.level, f"{template['Column']}*{template['Row']}", p.kind, p.timed, dict(p.mech))
        if t >= 5:
            tp.mech = {k: v for k, v in tp.mech.items() if k not in ("rockets", "slide", "turn")}
        tjobs.append((t, job_of(tp, curve, plays, template["TileTypeList"], repeat_for_template(t))))
    with ProcessPoolExecutor(max_workers=args.workers) as pool:
        for (t, _), (_, res) in zip(tjobs, pool.map(_play_level, [j for _, j in tjobs])):
            if not any(r["cleared"] for r in res):
                faults.append(f"template {t}: no simulated play cleared the board")
    if faults:
        print("\n".join(faults), file=sys.stderr)
        print(f"{len(faults)} faults; nothing written", file=sys.stderr)
        return 1

    zs, limits = tune_levels(curve, plans, results, plain)
    rows = evaluate(curve, plans, results, {**plain, "5*5": plain["5*6"]}, limits)
    report = report_text(curve, plans, rows, plain, plays, picture_notes)
    report += replay_text(replays, replayed)
    print(report)
    if not args.check:
        out = Output()
        write_all(out, curve, plans, plain, zs, sets)
        out.put("tools/levelgen/report.md", report)
        out.write()
        print(f"wrote {len(out.files)} files", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
