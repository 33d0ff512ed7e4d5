#!/usr/bin/env python3
"""Draws the letter-box art of the default theme into assets/Sprites/LetterBox/.

    python3 tools/assetgen/letterbox_art.py [--font PATH] [--out DIR]

Everything is plain SVG that SDL_image (nanosvg) rasterises at the size it is drawn, so the cells
stay sharp on any window:

  Letters/<name>.svg   one picture per letter of the two game alphabets. The outlines are read
                       from the system's Quicksand Bold (fonts-quicksand) by the small TrueType
                       reader below, so the board speaks the same rounded typeface as the rest of
                       the game; the letters are white so the theme can tint them.
  Face*.svg, Lip*.svg  the two-part cell: a bright face over a darker lip, one pair per look
                       (normal, selected, hint, wrong).
  Shadow.svg           the soft shadow under the bottom row.
  Reveal.svg, Shine.svg, Glow.svg   the reveal frame, the hint shine sweep and the spark of the
                       explosion trail.
  Touch/Touch_<t><r><b><l>.svg   the falling-words path marks: a dot with a bar towards every
                       selected neighbour (flags 1/0 for top, right, bottom, left).
  ShuffleSpinner.svg   the turning picture of the board-shuffle overlay.

The output is committed; run this again after changing it. Standard library only.
"""

import argparse
import os
import struct
import sys

DEFAULT_FONT = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "Sprites", "LetterBox"))

# Picture name -> (file name, the capital letter drawn). The names are the ones the letter service
# asks for; a file name stays ASCII so the asset tree travels well.
LETTERS = [
    ("a", "a", "A"), ("b", "b", "B"), ("c", "c", "C"), ("ç", "c-cedilla", "Ç"), ("d", "d", "D"),
    ("e", "e", "E"), ("f", "f", "F"), ("g", "g", "G"), ("ğ", "g-breve", "Ğ"), ("h", "h", "H"),
    ("ı", "i-dotless", "I"), ("i", "i-dotted", "İ"), ("j", "j", "J"), ("k", "k", "K"), ("l", "l", "L"),
    ("m", "m", "M"), ("n", "n", "N"), ("o", "o", "O"), ("ö", "o-umlaut", "Ö"), ("p", "p", "P"),
    ("r", "r", "R"), ("s", "s", "S"), ("ş", "s-cedilla", "Ş"), ("t", "t", "T"), ("u", "u", "U"),
    ("ü", "u-umlaut", "Ü"), ("v", "v", "V"), ("y", "y", "Y"), ("z", "z", "Z"), ("q", "q", "Q"),
    ("x", "x", "X"), ("w", "w", "W"),
]


# ---------------------------------------------------------------------------------------------
# A minimal TrueType reader: cmap (formats 4 and 12), loca, glyf (simple and composite glyphs).
# ---------------------------------------------------------------------------------------------

class TrueTypeFont:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        self.tables = {}
        count = struct.unpack(">H", self.data[4:6])[0]
        for i in range(count):
            tag, _, offset, length = struct.unpack(">4sIII", self.data[12 + 16 * i:28 + 16 * i])
            self.tables[tag.decode("latin-1")] = (offset, length)
        if "glyf" not in self.tables:
            raise ValueError("not a TrueType-outline font: " + path)
        head = self.tables["head"][0]
        self.units_per_em = struct.unpack(">H", self.data[head + 18:head + 20])[0]
        self.long_loca = struct.unpack(">h", self.data[head + 50:head + 52])[0] == 1
        maxp = self.tables["maxp"][0]
        self.glyph_count = struct.unpack(">H", self.data[maxp + 4:maxp + 6])[0]
        os2 = self.tables["OS/2"][0]
        version = struct.unpack(">H", self.data[os2:os2 + 2])[0]
        self.cap_height = struct.unpack(">h", self.data[os2 + 88:os2 + 90])[0] if version >= 2 else 0
        self.cmap = self._read_cmap()
        self.loca = self._read_loca()

    def _u16(self, at):
        return struct.unpack(">H", self.data[at:at + 2])[0]

    def _i16(self, at):
        return struct.unpack(">h", self.data[at:at + 2])[0]

    def _read_cmap(self):
        base = self.tables["cmap"][0]
        count = self._u16(base + 2)
        best = None
        for i in range(count):
            platform, encoding, offset = struct.unpack(">HHI", self.data[base + 4 + 8 * i:base + 12 + 8 * i])
            fmt = self._u16(base + offset)
            if platform in (0, 3) and fmt in (4, 12):
                if best is None or fmt == 12:
                    best = (fmt, base + offset)
        if best is None:
            raise ValueError("no Unicode cmap")
        fmt, at = best
        mapping = {}
        if fmt == 4:
            segs = self._u16(at + 6) // 2
            ends = at + 14
            starts = ends + 2 * segs + 2
            deltas = starts + 2 * segs
            ranges = deltas + 2 * segs
            for s in range(segs):
                end = self._u16(ends + 2 * s)
                start = self._u16(starts + 2 * s)
                delta = self._i16(deltas + 2 * s)
                range_offset = self._u16(ranges + 2 * s)
                for code in range(start, end + 1):
                    if code == 0xFFFF:
                        continue
                    if range_offset == 0:
                        glyph = (code + delta) & 0xFFFF
                    else:
                        where = ranges + 2 * s + range_offset + 2 * (code - start)
                        glyph = self._u16(where)
                        if glyph:
                            glyph = (glyph + delta) & 0xFFFF
                    if glyph:
                        mapping[code] = glyph
        else:
            groups = struct.unpack(">I", self.data[at + 12:at + 16])[0]
            for g in range(groups):
                start, end, glyph = struct.unpack(">III", self.data[at + 16 + 12 * g:at + 28 + 12 * g])
                for code in range(start, end + 1):
                    mapping[code] = glyph + code - start
        return mapping

    def _read_loca(self):
        base = self.tables["loca"][0]
        if self.long_loca:
            return [struct.unpack(">I", self.data[base + 4 * i:base + 4 * i + 4])[0]
                    for i in range(self.glyph_count + 1)]
        return [2 * self._u16(base + 2 * i) for i in range(self.glyph_count + 1)]

    def contours(self, glyph, transform=(1, 0, 0, 1, 0, 0), depth=0):
        """The glyph's contours as lists of (x, y, on_curve), font units, y up."""
        if depth > 8:
            return []
        start, end = self.loca[glyph], self.loca[glyph + 1]
        if start == end:
            return []
        at = self.tables["glyf"][0] + start
        count = self._i16(at)
        if count >= 0:
            return [self._apply(transform, c) for c in self._simple(at, count)]
        return self._composite(at, transform, depth)

    @staticmethod
    def _apply(t, contour):
        a, b, c, d, e, f = t
        return [(a * x + c * y + e, b * x + d * y + f, on) for (x, y, on) in contour]

    def _simple(self, at, count):
        p = at + 10
        end_points = [self._u16(p + 2 * i) for i in range(count)]
        p += 2 * count
        p += 2 + self._u16(p)  # instructions
        points = end_points[-1] + 1 if end_points else 0
        flags = []
        while len(flags) < points:
            flag = self.data[p]
            p += 1
            flags.append(flag)
            if flag & 8:
                repeat = self.data[p]
                p += 1
                flags.extend([flag] * repeat)
        flags = flags[:points]
        xs, ys = [], []
        value = 0
        for flag in flags:
            if flag & 2:
                dx = self.data[p]
                p += 1
                value += dx if flag & 16 else -dx
            elif not flag & 16:
                value += self._i16(p)
                p += 2
            xs.append(value)
        value = 0
        for flag in flags:
            if flag & 4:
                dy = self.data[p]
                p += 1
                value += dy if flag & 32 else -dy
            elif not flag & 32:
                value += self._i16(p)
                p += 2
            ys.append(value)
        contours = []
        first = 0
        for last in end_points:
            contours.append([(xs[i], ys[i], bool(flags[i] & 1)) for i in range(first, last + 1)])
            first = last + 1
        return contours

    def _composite(self, at, transform, depth):
        p = at + 10
        result = []
        while True:
            flags = self._u16(p)
            glyph = self._u16(p + 2)
            p += 4
            if flags & 1:
                dx, dy = self._i16(p), self._i16(p + 2)
                p += 4
            else:
                dx, dy = struct.unpack(">bb", self.data[p:p + 2])
                p += 2
            if not flags & 2:
                raise ValueError("point-matched components are not supported")
            a, b, c, d = 1.0, 0.0, 0.0, 1.0
            if flags & 8:
                a = d = self._i16(p) / 16384.0
                p += 2
            elif flags & 0x40:
                a, d = self._i16(p) / 16384.0, self._i16(p + 2) / 16384.0
                p += 4
            elif flags & 0x80:
                a, b, c, d = [self._i16(p + 2 * k) / 16384.0 for k in range(4)]
                p += 8
            ta, tb, tc, td, te, tf = transform
            # transform * component(a b c d dx dy)
            child = (ta * a + tc * b, tb * a + td * b, ta * c + tc * d, tb * c + td * d,
                     ta * dx + tc * dy + te, tb * dx + td * dy + tf)
            result.extend(self.contours(glyph, child, depth + 1))
            if not flags & 0x20:
                break
        return result

    def glyph_for(self, char):
        glyph = self.cmap.get(ord(char))
        if glyph is None:
            raise KeyError("the font has no glyph for %r" % char)
        return glyph


def contour_path(contour, to_svg):
    """SVG path data of one quadratic TrueType contour."""
    n = len(contour)
    if n == 0:
        return ""
    # Start on an on-curve point; two off-curve points in a row imply the on-curve midpoint.
    start = next((i for i, pt in enumerate(contour) if pt[2]), None)
    if start is None:
        x0 = (contour[0][0] + contour[1][0]) / 2.0
        y0 = (contour[0][1] + contour[1][1]) / 2.0
        pts = [(x0, y0, True)] + contour[1:] + contour[:1]
    else:
        pts = contour[start:] + contour[:start]
    out = []
    sx, sy = to_svg(pts[0][0], pts[0][1])
    out.append("M%s %s" % (num(sx), num(sy)))
    i = 1
    pending = None
    seq = pts[1:] + [pts[0]]
    for (x, y, on) in seq:
        if on:
            px, py = to_svg(x, y)
            if pending is None:
                out.append("L%s %s" % (num(px), num(py)))
            else:
                cx, cy = to_svg(*pending)
                out.append("Q%s %s %s %s" % (num(cx), num(cy), num(px), num(py)))
                pending = None
        else:
            if pending is not None:
                mx, my = (pending[0] + x) / 2.0, (pending[1] + y) / 2.0
                cx, cy = to_svg(*pending)
                px, py = to_svg(mx, my)
                out.append("Q%s %s %s %s" % (num(cx), num(cy), num(px), num(py)))
            pending = (x, y)
        i += 1
    out.append("Z")
    return "".join(out)


def num(v):
    text = "%.2f" % v
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


# ---------------------------------------------------------------------------------------------
# The pictures
# ---------------------------------------------------------------------------------------------

# Letter pictures are square. The capital's body (baseline to cap height) takes CAP of the square
# and sits in its middle, so every letter lines up on the board; marks above (Ğ, İ, Ö, Ü) and
# below (Ç, Ş) reach into the margins.
LETTER_BOX = 100.0
CAP = 56.0


def letter_svg(font, char):
    contours = font.contours(font.glyph_for(char))
    cap = font.cap_height or 0.7 * font.units_per_em
    scale = CAP / cap
    xs = [p[0] for c in contours for p in c]
    min_x, max_x = min(xs), max(xs)
    centre_x = (min_x + max_x) / 2.0
    baseline = LETTER_BOX / 2.0 + CAP / 2.0

    def to_svg(x, y):
        return (LETTER_BOX / 2.0 + (x - centre_x) * scale, baseline - y * scale)

    path = "".join(contour_path(c, to_svg) for c in contours)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 100 100">'
            '<path fill="#ffffff" fill-rule="nonzero" d="%s"/></svg>\n' % path)


def rounded(x, y, w, h, r, fill, extra=""):
    return ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" ry="%s" fill="%s"%s/>'
            % (num(x), num(y), num(w), num(h), num(r), num(r), fill, extra))


def svg(body, defs="", size=200):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 100 100">'
            '%s%s</svg>\n' % (size, size, "<defs>%s</defs>" % defs if defs else "", body))


# The cell: 100 x 100 units with a 3.5-unit margin each side so neighbours show a thin gap. The
# lip is the whole rounded square; the face covers it except for a band at the bottom, which is
# what gives the cell its chunky, pressable look.
MARGIN = 3.5
RADIUS = 19.0
LIP_BAND = 9.0

LOOKS = {
    # name: (face top, face bottom, lip, rim highlight)
    "": ("#FFFFFF", "#FFF0D4", "#DDA868", "#FFFFFF"),
    "Selected": ("#FFD45C", "#FFB02E", "#D9780B", "#FFF0B8"),
    "Hint": ("#8CF0B5", "#3FD488", "#1E9A5C", "#D8FFE8"),
    "Wrong": ("#FF9A8F", "#FF6B61", "#C8393A", "#FFD9D4"),
}


def face_svg(top, bottom, rim):
    w = 100 - 2 * MARGIN
    h = 100 - 2 * MARGIN - LIP_BAND
    defs = ('<linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
            '<linearGradient id="h" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s" stop-opacity="0.85"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0"/></linearGradient>' % (top, bottom, rim, rim))
    body = rounded(MARGIN, MARGIN, w, h, RADIUS, "url(#g)")
    # A soft gloss across the upper part of the face.
    body += rounded(MARGIN + 6, MARGIN + 3.2, w - 12, h * 0.42, RADIUS * 0.72, "url(#h)")
    return svg(body, defs)


def lip_svg(lip):
    w = 100 - 2 * MARGIN
    defs = ('<linearGradient id="l" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
            % (lip, shade(lip, 0.82)))
    return svg(rounded(MARGIN, MARGIN + 4, w, 100 - 2 * MARGIN - 4, RADIUS, "url(#l)"), defs)


def shade(hex_colour, k):
    r, g, b = int(hex_colour[1:3], 16), int(hex_colour[3:5], 16), int(hex_colour[5:7], 16)
    return "#%02X%02X%02X" % (int(r * k), int(g * k), int(b * k))


def shadow_svg():
    # Drawn 1.3 cells wide under a bottom-row cell, a little lower: a blurred ellipse made of a
    # radial gradient (no filters, so every rasteriser draws it the same).
    defs = ('<radialGradient id="s" cx="50" cy="50" r="50" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="#1B0F3D" stop-opacity="0.42"/>'
            '<stop offset="0.55" stop-color="#1B0F3D" stop-opacity="0.22"/>'
            '<stop offset="1" stop-color="#1B0F3D" stop-opacity="0"/></radialGradient>')
    return svg('<ellipse cx="50" cy="50" rx="50" ry="50" fill="url(#s)"/>', defs)


def reveal_svg():
    # The reveal frame: drawn a little larger than the cell and behind the revealed cell's face,
    # so a bright border of the theme's reveal colour shows around it. White, for the tint.
    defs = ('<linearGradient id="r" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#F2F2F2"/></linearGradient>')
    return svg(rounded(1, 1, 98, 98, 24, "url(#r)"), defs)


def shine_svg():
    # A slanted white band; the cell sweeps it across its face once when a hint lands.
    defs = ('<linearGradient id="w" x1="0" y1="0" x2="1" y2="0">'
            '<stop offset="0" stop-color="#FFFFFF" stop-opacity="0"/>'
            '<stop offset="0.5" stop-color="#FFFFFF" stop-opacity="0.9"/>'
            '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></linearGradient>')
    return svg('<polygon points="30,0 62,0 70,100 38,100" fill="url(#w)"/>', defs)


def glow_svg():
    defs = ('<radialGradient id="o" cx="50" cy="50" r="50" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="#FFFFFF" stop-opacity="1"/>'
            '<stop offset="0.35" stop-color="#FFF3B0" stop-opacity="0.8"/>'
            '<stop offset="1" stop-color="#FFC83D" stop-opacity="0"/></radialGradient>')
    return svg('<circle cx="50" cy="50" r="50" fill="url(#o)"/>', defs)


def touch_svg(top, right, bottom, left):
    # The falling-words path: a rounded dot in the cell's middle with a bar to each neighbour on
    # the path, reaching the cell's edge so marks of neighbouring cells join up.
    colour = "#FFB02E"
    body = '<circle cx="50" cy="50" r="17" fill="%s"/>' % colour
    bar = 20.0
    if top:
        body += rounded(50 - bar / 2, -6, bar, 56, bar / 2, colour)
    if bottom:
        body += rounded(50 - bar / 2, 50, bar, 56, bar / 2, colour)
    if left:
        body += rounded(-6, 50 - bar / 2, 56, bar, bar / 2, colour)
    if right:
        body += rounded(50, 50 - bar / 2, 56, bar, bar / 2, colour)
    return svg('<g fill-opacity="0.55">%s</g>' % body)


def spinner_svg():
    # Two curved arrows chasing each other; symmetric under a quarter turn, so the overlay's slow
    # 90-degree turn reads as a steady spin.
    colour = "#FFFFFF"
    arcs = ""
    for k in range(4):
        angle = 90 * k
        arcs += ('<g transform="rotate(%d 50 50)">'
                 '<path d="M50 12 A38 38 0 0 1 82 30" fill="none" stroke="%s" stroke-width="10" '
                 'stroke-linecap="round"/>'
                 '<polygon points="86,17 90,38 70,33" fill="%s"/></g>' % (angle, colour, colour))
    return svg(arcs)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--font", default=DEFAULT_FONT)
    parser.add_argument("--out", default=DEFAULT_OUT)
    args = parser.parse_args()
    try:
        font = TrueTypeFont(args.font)
    except (OSError, ValueError) as error:
        print("letterbox_art: cannot read the font %s: %s" % (args.font, error), file=sys.stderr)
        return 1

    for _, file_name, char in LETTERS:
        write(os.path.join(args.out, "Letters", file_name + ".svg"), letter_svg(font, char))
    for look, (top, bottom, lip, rim) in LOOKS.items():
        write(os.path.join(args.out, "Face%s.svg" % look), face_svg(top, bottom, rim))
        write(os.path.join(args.out, "Lip%s.svg" % look), lip_svg(lip))
    write(os.path.join(args.out, "Shadow.svg"), shadow_svg())
    write(os.path.join(args.out, "Reveal.svg"), reveal_svg())
    write(os.path.join(args.out, "Shine.svg"), shine_svg())
    write(os.path.join(args.out, "Glow.svg"), glow_svg())
    for bits in range(16):
        flags = [(bits >> k) & 1 for k in (3, 2, 1, 0)]
        name = "Touch_%d%d%d%d.svg" % tuple(flags)
        write(os.path.join(args.out, "Touch", name), touch_svg(*flags))
    write(os.path.join(args.out, "ShuffleSpinner.svg"), spinner_svg())
    print("letterbox_art: wrote %d letters and the cell art to %s" % (len(LETTERS), args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
