#!/usr/bin/env python3
"""Draws the progress map and chest art into assets/Sprites/ProgressMap/.

    python3 tools/assetgen/progress_map_art.py [--out DIR]

  Backgrounds/theme<i>.svg  one background tile per catalogue position (0..33). A tile is
                            1120 x 1150 (eight nodes wide) and joins itself seamlessly, so a
                            section of any length is laid as a row of tiles. Each comes from a
                            row of THEMES below: a sky, two bands of land and a motif (hills and
                            trees, peaks, sea, dunes, a town, a night sky, flowers, candy,
                            planets, autumn), so neighbouring sections never look alike.
  Node*.svg, Tick.svg       the level nodes: the large ring of the current level, the medium
                            ring of a section's first and last level, the small stepping stone
                            and the tick of a solved level.
  Gold.svg                  the gold badge over a node that pays coins.
  Marker.svg                the pin over the current node.
  ChestClosed.svg, ChestOpen.svg, ChestLid.svg   the chest, whole and opened.
  GoldPileLow.svg, GoldPileHigh.svg              the two piles of the offer dialog.
  Light.svg, Spark.svg, CoinSpark.svg            the light behind a reward and its particles.
  Lock.svg, PathDot.svg, Wave.svg                the theme path's lock, dots and pulse.

The output is committed; run this again after changing it. Standard library only.
"""

import argparse
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "Sprites", "ProgressMap"))

TILE_W, TILE_H = 1120, 1150
# Node row from the top of a tile (the map puts nodes 228.8 below the section's middle).
ROAD_Y = TILE_H / 2 + 228.8

# sky top, sky bottom, far land, near land, road, motif, accent
THEMES = [
    ("#7FD3FF", "#D9F4FF", "#8FD694", "#5CBF6A", "#F6E7B8", "hills", "#FFFFFF"),
    ("#FFB38A", "#FFE3C2", "#E9A15B", "#D98A3D", "#FFF0CF", "dunes", "#4DAF5B"),
    ("#3E8EF7", "#9FD8FF", "#2F7FD0", "#F2D98C", "#FFF6DA", "sea", "#FFFFFF"),
    ("#1C2456", "#4E4AA6", "#2E3680", "#3C4796", "#C9C3FF", "night", "#FFE680"),
    ("#9BE7C4", "#E6FFF2", "#6FCB9F", "#4DB383", "#FFF3C4", "flowers", "#FF7AA8"),
    ("#B7C8FF", "#EEF1FF", "#A0A9D6", "#7E88C2", "#F0F2FF", "peaks", "#FFFFFF"),
    ("#FF9FC8", "#FFE2F0", "#FFB8D8", "#F58CBF", "#FFF4FA", "candy", "#7ED7FF"),
    ("#FFC46B", "#FFEBC2", "#E38B3C", "#C2682A", "#FFE9C7", "autumn", "#D64545"),
    ("#0D1333", "#2B2166", "#3B2F80", "#50409E", "#B8A8FF", "planets", "#7CF2FF"),
    ("#8ED1FF", "#E2F3FF", "#9AA7B8", "#788699", "#E9EEF5", "town", "#FFD15C"),
]
# The later positions reuse the motifs with shifted colours, so every section still differs.
def _shift(hex_colour, amount):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    # a turn of the hue by swapping the weights of the channels a little
    r, g, b = [max(0, min(255, int(c + amount * w))) for c, w in zip((r, g, b), (0.6, -0.3, 0.5))]
    return "#%02X%02X%02X" % (r, g, b)


def theme_row(index):
    base = THEMES[index % len(THEMES)]
    turn = index // len(THEMES)
    if turn == 0:
        return base
    amount = (-34, 30, -18)[turn - 1]
    return tuple(_shift(c, amount) if c.startswith("#") and k < 5 else c for k, c in enumerate(base))


def svg(width, height, body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '<defs>%s</defs>\n%s\n</svg>\n' % (width, height, width, height, defs, body))


def wave_path(y, amplitude, periods, phase, bottom):
    """A closed band whose top is a sine wave that repeats exactly across the tile."""
    pts = []
    steps = 56
    for i in range(steps + 1):
        x = TILE_W * i / steps
        pts.append("%.1f,%.1f" % (x, y + amplitude * math.sin(2 * math.pi * periods * x / TILE_W + phase)))
    return "M0,%d L%s L%d,%d Z" % (bottom, " L".join(pts), TILE_W, bottom)


def tree(x, y, s, leaf, trunk="#8A5A35"):
    return ('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="4" fill="%s"/>'
            '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>'
            '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#FFFFFF" fill-opacity="0.18"/>'
            % (x - 6 * s, y - 40 * s, 12 * s, 40 * s, trunk, x, y - 62 * s, 34 * s, leaf,
               x - 10 * s, y - 74 * s, 14 * s))


def motif(kind, row, rnd):
    sky_top, sky_bottom, far, near, road, _, accent = row
    out = []
    if kind == "hills":
        out.append('<circle cx="880" cy="190" r="70" fill="#FFF3A6"/>')
        for cx, cy in ((220, 160), (640, 230), (980, 120)):
            out.append('<ellipse cx="%d" cy="%d" rx="80" ry="26" fill="%s" fill-opacity="0.9"/>' % (cx, cy, accent))
            out.append('<ellipse cx="%d" cy="%d" rx="50" ry="30" fill="%s" fill-opacity="0.9"/>' % (cx - 30, cy - 14, accent))
        for x in (150, 420, 700, 960):
            out.append(tree(x, 600 + 10 * math.sin(x), 1.2, "#3E9E4F"))
    elif kind == "dunes":
        out.append('<circle cx="820" cy="210" r="90" fill="#FFF1B0"/>')
        for x in (190, 640, 1000):
            out.append('<path d="M%d,640 v-90 a16,16 0 0 1 32,0 v90 z" fill="%s"/>' % (x, accent))
            out.append('<path d="M%d,590 h-22 v-34 a11,11 0 0 1 22,0 z" fill="%s"/>' % (x, accent))
            out.append('<path d="M%d,580 h22 v-44 a11,11 0 0 1 -22,0 z" fill="%s" transform="translate(%d,0)"/>' % (x + 32, accent, 0))
        out.append('<path d="M420,560 l90,-120 l90,120 z" fill="#E0A050"/><path d="M510,440 l90,120 h-50 z" fill="#C78636"/>')
    elif kind == "sea":
        out.append('<circle cx="300" cy="230" r="80" fill="#FFE27A"/>')
        for i in range(3):
            y = 520 + 50 * i
            out.append('<path d="%s" fill="none" stroke="#FFFFFF" stroke-opacity="0.55" stroke-width="8"/>'
                       % " ".join("M%d,%d q35,-22 70,0" % (x + 40 * i, y) for x in range(0, TILE_W, 280)))
        out.append('<path d="M760,560 h150 l-25,40 h-100 z" fill="#B5643A"/><path d="M830,560 v-130 l70,110 z" fill="#FFFFFF"/>')
    elif kind == "night":
        out.append('<circle cx="860" cy="200" r="70" fill="#FFF6C8"/><circle cx="890" cy="180" r="60" fill="%s"/>' % sky_top)
        for _ in range(26):
            x, y, r = rnd() * TILE_W, rnd() * 520, 2 + rnd() * 4
            out.append('<circle cx="%.0f" cy="%.0f" r="%.1f" fill="%s"/>' % (x, y, r, accent))
        for x in (120, 330, 600, 900):
            out.append('<rect x="%d" y="500" width="110" height="150" rx="10" fill="#262E70"/>'
                       '<rect x="%d" y="540" width="26" height="30" fill="#FFE680"/>'
                       '<rect x="%d" y="540" width="26" height="30" fill="#FFE680" fill-opacity="0.5"/>' % (x, x + 18, x + 64))
    elif kind == "flowers":
        out.append('<circle cx="900" cy="200" r="72" fill="#FFF2A0"/>')
        for x in range(60, TILE_W, 140):
            y = 660 + 14 * math.sin(x)
            out.append('<rect x="%d" y="%d" width="6" height="60" fill="#3E9E4F"/>' % (x - 3, y - 60))
            for k in range(5):
                a = 2 * math.pi * k / 5
                out.append('<circle cx="%.1f" cy="%.1f" r="13" fill="%s"/>' % (x + 16 * math.cos(a), y - 70 + 16 * math.sin(a), accent))
            out.append('<circle cx="%d" cy="%d" r="10" fill="#FFD23F"/>' % (x, y - 70))
    elif kind == "peaks":
        for x, h, c in ((160, 360, far), (520, 440, near), (900, 380, far)):
            out.append('<path d="M%d,700 L%d,%d L%d,700 Z" fill="%s"/>' % (x - 260, x, 700 - h, x + 260, c))
            out.append('<path d="M%d,%d L%d,%d L%d,%d L%d,%d L%d,%d Z" fill="#FFFFFF"/>'
                       % (x - 70, 700 - h + 110, x, 700 - h, x + 70, 700 - h + 110, x + 30, 700 - h + 90, x - 20, 700 - h + 120))
    elif kind == "candy":
        for x in (170, 520, 880):
            out.append('<rect x="%d" y="420" width="14" height="230" fill="#FFFFFF"/>' % (x - 7))
            out.append('<circle cx="%d" cy="400" r="60" fill="%s"/><circle cx="%d" cy="400" r="40" fill="#FFFFFF"/>'
                       '<circle cx="%d" cy="400" r="22" fill="%s"/>' % (x, accent, x, x, accent))
        for x in (340, 700, 1040):
            out.append('<path d="M%d,210 c-30,-40 -80,0 0,50 c80,-50 30,-90 0,-50 z" fill="#FF5C8A" fill-opacity="0.8"/>' % x)
    elif kind == "autumn":
        out.append('<circle cx="880" cy="210" r="80" fill="#FFE08A"/>')
        for x in (150, 420, 720, 980):
            out.append(tree(x, 620, 1.3, "#E8742C" if x % 2 else accent))
        for _ in range(18):
            x, y = rnd() * TILE_W, 120 + rnd() * 420
            out.append('<ellipse cx="%.0f" cy="%.0f" rx="10" ry="5" fill="#E8742C" transform="rotate(%d %.0f %.0f)"/>'
                       % (x, y, int(rnd() * 180), x, y))
    elif kind == "planets":
        for _ in range(40):
            x, y, r = rnd() * TILE_W, rnd() * 700, 1.5 + rnd() * 3
            out.append('<circle cx="%.0f" cy="%.0f" r="%.1f" fill="#FFFFFF"/>' % (x, y, r))
        out.append('<circle cx="300" cy="260" r="90" fill="#FF8A5C"/><ellipse cx="300" cy="260" rx="150" ry="26" fill="none" stroke="%s" stroke-width="10"/>' % accent)
        out.append('<circle cx="860" cy="420" r="56" fill="#7CF2FF"/><circle cx="840" cy="400" r="14" fill="#FFFFFF" fill-opacity="0.4"/>')
    elif kind == "town":
        out.append('<circle cx="200" cy="200" r="66" fill="#FFF2A6"/>')
        x = 20
        heights = (260, 180, 320, 220, 280, 200, 240, 300)
        for k, h in enumerate(heights):
            w = 120
            out.append('<rect x="%d" y="%d" width="%d" height="%d" rx="8" fill="%s"/>' % (x, 700 - h, w, h, "#6A7A90" if k % 2 else "#8594A8"))
            for wy in range(700 - h + 30, 660, 60):
                out.append('<rect x="%d" y="%d" width="26" height="30" rx="4" fill="%s"/><rect x="%d" y="%d" width="26" height="30" rx="4" fill="%s"/>'
                           % (x + 20, wy, accent, x + 72, wy, accent))
            x += w + 20
    return "".join(out)


def background(index):
    row = theme_row(index)
    sky_top, sky_bottom, far, near, road, kind, _ = row
    seed = [index * 7919 + 13]

    def rnd():
        seed[0] = (seed[0] * 1103515245 + 12345) & 0x7FFFFFFF
        return seed[0] / 0x7FFFFFFF

    defs = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>' % (sky_top, sky_bottom))
    body = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (TILE_W, TILE_H)]
    body.append('<path d="%s" fill="%s"/>' % (wave_path(600, 36, 2, index * 0.7, TILE_H), far))
    body.append(motif(kind, row, rnd))
    body.append('<path d="%s" fill="%s"/>' % (wave_path(700, 22, 3, index * 1.3, TILE_H), near))
    # the road the nodes stand on, with a soft rim, straight so tiles join
    body.append('<rect x="0" y="%.1f" width="%d" height="64" fill="#000000" fill-opacity="0.10"/>' % (ROAD_Y - 26, TILE_W))
    body.append('<rect x="0" y="%.1f" width="%d" height="52" fill="%s"/>' % (ROAD_Y - 32, TILE_W, road))
    body.append('<path d="%s" stroke="#FFFFFF" stroke-opacity="0.7" stroke-width="8" stroke-linecap="round"/>'
                % " ".join("M%d,%.1f h34" % (x, ROAD_Y - 6) for x in range(35, TILE_W, 70)))
    # tufts under the road
    for x in range(0, TILE_W, 160):
        body.append('<ellipse cx="%d" cy="%.0f" rx="44" ry="14" fill="#000000" fill-opacity="0.08"/>' % (x + 80, ROAD_Y + 120))
    return svg(TILE_W, TILE_H, "\n".join(body), defs)


def ring(size, outer, inner, core, shine=True):
    c = size / 2
    body = ['<circle cx="%g" cy="%g" r="%g" fill="#000000" fill-opacity="0.18"/>' % (c, c + size * 0.04, c * 0.96),
            '<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (c, c, c * 0.96, outer),
            '<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (c, c, c * 0.80, inner),
            '<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (c, c, c * 0.66, core)]
    if shine:
        body.append('<path d="M%g,%g A%g,%g 0 0 1 %g,%g" fill="none" stroke="#FFFFFF" stroke-opacity="0.7" '
                    'stroke-width="%g" stroke-linecap="round"/>'
                    % (c - c * 0.5, c - c * 0.1, c * 0.55, c * 0.55, c - c * 0.05, c - c * 0.55, size * 0.05))
    return svg(size, size, "\n".join(body))


def star(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + 180 * i / n)
        pts.append("%.2f,%.2f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return " ".join(pts)


def coin(cx, cy, r):
    return ('<circle cx="%g" cy="%g" r="%g" fill="#C9650A"/><circle cx="%g" cy="%g" r="%g" fill="#FFB62E"/>'
            '<circle cx="%g" cy="%g" r="%g" fill="#FFD95A"/><polygon points="%s" fill="#F29A0E"/>'
            % (cx, cy + r * 0.12, r, cx, cy, r, cx, cy, r * 0.74, star(cx, cy, r * 0.45, r * 0.2)))


def chest(open_lid):
    w, h = 240, 220
    body = ['<ellipse cx="120" cy="206" rx="104" ry="12" fill="#000000" fill-opacity="0.2"/>',
            '<rect x="22" y="96" width="196" height="110" rx="18" fill="#8A4B1F"/>',
            '<rect x="30" y="104" width="180" height="94" rx="14" fill="#B8652A"/>',
            '<rect x="22" y="128" width="196" height="16" fill="#F2B33D"/>',
            '<rect x="58" y="96" width="18" height="110" fill="#F2B33D"/><rect x="164" y="96" width="18" height="110" fill="#F2B33D"/>']
    if open_lid:
        body.insert(1, '<path d="M40,100 L120,10 L200,100 Z" fill="#FFE680" fill-opacity="0.55"/>')
        body.insert(2, '<path d="M30,100 L44,40 Q120,22 196,40 L210,100 Z" fill="#6B3514"/>'
                       '<path d="M40,96 L52,48 Q120,32 188,48 L200,96 Z" fill="#8A4B1F"/>')
        body.append('<ellipse cx="120" cy="100" rx="92" ry="18" fill="#5A2C0F"/>')
        body.append(coin(92, 92, 20) + coin(128, 86, 22) + coin(156, 96, 16))
    else:
        body.append('<path d="M22,106 Q22,40 120,40 Q218,40 218,106 Z" fill="#8A4B1F"/>')
        body.append('<path d="M30,104 Q30,48 120,48 Q210,48 210,104 Z" fill="#CF7A35"/>')
        body.append('<rect x="58" y="44" width="18" height="62" fill="#F2B33D"/><rect x="164" y="44" width="18" height="62" fill="#F2B33D"/>')
        body.append('<rect x="100" y="92" width="40" height="48" rx="10" fill="#FFD95A" stroke="#8A4B1F" stroke-width="4"/>')
        body.append('<circle cx="120" cy="112" r="7" fill="#8A4B1F"/><rect x="117" y="112" width="6" height="16" fill="#8A4B1F"/>')
        body.append('<path d="M46,74 Q80,54 116,52" fill="none" stroke="#FFFFFF" stroke-opacity="0.5" stroke-width="8" stroke-linecap="round"/>')
    return svg(w, h, "\n".join(body))


def lid():
    return svg(240, 120, '<path d="M22,106 Q22,40 120,40 Q218,40 218,106 Z" fill="#8A4B1F"/>'
                         '<path d="M30,104 Q30,48 120,48 Q210,48 210,104 Z" fill="#CF7A35"/>'
                         '<rect x="58" y="44" width="18" height="62" fill="#F2B33D"/>'
                         '<rect x="164" y="44" width="18" height="62" fill="#F2B33D"/>')


def pile(high):
    w, h = 320, 240
    coins = [(70, 200, 40), (130, 206, 44), (200, 204, 42), (260, 200, 38), (100, 160, 40), (170, 164, 44),
             (236, 160, 40), (136, 120, 42), (204, 122, 40), (170, 82, 42)]
    if not high:
        coins = coins[:7]
    body = ['<ellipse cx="160" cy="226" rx="150" ry="14" fill="#000000" fill-opacity="0.18"/>']
    body += [coin(x, y, r) for x, y, r in coins]
    if high:
        body.append('<polygon points="%s" fill="#FFFFFF"/>' % star(250, 70, 18, 6, 4, 0))
    return svg(w, h, "\n".join(body))


def light():
    rays = []
    for i in range(16):
        a0, a1 = math.radians(i * 22.5 - 5), math.radians(i * 22.5 + 5)
        rays.append('<path d="M200,200 L%.1f,%.1f L%.1f,%.1f Z" fill="#FFF4B8" fill-opacity="%s"/>'
                    % (200 + 200 * math.cos(a0), 200 + 200 * math.sin(a0), 200 + 200 * math.cos(a1),
                       200 + 200 * math.sin(a1), "0.75" if i % 2 else "0.45"))
    defs = ('<radialGradient id="g" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#FFFFFF" stop-opacity="0.95"/>'
            '<stop offset="0.45" stop-color="#FFE680" stop-opacity="0.5"/><stop offset="1" stop-color="#FFE680" stop-opacity="0"/></radialGradient>')
    return svg(400, 400, "".join(rays) + '<circle cx="200" cy="200" r="200" fill="url(#g)"/>', defs)


def write(out, name, text):
    path = os.path.join(out, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=DEFAULT_OUT)
    args = parser.parse_args()
    out = args.out
    for i in range(34):
        write(out, "Backgrounds/theme%d.svg" % i, background(i))
    write(out, "NodeLarge.svg", ring(176, "#FFFFFF", "#FFB62E", "#FF8A3D"))
    write(out, "NodeMedium.svg", ring(132, "#FFFFFF", "#7B5CF0", "#9A7DFF"))
    write(out, "NodeSmall.svg", ring(88, "#FFFFFF", "#C9D2E3", "#E8EDF6", shine=False))
    write(out, "Tick.svg", svg(100, 100, '<circle cx="50" cy="52" r="46" fill="#1F9D57"/><circle cx="50" cy="48" r="46" fill="#33C46F"/>'
                                         '<path d="M28,50 L44,66 L74,34" fill="none" stroke="#FFFFFF" stroke-width="12" '
                                         'stroke-linecap="round" stroke-linejoin="round"/>'))
    write(out, "Gold.svg", svg(160, 120, '<rect x="6" y="14" width="148" height="96" rx="48" fill="#E08A00"/>'
                                         '<rect x="6" y="6" width="148" height="96" rx="48" fill="#FFD54A"/>'
                                         + coin(50, 54, 34)))
    write(out, "Marker.svg", svg(120, 150, '<ellipse cx="60" cy="142" rx="26" ry="7" fill="#000000" fill-opacity="0.2"/>'
                                           '<path d="M60,140 C20,90 8,72 8,54 A52,52 0 0 1 112,54 C112,72 100,90 60,140 Z" fill="#E8455C"/>'
                                           '<path d="M60,130 C26,88 16,72 16,54 A44,44 0 0 1 104,54 C104,72 94,88 60,130 Z" fill="#FF6B7F"/>'
                                           '<circle cx="60" cy="54" r="30" fill="#FFFFFF"/>'
                                           '<polygon points="%s" fill="#FFC23A"/>' % star(60, 56, 22, 9)))
    write(out, "ChestClosed.svg", chest(False))
    write(out, "ChestOpen.svg", chest(True))
    write(out, "ChestLid.svg", lid())
    write(out, "GoldPileLow.svg", pile(False))
    write(out, "GoldPileHigh.svg", pile(True))
    write(out, "Light.svg", light())
    write(out, "Spark.svg", svg(64, 64, '<polygon points="%s" fill="#FFFFFF"/>' % star(32, 32, 30, 8, 4, 0)))
    write(out, "CoinSpark.svg", svg(64, 64, coin(32, 30, 28)))
    write(out, "Lock.svg", svg(80, 96, '<path d="M20,44 V30 A20,20 0 0 1 60,30 V44" fill="none" stroke="#8C96AD" stroke-width="10"/>'
                                       '<rect x="8" y="40" width="64" height="52" rx="14" fill="#AEB7CC"/>'
                                       '<circle cx="40" cy="62" r="8" fill="#6F7891"/>'))
    write(out, "PathDot.svg", svg(40, 40, '<circle cx="20" cy="20" r="18" fill="#FFFFFF"/>'))
    write(out, "Wave.svg", svg(200, 200, '<circle cx="100" cy="100" r="92" fill="none" stroke="#FFFFFF" stroke-width="14"/>'))


if __name__ == "__main__":
    main()
