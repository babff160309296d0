"""Checks the picture sets of assets/settings/picture_sets.json and derives the catalogue tables the game reads
(assets/settings/tile_catalogue.json). levelgen.py calls both; `python3 tools/levelgen/pictures.py` runs the check
alone and prints, per set, the two pictures whose outlines are most alike.

Outlines are compared on the colour font's own bitmaps: each picture's opaque area at 32 x 32, and two pictures
whose areas overlap by more than OUTLINE_LIMIT (intersection over union) count as telling apart by colour alone.
"""
from __future__ import annotations

import json
import os
import struct
import sys
import zlib
from pathlib import Path

FONT = Path(os.environ.get("TANGLET_EMOJI_FONT", "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"))
OUTLINE_LIMIT = 0.88
MIN_PICTURES = 21  # a level uses pictures 0 to 20
SPECIAL_SETS = (32, 33)  # sold for coins by the purchase dialog, which names them

# Code points whose default presentation is text; a picture of one needs U+FE0F to show in colour.
TEXT_DEFAULT = {
    0x231B: False, 0x23F0: False, 0x23F3: False, 0x2615: False, 0x2693: False, 0x26A1: False, 0x26BD: False,
    0x26C4: False, 0x26F2: False, 0x26F3: False, 0x26F5: False, 0x26FA: False, 0x2B50: False,
}
TEXT_DEFAULT_RANGES = [(0x2600, 0x27BF), (0x1F321, 0x1F32C), (0x1F336, 0x1F336), (0x1F37D, 0x1F37D),
                       (0x1F396, 0x1F39F), (0x1F3CB, 0x1F3CE), (0x1F3D4, 0x1F3DF), (0x1F3F3, 0x1F3F5),
                       (0x1F3F7, 0x1F3F7), (0x1F43F, 0x1F43F), (0x1F441, 0x1F441), (0x1F4FD, 0x1F4FD),
                       (0x1F549, 0x1F54A), (0x1F56F, 0x1F570), (0x1F573, 0x1F579), (0x1F587, 0x1F587),
                       (0x1F58A, 0x1F58D), (0x1F590, 0x1F590), (0x1F5A5, 0x1F5A5), (0x1F5A8, 0x1F5A8),
                       (0x1F5B1, 0x1F5B2), (0x1F5BC, 0x1F5BC), (0x1F5C2, 0x1F5C4), (0x1F5D1, 0x1F5D3),
                       (0x1F5DC, 0x1F5DE), (0x1F5E1, 0x1F5E1), (0x1F5E3, 0x1F5E3), (0x1F5E8, 0x1F5E8),
                       (0x1F5EF, 0x1F5EF), (0x1F5F3, 0x1F5F3), (0x1F5FA, 0x1F5FA), (0x1F6CB, 0x1F6CB),
                       (0x1F6CD, 0x1F6CF), (0x1F6E0, 0x1F6E5), (0x1F6E9, 0x1F6E9), (0x1F6F0, 0x1F6F0),
                       (0x1F6F3, 0x1F6F3)]


def needs_selector(cp: int) -> bool:
    if cp in TEXT_DEFAULT:
        return TEXT_DEFAULT[cp]
    return any(lo <= cp <= hi for lo, hi in TEXT_DEFAULT_RANGES)


def code_points(picture: dict) -> list[int]:
    return [int(part, 16) for part in picture["cp"].split()]


# ---- the font -------------------------------------------------------------------------------------------------

class EmojiFont:
    """Reads the character map and the embedded PNG bitmaps (CBLC/CBDT) of a colour bitmap font."""

    def __init__(self, path: Path):
        self.data = path.read_bytes()
        n = struct.unpack_from(">H", self.data, 4)[0]
        self.tables = {}
        for i in range(n):
            tag, _, offset, length = struct.unpack_from(">4sIII", self.data, 12 + 16 * i)
            self.tables[tag.decode()] = (offset, length)
        self.cmap = self._cmap()
        self.locations = self._bitmap_locations()

    def _cmap(self) -> dict[int, int]:
        base = self.tables["cmap"][0]
        count = struct.unpack_from(">H", self.data, base + 2)[0]
        result: dict[int, int] = {}
        for i in range(count):
            _, _, offset = struct.unpack_from(">HHI", self.data, base + 4 + 8 * i)
            sub = base + offset
            fmt = struct.unpack_from(">H", self.data, sub)[0]
            if fmt == 12:
                groups = struct.unpack_from(">I", self.data, sub + 12)[0]
                for g in range(groups):
                    start, end, glyph = struct.unpack_from(">III", self.data, sub + 16 + 12 * g)
                    for cp in range(start, end + 1):
                        result.setdefault(cp, glyph + cp - start)
            elif fmt == 4:
                segs = struct.unpack_from(">H", self.data, sub + 6)[0] // 2
                ends = struct.unpack_from(f">{segs}H", self.data, sub + 14)
                starts = struct.unpack_from(f">{segs}H", self.data, sub + 16 + 2 * segs)
                deltas = struct.unpack_from(f">{segs}h", self.data, sub + 16 + 4 * segs)
                ro_at = sub + 16 + 6 * segs
                ranges = struct.unpack_from(f">{segs}H", self.data, ro_at)
                for s in range(segs):
                    for cp in range(starts[s], ends[s] + 1):
                        if cp == 0xFFFF:
                            continue
                        if ranges[s] == 0:
                            glyph = (cp + deltas[s]) & 0xFFFF
                        else:
                            at = ro_at + 2 * s + ranges[s] + 2 * (cp - starts[s])
                            glyph = struct.unpack_from(">H", self.data, at)[0]
                            glyph = (glyph + deltas[s]) & 0xFFFF if glyph else 0
                        if glyph:
                            result.setdefault(cp, glyph)
        return result

    def _bitmap_locations(self) -> dict[int, tuple[int, int, int]]:
        """Glyph id -> (image format, offset into CBDT, length) for the largest strike."""
        if "CBLC" not in self.tables:
            return {}
        cblc = self.tables["CBLC"][0]
        cbdt = self.tables["CBDT"][0]
        strikes = struct.unpack_from(">I", self.data, cblc + 4)[0]
        best = None
        for s in range(strikes):
            rec = cblc + 8 + 48 * s
            array_offset, _, tables, _ = struct.unpack_from(">IIII", self.data, rec)
            ppem = self.data[rec + 44]
            if best is None or ppem > best[0]:
                best = (ppem, array_offset, tables)
        _, array_offset, tables = best
        out = {}
        for t in range(tables):
            first, last, add = struct.unpack_from(">HHI", self.data, cblc + array_offset + 8 * t)
            sub = cblc + array_offset + add
            index_format, image_format, image_offset = struct.unpack_from(">HHI", self.data, sub)
            if index_format == 1:
                offs = struct.unpack_from(f">{last - first + 2}I", self.data, sub + 8)
                for g in range(first, last + 1):
                    a, b = offs[g - first], offs[g - first + 1]
                    if b > a:
                        out[g] = (image_format, cbdt + image_offset + a, b - a)
            elif index_format == 3:
                offs = struct.unpack_from(f">{last - first + 2}H", self.data, sub + 8)
                for g in range(first, last + 1):
                    a, b = offs[g - first], offs[g - first + 1]
                    if b > a:
                        out[g] = (image_format, cbdt + image_offset + a, b - a)
        return out

    def png(self, cp: int) -> bytes | None:
        glyph = self.cmap.get(cp)
        if glyph is None or glyph not in self.locations:
            return None
        fmt, offset, _ = self.locations[glyph]
        if fmt == 17:
            length = struct.unpack_from(">I", self.data, offset + 5)[0]
            return self.data[offset + 9: offset + 9 + length]
        if fmt == 18:
            length = struct.unpack_from(">I", self.data, offset + 8)[0]
            return self.data[offset + 12: offset + 12 + length]
        return None


def png_alpha(png: bytes) -> tuple[int, int, list[bytearray]]:
    """Width, height and the alpha rows of a PNG (palette, grey, RGB or RGBA; 8 bits, or fewer for a palette)."""
    pos, idat, trns = 8, b"", b""
    width = height = depth = ctype = 0
    while pos < len(png):
        length, kind = struct.unpack_from(">I4s", png, pos)
        body = png[pos + 8: pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if interlace:
                raise ValueError("interlaced PNG")
        elif kind == b"IDAT":
            idat += body
        elif kind == b"tRNS":
            trns = body
        pos += 12 + length
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    bits = depth * channels
    stride = (width * bits + 7) // 8
    bpp = max(1, bits // 8)
    raw = zlib.decompress(idat)
    prev = bytearray(stride)
    rows = []
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if f == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif f == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif f == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif f == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        alpha = bytearray(width)
        if ctype == 6:
            alpha[:] = line[3::4][:width]
        elif ctype == 4:
            alpha[:] = line[1::2][:width]
        elif ctype == 3:
            per = 8 // depth
            for x in range(width):
                byte = line[x // per]
                index = (byte >> (8 - depth * (x % per + 1))) & ((1 << depth) - 1)
                alpha[x] = trns[index] if index < len(trns) else 255
        else:
            alpha[:] = b"\xff" * width
        rows.append(alpha)
    return width, height, rows


def silhouette(png: bytes, size: int = 32) -> list[bool]:
    w, h, rows = png_alpha(png)
    side = max(w, h)
    out = []
    for sy in range(size):
        for sx in range(size):
            # a cell is opaque when most of the source pixels it covers are
            x0, x1 = sx * side // size, (sx + 1) * side // size
            y0, y1 = sy * side // size, (sy + 1) * side // size
            total = opaque = 0
            for y in range(y0, min(y1, h)):
                row = rows[y]
                for x in range(x0, min(x1, w)):
                    total += 1
                    opaque += row[x] >= 128
            out.append(total > 0 and opaque * 2 >= total)
    return out


def overlap(a: list[bool], b: list[bool]) -> float:
    inter = sum(x and y for x, y in zip(a, b))
    union = sum(x or y for x, y in zip(a, b))
    return inter / union if union else 1.0


# ---- checks ---------------------------------------------------------------------------------------------------

def check(sets: dict, levels: int, font_path: Path = FONT) -> tuple[list[str], list[str]]:
    """Faults (the data is unusable) and notes (measured facts for the report)."""
    faults, notes = [], []
    all_sets = sets["sets"]
    ids = [s["id"] for s in all_sets]
    if len(set(ids)) != len(ids):
        faults.append("picture sets: a set id occurs twice")
    index = {}
    for i in ids:
        slot = i if i < 63 else i - 9
        if slot in index:
            faults.append(f"picture sets {index[slot]} and {i} share effect-table slot {slot}")
        index[slot] = i
    if 0 not in ids:
        faults.append("picture sets: set 0 (the first set of every player) is missing")
    for special in SPECIAL_SETS:
        if special not in ids:
            faults.append(f"picture sets: set {special}, sold by the purchase dialog, is missing")
    last = -1
    for s in sorted((s for s in all_sets if "level" in s["unlock"]), key=lambda s: s["unlock"]["level"]):
        lv = s["unlock"]["level"]
        if lv == last:
            faults.append(f"picture set {s['id']}: two sets unlock after level {lv}")
        if lv > levels:
            faults.append(f"picture set {s['id']}: unlocks after level {lv}, past the last level")
        last = lv
    if not any(s["unlock"].get("level") == 0 for s in all_sets):
        faults.append("picture sets: no set is owned from the start (unlock level 0)")

    font = None
    if font_path.exists():
        font = EmojiFont(font_path)
    else:
        notes.append(f"font {font_path} not found: code points and outlines were not checked")

    worst_pairs = []
    for s in all_sets:
        where = f"picture set {s['id']} ({s['name']})"
        pics = s["pictures"]
        if len(pics) < MIN_PICTURES:
            faults.append(f"{where}: {len(pics)} pictures, a level needs {MIN_PICTURES}")
        seqs = [tuple(code_points(p)) for p in pics]
        if len(set(seqs)) != len(seqs):
            faults.append(f"{where}: a picture occurs twice")
        for p, seq in zip(pics, seqs):
            base = seq[0]
            if needs_selector(base) and 0xFE0F not in seq:
                faults.append(f"{where}: {p['name']} ({p['cp']}) shows as text without U+FE0F")
            if font and any(cp not in font.cmap for cp in seq if cp != 0xFE0F):
                faults.append(f"{where}: {p['name']} ({p['cp']}) is not in the font")
        if font is None:
            continue
        shapes = []
        for p, seq in zip(pics, seqs):
            png = font.png(seq[0])
            shapes.append(silhouette(png) if png else None)
        best = (0.0, "", "")
        for i in range(len(pics)):
            for j in range(i + 1, len(pics)):
                if shapes[i] is None or shapes[j] is None:
                    continue
                o = overlap(shapes[i], shapes[j])
                if o > best[0]:
                    best = (o, pics[i]["name"], pics[j]["name"])
                if o > OUTLINE_LIMIT:
                    faults.append(f"{where}: {pics[i]['name']} and {pics[j]['name']} share their outline "
                                  f"({o:.2f} overlap)")
        worst_pairs.append((s["id"], s["name"], *best))
    if font is not None:
        notes.append(f"{len(all_sets)} sets, all pictures found in {font_path.name}; closest outlines per set "
                     f"(intersection over union of the opaque areas at 32 x 32, limit {OUTLINE_LIMIT}):")
        for sid, name, o, a, b in worst_pairs:
            notes.append(f"set {sid} {name}: {a} / {b} {o:.2f}")
    return faults, notes


# ---- the catalogue tables -------------------------------------------------------------------------------------

TILE_TYPE = {"Free": 1, "Normal": 2, "MileStone": 4, "Ad": 8, "Purchase": 16, "Activity": 32}
LOCK_TYPE = {"Removed": 0, "Normal": 1, "MileStone": 2, "Active": 3, "Gold": 4}


def catalogue(sets: dict) -> dict:
    """The rows of every set in the fields of the game's records: base rows (name, order, picture sheet), kind rows,
    lock rows of the unlock progression, per-picture effect rows by effect-table slot, and the coin prices."""
    by_level = sorted((s for s in sets["sets"] if "level" in s["unlock"]), key=lambda s: s["unlock"]["level"])
    others = [s for s in sets["sets"] if "level" not in s["unlock"]]
    ordered = by_level + sorted(others, key=lambda s: s["id"])
    base, kinds, locks, prices = [], [], [], []
    previous = 0
    for order, s in enumerate(ordered):
        u = s["unlock"]
        if "level" in u:
            kind_names, conditions, lock_types = ["Normal"], [u["level"]], ["Normal"]
            step = u["level"] - previous
            previous = u["level"]
        else:
            kind_names, conditions, lock_types = [], [], []
            if "coins" in u:
                kind_names.append("Purchase")
                conditions.append(u["coins"])
                lock_types.append("Gold")
            if "stars" in u:
                kind_names.append("MileStone")
                conditions.append(u["stars"])
                lock_types.append("MileStone")
            if u.get("event"):
                kind_names.append("Activity")
                conditions.append(0)
            lock_types.append("Active")  # never the next set to unlock by levels
            step = conditions[0]
        flags = 0
        for name in kind_names:
            flags |= TILE_TYPE[name]
        single = len(kind_names) == 1
        base.append({"ID": s["id"], "Name": s["name"], "DisplaySort": order,
                     "TileSprite": sets["sheet"].format(s["id"])})
        kinds.append({"ID": s["id"], "Type": flags, "UnlockCondidion": conditions[0] if single else 0,
                      "UnlockCondidionList": [] if single else conditions, "Extra": 0})
        locks.append({"TileId": s["id"], "Order": order, "LockTypes": [LOCK_TYPE[t] for t in lock_types],
                      "ImgName": sets["small"].format(s["id"]), "TileName": s["name"], "UnlockCondition": step,
                      "AGroupUnlockCondition": step, "IsUsed": False, "IsUnlocked": False})
        if "coins" in u:
            prices.append({"ProductId": 1000 + s["id"], "SpriteIndex": s["id"], "PurchaseType": 0,
                           "Type_Name": "", "Cost": u["coins"], "IsAdPurchase": 0, "IsActive": 0, "IsLimit": 0,
                           "BindActivityId": 0})
    slots = max(s["id"] if s["id"] < 63 else s["id"] - 9 for s in sets["sets"]) + 1
    effects = [[] for _ in range(slots)]
    for s in sets["sets"]:
        slot = s["id"] if s["id"] < 63 else s["id"] - 9
        effects[slot] = [{"DestroyAnimationEffect": "", "DestroySoundEffect": ""} for _ in s["pictures"]]
    return {"TileBase": base, "TileTypeData": kinds, "TileLockData": locks, "TileDatas": effects,
            "PurchaseData": prices}


def main() -> int:
    root = Path(__file__).resolve().parents[2]
    sets = json.loads((root / "assets/settings/picture_sets.json").read_text(encoding="utf-8"))
    faults, notes = check(sets, 10_000)
    print("\n".join(notes))
    if faults:
        print("\n".join(faults), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
