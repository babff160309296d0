#!/usr/bin/env python3
"""Writes the daily puzzle's two tables under assets/csv/DailyPuzzle (run by hand; the output is committed).

CsvPlantData.csv: one row, with an id of its own, for every month from FIRST_YEAR to LAST_YEAR. A month without a
row has no daily puzzle, so the range must cover every month the game may be played in. The twelve plants follow
the seasons, one a calendar month; each name is also the text key of its title and the base of its pictures
(assets/art/sidemodes/plant_<name>_1 to _4).

CsvDailyLevel.csv: the board of daily level n (n = days won this month + 1, so 1 to 31), "columns*rows", one of the
six sizes of the main levels, growing over the month with a smaller board after each step up.
"""
import pathlib
import sys

FIRST_YEAR, LAST_YEAR = 2024, 2045
PLANTS = ["Camellia", "Violet", "Daisy", "Tulip", "Bluebell", "Rose",
          "Lavender", "Sunflower", "Lily", "Marigold", "Cactus", "Poppy"]  # January to December
SIZES = ["5*6", "5*8", "6*8", "6*10", "7*10", "7*12"]
# Days won (level number) where each size starts; a breather one size down follows each new size.
STEPS = [(1, 0), (4, 1), (9, 2), (15, 3), (21, 4), (27, 5)]
DAILY_LEVELS = 31

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "csv" / "DailyPuzzle"


def plant_rows():
    rows, plant_id = [], 1
    for year in range(FIRST_YEAR, LAST_YEAR + 1):
        for month in range(1, 13):
            rows.append((plant_id, PLANTS[month - 1], year, month))
            plant_id += 1
    return rows


def level_rows():
    rows = []
    for level in range(1, DAILY_LEVELS + 1):
        index = max(i for start, i in STEPS if start <= level)
        starts = {start for start, _ in STEPS}
        if level - 2 in starts and index > 0 and level - 2 != 1:
            index -= 1  # the breather two levels after a step up
        rows.append((level, SIZES[index]))
    return rows


def main():
    check = "--check" in sys.argv
    plants = "plantID,plantName,year,month\n" + "".join(f"{i},{n},{y},{m}\n" for i, n, y, m in plant_rows())
    levels = "rid,layout\n" + "".join(f"{r},{layout}\n" for r, layout in level_rows())
    for name, text in (("CsvPlantData.csv", plants), ("CsvDailyLevel.csv", levels)):
        path = OUT / name
        if check:
            if not path.exists() or path.read_text() != text:
                print(f"{path} is out of date", file=sys.stderr)
                return 1
        else:
            OUT.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
