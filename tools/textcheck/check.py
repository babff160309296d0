#!/usr/bin/env python3
"""Checks the translation table assets/text/texts.csv before it goes into the game.

usage: check.py [TABLE] [--sources DIR]   (default: assets/text/texts.csv beside this tools folder)

Fails (exit 1, naming the row) on bytes that are not UTF-8, a header or column count other than the table's
nineteen columns, an empty cell, an English key that appears twice, and a translation whose placeholders ({0},
%d, tags such as <color=red>, literal \\n line breaks, the "xx" number slot) differ from the English key's.
Warns, without failing, when a text of more than one word is left identical to the English one.

With --sources, also fails on every English key that the game's code under DIR hands to a translated label (the
kit's Text, TextChild, Button and TextButton, a dialog card's Text and Button, a dialog's title, ToMultilingual,
the desktop stand-ins' Words) as a plain string literal (or either of two in a `flag ? "A" : "B"` choice; literals
written side by side read as one; \\u escapes read as their characters) and that the table lacks, naming the file
and line. The developer overlay (debug/) is not for players and keeps its own texts.
"""
import collections
import csv
import io
import pathlib
import re
import sys

LANGUAGES = [
    "English", "Portuguese", "Spanish", "Indonesian", "Russian", "Vietnamese", "German", "French", "Thai",
    "Japanese", "Korean", "Turkish", "Ukrainian", "Arabic", "Dutch", "Malay", "Italian", "ChineseTraditional",
]
HEADER = ["id"] + LANGUAGES

# What the game fills in or interprets: format items, printf conversions, rich-text tags, written line breaks
# (and real ones, which the table must not hold), and the "xx" that code replaces with a number.
PLACEHOLDER = re.compile(r"\{[^{}]*\}|%(?:\d+\$)?[-+ 0#]*\d*(?:\.\d+)?[dsifxX]|<[^<>]+>|\\n|\n|(?<![A-Za-z])xx(?![A-Za-z])")
WORD = re.compile(r"\w+")


def placeholders(text):
    return collections.Counter(PLACEHOLDER.findall(text))


def word_count(text):
    return len(WORD.findall(PLACEHOLDER.sub(" ", text)))


def describe(counter):
    return " ".join(sorted("(line break)" if t == "\n" else t for t in counter.elements())) or "none"


def check(path):
    errors, warnings = [], []
    data = path.read_bytes()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        line = data[: e.start].count(b"\n") + 1
        return [f"line {line}: invalid UTF-8 at byte {e.start}"], [], 0
    if text.startswith("\ufeff"):
        errors.append("line 1: byte order mark before the header")
        text = text[1:]

    reader = csv.reader(io.StringIO(text, newline=""), strict=True)
    try:
        rows = list(reader)
    except csv.Error as e:
        return errors + [f"line {reader.line_num}: {e}"], warnings, 0
    if not rows or rows[0] != HEADER:
        errors.append("line 1: header is not " + ",".join(HEADER))
        return errors, warnings, 0

    seen = {}
    for number, row in enumerate(rows[1:], start=2):
        name = f"row {number}" + (f" ({row[0]})" if row and row[0].strip() else "")
        if len(row) != len(HEADER):
            errors.append(f"{name}: {len(row)} columns, expected {len(HEADER)}")
            continue
        for column, cell in zip(HEADER, row):
            if not cell.strip():
                errors.append(f"{name}: empty {column} cell")
        english = row[1]
        if not english.strip():
            continue
        if english in seen:
            errors.append(f"{name}: English key {english!r} already in row {seen[english]}")
        else:
            seen[english] = number
        wanted = placeholders(english)
        several_words = word_count(english) > 1
        for language, cell in zip(LANGUAGES[1:], row[2:]):
            if not cell.strip():
                continue
            found = placeholders(cell)
            if found != wanted:
                errors.append(f"{name}: {language} has placeholders {describe(found)}, English has {describe(wanted)}")
            if several_words and cell == english:
                warnings.append(f"{name}: {language} is identical to English")
    return errors, warnings, len(rows) - 1


# Calls that translate their key, and the position of the key among their arguments.
TRANSLATED_CALLS = [
    (re.compile(r"(?<![A-Za-z_])kit::(?:Text|TextChild|Button|TextButton)\("), 1),
    (re.compile(r"(?<![A-Za-z_:])(?:card|dialog|frame|c)\.(?:Text|Button|TextButton)\("), 0),
    (re.compile(r"(?<![A-Za-z_])ToMultilingual\("), 0),
    (re.compile(r"(?<![A-Za-z_])Words\("), 0),
]
TITLE = re.compile(r'\.title\s*=\s*("(?:[^"\\\n]|\\.)*")(?!\s*")')
LITERAL = re.compile(r'^"((?:[^"\\]|\\.)*)"$')
# Literals written side by side, which the compiler joins into one.
ADJACENT = re.compile(r'"\s+"')
# A choice between two literals, `flag ? "One" : "Other"`: both are keys.
CHOICE = re.compile(r'\?\s*("(?:[^"\\]|\\.)*")\s*:\s*("(?:[^"\\]|\\.)*")$')


def call_arguments(text, start):
    """The top-level arguments of the call whose "(" ends just before `start`."""
    depth, out, current, i = 0, [], [], start
    while i < len(text):
        c = text[i]
        if c == '"':
            end = i + 1
            while end < len(text) and text[end] != '"':
                end += 2 if text[end] == "\\" else 1
            current.append(text[i : end + 1])
            i = end + 1
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                out.append("".join(current).strip())
                return out
            depth -= 1
        elif c == "," and depth == 0:
            out.append("".join(current).strip())
            current = []
            i += 1
            continue
        current.append(c)
        i += 1
    return out


def used_keys(sources):
    """(key, "file:line") for every literal key that the code translates."""
    for path in sorted(pathlib.Path(sources).rglob("*.cpp")):
        if "debug" in path.relative_to(sources).parts:
            continue
        text = path.read_text(encoding="utf-8")
        found = []
        for pattern, position in TRANSLATED_CALLS:
            for match in pattern.finditer(text):
                arguments = call_arguments(text, match.end())
                if len(arguments) > position:
                    found.append((arguments[position], match.start()))
        found += [(match.group(1), match.start()) for match in TITLE.finditer(text)]
        for argument, at in found:
            choice = CHOICE.search(argument)
            for candidate in choice.groups() if choice else (argument,):
                literal = LITERAL.match(ADJACENT.sub("", candidate))
                if literal and re.search(r"[A-Za-z]", literal.group(1)):
                    key = re.sub(r"\\u([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), literal.group(1))
                    yield key.replace('\\"', '"'), f"{path}:{text.count(chr(10), 0, at) + 1}"


def english_keys(path):
    rows = list(csv.reader(io.StringIO(path.read_text(encoding="utf-8-sig"), newline="")))
    return {row[1] for row in rows[1:] if len(row) > 1}


def main():
    default = pathlib.Path(__file__).resolve().parents[2] / "assets" / "text" / "texts.csv"
    arguments = sys.argv[1:]
    sources = None
    if "--sources" in arguments:
        at = arguments.index("--sources")
        sources = pathlib.Path(arguments[at + 1])
        del arguments[at : at + 2]
    path = pathlib.Path(arguments[0]) if arguments else default
    try:
        errors, warnings, count = check(path)
        if sources is not None:
            known = english_keys(path)
            errors += [f"{where}: {key!r} is shown translated but the table has no row for it"
                       for key, where in used_keys(sources) if key not in known]
    except (OSError, csv.Error) as e:
        print(f"{path}: {e}")
        return 1
    for message in warnings:
        print(f"warning: {message}")
    for message in errors:
        print(f"error: {message}")
    print(f"{path.name}: {count} rows, {len(errors)} errors, {len(warnings)} warnings")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
