#!/usr/bin/env python3
"""Writes the game's SVG sprites into assets/sprites/.

The SVGs are committed and are what the build rasterises; this script is how
they were drawn, so a palette or shape change is made here and re-run:
    python3 tools/make_sprites.py
It uses only the standard library and writes the same bytes every run.

Every state has its own silhouette as well as its own colour: dot counts,
crop sizes, building outlines, monster horns, medal shapes and border styles
all differ, so the board reads without colour.
"""

import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "assets", "sprites")

# Palette: warm light ground, berry red, leafy green, one dark brown outline.
INK = "#5A3A22"
GROUND = "#DDAE70"
GROUND_LIGHT = "#E9C48D"
GROUND_LIP = "#C89356"
SPECK = "#BF8A4F"
COLUMN = "#A8743F"
COLUMN_DARK = "#8C5C2E"
SOIL = "#9C6435"
SOIL_DARK = "#7C4B25"
LEAF = "#5DB04A"
LEAF_LIGHT = "#86CF63"
LEAF_DARK = "#3D8A36"
BERRY = "#E23B4E"
BERRY_LIGHT = "#FF8E98"
BERRY_DARK = "#A81E34"
GOLD = "#F5C542"
GOLD_DARK = "#C9921E"
CREAM = "#FFF6E6"
# The page behind the game: a panel as wide as the view is this paper inside, so that in a
# window wider than the game its edge does not show against the page beside it.
PAPER = "#FAF0DE"
WOOD = "#B8743A"
WOOD_DARK = "#8A5228"
DANGER = "#7B3FA0"
DANGER_DARK = "#3E1D55"
HIT = "#E5484D"
HIT_DARK = "#9E1B25"

SW = 6  # main outline width in a 128 box


def f(v):
    """Formats a number compactly and deterministically."""
    r = round(v, 2)
    if r == int(r):
        return str(int(r))
    return ("%.2f" % r).rstrip("0").rstrip(".")


def svg(w, h, body, defs="", zoom=1):
    """A picture drawn in a w x h box, made at zoom times that size in pixels."""
    d = f"<defs>{defs}</defs>\n" if defs else ""
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w * zoom}" height="{h * zoom}" '
        f'viewBox="0 0 {w} {h}">\n{d}{body}</svg>\n'
    )


def circle(cx, cy, r, fill, stroke=INK, sw=SW, extra=""):
    s = f' stroke="{stroke}" stroke-width="{f(sw)}"' if stroke else ""
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{fill}"{s}{extra}/>\n'


def ellipse(cx, cy, rx, ry, fill, stroke=INK, sw=SW, extra=""):
    s = f' stroke="{stroke}" stroke-width="{f(sw)}"' if stroke else ""
    return (
        f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{fill}"{s}{extra}/>\n'
    )


def rect(x, y, w, h, rx, fill, stroke=INK, sw=SW, extra=""):
    s = f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round"' if stroke else ""
    return (
        f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(rx)}" '
        f'fill="{fill}"{s}{extra}/>\n'
    )


def path(d, fill, stroke=INK, sw=SW, extra="", cap="round"):
    s = (
        f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round" stroke-linecap="{cap}"'
        if stroke
        else ""
    )
    return f'<path d="{d}" fill="{fill}"{s}{extra}/>\n'


def poly(points, fill, stroke=INK, sw=SW, extra=""):
    d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in points) + " Z"
    return path(d, fill, stroke, sw, extra)


def line(x1, y1, x2, y2, stroke=INK, sw=SW, extra="", cap="round"):
    return (
        f'<line x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}" stroke="{stroke}" '
        f'stroke-width="{f(sw)}" stroke-linecap="{cap}"{extra}/>\n'
    )


def group(body, transform="", extra=""):
    t = f' transform="{transform}"' if transform else ""
    return f"<g{t}{extra}>\n{body}</g>\n"


def star_points(cx, cy, r_out, r_in, n, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def blob_union(circles, fill, stroke=INK, sw=SW):
    """Circles merged into one shape with a single outline around the union."""
    out = "".join(circle(x, y, r + sw / 2, stroke, stroke=None) for x, y, r in circles)
    out += "".join(circle(x, y, r, fill, stroke=None) for x, y, r in circles)
    return out


def sparkle(cx, cy, r, fill=GOLD, sw=4):
    """A four-pointed twinkle."""
    k = r * 0.28
    d = (
        f"M{f(cx)},{f(cy - r)} Q{f(cx + k)},{f(cy - k)} {f(cx + r)},{f(cy)} "
        f"Q{f(cx + k)},{f(cy + k)} {f(cx)},{f(cy + r)} Q{f(cx - k)},{f(cy + k)} {f(cx - r)},{f(cy)} "
        f"Q{f(cx - k)},{f(cy - k)} {f(cx)},{f(cy - r)} Z"
    )
    return path(d, fill, INK, sw)


# ---------------------------------------------------------------- tile block


def ground_face(with_specks=True):
    """The rounded square top of a block: light ground with a darker front lip."""
    out = rect(5, 5, 118, 118, 24, GROUND_LIP, stroke=None)
    out += rect(5, 5, 118, 110, 24, GROUND, stroke=None)
    out += path("M22,14 H106", "none", GROUND_LIGHT, 6, ' opacity="0.9"')
    if with_specks:
        for x, y, rx, ry in ((24, 30, 4, 2.5), (104, 26, 3.5, 2.2), (20, 96, 3.5, 2.2),
                             (108, 92, 4, 2.5), (60, 18, 3, 2), (86, 106, 3, 2)):
            out += ellipse(x, y, rx, ry, SPECK, stroke=None)
    out += rect(5, 5, 118, 118, 24, "none", sw=SW)
    return out


def tile_top_base():
    return svg(128, 128, ground_face())


def tile_column():
    # Stretched vertically by the game, so only vertical features: the side
    # outlines and soil streaks keep their look at any height.
    body = rect(5, -10, 118, 84, 0, COLUMN, stroke=None)
    for x, w in ((22, 5), (44, 3), (70, 6), (96, 4), (110, 3)):
        body += rect(x, -10, w, 84, 0, COLUMN_DARK, stroke=None, extra=' opacity="0.55"')
    body += rect(8, -10, 8, 84, 0, "#FFFFFF", stroke=None, extra=' opacity="0.12"')
    body += line(5, -10, 5, 74, INK, SW, cap="butt")
    body += line(123, -10, 123, 74, INK, SW, cap="butt")
    return svg(128, 64, body)


def tile_bottom():
    body = ellipse(64, 25, 60, 6, "#3A2414", stroke=None, extra=' opacity="0.25"')
    d = "M5,-4 V0 A20,20 0 0 0 25,20 H103 A20,20 0 0 0 123,0 V-4 Z"
    body += path(d, COLUMN_DARK, stroke=None)
    for x, w in ((22, 5), (44, 3), (70, 6), (96, 4), (110, 3)):
        body += rect(x, -4, w, 20, 0, "#6E4421", stroke=None, extra=' opacity="0.45"')
    body += path("M5,-4 V0 A20,20 0 0 0 25,20 H103 A20,20 0 0 0 123,0 V-4", "none", INK, SW,
                 cap="butt")
    return svg(128, 32, body)


# ---------------------------------------------------------------- empty ground


def danger_dot(cx, cy, r):
    """A coming monster's mark: a dark dot in a light ring, large enough to count on a phone."""
    out = circle(cx, cy, r, DANGER_DARK, INK, 2.5)
    out += circle(cx, cy, r - 4.5, DANGER_DARK, "#FFFFFF", 3.5)
    out += circle(cx - r * 0.3, cy - r * 0.3, r * 0.22, "#FFFFFF", stroke=None,
                  extra=' opacity="0.85"')
    return out


def empty(n):
    body = ground_face()
    # Each dot is at least 16 CSS pixels across on a 360-pixel-wide phone.
    r = 25.5
    if n == 1:
        spots = ((64, 62),)
    elif n == 2:
        spots = ((36, 62), (92, 62))
    elif n == 3:
        spots = ((64, 35), (36, 89), (92, 89))
    else:
        spots = ()
    for x, y in spots:
        body += danger_dot(x, y, r)
    return svg(128, 128, body)


# ---------------------------------------------------------------- crops


def soil_patch():
    out = rect(18, 20, 92, 90, 18, SOIL, INK, 4)
    for y in (42, 64, 86):
        out += line(30, y, 98, y, SOIL_DARK, 5)
    return out


def leaf_path(x, y, length, angle, fill=LEAF_LIGHT, sw=4):
    """A pointed leaf from its base (x, y) along `angle` degrees."""
    a = math.radians(angle)
    ux, uy = math.cos(a), math.sin(a)
    px, py = -uy, ux
    tip = (x + ux * length, y + uy * length)
    w = length * 0.42
    c1 = (x + ux * length * 0.3 + px * w, y + uy * length * 0.3 + py * w)
    c2 = (x + ux * length * 0.3 - px * w, y + uy * length * 0.3 - py * w)
    d = (f"M{f(x)},{f(y)} Q{f(c1[0])},{f(c1[1])} {f(tip[0])},{f(tip[1])} "
         f"Q{f(c2[0])},{f(c2[1])} {f(x)},{f(y)} Z")
    return path(d, fill, INK, sw)


def bush(circles):
    out = ellipse(64, 100, 40, 7, "#3A2414", stroke=None, extra=' opacity="0.2"')
    out += blob_union(circles, LEAF)
    # a soft light patch on the upper left of each puff
    for x, y, r in circles:
        out += circle(x - r * 0.3, y - r * 0.35, r * 0.35, LEAF_LIGHT, stroke=None,
                      extra=' opacity="0.7"')
    return out


BIG_BUSH = ((40, 78, 20), (88, 78, 20), (52, 58, 22), (78, 56, 22), (64, 80, 22))


def berry_ball(cx, cy, r, fill, light, sw=4):
    out = circle(cx, cy, r, fill, INK, sw)
    out += circle(cx - r * 0.35, cy - r * 0.38, r * 0.3, light, stroke=None)
    return out


def crop(stage):
    body = ground_face(with_specks=False) + soil_patch()
    if stage == 0:
        body += ellipse(64, 90, 16, 5, "#3A2414", stroke=None, extra=' opacity="0.25"')
        body += path("M64,90 Q62,76 64,64", "none", LEAF_DARK, 6)
        body += leaf_path(64, 66, 28, -150)
        body += leaf_path(64, 66, 28, -30)
    elif stage == 1:
        body += bush(((48, 82, 16), (80, 82, 16), (64, 68, 19)))
    elif stage == 2:
        body += bush(BIG_BUSH)
        for x, y in ((46, 70), (68, 54), (86, 72), (60, 86), (78, 90)):
            body += berry_ball(x, y, 6, "#B9E27E", "#E6F7C4", 3)
    else:
        body += bush(BIG_BUSH)
        for x, y in ((44, 70), (66, 52), (88, 70), (58, 88), (80, 90)):
            body += berry_ball(x, y, 10, BERRY, BERRY_LIGHT, 4)
        body += sparkle(104, 30, 15)
        body += sparkle(26, 40, 8, sw=3)
    return svg(128, 128, body)


# ---------------------------------------------------------------- homes


def shadow(cx, cy, rx, ry=7):
    return ellipse(cx, cy, rx, ry, "#3A2414", stroke=None, extra=' opacity="0.22"')


def window(x, y, s):
    out = rect(x, y, s, s, 3, "#8FD3F0", INK, 4)
    out += line(x + s / 2, y + 2, x + s / 2, y + s - 2, INK, 3)
    out += line(x + 2, y + s / 2, x + s - 2, y + s / 2, INK, 3)
    return out


def home_content(level):
    out = ""
    if level == 0:
        # A patched tent: a single triangle with a dark opening.
        out += shadow(64, 102, 40)
        out += poly(((26, 102), (64, 36), (102, 102)), "#EADBB8")
        out += path("M45,69 L52,76 M78,82 L86,76", "none", "#C7B38A", 4)
        out += poly(((52, 102), (64, 74), (76, 102)), "#6B4226", INK, 4)
        out += line(64, 36, 64, 24, INK, 5)
        out += poly(((64, 24), (78, 29), (64, 34)), LEAF, INK, 3)
    elif level == 1:
        # A small wooden hut with a straw roof.
        out += shadow(64, 104, 38)
        out += rect(38, 64, 52, 40, 4, "#C98B4E")
        for y in (76, 88):
            out += line(41, y, 87, y, WOOD_DARK, 3)
        out += path("M56,104 V88 A8,8 0 0 1 72,88 V104 Z", "#6B4226", INK, 4)
        out += path("M26,70 L64,32 L102,70 Q64,76 26,70 Z", "#EEC45C")
        out += path("M44,56 L50,66 M64,44 L64,62 M84,56 L78,66", "none", "#C69A2E", 3)
    elif level == 2:
        # A cottage: cream walls, red roof, chimney, two windows.
        out += shadow(64, 106, 46)
        out += rect(84, 26, 12, 24, 2, "#B5A79A")
        out += rect(26, 60, 76, 46, 5, CREAM)
        out += poly(((16, 64), (64, 22), (112, 64)), BERRY)
        out += path("M30,56 L64,28 L98,56", "none", BERRY_LIGHT, 3, ' opacity="0.7"')
        out += path("M56,106 V84 A8,8 0 0 1 72,84 V106 Z", WOOD, INK, 4)
        out += window(33, 72, 16)
        out += window(79, 72, 16)
    else:
        # A castle: crenellated wall, two towers with pointed roofs, a flag.
        stone, stone_dark = "#CFC6DC", "#A99FBC"
        out += shadow(64, 108, 52)
        # middle wall with battlements
        d = ("M34,108 V56 H42 V48 H50 V56 H58 V48 H70 V56 H78 V48 H86 V56 H94 V108 Z")
        out += path(d, stone)
        for x, y in ((46, 70), (74, 84), (54, 96)):
            out += rect(x, y, 10, 6, 2, stone_dark, stroke=None)
        out += path("M52,108 V86 A12,12 0 0 1 76,86 V108 Z", "#6B4226", INK, 4)
        out += line(64, 76, 64, 108, INK, 3)
        for tx in (26, 102):
            out += rect(tx - 13, 48, 26, 60, 3, stone)
            out += rect(tx - 4, 66, 8, 12, 4, "#4A3570", INK, 3)
            out += poly(((tx - 17, 50), (tx, 16), (tx + 17, 50)), BERRY)
        # the flag on the left tower's tip
        out += line(26, 16, 26, 4, INK, 4)
        out += poly(((26, 4), (42, 9), (26, 14)), GOLD, INK, 3)
    return out


def home(level):
    content = home_content(level)
    if level == 3:
        # the castle is the widest; keep it clear of the tile's rim
        content = group(content, "translate(64 110) scale(0.9) translate(-64 -110)")
    return svg(128, 128, ground_face() + content)


# ---------------------------------------------------------------- monsters

# Each strength is told apart by size, horns, colour and a row of pips (one per point of
# strength, plus one); the colours step from pale to nearly black, so they differ in greyscale too.
MONSTER_FILL = ("#DCC8F2", "#A97CDC", "#6E3AAE", "#3A1368")
MONSTER_PIP = "#FFFFFF"
MONSTER_SIZE = ((54, 48), (66, 60), (80, 72), (90, 84))


def horn(base_x, base_y, tip_x, tip_y, width):
    d = (f"M{f(base_x - width / 2)},{f(base_y)} Q{f((base_x + tip_x) / 2 - width * 0.2)},"
         f"{f((base_y + tip_y) / 2)} {f(tip_x)},{f(tip_y)} "
         f"Q{f((base_x + tip_x) / 2 + width * 0.45)},{f((base_y + tip_y) / 2 + 2)} "
         f"{f(base_x + width / 2)},{f(base_y)} Z")
    return path(d, "#F3E6C8", INK, 4)


def monster_content(strength, frame):
    w, h = MONSTER_SIZE[strength]
    fill = MONSTER_FILL[strength]
    cx, bottom = 64, 100
    top = bottom - h
    x0, x1 = cx - w / 2, cx + w / 2
    out = shadow(cx, bottom, w / 2 + 6 + (4 if frame else 0), 6)

    parts = ""
    # horns and spikes sit behind the body
    if strength == 1:
        parts += horn(cx, top + 8, cx + 2, top - 14, 14)
    elif strength == 2:
        parts += horn(cx - w * 0.26, top + 10, cx - w * 0.4, top - 12, 14)
        parts += horn(cx + w * 0.26, top + 10, cx + w * 0.4, top - 12, 14)
    elif strength == 3:
        parts += horn(cx - w * 0.28, top + 12, cx - w * 0.48, top - 14, 18)
        parts += horn(cx + w * 0.28, top + 12, cx + w * 0.48, top - 14, 18)
        for sx in (-10, 0, 10):
            parts += poly(((cx + sx - 6, top + 6), (cx + sx, top - 9), (cx + sx + 6, top + 6)),
                          "#4B1C7A", INK, 4)
        # side spikes
        for side in (-1, 1):
            ex = cx + side * w / 2
            parts += poly(((ex - side * 4, bottom - h * 0.62), (ex + side * 8, bottom - h * 0.5),
                           (ex - side * 4, bottom - h * 0.38)), "#4B1C7A", INK, 4)

    d = (f"M{f(x0)},{f(bottom)} C{f(x0)},{f(bottom - h * 0.8)} {f(cx - w * 0.32)},{f(top)} "
         f"{f(cx)},{f(top)} C{f(cx + w * 0.32)},{f(top)} {f(x1)},{f(bottom - h * 0.8)} "
         f"{f(x1)},{f(bottom)} Q{f(cx)},{f(bottom + 5)} {f(x0)},{f(bottom)} Z")
    parts += path(d, fill)
    parts += ellipse(cx, bottom - h * 0.28, w * 0.3, h * 0.18, "#FFFFFF", stroke=None,
                     extra=' opacity="0.22"')
    parts += ellipse(cx - w * 0.22, top + h * 0.22, w * 0.1, h * 0.08, "#FFFFFF", stroke=None,
                     extra=' opacity="0.35"')

    # face
    eye_y = top + h * 0.45
    eye_r = (8, 9, 8, 8)[strength]
    eye_dx = max(w * 0.19, eye_r + 5)
    for side in (-1, 1):
        ex = cx + side * eye_dx
        if frame == 0:
            parts += circle(ex, eye_y, eye_r, "#FFFFFF", INK, 4)
            parts += circle(ex + side * 1.5, eye_y + 1.5, eye_r * 0.5, "#2A1530", stroke=None)
            parts += circle(ex + side * 1.5 - 2, eye_y - 1, eye_r * 0.18, "#FFFFFF", stroke=None)
        else:
            parts += path(f"M{f(ex - eye_r)},{f(eye_y)} Q{f(ex)},{f(eye_y + eye_r * 0.9)} "
                          f"{f(ex + eye_r)},{f(eye_y)}", "none", INK, 4)
        if strength >= 2:
            # angry brows slope down towards the middle
            parts += line(ex - side * (eye_r + 1), eye_y - eye_r + 1,
                          ex + side * (eye_r - 2), eye_y - eye_r - (6 if strength == 2 else 8), INK, 5)
    mouth_y = eye_y + h * 0.24
    if strength == 0:
        parts += path(f"M{f(cx - 6)},{f(mouth_y)} Q{f(cx)},{f(mouth_y + 6)} {f(cx + 6)},{f(mouth_y)}",
                      "none", INK, 4)
    elif strength == 1:
        parts += path(f"M{f(cx - 9)},{f(mouth_y)} Q{f(cx)},{f(mouth_y + 8)} {f(cx + 9)},{f(mouth_y)} Z",
                      "#3A1640", INK, 4)
        parts += poly(((cx - 5, mouth_y + 1), (cx - 2, mouth_y + 6), (cx + 1, mouth_y + 1)),
                      "#FFFFFF", INK, 2)
    else:
        mw = 14 if strength == 2 else 18
        parts += path(f"M{f(cx - mw)},{f(mouth_y)} Q{f(cx)},{f(mouth_y + 14)} "
                      f"{f(cx + mw)},{f(mouth_y)} Q{f(cx)},{f(mouth_y + 4)} {f(cx - mw)},{f(mouth_y)} Z",
                      "#3A1640", INK, 4)
        fangs = (-7, 7) if strength == 2 else (-11, -4, 4, 11)
        for fx in fangs:
            parts += poly(((cx + fx - 3, mouth_y + 2.5), (cx + fx, mouth_y + 9),
                           (cx + fx + 3, mouth_y + 2.5)), "#FFFFFF", INK, 2)
    # tiny feet
    for side in (-1, 1):
        parts += ellipse(cx + side * w * 0.26, bottom - 1, 8, 4.5, fill, INK, 4)

    if frame == 1:
        # squashed pose: wider and lower, anchored at the feet
        parts = group(parts, f"translate({cx} {bottom}) scale(1.08 0.9) translate({-cx} {-bottom})")
    return out + parts + strength_pips(strength)


def strength_pips(strength):
    """One pip per point of strength plus one, in a row on the tile's front lip."""
    n = strength + 1
    r, step = 8.5, 21
    x = 64 - step * (n - 1) / 2
    out = ""
    for i in range(n):
        out += circle(x + i * step, 113, r, MONSTER_PIP, INK, 4)
    return out


def monster(strength, frame):
    return svg(128, 128, ground_face() + monster_content(strength, frame))


# ---------------------------------------------------------------- chests


def chest(open_):
    body = ground_face()
    body += shadow(64, 104, 40)
    defs = ""
    if open_:
        defs = ('<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5">'
                '<stop offset="0" stop-color="#FFF3B0" stop-opacity="1"/>'
                '<stop offset="0.6" stop-color="#FFD84D" stop-opacity="0.6"/>'
                '<stop offset="1" stop-color="#FFD84D" stop-opacity="0"/></radialGradient>')
        body += circle(64, 52, 50, "url(#glow)", stroke=None)
        for a in range(-150, -20, 26):
            r = math.radians(a)
            body += line(64 + 30 * math.cos(r), 58 + 30 * math.sin(r),
                         64 + 50 * math.cos(r), 58 + 50 * math.sin(r), GOLD, 5)
        # lid flung open behind the box
        body += path("M30,60 L36,30 Q64,20 92,30 L98,60 Z", WOOD)
        body += path("M36,30 Q64,20 92,30", "none", GOLD_DARK, 4)
        body += rect(30, 58, 68, 10, 3, "#4A2A12", INK, 4)
        # coins piled above the rim
        for x, y in ((46, 58), (58, 54), (72, 55), (84, 59), (64, 62), (52, 62), (78, 63)):
            body += circle(x, y, 7, GOLD, INK, 3)
        body += sparkle(40, 40, 9, "#FFFFFF", 3)
        body += sparkle(92, 44, 7, "#FFFFFF", 3)
    else:
        body += path("M30,66 V52 Q30,36 64,36 Q98,36 98,52 V66 Z", WOOD)
        body += path("M38,62 V54 Q38,44 64,43", "none", "#D79A5C", 3)
        for x in (40, 88):
            body += path(f"M{x - 4},66 V{44 if x == 40 else 44} Q{x},40 {x + 4},41 V66 Z",
                         GOLD, INK, 3)
    body += rect(30, 64, 68, 40, 5, WOOD)
    body += line(34, 84, 94, 84, WOOD_DARK, 3)
    for x in (40, 88):
        body += rect(x - 4, 64, 8, 40, 1, GOLD, INK, 3)
    body += rect(56, 62, 16, 18, 4, GOLD, INK, 3)
    body += circle(64, 70, 2.5, INK, stroke=None)
    body += rect(63, 70, 2, 5, 1, INK, stroke=None)
    return svg(128, 128, body, defs)


# ---------------------------------------------------------------- arrows


def arrow(direction):
    # Drawn pointing right at the right edge, then turned.
    turn = {"right": 0, "down": 90, "left": 180, "up": 270}[direction]
    pts = ((82, 55), (98, 55), (98, 40), (123, 64), (98, 88), (98, 73), (82, 73))
    body = poly(pts, "#FF7A2F", INK, 6)
    body += path("M86,60 H102 V52", "none", "#FFC29A", 3)
    return svg(128, 128, group(body, f"rotate({turn} 64 64)" if turn else ""))


# ---------------------------------------------------------------- attack range

RANGE_INSET = 2
RANGE_RADIUS = 20
RANGE_RIM_WIDTH = 6
# The covered area is a gold mat under the tiles, showing in the gaps around them, in the gold of
# the homes' score. No gold stands out against the light ground and the tan tiles by itself, so the
# area's outline is a near-black brown rim, which has well over 3 : 1 contrast against both and
# reads without colour.
RANGE_FILL = "#E2B84D"
RANGE_RIM = "#2E1A0B"

# The covered neighbours (left, up, right, down) that each overlay entry stands for; entry 16 is a
# cell covered on all four sides, entry 15 one with no covered neighbour.
RANGE_ENTRIES = {
    1: "L", 2: "U", 3: "R", 4: "D", 5: "LU", 6: "UR", 7: "RD", 8: "LD", 9: "LR", 10: "UD",
    11: "LUR", 12: "URD", 13: "LRD", 14: "LUD", 15: "", 16: "LURD",
}


def range_sprite(entry):
    if entry == 0:
        # An uncovered cell: nothing to draw.
        return svg(128, 128, "")
    covered = RANGE_ENTRIES[entry]
    left, up, right, down = ("L" in covered, "U" in covered, "R" in covered, "D" in covered)
    d_in, r = RANGE_INSET, RANGE_RADIUS
    # A covered side runs to the cell's edge to meet its neighbour's mat; an open side stops
    # short, so the gap to the next area shows the ground.
    x0 = 0 if left else d_in
    x1 = 128 if right else 128 - d_in
    y0 = 0 if up else d_in
    y1 = 128 if down else 128 - d_in
    # a corner is rounded only where both its sides are open
    r_tl = r if not left and not up else 0
    r_tr = r if not right and not up else 0
    r_br = r if not right and not down else 0
    r_bl = r if not left and not down else 0

    def arc(rad, x, y):
        return f" A{rad},{rad} 0 0 1 {f(x)},{f(y)}" if rad else ""

    d = (f"M{f(x0 + r_tl)},{f(y0)} H{f(x1 - r_tr)}{arc(r_tr, x1, y0 + r_tr)} "
         f"V{f(y1 - r_br)}{arc(r_br, x1 - r_br, y1)} H{f(x0 + r_bl)}{arc(r_bl, x0, y1 - r_bl)} "
         f"V{f(y0 + r_tl)}{arc(r_tl, x0 + r_tl, y0)} Z")
    body = path(d, RANGE_FILL, stroke=None)

    # The rim runs along the open sides only, so one home's range and the union of several read
    # as one outlined area. It is drawn half a stroke inside the mat's edge.
    k = RANGE_RIM_WIDTH // 2
    xa, xb, ya, yb = x0 + k, x1 - k, y0 + k, y1 - k
    ra = lambda rad: max(rad - k, 0)
    sides = []
    if not up:
        sides.append(f"M{f(xa + ra(r_tl) if r_tl else x0)},{f(ya)} H{f(xb - ra(r_tr) if r_tr else x1)}")
    if not right:
        sides.append(f"M{f(xb)},{f(ya + ra(r_tr) if r_tr else y0)} V{f(yb - ra(r_br) if r_br else y1)}")
    if not down:
        sides.append(f"M{f(xb - ra(r_br) if r_br else x1)},{f(yb)} H{f(xa + ra(r_bl) if r_bl else x0)}")
    if not left:
        sides.append(f"M{f(xa)},{f(yb - ra(r_bl) if r_bl else y1)} V{f(ya + ra(r_tl) if r_tl else y0)}")
    for rad, cx, cy, sx, sy, ex, ey in (
            (r_tl, 0, 0, xa, ya + ra(r_tl), xa + ra(r_tl), ya),
            (r_tr, 0, 0, xb - ra(r_tr), ya, xb, ya + ra(r_tr)),
            (r_br, 0, 0, xb, yb - ra(r_br), xb - ra(r_br), yb),
            (r_bl, 0, 0, xa + ra(r_bl), yb, xa, yb - ra(r_bl))):
        if rad:
            sides.append(f"M{f(sx)},{f(sy)} A{f(ra(rad))},{f(ra(rad))} 0 0 1 {f(ex)},{f(ey)}")
    for side in sides:
        body += path(side, "none", RANGE_RIM, RANGE_RIM_WIDTH, cap="butt")
    return svg(128, 128, body)


def range_stub():
    """A piece of rim, which the game draws over every cell's mat to close an inside corner of the
    outline: there two cells' rims meet in the corner of a third cell, neither of them drawn in it,
    and that cell's mat would cover a picture of theirs. The game sizes and places it."""
    return svg(8, 8, rect(0, 0, 8, 8, 0, RANGE_RIM, stroke=None))


def range_hit():
    d_in = RANGE_INSET
    defs = (f'<clipPath id="cell"><rect x="{d_in}" y="{d_in}" width="{128 - 2 * d_in}" '
            f'height="{128 - 2 * d_in}" rx="{RANGE_RADIUS}"/></clipPath>')
    body = rect(d_in, d_in, 128 - 2 * d_in, 128 - 2 * d_in, RANGE_RADIUS, HIT, stroke=None,
                extra=' fill-opacity="0.3"')
    hatch = ""
    for i in range(-128, 160, 18):
        hatch += line(i, 128, i + 128, 0, HIT_DARK, 5, cap="butt")
    body += group(hatch, extra=' clip-path="url(#cell)" opacity="0.45"')
    body += rect(d_in, d_in, 128 - 2 * d_in, 128 - 2 * d_in, RANGE_RADIUS, "none", HIT_DARK, 5)
    # crosses in the corners and target ticks on each side
    for cx, cy in ((26, 26), (102, 26), (26, 102), (102, 102)):
        for dx, dy in ((-7, -7), (7, -7)):
            body += line(cx + dx, cy + dy, cx - dx, cy - dy, "#FFFFFF", 9)
        for dx, dy in ((-7, -7), (7, -7)):
            body += line(cx + dx, cy + dy, cx - dx, cy - dy, HIT_DARK, 5)
    for x1, y1, x2, y2 in ((64, d_in, 64, d_in + 14), (64, 128 - d_in, 64, 114 - d_in),
                           (d_in, 64, d_in + 14, 64), (128 - d_in, 64, 114 - d_in, 64)):
        body += line(x1, y1, x2, y2, HIT_DARK, 6)
    return svg(128, 128, body, defs)


# ---------------------------------------------------------------- tutorial


def hand():
    # A gloved hand drawn pointing up with the fingertip at (0, 0), then tilted
    # so the finger points to the top-left corner.
    glove, glove_shade = "#FFFFFF", "#DCE3EC"
    parts = [
        ("rect", (-10, 0, 20, 58, 10)),
        ("circle", (19, 44, 10)),
        ("circle", (33, 48, 9.5)),
        ("circle", (44, 56, 9)),
        ("rect", (-14, 40, 64, 50, 18)),
        ("ellipse", (-16, 64, 10, 16)),
    ]
    out = ""
    for kind, a in parts:  # outline pass
        if kind == "rect":
            out += rect(a[0] - 3, a[1] - 3, a[2] + 6, a[3] + 6, a[4] + 3, INK, stroke=None)
        elif kind == "circle":
            out += circle(a[0], a[1], a[2] + 3, INK, stroke=None)
        else:
            out += ellipse(a[0], a[1], a[2] + 3, a[3] + 3, INK, stroke=None)
    for kind, a in parts:  # fill pass
        if kind == "rect":
            out += rect(a[0], a[1], a[2], a[3], a[4], glove, stroke=None)
        elif kind == "circle":
            out += circle(a[0], a[1], a[2], glove, stroke=None)
        else:
            out += ellipse(a[0], a[1], a[2], a[3], glove, stroke=None)
    out += path("M12,46 V58 M26,50 V60 M39,56 V64", "none", INK, 3)
    out += path("M-10,60 Q-4,66 -2,76", "none", INK, 3)
    out += path("M-4,80 Q18,88 44,80", "none", glove_shade, 4)
    out += rect(-10, 86, 56, 18, 6, "#8FD3F0", INK, 5)
    out += line(-4, 95, 40, 95, "#5FB3D9", 3)
    return svg(128, 128, group(out, "translate(24 14) rotate(-30)"))


def highlight():
    defs = ('<filter id="soft" x="-30%" y="-30%" width="160%" height="160%">'
            '<feGaussianBlur stdDeviation="5"/></filter>')
    body = rect(16, 16, 96, 96, 26, "none", "#FFD84D", 14, ' filter="url(#soft)" opacity="0.9"')
    body += rect(16, 16, 96, 96, 26, "none", "#FFF3B0", 5)
    body += rect(16, 16, 96, 96, 26, "none", "#FFFFFF", 2, ' opacity="0.9"')
    return svg(128, 128, body, defs)


# ---------------------------------------------------------------- medals


def ribbon(c1, c2):
    out = poly(((40, 6), (58, 6), (70, 44), (54, 50)), c1, INK, 5)
    out += poly(((88, 6), (70, 6), (58, 44), (74, 50)), c2, INK, 5)
    return out


def berry_mark(cx, cy, s):
    out = circle(cx, cy + s * 0.1, s, BERRY, INK, 3)
    out += circle(cx - s * 0.35, cy - s * 0.25, s * 0.28, BERRY_LIGHT, stroke=None)
    out += leaf_path(cx, cy - s * 0.85, s * 0.9, -140, LEAF, 3)
    out += leaf_path(cx, cy - s * 0.85, s * 0.9, -40, LEAF, 3)
    return out


def medal(kind):
    body = ""
    if kind == 0:  # bronze disc
        body += ribbon(BERRY, LEAF)
        body += circle(64, 80, 36, "#CD8A4E")
        body += circle(64, 80, 26, "none", "#A7652F", 4)
        body += berry_mark(64, 82, 11)
    elif kind == 1:  # silver star
        body += ribbon("#6C9BD2", "#6C9BD2")
        body += poly(star_points(64, 82, 44, 20, 5), "#D5DCE4")
        body += poly(star_points(64, 84, 24, 11, 5), "#F4F7FA", "#9AA6B4", 3)
    elif kind == 2:  # gold shield
        body += ribbon(BERRY, BERRY)
        body += path("M30,46 H98 V78 Q98,108 64,122 Q30,108 30,78 Z", GOLD)
        body += path("M40,56 H88 V78 Q88,100 64,111 Q40,100 40,78 Z", "none", GOLD_DARK, 4)
        body += berry_mark(64, 82, 12)
    elif kind == 3:  # platinum gem
        body += ribbon("#7E57C2", "#7E57C2")
        pts = ((64, 40), (100, 62), (100, 98), (64, 122), (28, 98), (28, 62))
        body += poly(pts, "#E4EEF5")
        body += poly(((64, 54), (86, 68), (86, 92), (64, 106), (42, 92), (42, 68)), "#FFFFFF",
                     "#9FB4C4", 3)
        body += path("M64,54 V106 M42,68 L86,92 M86,68 L42,92", "none", "#C5D5E0", 2)
        body += sparkle(96, 46, 9, "#FFFFFF", 3)
    elif kind == 4:  # berry crown
        body += path("M18,104 L14,50 L40,74 L64,36 L88,74 L114,50 L110,104 Z", GOLD)
        body += rect(18, 98, 92, 16, 5, GOLD_DARK)
        for x, y in ((14, 50), (64, 36), (114, 50)):
            body += berry_ball(x, y - 4, 9, BERRY, BERRY_LIGHT, 4)
        body += berry_mark(64, 76, 14)
        for x in (36, 92):
            body += circle(x, 106, 4.5, "#8FD3F0", INK, 3)
    return svg(128, 128, body)


def medal_locked():
    body = circle(64, 70, 46, "#CFC7BD", "#8E857B", 5, ' stroke-dasharray="10 7"')
    body += path("M48,64 V50 A16,16 0 0 1 80,50 V64", "none", INK, 14)
    body += path("M48,64 V50 A16,16 0 0 1 80,50 V64", "none", "#A49B91", 7)
    body += rect(40, 62, 48, 38, 8, "#8E857B")
    body += circle(64, 78, 5, INK, stroke=None)
    body += rect(61.5, 78, 5, 12, 2, INK, stroke=None)
    return svg(128, 128, body)


# ---------------------------------------------------------------- icons

ICON = CREAM
ISW = 7


def icon(body, defs=""):
    return svg(128, 128, body, defs)


def thick_stroke(d, width, color=ICON):
    """A cream line with a dark outline all round."""
    return (path(d, "none", INK, width + 2 * ISW * 0.7)
            + path(d, "none", color, width))


def icon_play():
    return icon(path("M44,30 L98,64 L44,98 Z", ICON, INK, ISW))


def icon_continue():
    return icon(poly(((26, 54), (64, 54), (64, 32), (104, 64), (64, 96), (64, 74), (26, 74)),
                     ICON, INK, ISW))


def icon_skip():
    return icon(path("M30,32 L80,64 L30,96 Z", ICON, INK, ISW)
                + rect(84, 32, 16, 64, 4, ICON, INK, ISW))


def icon_restart():
    # a circle drawn clockwise from the right, ending in an arrowhead
    cx, cy, r, end = 62, 68, 30, 290
    a = math.radians(end)
    ex, ey = cx + r * math.cos(a), cy + r * math.sin(a)
    tx, ty = -math.sin(a), math.cos(a)  # direction of travel
    nx, ny = math.cos(a), math.sin(a)
    body = thick_stroke(f"M{cx + r},{cy} A{r},{r} 0 1 1 {f(ex)},{f(ey)}", 14)
    head = ((ex + tx * 26, ey + ty * 26), (ex + nx * 22 - tx * 2, ey + ny * 22 - ty * 2),
            (ex - nx * 22 - tx * 2, ey - ny * 22 - ty * 2))
    body += poly(head, ICON, INK, ISW)
    return icon(body)


def icon_menu():
    body = "".join(rect(26, y, 76, 16, 8, ICON, INK, ISW) for y in (30, 56, 82))
    return icon(body)


def icon_close():
    body = ""
    for a in (45, -45):
        body += rect(18, 56, 92, 16, 8, INK, INK, ISW, f' transform="rotate({a} 64 64)"')
    for a in (45, -45):
        body += rect(18, 56, 92, 16, 8, ICON, stroke=None, extra=f' transform="rotate({a} 64 64)"')
    return icon(body)


def music_notes():
    body = poly(((46, 38), (98, 28), (98, 42), (46, 52)), ICON, INK, ISW)
    body += rect(42, 40, 8, 52, 2, ICON, INK, ISW - 2)
    body += rect(94, 30, 8, 52, 2, ICON, INK, ISW - 2)
    body += ellipse(36, 92, 14, 11, ICON, INK, ISW, ' transform="rotate(-20 36 92)"')
    body += ellipse(88, 82, 14, 11, ICON, INK, ISW, ' transform="rotate(-20 88 82)"')
    return body


def slash():
    return (line(22, 22, 106, 106, INK, 22) + line(22, 22, 106, 106, BERRY, 10))


def speaker():
    return path("M22,50 H40 L66,28 V100 L40,78 H22 Z", ICON, INK, ISW)


def icon_music(on):
    return icon(music_notes() + ("" if on else slash()))


def icon_sound(on):
    body = speaker()
    if on:
        body += thick_stroke("M80,48 Q90,64 80,80", 8)
        body += thick_stroke("M92,36 Q110,64 92,92", 8)
    else:
        body += thick_stroke("M80,46 L108,80 M108,46 L80,80", 9)
    return icon(body)


def icon_reward():
    body = rect(24, 56, 72, 50, 6, BERRY, INK, ISW)
    body += rect(18, 42, 84, 18, 5, "#F05A6B", INK, ISW)
    body += rect(52, 42, 16, 64, 2, GOLD, INK, 4)
    body += path("M60,42 Q40,18 36,34 Q34,44 60,42 Z", GOLD, INK, 5)
    body += path("M60,42 Q80,18 84,34 Q86,44 60,42 Z", GOLD, INK, 5)
    # a play badge: watching a short clip gives the gift
    body += circle(96, 94, 22, ICON, INK, ISW)
    body += path("M90,83 L106,94 L90,105 Z", BERRY, INK, 3)
    return icon(body)


def berry_body(cx=64, cy=70, r=40):
    out = circle(cx, cy, r, BERRY, INK, SW)
    out += path(f"M{f(cx + r * 0.15)},{f(cy + r * 0.85)} A{f(r * 0.9)},{f(r * 0.9)} 0 0 0 "
                f"{f(cx + r * 0.85)},{f(cy + r * 0.15)}", "none", BERRY_DARK, 6, ' opacity="0.6"')
    out += ellipse(cx - r * 0.38, cy - r * 0.38, r * 0.22, r * 0.15, BERRY_LIGHT, stroke=None,
                   extra=f' transform="rotate(-40 {f(cx - r * 0.38)} {f(cy - r * 0.38)})"')
    for dx, dy in ((0.1, -0.1), (0.45, 0.1), (-0.2, 0.3), (0.2, 0.45), (-0.45, 0.05)):
        out += ellipse(cx + dx * r, cy + dy * r, 2.2, 3.2, "#FFD0D5", stroke=None)
    top = cy - r
    out += leaf_path(cx, top + 4, r * 0.75, -150, LEAF, 5)
    out += leaf_path(cx, top + 4, r * 0.75, -30, LEAF, 5)
    out += path(f"M{f(cx)},{f(top + 6)} Q{f(cx + 2)},{f(top - 10)} {f(cx + 10)},{f(top - 16)}",
                "none", LEAF_DARK, 6)
    return out


def berry_icon():
    return icon(berry_body(64, 72, 40))


def title_berry():
    # The start screen's big berry is drawn at about 370 px on a phone of pixel ratio 2 and 600 on
    # one of 3, where scaled up from the 128 px icon it was soft: the same drawing made at 512 px,
    # four times its box. At 640 it would cover the larger phones too, but the page uploads the
    # start screen's pictures on its own thread before the first frame, which 640 made later.
    return svg(128, 128, berry_body(64, 72, 40), zoom=4)


def pointer():
    pts = ((14, 10), (14, 100), (36, 80), (52, 114), (68, 106), (52, 74), (82, 74))
    return icon(poly(pts, "#FFFFFF", INK, 6))


def bar_fill():
    defs = ('<linearGradient id="fill" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="#FF6F7F"/><stop offset="1" stop-color="{BERRY_DARK}"/>'
            "</linearGradient>")
    body = rect(3, 3, 250, 26, 13, "url(#fill)", INK, 4)
    body += rect(14, 7, 228, 6, 3, "#FFFFFF", stroke=None, extra=' opacity="0.45"')
    return svg(256, 32, body, defs)


def bar_back():
    body = rect(2, 2, 252, 28, 14, "#7A5232", INK, 4)
    body += rect(8, 7, 240, 6, 3, "#4E321C", stroke=None, extra=' opacity="0.6"')
    return svg(256, 32, body)


def hint_box():
    d = ("M34,6 H478 A28,28 0 0 1 506,34 V132 A28,28 0 0 1 478,160 H116 L70,188 L78,160 H34 "
         "A28,28 0 0 1 6,132 V34 A28,28 0 0 1 34,6 Z")
    body = path(d, CREAM, INK, 6)
    body += path("M40,18 H472", "none", "#FFFFFF", 6, ' opacity="0.8"')
    return svg(512, 192, body)


def panel():
    body = rect(8, 8, 496, 496, 44, WOOD, INK, 8)
    body += rect(14, 14, 484, 20, 10, "#D08C4E", stroke=None, extra=' opacity="0.6"')
    body += rect(30, 30, 452, 452, 28, PAPER, WOOD_DARK, 4)
    for x, y in ((20, 20), (492, 20), (20, 492), (492, 492)):
        body += circle(x, y, 4, WOOD_DARK, stroke=None)
    return svg(512, 512, body)


def dim():
    """A plain rounded square, tinted and faded by the game to dim what lies behind it."""
    return svg(64, 64, rect(0, 0, 64, 64, 10, "#FFFFFF", stroke=None))


def cross():
    """The "cannot afford" mark laid over the berry: a bold cross with a light rim, which reads
    without colour."""
    body = ""
    for width, colour in ((30, "#FFFFFF"), (20, INK), (11, HIT)):
        body += line(30, 30, 98, 98, colour, width) + line(98, 30, 30, 98, colour, width)
    return svg(128, 128, body)


# ---------------------------------------------------------------- particles


def particle_star():
    return svg(64, 64, poly(star_points(32, 34, 28, 12, 5), GOLD, GOLD_DARK, 4)
               + circle(24, 26, 4, "#FFF6C8", stroke=None))


def particle_spark():
    defs = ('<radialGradient id="g" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0" stop-color="#FFF8D0" stop-opacity="0.9"/>'
            '<stop offset="1" stop-color="#FFD84D" stop-opacity="0"/></radialGradient>')
    body = circle(32, 32, 30, "url(#g)", stroke=None)
    body += sparkle(32, 32, 26, "#FFFFFF", 0)
    body += sparkle(32, 32, 14, "#FFF3B0", 0)
    return svg(64, 64, body.replace(' stroke-width="0"', ""), defs)


def particle_smoke():
    puffs = ((22, 38, 14), (40, 36, 16), (31, 24, 14), (46, 46, 10), (18, 48, 9))
    body = blob_union(puffs, "#F1ECE6", "#B9AFA5", 4)
    body += circle(27, 20, 5, "#FFFFFF", stroke=None, extra=' opacity="0.8"')
    return svg(64, 64, group(body, extra=' opacity="0.9"'))


def particle_leaf():
    body = leaf_path(10, 54, 56, -45, LEAF, 4)
    body += path("M12,52 Q30,36 46,20", "none", LEAF_DARK, 3)
    return svg(64, 64, body)


# ---------------------------------------------------------------- app icon


def app_icon():
    defs = ('<radialGradient id="bg" cx="0.5" cy="0.35" r="0.75">'
            '<stop offset="0" stop-color="#FFF4DC"/><stop offset="1" stop-color="#F6C98A"/>'
            "</radialGradient>")
    body = rect(0, 0, 512, 512, 96, "url(#bg)", stroke=None)
    # the block: bottom, column and top face, in the tile sprites' 128 box scaled up
    block = rect(5, 60, 118, 86, 20, COLUMN_DARK, stroke=None)
    block += rect(5, 60, 118, 66, 0, COLUMN, stroke=None)
    block += rect(5, 60, 118, 86, 20, "none", INK, SW)
    block += ground_face() + home_content(3)
    body += group(block, "translate(90 30) scale(2.6)")
    body += group(berry_body(64, 64, 40), "translate(14 262) scale(1.8)")
    return svg(512, 512, body, defs)


# ---------------------------------------------------------------- all of it


def sprites():
    s = {
        "tile_top_base": tile_top_base(),
        "tile_column": tile_column(),
        "tile_bottom": tile_bottom(),
    }
    for n in range(4):
        s[f"empty_{n}"] = empty(n)
        s[f"crop_{n}"] = crop(n)
        s[f"home_{n}"] = home(n)
        for frame in range(2):
            s[f"monster_{n}_{frame}"] = monster(n, frame)
    s["chest_closed"] = chest(False)
    s["chest_open"] = chest(True)
    for d in ("left", "up", "right", "down"):
        s[f"arrow_{d}"] = arrow(d)
    for m in range(17):
        s[f"range_{m}"] = range_sprite(m)
    s["range_stub"] = range_stub()
    s["range_hit"] = range_hit()
    s["hand"] = hand()
    s["highlight"] = highlight()
    for k in range(5):
        s[f"medal_{k}"] = medal(k)
    s["medal_locked"] = medal_locked()
    s["icon_play"] = icon_play()
    s["icon_continue"] = icon_continue()
    s["icon_restart"] = icon_restart()
    s["icon_skip"] = icon_skip()
    s["icon_menu"] = icon_menu()
    s["icon_close"] = icon_close()
    s["icon_music_on"] = icon_music(True)
    s["icon_music_off"] = icon_music(False)
    s["icon_sound_on"] = icon_sound(True)
    s["icon_sound_off"] = icon_sound(False)
    s["icon_reward"] = icon_reward()
    s["berry"] = berry_icon()
    s["title_berry"] = title_berry()
    s["pointer"] = pointer()
    s["bar_fill"] = bar_fill()
    s["bar_back"] = bar_back()
    s["hint_box"] = hint_box()
    s["panel"] = panel()
    s["dim"] = dim()
    s["cross"] = cross()
    s["particle_star"] = particle_star()
    s["particle_spark"] = particle_spark()
    s["particle_smoke"] = particle_smoke()
    s["particle_leaf"] = particle_leaf()
    s["app_icon"] = app_icon()
    return s


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else OUT_DIR
    os.makedirs(out_dir, exist_ok=True)
    changed = 0
    all_sprites = sprites()
    for name, text in sorted(all_sprites.items()):
        target = os.path.join(out_dir, name + ".svg")
        # unchanged files keep their timestamps, so the build re-renders only what changed
        if os.path.exists(target):
            with open(target, encoding="utf-8") as fh:
                if fh.read() == text:
                    continue
        with open(target, "w", encoding="utf-8", newline="\n") as fh:
            fh.write(text)
        changed += 1
    print(f"{len(all_sprites)} sprites in {out_dir}, {changed} rewritten")


if __name__ == "__main__":
    main()
