"""The moving parts of the theme backgrounds (see theme_art.py), each (width, height, body). Standard library only."""

import random

from theme_svg import f, windows


# ---------------------------------------------------------------------------------------------
# moving parts: (width, height, body)
# ---------------------------------------------------------------------------------------------

def part_cloud(color="#FFFFFF", shade="#DDE6F5", w=420, h=180):
    return (w, h, '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (w * .5, h * .72, w * .48, h * .26, shade) +
            '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (w * .32, h * .55, h * .3, color) +
            '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (w * .55, h * .42, h * .38, color) +
            '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (w * .74, h * .6, h * .24, color) +
            '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>' % (w * .14, h * .55, w * .72, h * .3, h * .15, color))


def part_fish(body, fin, w=220, h=120, eye="#1B1B2F"):
    return (w, h, '<path d="M%s %s L%s %s L%s %s Z" fill="%s"/>' % (w * .78, h * .5, w, h * .15, w, h * .85, fin) +
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (w * .42, h * .5, w * .4, h * .36, body) +
            '<path d="M%s %s Q%s %s %s %s" stroke="%s" stroke-width="8" fill="none"/>' % (w * .5, h * .2, w * .62, h * .5, w * .5, h * .8, fin) +
            '<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF"/>' % (w * .2, h * .42, h * .11) +
            '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (w * .19, h * .42, h * .06, eye))


def part_ship(hull="#6B3E26", sail="#FFF3DA", w=360, h=360):
    return (w, h, '<path d="M%s %s L%s %s Q%s %s %s %s L%s %s Z" fill="%s"/>' % (
        w * .05, h * .72, w * .95, h * .72, w * .85, h * .95, w * .5, h * .95, w * .15, h * .95, hull) +
        '<rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>' % (w * .48, h * .08, w * .04, h * .66, hull) +
        '<path d="M%s %s L%s %s L%s %s Z" fill="%s"/>' % (w * .54, h * .1, w * .54, h * .66, w * .9, h * .62, sail) +
        '<path d="M%s %s L%s %s L%s %s Z" fill="%s" fill-opacity="0.85"/>' % (w * .46, h * .18, w * .46, h * .66, w * .16, h * .62, sail) +
        '<path d="M%s %s L%s %s L%s %s Z" fill="#FF6B6B"/>' % (w * .52, h * .02, w * .52, h * .1, w * .66, h * .06))


def part_owl(body="#8A5A3C", belly="#E8C9A0", w=220, h=260):
    return (w, h, '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (w * .5, h * .58, w * .4, h * .4, body) +
            '<path d="M%s %s L%s %s L%s %s Z" fill="%s"/>' % (w * .14, h * .3, w * .22, h * .05, w * .36, h * .22, body) +
            '<path d="M%s %s L%s %s L%s %s Z" fill="%s"/>' % (w * .86, h * .3, w * .78, h * .05, w * .64, h * .22, body) +
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (w * .5, h * .7, w * .26, h * .24, belly) +
            '<g id="eyes"><circle cx="%s" cy="%s" r="%s" fill="#FFF6D8"/><circle cx="%s" cy="%s" r="%s" fill="#FFF6D8"/>'
            '<circle cx="%s" cy="%s" r="%s" fill="#2A1A10"/><circle cx="%s" cy="%s" r="%s" fill="#2A1A10"/></g>' % (
                w * .33, h * .36, w * .14, w * .67, h * .36, w * .14, w * .35, h * .37, w * .065, w * .65, h * .37, w * .065) +
            '<path d="M%s %s L%s %s L%s %s Z" fill="#F2A93B"/>' % (w * .44, h * .46, w * .56, h * .46, w * .5, h * .56))


def part_owl_lids(body="#8A5A3C", w=220, h=260):
    return (w, h, '<circle cx="%s" cy="%s" r="%s" fill="%s"/><circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (
        w * .33, h * .36, w * .145, body, w * .67, h * .36, w * .145, body) +
        '<path d="M%s %s q%s %s %s 0" stroke="#2A1A10" stroke-width="5" fill="none"/>' % (w * .22, h * .37, w * .11, w * .07, w * .22) +
        '<path d="M%s %s q%s %s %s 0" stroke="#2A1A10" stroke-width="5" fill="none"/>' % (w * .56, h * .37, w * .11, w * .07, w * .22))


def part_tree(leaf, trunk, accent, w=460, h=560):
    out = '<path d="M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" fill="%s"/>' % (
        w * .44, h, w * .47, h * .7, w * .42, h * .45, w * .58, h * .45, w * .53, h * .7, w * .56, h, trunk)
    for cx, cy, r in [(.5, .3, .26), (.3, .4, .2), (.7, .4, .2), (.38, .2, .17), (.62, .2, .17), (.5, .12, .15)]:
        out += '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(w * cx), f(h * cy), f(w * r), leaf)
    rnd = random.Random(w + h)
    for _ in range(14):
        out += '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(w * rnd.uniform(.2, .8)), f(h * rnd.uniform(.08, .5)), f(rnd.uniform(7, 13)), accent)
    return (w, h, out)


def part_wheat(color="#F2C14E", stem="#C8962E", w=1200, h=300):
    out = ""
    rnd = random.Random(7)
    for i in range(46):
        x = i * w / 45 + rnd.uniform(-8, 8)
        top = h * rnd.uniform(0.05, 0.3)
        out += '<path d="M%s %s Q%s %s %s %s" stroke="%s" stroke-width="6" fill="none"/>' % (f(x), h, f(x + 10), f((h + top) / 2), f(x + 4), f(top + 40), stem)
        out += '<ellipse cx="%s" cy="%s" rx="11" ry="34" fill="%s"/>' % (f(x + 4), f(top + 30), color)
    return (w, h, out)


def part_zeppelin(w=520, h=240):
    return (w, h, '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#D96C5B"/>' % (w * .45, h * .38, w * .42, h * .3) +
            '<path d="M%s %s Q%s %s %s %s" stroke="#F5E6C8" stroke-width="10" fill="none"/>' % (w * .06, h * .38, w * .45, h * .1, w * .86, h * .38) +
            '<path d="M%s %s L%s %s L%s %s Z" fill="#B5473A"/>' % (w * .84, h * .38, w, h * .12, w, h * .64) +
            '<rect x="%s" y="%s" width="%s" height="%s" rx="14" fill="#5B4A6E"/>' % (w * .34, h * .7, w * .22, h * .16) +
            '<rect x="%s" y="%s" width="%s" height="%s" rx="4" fill="#FFE08A"/>' % (w * .37, h * .74, w * .05, h * .07) +
            '<rect x="%s" y="%s" width="%s" height="%s" rx="4" fill="#FFE08A"/>' % (w * .47, h * .74, w * .05, h * .07))


def part_lotus(w=300, h=200):
    out = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#3E9E6A"/>' % (w * .5, h * .86, w * .48, h * .14)
    for ang, c in [(-50, "#F7A6C4"), (50, "#F7A6C4"), (-25, "#FBC4D8"), (25, "#FBC4D8"), (0, "#FFDCE8")]:
        out += '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" transform="rotate(%s %s %s)"/>' % (
            w * .5, h * .5, w * .1, h * .34, c, ang, w * .5, h * .82)
    return (w, h, out)


def part_bell(w=200, h=240):
    return (w, h, '<rect x="%s" y="0" width="%s" height="%s" rx="6" fill="#7A5230"/>' % (w * .46, w * .08, h * .16) +
            '<path d="M%s %s Q%s %s %s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" fill="#F2B33D"/>' % (
                w * .5, h * .12, w * .2, h * .14, w * .2, h * .5, w * .18, h * .76, w * .06, h * .82, w * .94, h * .82,
                w * .82, h * .76, w * .8, h * .14) +
            '<circle cx="%s" cy="%s" r="%s" fill="#C9852A"/>' % (w * .5, h * .88, w * .09) +
            '<path d="M%s %s Q%s %s %s %s" stroke="#FFF1C2" stroke-width="8" fill="none" stroke-opacity="0.7"/>' % (w * .32, h * .3, w * .3, h * .55, w * .3, h * .7))


def part_bird(color="#2D2A4A", w=120, h=60, up=True):
    wing = h * (0.05 if up else 0.9)
    return (w, h, '<path d="M%s %s Q%s %s %s %s Q%s %s %s %s" stroke="%s" stroke-width="9" fill="none" stroke-linecap="round"/>' % (
        w * .05, wing, w * .28, h * .2 if up else h, w * .5, h * .55, w * .72, h * .2 if up else h, w * .95, wing, color))


def part_parrot(w=220, h=300):
    return (w, h, '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#E5383B"/>' % (w * .5, h * .45, w * .28, h * .3) +
            '<path d="M%s %s L%s %s L%s %s Z" fill="#1D9BF0"/>' % (w * .4, h * .65, w * .5, h, w * .62, h * .65) +
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#2BB673" transform="rotate(-20 %s %s)"/>' % (w * .66, h * .5, w * .16, h * .24, w * .66, h * .5) +
            '<circle cx="%s" cy="%s" r="%s" fill="#E5383B"/>' % (w * .48, h * .2, w * .2) +
            '<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF"/><circle cx="%s" cy="%s" r="%s" fill="#1B1B1B"/>' % (w * .42, h * .17, w * .06, w * .42, h * .17, w * .03) +
            '<path d="M%s %s Q%s %s %s %s L%s %s Z" fill="#F6C343"/>' % (w * .3, h * .18, w * .16, h * .24, w * .26, h * .32, w * .34, h * .25))


def part_jelly(color="#C77DFF", w=200, h=300):
    out = '<path d="M%s %s Q%s %s %s %s Q%s %s %s %s Z" fill="%s" fill-opacity="0.9"/>' % (
        w * .1, h * .35, w * .1, 0, w * .5, 0, w * .9, 0, w * .9, h * .35, color)
    for i in range(5):
        x = w * (0.2 + 0.15 * i)
        out += '<path d="M%s %s Q%s %s %s %s Q%s %s %s %s" stroke="%s" stroke-width="8" fill="none" stroke-opacity="0.8"/>' % (
            f(x), h * .34, f(x - 18), h * .55, f(x), h * .7, f(x + 18), h * .85, f(x), h, color)
    out += '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#FFFFFF" fill-opacity="0.35"/>' % (w * .36, h * .12, w * .14, h * .05)
    return (w, h, out)


def part_whale(w=520, h=240):
    return (w, h, '<path d="M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" fill="#3A6EA5"/>' % (
        w * .05, h * .55, w * .2, h * .1, w * .6, h * .25, w * .8, h * .35, w * .92, h * .2, w * .85, h * .9, w * .05, h * .55) +
        '<path d="M%s %s Q%s %s %s %s Z" fill="#BFD7EA"/>' % (w * .08, h * .6, w * .4, h * .95, w * .7, h * .62) +
        '<circle cx="%s" cy="%s" r="%s" fill="#10243A"/>' % (w * .22, h * .45, h * .04))


def part_beam(w=900, h=300):
    return (w, h, '<path d="M0 %s L%s 0 L%s %s Z" fill="#FFF4C2" fill-opacity="0.32"/>' % (h * .5, w, w, h))


def part_blades(color="#F4EDE2", w=420, h=420):
    out = ""
    for a in (0, 90, 180, 270):
        out += '<rect x="%s" y="%s" width="%s" height="%s" rx="10" fill="%s" transform="rotate(%s %s %s)"/>' % (
            w * .47, h * .02, w * .12, h * .46, color, a, w * .5, h * .5)
        out += '<rect x="%s" y="%s" width="%s" height="%s" fill="#8C6A4F" transform="rotate(%s %s %s)"/>' % (
            w * .49, h * .05, w * .02, h * .44, a, w * .5, h * .5)
    out += '<circle cx="%s" cy="%s" r="%s" fill="#8C6A4F"/>' % (w * .5, h * .5, w * .05)
    return (w, h, out)


def part_kite(c1="#FF5E78", c2="#FFD166", w=200, h=420):
    return (w, h, '<path d="M%s 0 L%s %s L%s %s L0 %s Z" fill="%s"/>' % (w * .5, w, h * .26, w * .5, h * .55, h * .26, c1) +
            '<path d="M%s 0 L%s %s L%s %s Z" fill="%s"/>' % (w * .5, w, h * .26, w * .5, h * .26, c2) +
            '<path d="M0 %s L%s %s L%s %s Z" fill="%s"/>' % (h * .26, w * .5, h * .55, w * .5, h * .26, c2) +
            '<path d="M%s %s Q%s %s %s %s Q%s %s %s %s" stroke="#FFFFFF" stroke-width="5" fill="none"/>' % (
                w * .5, h * .55, w * .2, h * .7, w * .5, h * .8, w * .8, h * .9, w * .5, h))


def part_smoke(color="#D8D0E0", w=260, h=420):
    out = ""
    for i, (cx, cy, r) in enumerate([(.5, .85, .2), (.42, .62, .26), (.58, .38, .3), (.46, .14, .32)]):
        out += '<circle cx="%s" cy="%s" r="%s" fill="%s" fill-opacity="%s"/>' % (w * cx, h * cy, w * r, color, 0.75 - i * 0.12)
    return (w, h, out)


def part_flag(color="#FF6B6B", w=120, h=90):
    return (w, h, '<rect x="0" y="0" width="6" height="%s" fill="#5A4A3A"/>' % h +
            '<path d="M6 4 Q%s 0 %s 16 Q%s 34 6 40 Z" fill="%s"/>' % (w * .5, w, w * .5, color))


def part_aurora(c1, c2, w=1400, h=500):
    return (w, h, '<path d="M0 %s Q%s %s %s %s T%s %s L%s %s Q%s %s %s %s T0 %s Z" fill="%s" fill-opacity="0.45"/>' % (
        h * .5, w * .25, h * .1, w * .5, h * .45, w, h * .3, w, h * .6, w * .75, h * .9, w * .5, h * .75, h * .8, c1) +
        '<path d="M0 %s Q%s %s %s %s T%s %s L%s %s Q%s %s %s %s T0 %s Z" fill="%s" fill-opacity="0.35"/>' % (
            h * .35, w * .3, h * 0, w * .55, h * .3, w, h * .15, w, h * .35, w * .7, h * .6, w * .45, h * .55, h * .55, c2))


def part_bamboo(w=260, h=900):
    out = ""
    for i, x in enumerate((.2, .55, .85)):
        out += '<rect x="%s" y="%s" width="30" height="%s" rx="12" fill="%s"/>' % (w * x, h * (.05 + .08 * i), h, ["#3F8F4A", "#57A85E", "#2F7A3C"][i])
        for j in range(6):
            out += '<rect x="%s" y="%s" width="38" height="10" rx="5" fill="#235E2D"/>' % (w * x - 4, h * (.15 + .15 * j))
        out += '<ellipse cx="%s" cy="%s" rx="60" ry="16" fill="#6CC070" transform="rotate(-30 %s %s)"/>' % (w * x + 50, h * (.2 + .1 * i), w * x + 50, h * (.2 + .1 * i))
    return (w, h, out)


def part_palm(w=360, h=620):
    out = '<path d="M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" fill="#7A4E2D"/>' % (
        w * .46, h, w * .4, h * .6, w * .55, h * .2, w * .6, h * .2, w * .46, h * .6, w * .56, h, )
    for a in (-70, -35, 0, 35, 70, 110, 150):
        out += '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#2E8B57" transform="rotate(%s %s %s)"/>' % (
            w * .57, h * .1, w * .36, h * .05, a, w * .57, h * .2)
    return (w, h, out)


def part_orb(color="#FFE27A", w=160, h=160):
    return (w, h, '<circle cx="%s" cy="%s" r="%s" fill="%s" fill-opacity="0.25"/>' % (w / 2, h / 2, w * .48, color) +
            '<circle cx="%s" cy="%s" r="%s" fill="%s" fill-opacity="0.5"/>' % (w / 2, h / 2, w * .3, color) +
            '<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF"/>' % (w / 2, h / 2, w * .14))


def part_camel(w=300, h=220, color="#3A2340"):
    return (w, h, '<path d="M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s L%s %s L%s %s L%s %s Z" fill="%s"/>' % (
        w * .1, h * .6, w * .25, h * .15, w * .45, h * .45, w * .55, h * .1, w * .72, h * .5, w * .85, h * .2, w, h * .25,
        w * .9, h * .6, w * .88, h, w * .12, h, color) +
        '<rect x="%s" y="%s" width="12" height="%s" fill="%s"/>' % (w * .2, h * .6, h * .4, color) +
        '<rect x="%s" y="%s" width="12" height="%s" fill="%s"/>' % (w * .75, h * .6, h * .4, color))


def part_sun(color="#FFD27A", w=300, h=300):
    return (w, h, '<circle cx="150" cy="150" r="150" fill="%s" fill-opacity="0.25"/><circle cx="150" cy="150" r="100" fill="%s"/>' % (color, color))


def part_windows(w=1080, h=700, seed=3):
    return (w, h, windows(seed, 60, 80, 960, 520, "#FFE38A", "#00000000", 16, 7))


def part_moon_reflection(w=220, h=420):
    out = ""
    for i in range(8):
        out += '<rect x="%s" y="%s" width="%s" height="12" rx="6" fill="#FFF4D6" fill-opacity="%s"/>' % (
            w * (.2 + .04 * (i % 3)), h * i / 8, w * (.6 - .04 * (i % 3)), 0.6 - i * 0.06)
    return (w, h, out)
