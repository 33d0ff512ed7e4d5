#!/usr/bin/env python3
"""Measures, on rendered frames of every theme, how well the game's text stands out.

    python3 tools/themecheck/theme_contrast.py [--game build/vokarin] [--out DIR] [--themes 0,5,...]

For each theme the game is run headless with the theme chosen: a level is opened from the menu,
a frame is taken, then (same seed, same board) the first swipeable word is found and a second
frame is taken with its letters in the word slots. In those frames it measures the WCAG contrast
ratio of

  letters        the ink of every board cell against the cell's face,
  slot letters   the ink of the found word's slot letters against their tiles,
  topic title    the white title against the background behind it (its brightest part),
  header number  the white coin count against its pill and what shows through it,

and fails when any is below 4.5:1. The frames are kept in DIR (theme<n>.png, theme<n>_found.png)
as the screenshots of every theme in play. Standard library only.
"""

import argparse
import json
import os
import shutil
import sqlite3
import struct
import subprocess
import sys
import tempfile
import zlib
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MIN_RATIO = 4.5
# The headless window is half the 1080 x 1920 canvas; the title and the coin count sit at fixed
# places under the header (no safe-area insets headless): x0, y0, x1, y1 in window pixels.
TITLE_BOX = (50, 80, 490, 124)
COINS_BOX = (262, 16, 322, 40)
SLOT_BAND = (20, 126, 520, 235)


def read_png(path):
    data = open(path, "rb").read()
    pos, idat = 8, b""
    while pos < len(data):
        length, = struct.unpack(">I", data[pos:pos + 4])
        kind, chunk = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            w, h, _, colour = struct.unpack(">IIBB", chunk[:10])
        elif kind == b"IDAT":
            idat += chunk
    bpp = {2: 3, 6: 4}[colour]
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(h):
        kind = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else (b if pb <= pc else c))) & 255
        rows.append([tuple(line[k * bpp:k * bpp + 3]) for k in range(w)])
        prev = line
    return rows


def lum(rgb):
    def ch(v):
        v /= 255.0
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * ch(r) + 0.7152 * ch(g) + 0.0722 * ch(b)


def ratio(a, b):
    hi, lo = max(a, b), min(a, b)
    return (hi + 0.05) / (lo + 0.05)


def box_lums(img, box):
    x0, y0, x1, y1 = box
    return sorted(lum(img[y][x]) for y in range(max(0, y0), min(len(img), y1))
                  for x in range(max(0, x0), min(len(img[0]), x1)))


def pct(values, p):
    return values[min(len(values) - 1, max(0, int(p * (len(values) - 1))))]


def white_text_ratio(img, box):
    """White text: its core against the brightest real background pixel around it. Pixels within
    two of a text pixel are its anti-aliased edge, neither text nor background."""
    x0, y0, x1, y1 = box
    grid = {(x, y): lum(img[y][x]) for y in range(y0, y1) for x in range(x0, x1)}
    text = pct(sorted(grid.values()), 0.995)
    ink = {p for p, v in grid.items() if v > text * 0.5}
    near = {(x + dx, y + dy) for (x, y) in ink for dx in range(-2, 3) for dy in range(-2, 3)}
    background = sorted(v for p, v in grid.items() if p not in near)
    if not ink or not background:
        return 1.0
    return ratio(text, pct(background, 0.97))


def dark_on_face_ratio(img, box):
    """Dark ink on a light face: the ink's core against the face."""
    values = box_lums(img, box)
    return ratio(pct(values, 0.75), pct(values, 0.02))


def world_to_px(x, y):
    return 270 + x * 96, 480 - y * 96


def cell_boxes(state):
    half = state["letterBoxWorldWidth"] * 96 * 0.38
    for cell in state["board"]:
        px, py = world_to_px(cell["x"], cell["y"])
        yield (int(px - half), int(py - half), int(px + half), int(py + half))


def slot_bar_table():
    """Bar picture per theme, as the game's sprite service picks it."""
    source = open(os.path.join(ROOT, "core", "utils", "SpriteService.cpp"), encoding="utf-8").read()
    body = source[source.index("kSlotBackgrounds = {") + len("kSlotBackgrounds = {"):]
    return [int(v) for v in body[:body.index("}")].replace("\n", " ").split(",")]


def slot_letter_boxes(img, bar_face_hex):
    """The found word's bar: the run of the bar picture's face colour in the slot band."""
    face = tuple(int(bar_face_hex[i:i + 2], 16) for i in (1, 3, 5))
    x0, y0, x1, y1 = SLOT_BAND
    hits = [(x, y) for y in range(y0, y1) for x in range(x0, x1)
            if sum(abs(a - b) for a, b in zip(img[y][x], face)) < 45]
    if len(hits) < 40:
        return []
    # The bar is a dense band of rows; a soft glow of a similar colour in the sky is not.
    per_row = {}
    for x, y in hits:
        per_row.setdefault(y, []).append(x)
    widest = max(len(v) for v in per_row.values())
    rows = sorted(y for y, v in per_row.items() if len(v) >= widest * 0.6)
    xs = sorted(x for y in rows for x in per_row[y])
    # The bar without its rounded ends and its lip: where the letters are written.
    return [(pct(xs, 0.05), rows[0], pct(xs, 0.95) + 1, rows[-1] + 1)]


def run_game(game, data_dir, script_lines, seed=7):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as fh:
        fh.write("\n".join(script_lines) + "\n")
        script = fh.name
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    try:
        subprocess.run([game, "--headless", "--seed", str(seed), "--data-dir", data_dir, "--script", script],
                       env=env, check=True, capture_output=True, timeout=120)
    finally:
        os.unlink(script)


def prepare_base(game, folder):
    """A player past the first tutorials (and the first theme), so levels open from the menu with no
    instruction over the board."""
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    subprocess.run([game, "--headless", "--data-dir", folder, "--autoplay", "9"], env=env, check=True,
                   capture_output=True, timeout=300)


def with_theme(base, folder, theme):
    shutil.copytree(base, folder)
    lock = os.path.join(folder, "vokarin.lock")
    if os.path.exists(lock):
        os.unlink(lock)
    db = sqlite3.connect(os.path.join(folder, "prefs.sqlite3"))
    db.execute("INSERT OR REPLACE INTO prefs VALUES('currentThemeId', ?)", (theme,))
    db.commit()
    db.close()


def measure_theme(game, base, out, theme, bar_face_hex):
    work = tempfile.mkdtemp(prefix="vk_theme%d_" % theme)
    try:
        shot = os.path.join(out, "theme%d.png" % theme)
        dump = os.path.join(out, "theme%d.json" % theme)
        opening = ["wait 3.5", "tap PlayButton", "wait 5"]
        with_theme(base, os.path.join(work, "a"), theme)
        run_game(game, os.path.join(work, "a"), opening + ["screenshot " + shot, "dump " + dump])
        state = json.load(open(dump))
        img = read_png(shot)
        results = {
            "letters": min(dark_on_face_ratio(img, b) for b in cell_boxes(state)),
            "topic title": white_text_ratio(img, TITLE_BOX),
            "header number": white_text_ratio(img, COINS_BOX),
        }
        word = state["availableWords"][0]["cells"]
        (r0, c0), (r1, c1) = word[0], word[-1]
        found = os.path.join(out, "theme%d_found.png" % theme)
        with_theme(base, os.path.join(work, "b"), theme)
        run_game(game, os.path.join(work, "b"),
                 opening + ["drag %d %d %d %d 0.6" % (r0, c0, r1, c1), "wait 2.5", "screenshot " + found])
        boxes = slot_letter_boxes(read_png(found), bar_face_hex)
        results["slot letters"] = min((dark_on_face_ratio(read_png(found), b) for b in boxes), default=0.0)
        return theme, results
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "vokarin"))
    ap.add_argument("--out", default=os.path.join(tempfile.gettempdir(), "vokarin_theme_frames"))
    ap.add_argument("--themes", default=",".join(str(i) for i in range(34)))
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    looks = {l["themeId"]: l for l in json.load(open(os.path.join(ROOT, "assets", "Data", "ThemeStoreData",
                                                                   "ThemeLooks.json")))["looks"]}
    bars = slot_bar_table()
    base = tempfile.mkdtemp(prefix="vk_theme_base_")
    try:
        prepare_base(args.game, os.path.join(base, "player"))
        themes = [int(t) for t in args.themes.split(",")]
        with ThreadPoolExecutor(args.jobs) as pool:
            results = list(pool.map(lambda t: measure_theme(args.game, os.path.join(base, "player"), args.out, t,
                                                            looks[bars[t]]["faceColor"]), themes))
    finally:
        shutil.rmtree(base, ignore_errors=True)
    failed = 0
    for theme, values in sorted(results):
        worst = min(values.values())
        failed += worst < MIN_RATIO
        print("theme %2d  %s  %s" % (theme, "  ".join("%s %.1f" % (k, v) for k, v in values.items()),
                                      "ok" if worst >= MIN_RATIO else "TOO LOW"))
    print("frames in " + args.out)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
