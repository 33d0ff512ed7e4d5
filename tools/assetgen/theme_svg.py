"""SVG building blocks of the theme art (see theme_art.py): gradients, land, trees, stars, moons. Standard library only."""

import math
import random

W, H = 1080, 1920


# ---------------------------------------------------------------------------------------------
# small SVG helpers
# ---------------------------------------------------------------------------------------------

def svg(width, height, body, defs="", view=None):
    view = view or "0 0 %d %d" % (width, height)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s">'
            '<defs>%s</defs>%s</svg>\n' % (width, height, view, defs, body))


def lin(gid, stops, x2=0, y2=1, user=None):
    attrs = 'x1="0" y1="0" x2="%s" y2="%s"' % (x2, y2)
    if user:
        attrs = 'gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s"' % user
    s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (o, c, (' stop-opacity="%s"' % a) if a is not None else "")
                for o, c, a in [(t[0], t[1], t[2] if len(t) > 2 else None) for t in stops])
    return '<linearGradient id="%s" %s>%s</linearGradient>' % (gid, attrs, s)


def rad(gid, cx, cy, r, stops):
    s = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (o, c, a) for o, c, a in stops)
    return ('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s">%s</radialGradient>'
            % (gid, cx, cy, r, s))


def f(v):
    return ("%.1f" % v).rstrip("0").rstrip(".")


def ridge(y, amp, seed, color, waves=3, step=40, sharp=False, opacity=None):
    """A band of land from height y down to the bottom, with a rolling or jagged top edge."""
    rnd = random.Random(seed)
    phases = [rnd.uniform(0, 6.28) for _ in range(waves)]
    freqs = [rnd.uniform(0.6, 1.4) * (i + 1) for i in range(waves)]
    pts = []
    for x in range(-40, W + 41, step):
        t = x / W * 6.28
        v = sum(math.sin(t * freqs[i] + phases[i]) / (i + 1) for i in range(waves))
        if sharp:
            v = sum(abs(math.sin(t * freqs[i] * 0.8 + phases[i])) / (i + 1) for i in range(waves)) - 0.8
        pts.append((x, y - v * amp))
    if sharp:
        d = "M-40 %d " % (H + 10) + " ".join("L%s %s" % (f(x), f(yy)) for x, yy in pts) + " L%d %d Z" % (W + 40, H + 10)
    else:
        d = "M-40 %d L%s %s " % (H + 10, f(pts[0][0]), f(pts[0][1]))
        for i in range(1, len(pts)):
            (x0, y0), (x1, y1) = pts[i - 1], pts[i]
            d += "Q%s %s %s %s " % (f(x0), f(y0), f((x0 + x1) / 2), f((y0 + y1) / 2))
        d += "L%d %d Z" % (W + 40, H + 10)
    op = (' fill-opacity="%s"' % opacity) if opacity is not None else ""
    return '<path d="%s" fill="%s"%s/>' % (d, color, op)


def stars(seed, count, y0, y1, color="#FFFFFF", rmin=1.5, rmax=4.0, opacity=0.8):
    rnd = random.Random(seed)
    out = []
    for _ in range(count):
        out.append('<circle cx="%s" cy="%s" r="%s" fill="%s" fill-opacity="%s"/>' % (
            f(rnd.uniform(0, W)), f(rnd.uniform(y0, y1)), f(rnd.uniform(rmin, rmax)), color,
            f(rnd.uniform(opacity * 0.5, opacity))))
    return "".join(out)


def glow(gid, cx, cy, r, color, a):
    return rad(gid, cx, cy, r, [(0, color, a), (1, color, 0)]), '<circle cx="%s" cy="%s" r="%s" fill="url(#%s)"/>' % (cx, cy, r, gid)


def pine(x, base, h, color):
    w = h * 0.42
    return ('<path d="M%s %s L%s %s L%s %s L%s %s L%s %s L%s %s L%s %s Z" fill="%s"/>' % (
        f(x), f(base - h), f(x + w * 0.55), f(base - h * 0.45), f(x + w * 0.3), f(base - h * 0.45),
        f(x + w), f(base), f(x - w), f(base), f(x - w * 0.3), f(base - h * 0.45), f(x - w * 0.55),
        f(base - h * 0.45), color))


def round_tree(x, base, h, leaf, trunk):
    r = h * 0.32
    return ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>' % (
        f(x - h * 0.04), f(base - h * 0.45), f(h * 0.08), f(h * 0.45), f(h * 0.03), trunk) +
        '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(x), f(base - h * 0.62), f(r), leaf) +
        '<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF" fill-opacity="0.12"/>' % (f(x - r * 0.3), f(base - h * 0.72), f(r * 0.5)))


def moon(cx, cy, r, color="#FFF4D6"):
    return ('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (cx, cy, r, color) +
            '<circle cx="%s" cy="%s" r="%s" fill="#000000" fill-opacity="0.06"/>' % (cx - r * 0.3, cy - r * 0.2, r * 0.22) +
            '<circle cx="%s" cy="%s" r="%s" fill="#000000" fill-opacity="0.05"/>' % (cx + r * 0.35, cy + r * 0.3, r * 0.15))


def windows(seed, x, y, w, h, lit, dark, cols, rows):
    rnd = random.Random(seed)
    out = []
    cw, ch = w / cols, h / rows
    for i in range(cols):
        for j in range(rows):
            c = lit if rnd.random() < 0.45 else dark
            out.append('<rect x="%s" y="%s" width="%s" height="%s" rx="3" fill="%s"/>' % (
                f(x + i * cw + cw * 0.25), f(y + j * ch + ch * 0.25), f(cw * 0.5), f(ch * 0.5), c))
    return "".join(out)
