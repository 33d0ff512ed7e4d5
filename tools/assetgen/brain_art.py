#!/usr/bin/env python3
"""Draws the brain-rank art into assets/Sprites/.

    python3 tools/assetgen/brain_art.py [--out DIR]

  NewBrains/brainNN.svg       the coloured brain of rank NN (01..19)
  NewBrains/brainNNLock.svg   the same brain, dark: the rank not reached yet (and the empty part of
                              the fill on the finish screen)
  BrainMasks/brainNNmask.svg  its silhouette in white, for clipping shines to the brain
  BrainMap/*.svg              the brain map's bars, badge, highlight rays, shine, particle, arrow,
                              counter pill and the soft halo behind a brain

Every rank is a brain of the same family that grows up with the player: it gets bigger, its colour
walks round the colour wheel from bubble-gum pink to gold, it gains folds, and it
collects ornaments (sparkles from rank 2, an aura from 8, an orbit from 12, a crown from 16, a gem from 18). All SVG, rasterised by SDL_image at
the size it is drawn. The output is committed; run this again after changing it. Standard library
only.
"""

import argparse
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "Sprites"))

SIZE = 512
RANKS = 19
# Every brain picture declares the same size; the game draws it in a 3:2 box.
PICTURE_W, PICTURE_H = 600, 400

# Where the brain's body starts and ends in its picture, as fractions of the height from the bottom.
# The finish screen's fill runs between these two, so the pictures are framed to match them.
FILL_OFFSETS = [
    (0.085, 0.92), (0.04, 0.94), (0.062, 0.92), (0.039, 0.932), (0.05, 0.943), (0.055, 0.95), (0.044, 0.932),
    (0.038, 0.931), (0.055, 0.926), (0.038, 0.931), (0.038, 0.931), (0.06, 0.942), (0.06, 0.931), (0.066, 0.931),
    (0.055, 0.937), (0.055, 0.937), (0.044, 0.915), (0.055, 0.937), (0.055, 0.937),
]

# Base colour of each rank: pink, coral, peach, amber, sun, lime, leaf, mint, teal, aqua, sky, azure,
# indigo, violet, orchid, magenta, ruby, rose gold, gold.
COLOURS = [
    "#FF8FB8", "#FF7F7F", "#FF9F6B", "#FFB347", "#FFD23F", "#C5E04A", "#7ED957", "#4FD6A0", "#32C4C0",
    "#3EC6F0", "#52A8FF", "#4A86F7", "#6C6CF5", "#8E62F0", "#B45CEB", "#E052C8", "#E8476F", "#F0917A",
    "#FFC93C",
]


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(rgb):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(c)))) for c in rgb)


def mix(a, b, t):
    ra, rb = hex_rgb(a), hex_rgb(b)
    return rgb_hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def darker(c, t):
    return mix(c, "#2A1538", t)


def lighter(c, t):
    return mix(c, "#FFFFFF", t)


class Shape:
    """A brain: two hemispheres made of overlapping lobes, with folds drawn inside."""

    def __init__(self, rank):
        self.rank = rank
        self.rng = random.Random(1000 + rank)
        growth = (rank - 1) / (RANKS - 1)
        self.scale = 0.74 + 0.22 * growth
        self.cx, self.cy = 256.0, 282.0
        w, h = (176.0 + 24.0 * growth) * self.scale, 150.0 * self.scale
        self.w, self.h = w, h
        # Lobes of each hemisphere: circles along an arc, a little fuller at the top.
        lobes = []
        count = 7 + rank // 4
        for side in (-1, 1):
            hx = self.cx + side * w * 0.47
            for i in range(count):
                t = i / (count - 1)
                ang = math.pi * (0.05 + 0.9 * t)  # from the middle line round the outer edge
                x = hx - side * math.cos(ang) * w * 0.42
                y = self.cy - math.sin(ang) * h * 0.78 + h * 0.12
                r = h * (0.36 + 0.05 * math.sin(t * math.pi)) * (1.0 + self.rng.uniform(-0.04, 0.04))
                lobes.append((x, y, r))
            # the bottom of the hemisphere
            lobes.append((hx - side * w * 0.05, self.cy + h * 0.22, h * 0.5))
            lobes.append((hx + side * w * 0.2, self.cy + h * 0.18, h * 0.46))
        self.lobes = lobes

    def body_bounds(self):
        """Top and bottom of the body (lobes, stem, outline) in drawing units."""
        top = min(y - r - 7 for x, y, r in self.lobes)
        bottom = max(max(y + r + 7 for x, y, r in self.lobes), self.cy + self.h * 0.62 + 44 * self.scale + 7)
        return top, bottom

    def frame(self):
        """The view box that puts the body between the rank's fill offsets: (x, y, w, h)."""
        start, end = FILL_OFFSETS[self.rank - 1]
        top, bottom = self.body_bounds()
        vh = (bottom - top) / (end - start)
        vw = vh * PICTURE_W / PICTURE_H
        return self.cx - vw / 2, top - (1.0 - end) * vh, vw, vh

    def header(self):
        x, y, w, h = self.frame()
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%.2f %.2f %.2f %.2f">'
                % (PICTURE_W, PICTURE_H, x, y, w, h))

    def circles(self, grow, fill, extra=""):
        return "\n".join(
            '  <circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"%s/>' % (x, y, r + grow, fill, extra)
            for x, y, r in self.lobes)

    def folds(self, colour, width):
        """Curly fold lines in each hemisphere; more of them, and curlier, as the rank grows."""
        out = []
        per_side = 3 + self.rank // 3
        for side in (-1, 1):
            hx = self.cx + side * self.w * 0.47
            for i in range(per_side):
                t = (i + 0.5) / per_side
                ang = math.pi * (0.12 + 0.76 * t)
                rad = self.w * (0.18 + 0.2 * self.rng.random())
                x0 = hx - side * math.cos(ang) * rad * 0.5
                y0 = self.cy - math.sin(ang) * self.h * 0.55 + self.h * 0.2
                x1 = hx - side * math.cos(ang) * rad * 1.25
                y1 = self.cy - math.sin(ang) * self.h * 0.95 + self.h * 0.25
                bend = self.h * (0.12 + 0.06 * self.rng.random()) * (1 if i % 2 else -1)
                mx, my = (x0 + x1) / 2 + bend, (y0 + y1) / 2 - bend * 0.5
                d = "M%.1f %.1f Q%.1f %.1f %.1f %.1f" % (x0, y0, mx, my, x1, y1)
                if self.rank >= 6 and i % 2 == 0:
                    # a little hook at the end: the older brains look more wrinkled
                    d += " q%.1f %.1f %.1f %.1f" % (side * 10 * self.scale, -14 * self.scale,
                                                    side * 22 * self.scale, -4 * self.scale)
                out.append('  <path d="%s" fill="none" stroke="%s" stroke-width="%.1f" stroke-linecap="round"/>'
                           % (d, colour, width))
            # a long curl along the lower part of the hemisphere
            x0 = hx - side * self.w * 0.34
            y0 = self.cy + self.h * 0.3
            x1 = hx + side * self.w * 0.3
            out.append('  <path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" fill="none" stroke="%s" stroke-width="%.1f" '
                       'stroke-linecap="round"/>' % (x0, y0, hx, y0 + self.h * 0.2, x1, y0 - self.h * 0.05,
                                                     colour, width))
        # the middle line between the two hemispheres
        out.append('  <path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" fill="none" stroke="%s" stroke-width="%.1f" '
                   'stroke-linecap="round"/>' % (self.cx, self.cy - self.h * 0.72, self.cx + 8, self.cy,
                                                 self.cx, self.cy + self.h * 0.55, colour, width * 1.15))
        return "\n".join(out)

    def stem(self, fill, outline, grow):
        x, y = self.cx + self.w * 0.18, self.cy + self.h * 0.62
        return ('  <ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s"/>\n'
                '  <ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s"/>'
                % (x, y, 30 * self.scale + grow, 44 * self.scale + grow, outline,
                   x, y, 30 * self.scale, 44 * self.scale, fill))


def star(cx, cy, r, fill, opacity=1.0):
    pts = []
    for i in range(8):
        a = math.pi / 4 * i - math.pi / 2
        rr = r if i % 2 == 0 else r * 0.32
        pts.append("%.1f,%.1f" % (cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    return '  <polygon points="%s" fill="%s" fill-opacity="%.2f"/>' % (" ".join(pts), fill, opacity)


def crown(cx, top, width, gold, gem, big):
    h = width * 0.55
    y = top
    pts = [(cx - width / 2, y + h), (cx - width / 2, y + h * 0.25), (cx - width / 4, y + h * 0.6),
           (cx, y), (cx + width / 4, y + h * 0.6), (cx + width / 2, y + h * 0.25), (cx + width / 2, y + h)]
    s = '  <polygon points="%s" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>\n' % (
        " ".join("%.1f,%.1f" % p for p in pts), gold, darker(gold, 0.35))
    s += '  <rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="6" fill="%s"/>\n' % (
        cx - width / 2, y + h - 6, width, 16, darker(gold, 0.15))
    for px in (cx - width / 2, cx, cx + width / 2):
        py = y + (0 if px == cx else h * 0.25)
        s += '  <circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>\n' % (px, py, 8 if big else 6, lighter(gold, 0.4))
    if big:
        s += '  <circle cx="%.1f" cy="%.1f" r="11" fill="%s" stroke="#FFFFFF" stroke-width="3"/>\n' % (
            cx, y + h * 0.7, gem)
    return s


def brain_svg(rank, locked):
    shape = Shape(rank)
    fx, fy, fw, fh = shape.frame()
    base = COLOURS[rank - 1]
    if locked:
        body, outline, fold, shade, shine = "#3B3F5C", "#23263A", "#2C2F47", "#32354F", "#5A5F85"
    else:
        body = base
        outline = darker(base, 0.55)
        fold = darker(base, 0.32)
        shade = darker(base, 0.12)
        shine = lighter(base, 0.65)
    out = [shape.header()]
    out.append("  <!-- rank %d%s -->" % (rank, ", locked" if locked else ""))
    out.append('  <defs><radialGradient id="aura" cx="0.5" cy="0.5" r="0.5">'
               '<stop offset="0.4" stop-color="%s" stop-opacity="0.6"/>'
               '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient></defs>'
               % (lighter(base, 0.35), base))
    if not locked and rank >= 8:
        grow = 0.8 + 0.2 * (rank - 8) / 11
        out.append('  <ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="url(#aura)"/>'
                   % (fx + fw / 2, fy + fh / 2, fw / 2 * grow, fh / 2 * grow))
    orbit = (shape.w * 1.25, shape.h * 0.46)
    if rank >= 12:
        # an orbit round the brain, with two bright moons on it
        col = "#4A4F70" if locked else lighter(base, 0.5)
        out.append('  <ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="none" stroke="%s" stroke-width="6" '
                   'stroke-opacity="0.8" transform="rotate(-14 %.1f %.1f)"/>'
                   % (shape.cx, shape.cy, orbit[0], orbit[1], col, shape.cx, shape.cy))
    out.append(shape.stem(shade, outline, 7))
    out.append(shape.circles(7, outline))
    out.append(shape.circles(0, body))
    # shading: the lower half a shade deeper, a soft light on the top of each hemisphere
    out.append('  <ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" fill-opacity="0.55"/>'
               % (shape.cx, shape.cy + shape.h * 0.45, shape.w * 0.95, shape.h * 0.38, shade))
    out.append(shape.folds(fold, 9 * shape.scale + 2))
    for side in (-1, 1):
        out.append('  <ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" fill-opacity="%.2f" '
                   'transform="rotate(%d %.1f %.1f)"/>'
                   % (shape.cx + side * shape.w * 0.52, shape.cy - shape.h * 0.62, shape.w * 0.2, shape.h * 0.12,
                      shine, 0.35 if locked else 0.7, side * 20, shape.cx + side * shape.w * 0.52,
                      shape.cy - shape.h * 0.62))
    if not locked:
        # a cheerful little glint
        out.append('  <circle cx="%.1f" cy="%.1f" r="%.1f" fill="#FFFFFF" fill-opacity="0.9"/>'
                   % (shape.cx - shape.w * 0.62, shape.cy - shape.h * 0.55, 9 * shape.scale))
    if rank >= 12:
        col = "#5A5F85" if locked else "#FFFFFF"
        t = math.radians(-14)
        for a in (0.25, 3.5):
            rx, ry = math.cos(a) * orbit[0], math.sin(a) * orbit[1]
            x = shape.cx + rx * math.cos(t) - ry * math.sin(t)
            y = shape.cy + rx * math.sin(t) + ry * math.cos(t)
            out.append('  <circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (x, y, 11 * shape.scale + 3, col))
    if rank >= 2:
        # sparkles in the margins beside the brain, more of them as the rank grows
        col = "#565B80" if locked else "#FFF4B8"
        rng = random.Random(77 + rank)
        n = min(rank - 1, 8)
        top, bottom = shape.body_bounds()
        margin = (fw - 2 * (shape.w * 0.89 + shape.h * 0.41)) / 2
        for i in range(n):
            side = -1 if i % 2 == 0 else 1
            level = (i // 2 + 0.5) / ((n + 1) // 2)
            x = shape.cx + side * (fw / 2 - max(margin, 30) * (0.45 + 0.2 * rng.random()))
            y = top + (bottom - top) * (0.1 + 0.75 * level)
            out.append(star(x, y, 10 + 7 * rng.random() + rank * 0.3, col, 0.95))
    if rank >= 16:
        gold = "#6A6F95" if locked else ("#FFD54A" if rank < 19 else "#FFE066")
        gem = "#4A4F70" if locked else ("#FF4F8B" if rank < 19 else "#4FC3FF")
        top, _ = shape.body_bounds()
        width = fh * (0.3 if rank < 18 else 0.36)
        out.append(crown(shape.cx, max(fy + 8, top - width * 0.4), width, gold, gem, rank >= 18))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def mask_svg(rank):
    shape = Shape(rank)
    out = [shape.header()]
    out.append("  <!-- silhouette of rank %d -->" % rank)
    out.append(shape.stem("#FFFFFF", "#FFFFFF", 7))
    out.append(shape.circles(7, "#FFFFFF"))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def bar_svg(top, bottom):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="48" height="240" viewBox="0 0 48 240">\n'
            '  <defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="0">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient></defs>\n'
            '  <rect x="4" y="0" width="40" height="240" rx="20" fill="%s"/>\n'
            '  <rect x="8" y="4" width="32" height="232" rx="16" fill="url(#g)"/>\n'
            '  <rect x="14" y="14" width="8" height="200" rx="4" fill="#FFFFFF" fill-opacity="0.45"/>\n'
            '</svg>\n') % (top, bottom, darker(bottom, 0.35))


def badge_svg():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="720" height="200" viewBox="0 0 720 200">\n'
            '  <!-- ribbon ends -->\n'
            '  <polygon points="20,70 120,70 120,170 20,170 60,120" fill="#C2417A"/>\n'
            '  <polygon points="700,70 600,70 600,170 700,170 660,120" fill="#C2417A"/>\n'
            '  <polygon points="120,170 150,150 150,190" fill="#8E2456"/>\n'
            '  <polygon points="600,170 570,150 570,190" fill="#8E2456"/>\n'
            '  <rect x="100" y="30" width="520" height="140" rx="40" fill="#B23068"/>\n'
            '  <rect x="104" y="26" width="512" height="136" rx="38" fill="#FF5C9A"/>\n'
            '  <rect x="124" y="40" width="472" height="30" rx="15" fill="#FFFFFF" fill-opacity="0.28"/>\n'
            '</svg>\n')


def rays_svg():
    rays = "\n".join('    <polygon points="200,200 186,0 214,0" transform="rotate(%d 200 200)"/>' % (i * 20)
                     for i in range(18))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="800" height="800" viewBox="0 0 400 400">\n'
            '  <defs><radialGradient id="r" gradientUnits="userSpaceOnUse" cx="200" cy="200" r="200">'
            '<stop offset="0.1" stop-color="#FFFFFF" stop-opacity="1"/>'
            '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient></defs>\n'
            '  <g fill="url(#r)">\n%s\n  </g>\n</svg>\n') % rays


def halo_svg():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400" viewBox="0 0 200 200">\n'
            '  <defs><radialGradient id="h" gradientUnits="userSpaceOnUse" cx="100" cy="100" r="100">'
            '<stop offset="0" stop-color="#FFFFFF" stop-opacity="0.85"/>'
            '<stop offset="0.5" stop-color="#FFFFFF" stop-opacity="0.3"/>'
            '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient></defs>\n'
            '  <circle cx="100" cy="100" r="100" fill="url(#h)"/>\n</svg>\n')


def shine_svg():
    # a diagonal band of light that sweeps across a brain
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="512" viewBox="0 0 256 512">\n'
            '  <defs><linearGradient id="s" x1="0" y1="0" x2="1" y2="0">'
            '<stop offset="0" stop-color="#FFFFFF" stop-opacity="0"/>'
            '<stop offset="0.5" stop-color="#FFFFFF" stop-opacity="0.85"/>'
            '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></linearGradient></defs>\n'
            '  <rect x="0" y="0" width="256" height="512" fill="url(#s)"/>\n</svg>\n')


def particle_svg():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">\n'
            + star(32, 32, 30, "#FFFFFF").replace("  ", "  ", 1) + "\n"
            '  <circle cx="32" cy="32" r="7" fill="#FFFFFF"/>\n</svg>\n')


def arrow_svg():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120" viewBox="0 0 120 120">\n'
            '  <path d="M60 100 L60 34" stroke="#2F8F4E" stroke-width="26" stroke-linecap="round"/>\n'
            '  <path d="M26 56 L60 20 L94 56" fill="none" stroke="#2F8F4E" stroke-width="26" '
            'stroke-linecap="round" stroke-linejoin="round"/>\n'
            '  <path d="M60 100 L60 34" stroke="#6BE38F" stroke-width="14" stroke-linecap="round"/>\n'
            '  <path d="M26 56 L60 20 L94 56" fill="none" stroke="#6BE38F" stroke-width="14" '
            'stroke-linecap="round" stroke-linejoin="round"/>\n</svg>\n')


def pill_svg():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="360" height="120" viewBox="0 0 360 120">\n'
            '  <rect x="0" y="8" width="360" height="112" rx="56" fill="#1E1A3A" fill-opacity="0.35"/>\n'
            '  <rect x="0" y="0" width="360" height="110" rx="55" fill="#FFFFFF"/>\n'
            '  <rect x="6" y="6" width="348" height="98" rx="49" fill="#FFF6E0"/>\n</svg>\n')


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=DEFAULT_OUT)
    args = parser.parse_args()
    for rank in range(1, RANKS + 1):
        name = "brain%02d" % rank
        write(os.path.join(args.out, "NewBrains", name + ".svg"), brain_svg(rank, False))
        write(os.path.join(args.out, "NewBrains", name + "Lock.svg"), brain_svg(rank, True))
        write(os.path.join(args.out, "BrainMasks", name + "mask.svg"), mask_svg(rank))
    m = os.path.join(args.out, "BrainMap")
    write(os.path.join(m, "BarGreen.svg"), bar_svg("#8BF0A8", "#35C46A"))
    write(os.path.join(m, "BarOrange.svg"), bar_svg("#FFD08A", "#FF9A2E"))
    write(os.path.join(m, "BarGray.svg"), bar_svg("#C9CCD9", "#9297AD"))
    write(os.path.join(m, "Badge.svg"), badge_svg())
    write(os.path.join(m, "Highlight.svg"), rays_svg())
    write(os.path.join(m, "Halo.svg"), halo_svg())
    write(os.path.join(m, "Shine.svg"), shine_svg())
    write(os.path.join(m, "Particle.svg"), particle_svg())
    write(os.path.join(m, "Arrow.svg"), arrow_svg())
    write(os.path.join(m, "CounterPill.svg"), pill_svg())


if __name__ == "__main__":
    main()
