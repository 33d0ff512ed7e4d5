#!/usr/bin/env python3
"""Draws the art of the 34 background themes and writes the theme catalogue.

    python3 tools/assetgen/theme_art.py [--out ASSETS_DIR]

Everything is plain SVG that SDL_image (nanosvg) rasterises at the size it is drawn:

  Sprites/ThemeBackgrounds/Theme<n>/Back.svg   the still scene of theme n, 1080 x 1920, drawn in
                                               layers far to near (sky, glow, far land, near land)
  Sprites/ThemeBackgrounds/Theme<n>/<Part>.svg the parts of theme n that move (clouds, fish, a ship,
                                               an owl ...); the game's animators move them
  Sprites/ThemePreviews/theme<n>.svg            the store's preview: the scene with its parts at rest
  Sprites/LetterBox/Themes/Theme<n>/Face.svg, Lip.svg   the theme's letter cell
  Sprites/WordSlotBackgrounds/<k>.svg           the bars behind found words
  Data/ThemeStoreData/ThemeStoreData.json, ThemeStoreData2.json   the catalogue (the second in the
                                               other order of the theme-order experiment)
  Data/ThemeStoreData/ThemeLooks.json           per theme: cell colours, text colour, slot and reveal
                                               colours, and where each moving part sits

The top band of every sky (where the level's topic is written in white) stays dark enough for
white text; bright parts never drift through it. The output is committed; run this again after
changing it. Standard library only.
"""

import argparse
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))


from theme_parts import *  # noqa: F401,F403 (the parts the themes table names)
from theme_svg import W, H, f, glow, lin, moon, pine, rad, ridge, round_tree, stars, svg, windows  # noqa: F401


# ---------------------------------------------------------------------------------------------
# the themes
# ---------------------------------------------------------------------------------------------

# Each theme: names, sky stops (top to bottom; the top stop stays dark), scene builder, parts
# (name, (w, h, body), x, y, scale, motion), cell colours (face top, face bottom, lip top, lip bottom,
# text), slot colour, reveal colour.
# motion: "drift" (slides across and back), "bob" (floats up and down), "sway" (rocks around its
# foot), "swim" (crosses the screen), "spin" (turns), "pulse" (breathes in and out), "blink"
# (flashes on and off), "fly" (crosses while flapping).

def scene_meadow(t):
    d = [lin("sky", t["sky"], user=(0, 0, 0, H))]
    b = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H)]
    g1, c1 = glow("sun", 820, 520, 380, "#FFF6C8", 0.5)
    d.append(g1)
    b.append(c1)
    b.append('<circle cx="820" cy="520" r="92" fill="#FFF1A8"/><circle cx="820" cy="520" r="70" fill="#FFF8D8"/>')
    b.append(ridge(1320, 60, 1, "#8FD18B"))
    b.append(ridge(1480, 50, 2, "#5DB65F"))
    b.append(ridge(1660, 40, 3, "#3E9A4B"))
    for x in (90, 980):
        b.append(round_tree(x, 1500, 320, "#2F8A44", "#6B4A2B"))
    rnd = random.Random(9)
    for _ in range(40):
        b.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(rnd.uniform(0, W)), f(rnd.uniform(1700, 1900)), f(rnd.uniform(5, 9)), rnd.choice(["#FFE066", "#FF8FAB", "#FFFFFF"])))
    return d, b


def scene_night_hills(t):
    d = [lin("sky", t["sky"], user=(0, 0, 0, H))]
    b = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H), stars(t["id"], 90, 300, 1300)]
    if t.get("moon"):
        g, c = glow("mg", 840, 520, 260, "#FFF4D6", 0.35)
        d.append(g)
        b += [c, moon(840, 520, 80)]
    for i, col in enumerate(t["land"]):
        b.append(ridge(1300 + i * 180, 70 - i * 12, t["id"] * 10 + i, col, sharp=t.get("sharp", False) and i == 0))
    if t.get("pines"):
        rnd = random.Random(t["id"])
        for _ in range(12):
            x = rnd.choice([rnd.uniform(-20, 220), rnd.uniform(860, 1100)])
            b.append(pine(x, rnd.uniform(1600, 1800), rnd.uniform(220, 380), t["pines"]))
    return d, b


def scene_sea(t):
    d = [lin("sky", t["sky"], user=(0, 0, 0, H)), lin("sea", t["sea"], user=(0, 1240, 0, H))]
    b = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H)]
    if t.get("stars"):
        b.append(stars(t["id"], 70, 300, 1100))
    if t.get("moon"):
        g, c = glow("mg", 760, 560, 260, "#FFF4D6", 0.35)
        d.append(g)
        b += [c, moon(760, 560, 70)]
    if t.get("sun"):
        g, c = glow("sg", 540, 1240, 420, t["sun"], 0.6)
        d.append(g)
        b += [c, '<circle cx="540" cy="1240" r="130" fill="%s"/>' % t["sun"]]
    b.append('<rect x="0" y="1240" width="%d" height="%d" fill="url(#sea)"/>' % (W, H - 1240))
    rnd = random.Random(t["id"])
    for i in range(14):
        y = 1280 + i * 46
        b.append('<rect x="%s" y="%s" width="%s" height="6" rx="3" fill="#FFFFFF" fill-opacity="0.18"/>' % (f(rnd.uniform(0, 900)), y, f(rnd.uniform(80, 220))))
    if t.get("island"):
        b.append('<ellipse cx="160" cy="1250" rx="240" ry="60" fill="%s"/>' % t["island"])
    return d, b


def scene_underwater(t):
    d = [lin("sky", t["sky"], user=(0, 0, 0, H))]
    b = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H)]
    for i in range(6):
        b.append('<path d="M%s 0 L%s 0 L%s 1500 L%s 1500 Z" fill="#FFFFFF" fill-opacity="0.05"/>' % (120 + i * 170, 190 + i * 170, 90 + i * 210, 10 + i * 210))
    b.append(ridge(1660, 50, t["id"], t["land"][0]))
    b.append(ridge(1780, 40, t["id"] + 1, t["land"][1]))
    rnd = random.Random(t["id"] + 3)
    for x in (60, 180, 900, 1010):
        h = rnd.uniform(220, 360)
        col = rnd.choice(t["coral"])
        for k in range(5):
            a = -40 + k * 20
            b.append('<rect x="%s" y="%s" width="22" height="%s" rx="11" fill="%s" transform="rotate(%s %s %s)"/>' % (x, f(1800 - h), f(h), col, a, x + 11, 1800))
    for _ in range(16):
        b.append('<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF" fill-opacity="0.2"/>' % (f(rnd.uniform(0, W)), f(rnd.uniform(900, 1600)), f(rnd.uniform(4, 12))))
    return d, b


def scene_space(t):
    d = [lin("sky", t["sky"], user=(0, 0, 0, H))]
    b = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H), stars(t["id"], 180, 0, H, rmax=3.5)]
    for gid, cx, cy, r, c, a in t["nebula"]:
        g, cc = glow(gid, cx, cy, r, c, a)
        d.append(g)
        b.append(cc)
    for cx, cy, r, c, ring in t.get("planets", []):
        d.append(lin("p%d" % cx, [(0, c[0]), (1, c[1])]))
        b.append('<circle cx="%s" cy="%s" r="%s" fill="url(#p%d)"/>' % (cx, cy, r, cx))
        if ring:
            b.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="none" stroke="%s" stroke-width="10" stroke-opacity="0.7" transform="rotate(-15 %s %s)"/>' % (cx, cy, r * 1.7, r * .4, ring, cx, cy))
    return d, b


def scene_desert(t):
    d = [lin("sky", t["sky"], user=(0, 0, 0, H))]
    b = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H)]
    if t.get("stars"):
        b.append(stars(t["id"], 80, 300, 1100))
    if t.get("moon"):
        b.append(moon(820, 560, 70))
    if t.get("pyramids"):
        for x, s, c in ((300, 380, "#8C5A3C"), (640, 280, "#A06A45"), (880, 200, "#7A4B31")):
            b.append('<path d="M%s %s L%s %s L%s %s Z" fill="%s"/>' % (x - s, 1450, x, 1450 - s * .9, x + s, 1450, c))
            b.append('<path d="M%s %s L%s %s L%s %s Z" fill="#000000" fill-opacity="0.18"/>' % (x, 1450 - s * .9, x + s, 1450, x + s * .2, 1450))
    for i, col in enumerate(t["land"]):
        b.append(ridge(1400 + i * 160, 60, t["id"] * 7 + i, col, waves=2, step=60))
    return d, b


def scene_city(t):
    d = [lin("sky", t["sky"], user=(0, 0, 0, H))]
    b = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H), stars(t["id"], 60, 300, 900)]
    rnd = random.Random(t["id"])
    x = -20
    while x < W:
        w = rnd.uniform(90, 170)
        h = rnd.uniform(300, 700)
        b.append('<rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>' % (f(x), f(1700 - h), f(w), f(h + 300), t["land"][0]))
        b.append(windows(int(x) + 1, x, 1700 - h, w, h, "#FFD86B", "#3A3560", max(2, int(w // 40)), max(3, int(h // 60))))
        x += w + rnd.uniform(4, 20)
    b.append(ridge(1760, 20, 5, t["land"][1], waves=2))
    return d, b


def scene_snow(t):
    d = [lin("sky", t["sky"], user=(0, 0, 0, H))]
    b = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H), stars(t["id"], 50, 300, 1000)]
    b.append(ridge(1300, 120, t["id"], "#9FB4D8", sharp=True))
    b.append(ridge(1500, 50, t["id"] + 1, "#E4EEFA"))
    b.append(ridge(1680, 40, t["id"] + 2, "#FFFFFF"))
    rnd = random.Random(t["id"])
    for _ in range(8):
        x = rnd.choice([rnd.uniform(-20, 240), rnd.uniform(840, 1100)])
        base = rnd.uniform(1560, 1760)
        b.append(pine(x, base, rnd.uniform(200, 320), "#2F5D50"))
        b.append('<path d="M%s %s l40 60 l-80 0 Z" fill="#FFFFFF" fill-opacity="0.85"/>' % (f(x), f(base - 300 * 0.9)))
    if t.get("cabin"):
        b.append('<rect x="760" y="1560" width="220" height="150" fill="#7A4B31"/>')
        b.append('<path d="M740 1570 L870 1470 L1000 1570 Z" fill="#FFFFFF"/>')
        b.append('<rect x="800" y="1600" width="50" height="50" fill="#FFD86B"/><rect x="890" y="1620" width="50" height="90" fill="#4A2E1E"/>')
        b.append('<rect x="930" y="1470" width="30" height="70" fill="#5A3A28"/>')
    if t.get("village"):
        for x, c in ((120, "#C0504D"), (300, "#4F81BD"), (820, "#9BBB59")):
            b.append('<rect x="%d" y="1600" width="140" height="110" fill="%s"/>' % (x, c))
            b.append('<path d="M%d 1610 L%d 1530 L%d 1610 Z" fill="#FFFFFF"/>' % (x - 14, x + 70, x + 154))
            b.append('<rect x="%d" y="1630" width="36" height="36" fill="#FFE38A"/>' % (x + 20))
    return d, b


def scene_forest(t):
    d = [lin("sky", t["sky"], user=(0, 0, 0, H))]
    b = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H)]
    if t.get("stars"):
        b.append(stars(t["id"], 60, 300, 1000))
    if t.get("moon"):
        b.append(moon(780, 520, 70))
    for i, col in enumerate(t["land"]):
        b.append(ridge(1350 + i * 150, 50, t["id"] * 3 + i, col))
    rnd = random.Random(t["id"])
    for layer, col in enumerate(t["trees"]):
        for _ in range(7):
            x = rnd.choice([rnd.uniform(-40, 260), rnd.uniform(820, 1120)])
            base = 1500 + layer * 140 + rnd.uniform(0, 60)
            if t.get("round"):
                b.append(round_tree(x, base, rnd.uniform(260, 400), col, "#4A3020"))
            else:
                b.append(pine(x, base, rnd.uniform(280, 440), col))
    if t.get("branch"):
        b.append('<path d="M-20 1080 Q200 1060 420 1110" stroke="#4A2E1E" stroke-width="26" fill="none" stroke-linecap="round"/>')
    return d, b


def scene_lake(t):
    d = [lin("sky", t["sky"], user=(0, 0, 0, H)), lin("sea", t["sea"], user=(0, 1400, 0, H))]
    b = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H)]
    if t.get("stars"):
        b.append(stars(t["id"], 70, 300, 1000))
    if t.get("moon"):
        b.append(moon(540, 600, 80))
    b.append(ridge(1260, 130, t["id"], t["land"][0], sharp=True))
    b.append(ridge(1330, 50, t["id"] + 1, t["land"][1]))
    b.append('<rect x="0" y="1400" width="%d" height="%d" fill="url(#sea)"/>' % (W, H - 1400))
    rnd = random.Random(t["id"])
    for i in range(10):
        b.append('<rect x="%s" y="%s" width="%s" height="6" rx="3" fill="#FFFFFF" fill-opacity="0.16"/>' % (f(rnd.uniform(0, 900)), 1440 + i * 46, f(rnd.uniform(80, 220))))
    if t.get("reeds"):
        for x in list(range(0, 200, 24)) + list(range(880, 1080, 24)):
            b.append('<path d="M%d 1920 Q%d 1700 %d 1620" stroke="%s" stroke-width="8" fill="none"/>' % (x, x + 10, x + 20, t["reeds"]))
    return d, b


def scene_sky(t):
    d = [lin("sky", t["sky"], user=(0, 0, 0, H))]
    b = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H)]
    g, c = glow("sg", 540, 1500, 700, "#FFF2D0", 0.45)
    d.append(g)
    b.append(c)
    rnd = random.Random(t["id"])
    for _ in range(9):
        x, y, r = rnd.uniform(0, W), rnd.uniform(1450, 1900), rnd.uniform(120, 220)
        b.append('<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF" fill-opacity="0.9"/>' % (f(x), f(y), f(r)))
    if t.get("castle"):
        b.append('<rect x="420" y="1310" width="240" height="260" fill="#F5EEF8"/><path d="M400 1320 L540 1180 L680 1320 Z" fill="#C39BD3"/>')
        b.append('<rect x="340" y="1380" width="80" height="200" fill="#EBDEF0"/><path d="M330 1390 L380 1300 L430 1390 Z" fill="#A569BD"/>')
        b.append('<rect x="660" y="1380" width="80" height="200" fill="#EBDEF0"/><path d="M650 1390 L700 1300 L750 1390 Z" fill="#A569BD"/>')
        b.append('<rect x="515" y="1480" width="50" height="90" rx="25" fill="#7D3C98"/>')
    return d, b


def scene_volcano(t):
    d = [lin("sky", t["sky"], user=(0, 0, 0, H)), lin("sea", t["sea"], user=(0, 1400, 0, H)), lin("lava", [(0, "#FFB347"), (1, "#E2492F")])]
    b = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H), stars(t["id"], 40, 300, 900)]
    b.append('<path d="M140 1420 L440 1040 L640 1040 L940 1420 Z" fill="#4A2C2A"/>')
    b.append('<path d="M440 1040 L640 1040 L600 1110 L560 1080 L520 1160 L480 1090 Z" fill="url(#lava)"/>')
    b.append('<rect x="0" y="1400" width="%d" height="%d" fill="url(#sea)"/>' % (W, H - 1400))
    b.append(ridge(1760, 30, 4, "#2E4A3A"))
    return d, b


def scene_garden(t):
    d, b = scene_forest(t)
    rnd = random.Random(t["id"] + 11)
    for _ in range(60):
        b.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(rnd.uniform(0, W)), f(rnd.uniform(1650, 1900)), f(rnd.uniform(5, 10)), rnd.choice(t["flowers"])))
    return d, b


SCENES = {
    "meadow": scene_meadow, "night": scene_night_hills, "sea": scene_sea, "under": scene_underwater,
    "space": scene_space, "desert": scene_desert, "city": scene_city, "snow": scene_snow, "forest": scene_forest,
    "lake": scene_lake, "sky": scene_sky, "volcano": scene_volcano, "garden": scene_garden,
}

CLOUD = part_cloud()
CLOUD_SMALL = part_cloud(w=260, h=110)
CLOUD_DUSK = part_cloud("#F7D6E0", "#E3B5C8")
CLOUD_DUSK_SMALL = part_cloud("#F7D6E0", "#E3B5C8", 260, 110)


def theme(i, tr, en, scene, sky, parts, cell, slot, reveal, **kw):
    t = dict(id=i, tr=tr, en=en, scene=scene, sky=sky, parts=parts, cell=cell,
             slot=slot, reveal=reveal)
    t.update(kw)
    return t


# cell: (face top, face bottom, lip top, lip bottom, text)
THEMES = [
    theme(0, "Çayır", "Meadow", "meadow",
          [(0, "#1F4E8C"), (0.3, "#3A78C2"), (0.7, "#8CC8F0"), (1, "#DFF3FF")],
          [("leavesAnimator", "Leaves", part_tree("#3FAF5A", "#6B4A2B", "#FF8FAB", 300, 360), 900, 1500, 1.0, "sway"),
           ("cloudBigAnimator", "CloudBig", CLOUD, 300, 760, 1.0, "drift"),
           ("cloudSmallAnimator", "CloudSmall", CLOUD_SMALL, 820, 960, 1.0, "drift")],
          ("#FFFFFF", "#FFF0D4", "#DDA868", "#B58955", "#3B2F5C"), "#FFF7E8", "#FFC83D"),
    theme(1, "Yıldızlı Ağaç", "Starry Tree", "night",
          [(0, "#0E1440"), (0.5, "#2B2A74"), (1, "#5A3E9E")],
          [("treeAnimator", "Tree", part_tree("#2E6E5E", "#3B2A1E", "#FFE27A"), 780, 1520, 1.0, "sway")],
          ("#E9F0FF", "#C9D6FF", "#6C78C8", "#4C56A0", "#1B1F4A"), "#C9D6FF", "#FFE27A",
          land=["#2A2060", "#1E1848", "#140F33"], emitters=["starEmitter:stars"]),
    theme(2, "Derin Uzay", "Deep Space", "space",
          [(0, "#05061A"), (0.6, "#140C3A"), (1, "#2A0F4E")], [],
          ("#F1E9FF", "#D6C4FF", "#7C5CC4", "#5A3E9E", "#24124F"), "#D6C4FF", "#7CF3FF",
          nebula=[("n1", 300, 1300, 500, "#7B2FF7", 0.35), ("n2", 850, 700, 400, "#00C2FF", 0.25)],
          planets=[(820, 1500, 120, ("#FF9E6D", "#C2456B"), "#FFD3A8"), (180, 820, 50, ("#7CF3FF", "#3F6FD8"), None)],
          emitters=["starLightEmitter:twinkle", "meteroidEmitter1:meteor", "meteroidEmitter2:meteor"]),
    theme(3, "Mercan Resifi", "Coral Reef", "under",
          [(0, "#053A5E"), (0.5, "#0B6E99"), (1, "#1AA6B7")],
          [("fishAnimator1", "Fish1", part_fish("#FF8C42", "#FF5E5B"), 200, 1200, 1.0, "swim"),
           ("fishAnimator2", "Fish2", part_fish("#FFD23F", "#3BCEAC", 170, 96), 860, 1420, 1.0, "swim")],
          ("#FFF8E8", "#FFE2B8", "#F08A5D", "#C8664A", "#3A1F2B"), "#FFE2B8", "#FF8C42",
          land=["#E8C07D", "#D4A55E"], coral=["#FF6F91", "#FF9671", "#FFC75F", "#C34A9E"],
          emitters=["bubbleEmitter:bubbles"]),
    theme(4, "Buğday Tarlası", "Wheat Fields", "meadow",
          [(0, "#7A3B12"), (0.35, "#C4622D"), (0.7, "#F2A65A"), (1, "#FCE3B0")],
          [("cropAnimator", "Crops", part_wheat(), 540, 1560, 1.0, "sway")],
          ("#FFFBEF", "#FBE7B8", "#D9A441", "#B07F2A", "#4A2A0C"), "#FBE7B8", "#F2C14E"),
    theme(5, "Gece Yolculuğu", "Night Voyage", "sea",
          [(0, "#0A1030"), (0.5, "#1C2A5E"), (1, "#38507F")],
          [("shipAnimator", "Ship", part_ship(), 300, 1250, 1.0, "bob")],
          ("#F3F7FF", "#D2DEF5", "#6F86B8", "#4E6591", "#14213D"), "#D2DEF5", "#FFE27A",
          sea=[(0, "#16264F"), (1, "#0A1430")], stars=True, moon=True, emitters=["starEmitter:stars"]),
    theme(6, "Baykuş Ormanı", "Owl Woods", "forest",
          [(0, "#101F2E"), (0.5, "#1F3B4D"), (1, "#35606E")],
          [("owlAnimator", "Owl", part_owl(), 200, 1100, 1.0, "owl")],
          ("#F4F1E6", "#E0D6BC", "#8A7450", "#6A5638", "#2A2116"), "#E0D6BC", "#F2A93B",
          land=["#1C3A35", "#14302B"], trees=["#1F4D42", "#163A31"], stars=True, moon=True, branch=True),
    theme(7, "Kum Tepeleri", "Desert Dunes", "desert",
          [(0, "#6E2A3A"), (0.4, "#C0583F"), (0.8, "#F0A35E"), (1, "#FAD6A5")],
          [("animator", "Caravan", part_camel(), 760, 1520, 1.0, "walk")],
          ("#FFF6E9", "#F7DDB7", "#D48B4E", "#A9683A", "#4A2210"), "#F7DDB7", "#FF9F43",
          land=["#E8A660", "#D98C4A", "#C2733A"]),
    theme(8, "Ateşböceği Gölü", "Firefly Lake", "lake",
          [(0, "#08162B"), (0.5, "#12324A"), (1, "#1F4F5E")],
          [("animator", "Reflection", part_moon_reflection(), 540, 1560, 1.0, "pulse")],
          ("#F2FFF4", "#CFEFD6", "#5FA67A", "#3F7F5A", "#0F2A1C"), "#CFEFD6", "#D4FF6A",
          sea=[(0, "#12344A"), (1, "#081A28")], land=["#0F2A33", "#0B2028"], stars=True, moon=True, reeds="#0B2A22",
          emitters=["fireflyEmitter:fireflies"]),
    theme(9, "Sonbahar", "Autumn", "forest",
          [(0, "#5A2A16"), (0.45, "#A8532A"), (0.8, "#E99A5A"), (1, "#F8D7A8")], [],
          ("#FFF5EA", "#F7D9BB", "#C86B3C", "#9E4E28", "#3E1A0A"), "#F7D9BB", "#FF7B39",
          land=["#B5542C", "#8E3E1F"], trees=["#D9692F", "#B8471F"], round=True,
          emitters=["leafEmitter:leaves"]),
    theme(10, "Deniz Feneri", "Lighthouse", "sea",
          [(0, "#0B1B33"), (0.5, "#1E3A5F"), (1, "#3D6A8F")],
          [("animator", "Beam", part_beam(), 170, 1010, 1.0, "spinbeam")],
          ("#F4FAFF", "#D3E6F5", "#5C8DB8", "#3F6D96", "#0E2236"), "#D3E6F5", "#FFE27A",
          sea=[(0, "#1A3D5C"), (1, "#0B1F33")], stars=True, island="#1F2D3A", lighthouse=True),
    theme(11, "Karlı Köy", "Snowy Village", "snow",
          [(0, "#17224A"), (0.5, "#34487E"), (1, "#7F93C6")], [],
          ("#FFFFFF", "#E4EEFA", "#8FA6CC", "#6C84AE", "#1C2A4F"), "#E4EEFA", "#8FD3FF",
          village=True, emitters=["snowEmitter:snow"]),
    theme(12, "Yel Değirmeni", "Windmill", "meadow",
          [(0, "#243B6B"), (0.35, "#4F7CC0"), (0.75, "#A7D3F2"), (1, "#E8F6FF")],
          [("animator", "Blades", part_blades(), 230, 1240, 1.0, "spin")],
          ("#FFFDF5", "#F6EBCF", "#C9A46A", "#A17F4A", "#3A2A10"), "#F6EBCF", "#FFB347", windmill=True),
    theme(13, "Dağ Gölü", "Mountain Lake", "lake",
          [(0, "#1D3557"), (0.45, "#457B9D"), (1, "#A8DADC")],
          [("easeAnimator", "Cloud", CLOUD, 300, 900, 0.8, "drift"),
           ("birdAnimator", "Bird", part_bird(), 700, 820, 1.0, "fly")],
          ("#F7FBFF", "#D8E8F2", "#6E9BB8", "#4F7C99", "#12263A"), "#D8E8F2", "#FFD166",
          sea=[(0, "#3F7FA0"), (1, "#1D3F5A")], land=["#4A6A86", "#2F5A4A"]),
    theme(14, "Kiraz Bahçesi", "Cherry Garden", "garden",
          [(0, "#5C2A5E"), (0.45, "#A4508B"), (0.8, "#F1A7C6"), (1, "#FDE2EE")],
          [("animator", "Blossom", part_tree("#F7A6C4", "#6B3E4E", "#FFFFFF"), 180, 1560, 0.9, "sway")],
          ("#FFF7FB", "#FAD9E8", "#D9779F", "#B0567C", "#4A1230"), "#FAD9E8", "#FF8FB8",
          land=["#7FB77E", "#5E9C5F"], trees=["#F3B2CD"], round=True, flowers=["#FFFFFF", "#FFC1D9", "#FFE066"]),
    theme(15, "Denizanası", "Jellyfish", "under",
          [(0, "#0A0F3C"), (0.5, "#1D1A6B"), (1, "#3A2C8F")],
          [("animator", "Jelly", part_jelly(), 850, 1150, 1.0, "bob")],
          ("#F7F0FF", "#E0CCFF", "#8B6CD6", "#6A4EB0", "#22104A"), "#E0CCFF", "#C77DFF",
          land=["#2A2070", "#1E1858"], coral=["#7B5CF0", "#C77DFF", "#5EC8F2"]),
    theme(16, "Kuzey Işıkları", "Northern Lights", "snow",
          [(0, "#04121F"), (0.5, "#0B2A3C"), (1, "#1E4A5C")],
          [("animator", "Aurora", part_aurora("#3DFFB0", "#7B5CF0"), 540, 640, 1.0, "aurora")],
          ("#F0FFF9", "#C8F2E2", "#4FA88A", "#357E66", "#0A2A20"), "#C8F2E2", "#3DFFB0"),
    theme(17, "Gün Batımı Sahili", "Sunset Beach", "sea",
          [(0, "#4A1A4F"), (0.4, "#A1356B"), (0.75, "#F07A5A"), (1, "#FFC27A")],
          [("animator", "Palm", part_palm(), 900, 1560, 1.0, "sway")],
          ("#FFF6EE", "#FFDCC7", "#E0835E", "#B8623F", "#4A1A10"), "#FFDCC7", "#FFB347",
          sea=[(0, "#C4507A"), (1, "#4A1A4F")], sun="#FFD27A"),
    theme(18, "Papağan Ormanı", "Parrot Jungle", "forest",
          [(0, "#0E3B2E"), (0.5, "#1F6B4A"), (1, "#4FA86A")],
          [("animator", "Parrot", part_parrot(), 160, 1150, 1.0, "parrot")],
          ("#F6FFF0", "#D5F2C2", "#6DB35A", "#4E8F3F", "#15300E"), "#D5F2C2", "#FFD23F",
          land=["#2D7A45", "#1F5E34"], trees=["#3E9A55", "#2A7A40"], round=True, branch=True),
    theme(19, "Şehir Işıkları", "City Lights", "city",
          [(0, "#0B0B2B"), (0.5, "#24195A"), (1, "#5A2E7A")],
          [("animator", "Windows", part_windows(), 540, 1420, 1.0, "blink")],
          ("#FFF9EC", "#FBE3B5", "#C7955A", "#9E7040", "#2E1A0A"), "#FBE3B5", "#FFD86B",
          land=["#1A1740", "#0F0D2A"]),
    theme(20, "Uçurtma Tepesi", "Kite Hill", "meadow",
          [(0, "#174A7C"), (0.4, "#3E8DD6"), (0.8, "#9FD3FF"), (1, "#E6F6FF")],
          [("animator", "Kite", part_kite(), 820, 1000, 1.0, "sway")],
          ("#FFFFFF", "#E6F1FF", "#7FA6D9", "#5A82B8", "#13294B"), "#E6F1FF", "#FF5E78"),
    theme(21, "Dilek Ağacı", "Wishing Tree", "night",
          [(0, "#1A0E33"), (0.5, "#3A1E66"), (1, "#6A3E9E")],
          [("animator", "Orb", part_orb(), 540, 1000, 1.0, "pulse"),
           ("treeAnimator", "Tree", part_tree("#5E3E9E", "#2A1A40", "#FFE27A"), 880, 1560, 1.0, "sway")],
          ("#FBF5FF", "#E7D6FF", "#9A73D6", "#7752B0", "#2A1050"), "#E7D6FF", "#FFE27A",
          land=["#3A2266", "#2A1850", "#1C1038"]),
    theme(22, "Volkan Adası", "Volcano Island", "volcano",
          [(0, "#1E0F1E"), (0.5, "#4A1E2E"), (1, "#8A3A3A")],
          [("animator", "Smoke", part_smoke(), 540, 860, 1.0, "rise")],
          ("#FFF4EC", "#FAD7C2", "#D9774E", "#B0573A", "#40140A"), "#FAD7C2", "#FF7A3D",
          sea=[(0, "#3A1E3E"), (1, "#140A1E")]),
    theme(23, "Balina Şarkısı", "Whale Song", "under",
          [(0, "#03203A"), (0.5, "#0A4A70"), (1, "#1A7A9A")],
          [("animator", "Whale", part_whale(), 540, 1250, 1.0, "swim")],
          ("#F2FBFF", "#CDEBF7", "#5FA3C4", "#3F7FA0", "#0A2638"), "#CDEBF7", "#7CF3FF",
          land=["#0E3A50", "#0A2C3E"], coral=["#3E8EAA", "#5FBFD0"]),
    theme(24, "Balon Şenliği", "Balloon Festival", "night",
          [(0, "#101A40"), (0.5, "#2A3A7A"), (1, "#E08A6A")], [],
          ("#FFF8F2", "#FFE1CF", "#E08A6A", "#B86A4E", "#3A1A10"), "#FFE1CF", "#FF6B8B",
          land=["#2A2A5A", "#1E1E48", "#14143A"],
          emitters=["balloonEmitter:balloons", "starEmitter:stars", "meteoroidLeftEmitter:meteor", "meteoroidRightEmitter:meteorRight"]),
    theme(25, "Piramitler", "Pyramids", "desert",
          [(0, "#0F1230"), (0.5, "#2A2458"), (1, "#6A4A7A")],
          [("animator", "Camel", part_camel(color="#1E142A"), 200, 1560, 0.8, "walk")],
          ("#FFF8EA", "#F6E0B5", "#C9974E", "#A07438", "#3A2508"), "#F6E0B5", "#FFD166",
          land=["#8C5A3C", "#6E442C", "#533220"], pyramids=True, stars=True, moon=True),
    theme(26, "Zeplin Yolculuğu", "Zeppelin Ride", "sky",
          [(0, "#1C2E5A"), (0.45, "#4A6FB0"), (0.8, "#F2B8A0"), (1, "#FFE6D0")],
          [("zeppelinAnimator", "Zeppelin", part_zeppelin(), 700, 1100, 1.0, "drift")],
          ("#FFFFFF", "#EEE6FF", "#8E82C8", "#6C60A6", "#1E1848"), "#EEE6FF", "#FFB37A",
          emitters=["starEmitter:stars", "starEmitter2:stars"]),
    theme(27, "Masal Şatosu", "Fairy Castle", "sky",
          [(0, "#2A1650"), (0.45, "#6A3E9E"), (0.8, "#E8A6D0"), (1, "#FFE6F4")],
          [("animator", "Flag", part_flag(), 540, 1150, 1.0, "wave")],
          ("#FFF9FF", "#F3DDF5", "#B07AC4", "#8A58A0", "#2E1040"), "#F3DDF5", "#FFD6F0", castle=True,
          emitters=["starEmitter:stars"]),
    theme(28, "Bambu Ormanı", "Bamboo Grove", "forest",
          [(0, "#12301E"), (0.5, "#2F5E3A"), (1, "#8AB87A")],
          [("animator", "Bamboo", part_bamboo(), 130, 1450, 1.0, "sway")],
          ("#F8FFF2", "#DCEFCB", "#7FAF5E", "#5E8F42", "#17300A"), "#DCEFCB", "#B6F06A",
          land=["#3E7A46", "#2A5E34"], trees=["#3F8F4A"]),
    theme(29, "Kış Kulübesi", "Winter Cabin", "snow",
          [(0, "#1A1A3A"), (0.5, "#3A3A6A"), (1, "#8A8AB8")],
          [("animator", "Smoke", part_smoke("#E8E8F2", 140, 240), 945, 1300, 1.0, "rise")],
          ("#FFFFFF", "#E6E6F5", "#9090C0", "#6E6EA0", "#1A1A40"), "#E6E6F5", "#FFD86B", cabin=True,
          emitters=["snowEmitter:snow"]),
    theme(30, "Nilüfer Gölü", "Lotus Pond", "lake",
          [(0, "#2A1E4A"), (0.45, "#6A4A8A"), (1, "#E8B0C8")],
          [("cloudAnimator", "Cloud", CLOUD_DUSK, 320, 900, 0.8, "drift"),
           ("lotusAnimator", "Lotus", part_lotus(), 760, 1620, 1.0, "bob")],
          ("#FFF7FA", "#FBDCE8", "#D983A6", "#B06284", "#40122A"), "#FBDCE8", "#FF9EC4",
          sea=[(0, "#6A4A8A"), (1, "#2A1E4A")], land=["#4A3A6A", "#3A5A4A"], reeds="#2A4A3A"),
    theme(31, "Çan Kulesi", "Bell Tower", "city",
          [(0, "#2A1A3A"), (0.5, "#5A3A5A"), (1, "#C07A6A")],
          [("bellAnimator", "Bell", part_bell(), 540, 1080, 1.0, "sway"),
           ("birdMoveAnimator", "Bird", part_bird("#1E1228"), 200, 860, 1.0, "fly"),
           ("birdSpriteAnimator", "BirdWings", part_bird("#1E1228", up=False), 200, 860, 1.0, "flap")],
          ("#FFF8F0", "#F5DCC8", "#C48A6A", "#9E6A4E", "#3A1A10"), "#F5DCC8", "#FFC83D",
          land=["#2A1A30", "#1E1224"], tower=True),
    theme(32, "Galaksi", "Galaxy", "space",
          [(0, "#0A0420"), (0.5, "#2A0A4A"), (1, "#4A1060")], [],
          ("#FFF0FA", "#F5CCE8", "#C46AA6", "#9E4E84", "#3A0A2A"), "#F5CCE8", "#FF7AD9",
          nebula=[("n1", 540, 1100, 620, "#FF3CAC", 0.35), ("n2", 300, 700, 380, "#784BA0", 0.4),
                  ("n3", 850, 1500, 420, "#2B86C5", 0.35)],
          emitters=["starEmitter:stars"]),
    theme(33, "Bulut Krallığı", "Cloud Kingdom", "sky",
          [(0, "#1E3A6E"), (0.45, "#5A8AD0"), (0.85, "#CFE6FF"), (1, "#FFFFFF")],
          [("cloudBigAnimator1", "CloudBig1", CLOUD, 250, 820, 0.9, "drift"),
           ("cloudBigAnimator2", "CloudBig2", CLOUD, 820, 1240, 0.8, "drift"),
           ("cloudSmallAnimator1", "CloudSmall1", CLOUD_SMALL, 760, 930, 1.0, "drift"),
           ("cloudSmallAnimator2", "CloudSmall2", CLOUD_SMALL, 200, 1350, 1.0, "drift")],
          ("#FFFFFF", "#E3EEFF", "#8AA6D6", "#6A86B8", "#14264A"), "#E3EEFF", "#FFD166", castle=True),
]

# Level requirements: early themes come quickly, later ones spread over the whole level list.
LEVELS = [0]
for _i in range(33):
    LEVELS.append(LEVELS[-1] + 8 + round(_i * 0.56))
# Word-slot bar pictures and the theme whose colours each one takes.
SLOT_BACKGROUNDS = {0: 0, 1: 1, 2: 2, 3: 3, 5: 5, 7: 7, 9: 9, 16: 16, 18: 18, 20: 20, 23: 23, 24: 24, 25: 25,
                    26: 26, 27: 27, 28: 28}


def extras(t):
    """Still pieces some scenes add over their land."""
    b = []
    if t.get("lighthouse"):
        b.append('<path d="M140 1240 L200 1240 L190 1000 L150 1000 Z" fill="#F4F1EA"/>')
        b.append('<rect x="148" y="1080" width="44" height="30" fill="#D9534F"/><rect x="145" y="1160" width="50" height="30" fill="#D9534F"/>')
        b.append('<rect x="140" y="960" width="60" height="44" rx="8" fill="#FFE27A"/><path d="M135 962 L170 930 L205 962 Z" fill="#D9534F"/>')
    if t.get("windmill"):
        b.append('<path d="M190 1520 L270 1520 L255 1250 L205 1250 Z" fill="#E9DCC4"/><rect x="215" y="1440" width="30" height="80" rx="14" fill="#8C6A4F"/>')
    if t.get("tower"):
        b.append('<rect x="440" y="1000" width="200" height="900" fill="#3A2440"/><path d="M420 1010 L540 880 L660 1010 Z" fill="#2A1A30"/>')
        b.append('<rect x="470" y="1020" width="140" height="150" rx="70" fill="#1E1228"/>')
    return b


def part_xy(p):
    """Top-left corner of a part placed by its centre."""
    _, _, (w, h, _), x, y, s, _ = p
    return x - w * s / 2, y - h * s / 2


def UnlockTextTr(level):
    """"Seviye 8'de açılır": the suffix follows the number's last sound."""
    last = level % 10
    tens = (level // 10) % 10
    if last == 0:
        suffix = {0: "da", 1: "da", 2: "de", 3: "da", 4: "ta", 5: "de", 6: "ta", 7: "te", 8: "de", 9: "da"}[tens] if level % 100 else "de"
        if level % 1000 == 0 and level:
            suffix = "de"
    else:
        suffix = {1: "de", 2: "de", 3: "te", 4: "te", 5: "te", 6: "da", 7: "de", 8: "de", 9: "da"}[last]
    return "Seviye %d'%s açılır" % (level, suffix)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(text)


def cell_art(c):
    face = svg(200, 200, '<rect x="3.5" y="3.5" width="93" height="84" rx="19" ry="19" fill="url(#g)"/>'
               '<rect x="9.5" y="6.7" width="81" height="35.28" rx="13.68" ry="13.68" fill="url(#h)"/>',
               lin("g", [(0, c[0]), (1, c[1])]) + lin("h", [(0, "#FFFFFF", 0.7), (1, "#FFFFFF", 0)]), "0 0 100 100")
    lip = svg(200, 200, '<rect x="3.5" y="7.5" width="93" height="89" rx="19" ry="19" fill="url(#l)"/>',
              lin("l", [(0, c[2]), (1, c[3])]), "0 0 100 100")
    return face, lip


def slot_art(t):
    c = t["cell"]
    # A light face over a thin lip of the theme's cell colours: dark slot letters read on it.
    return svg(500, 100, '<rect x="2" y="10" width="496" height="88" rx="44" fill="%s"/>'
               '<rect x="2" y="2" width="496" height="86" rx="43" fill="url(#b)"/>'
               '<rect x="30" y="8" width="440" height="22" rx="11" fill="#FFFFFF" fill-opacity="0.45"/>' % c[3],
               lin("b", [(0, c[0]), (1, c[1])]))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=DEFAULT_OUT)
    out = ap.parse_args().out
    looks = []
    catalogue = []
    for t, level in zip(THEMES, LEVELS):
        n = t["id"]
        defs, body = SCENES[t["scene"]](t)
        body += extras(t)
        folder = os.path.join(out, "Sprites", "ThemeBackgrounds", "Theme%d" % n)
        write(os.path.join(folder, "Back.svg"), svg(W, H, "".join(body), "".join(defs)))
        placed = []
        for p in t["parts"]:
            field, name, (w, h, pb), x, y, s, motion = p
            write(os.path.join(folder, name + ".svg"), svg(w, h, pb))
            placed.append({"field": field, "sprite": "Sprites/ThemeBackgrounds/Theme%d/%s" % (n, name),
                           "x": x, "y": y, "width": w * s, "height": h * s, "motion": motion})
        if n == 6:
            w, h, pb = part_owl_lids()
            write(os.path.join(folder, "OwlLids.svg"), svg(w, h, pb))
        # The preview: the scene's upper three quarters with its parts at rest, as the store shows it.
        pv = "".join(body)
        for p in t["parts"]:
            _, _, (w, h, pb), x, y, s, _ = p
            px, py = part_xy(p)
            pv += '<g transform="translate(%s %s) scale(%s)">%s</g>' % (f(px), f(py), s, pb)
        write(os.path.join(out, "Sprites", "ThemePreviews", "theme%d.svg" % n),
              svg(360, 480, pv, "".join(defs), "0 440 1080 1440"))
        face, lip = cell_art(t["cell"])
        cells = os.path.join(out, "Sprites", "LetterBox", "Themes", "Theme%d" % n)
        write(os.path.join(cells, "Face.svg"), face)
        write(os.path.join(cells, "Lip.svg"), lip)
        looks.append({"themeId": n, "faceColor": t["cell"][1], "lipColor": t["cell"][3], "textColor": t["cell"][4],
                      "wordSlotColor": t["slot"], "revealPowerUpColor": t["reveal"], "parts": placed,
                      "emitters": t.get("emitters", [])})
        catalogue.append({"themeId": n, "nameTr": t["tr"], "nameEn": t["en"], "image": "theme%d" % n,
                          "unlockButtonGold": 0 if n == 0 else 300 + 50 * (n // 2), "levelRequirement": level,
                          "unlockTextTr": UnlockTextTr(level) if n else "", "unlockTextEn": ("Unlocks at level %d" % level) if n else ""})
    # Shared particle pictures (white, so each particle's colour tints them).
    common = os.path.join(out, "Sprites", "ThemeBackgrounds", "Common")
    write(os.path.join(common, "Balloon.svg"), svg(100, 140,
          '<path d="M50 96 Q46 118 54 138" stroke="#FFFFFF" stroke-width="3" fill="none" stroke-opacity="0.8"/>'
          '<ellipse cx="50" cy="48" rx="38" ry="46" fill="#FFFFFF"/>'
          '<path d="M44 92 L56 92 L50 100 Z" fill="#FFFFFF"/>'
          '<ellipse cx="36" cy="32" rx="9" ry="15" fill="#FFFFFF" fill-opacity="0.6" transform="rotate(-20 36 32)"/>'
          '<ellipse cx="58" cy="60" rx="26" ry="30" fill="#000000" fill-opacity="0.10"/>'))
    for k, n in SLOT_BACKGROUNDS.items():
        write(os.path.join(out, "Sprites", "WordSlotBackgrounds", "%d.svg" % k), slot_art(THEMES[n]))
    data = os.path.join(out, "Data", "ThemeStoreData")
    write(os.path.join(data, "ThemeStoreData.json"), json.dumps({"themes": catalogue}, ensure_ascii=False, indent=1) + "\n")
    # The other order of the theme-order experiment: the same themes and levels, the looks swapped
    # in pairs after the first, so its players meet the night and sea themes first.
    other = [dict(c) for c in catalogue]
    for i in range(1, len(other) - 1, 2):
        a, b = other[i], other[i + 1]
        for key in ("themeId", "nameTr", "nameEn", "image", "unlockButtonGold"):
            a[key], b[key] = b[key], a[key]
    write(os.path.join(data, "ThemeStoreData2.json"), json.dumps({"themes": other}, ensure_ascii=False, indent=1) + "\n")
    write(os.path.join(data, "ThemeLooks.json"), json.dumps({"looks": looks}, ensure_ascii=False, indent=1) + "\n")


if __name__ == "__main__":
    main()
