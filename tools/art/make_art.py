#!/usr/bin/python3
"""Draws all of Vellumark's pictures as SVG files under assets/art, plus assets/art/icons.json,
the table of pictures the game looks them up in.

The style lives here and only here: change PALETTE, the fonts or a drawing function and run
    tools/art/make_art.py
to write every picture again. Letters and numbers are turned into outlines from the fonts
(EB Garamond for letters and numbers, DejaVu Sans for emblem glyphs), so the SVG files hold no
text and the game rasterises them sharp at whatever size it draws them. Needs python3-fonttools,
fonts-ebgaramond and fonts-dejavu-core (scripts/setup installs them).
"""
import json
import math
import os
import sys

from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.ttLib import TTFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "art")

SERIF = "/usr/share/fonts/opentype/ebgaramond/EBGaramond12-Bold.otf"
SYMBOLS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
# EB Garamond has only old-style figures, which read as letters on a small coin: numbers are set in
# DejaVu Serif's lining figures instead.
NUMBERS = "/usr/share/fonts/truetype/dejavu/DejaVuSerifCondensed-Bold.ttf"

GENRES = ["Basic", "Adventure", "Horror", "Mystery", "Romance"]
# Per genre: frame, ink of the letter, light tint of the panel, accent.
PALETTE = {
    "Basic": dict(frame="#7b5b3a", ink="#3b2a1c", tint="#f3e9cf", accent="#b08a4a"),
    "Adventure": dict(frame="#2f6b4a", ink="#1f4a33", tint="#eef0d8", accent="#d9a23c"),
    "Horror": dict(frame="#7a1f2b", ink="#5a121d", tint="#f2e2d6", accent="#c9a15a"),
    "Mystery": dict(frame="#2d3c72", ink="#1e2a55", tint="#e9e8e2", accent="#9fb3d9"),
    "Romance": dict(frame="#a8416a", ink="#7c2449", tint="#f6e5e3", accent="#e7b4c0"),
}
PARCHMENT = "#f4ead0"
PARCHMENT_DARK = "#e2d2aa"
SEPIA = "#3b2a1c"
GOLD = "#d7a936"
GOLD_DARK = "#8a6416"
INK = "#1d2340"
SEAT_COLOURS = ["#c8463c", "#3b6cc4", "#3f9a5a", "#e0a93a", "#8a4fb8"]


class Fonts:
    def __init__(self):
        self.fonts = {}

    def glyph(self, path, ch):
        if path not in self.fonts:
            f = TTFont(path)
            self.fonts[path] = (f, f.getGlyphSet(), f.getBestCmap(), f["head"].unitsPerEm)
        f, gs, cmap, upm = self.fonts[path]
        name = cmap.get(ord(ch))
        if name is None:
            raise SystemExit(f"make_art: {os.path.basename(path)} has no glyph for {ch!r}")
        g = gs[name]
        pen = SVGPathPen(gs)
        g.draw(pen)
        bp = BoundsPen(gs)
        g.draw(bp)
        return pen.getCommands(), bp.bounds, g.width, upm


FONTS = Fonts()


def text_path(s, cx, cy, height, fill, font=SERIF, stroke=None, stroke_width=0, tracking=0.02):
    """Outlines of `s`, centred on (cx, cy), its tallest glyph `height` units high."""
    if font == SERIF and s.isdigit():
        font = NUMBERS
    glyphs = [FONTS.glyph(font, ch) for ch in s]
    upm = glyphs[0][3]
    top = max(b[3] for _, b, _, _ in glyphs if b)
    bottom = min(b[1] for _, b, _, _ in glyphs if b)
    scale = height / max(1, top - bottom)
    # Advance widths, then trimmed to the ink of the first and last glyph.
    xs, x = [], 0.0
    for _, b, adv, _ in glyphs:
        xs.append(x)
        x += adv + tracking * upm
    left = glyphs[0][1][0] if glyphs[0][1] else 0
    last = glyphs[-1]
    right = xs[-1] + (last[1][2] if last[1] else last[2])
    width = right - left
    ox = cx - width * scale / 2 - left * scale
    oy = cy + (top + bottom) / 2 * scale
    parts = []
    st = f' stroke="{stroke}" stroke-width="{stroke_width / scale:.2f}" stroke-linejoin="round"' if stroke else ""
    for (d, b, _, _), gx in zip(glyphs, xs):
        if not d:
            continue
        parts.append(
            f'<path transform="translate({ox + gx * scale:.2f} {oy:.2f}) scale({scale:.4f} {-scale:.4f})" '
            f'd="{d}" fill="{fill}"{st}/>'
        )
    return "".join(parts)


def svg(w, h, body, defs=""):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
        + (f"<defs>{defs}</defs>" if defs else "")
        + body
        + "</svg>\n"
    )


WRITTEN = []


def write(rel, content):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".part"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(content)
    os.replace(tmp, path)
    WRITTEN.append(rel)
    return "art/" + rel


def lin(id_, c1, c2, vertical=True):
    x2, y2 = ("0", "1") if vertical else ("1", "0")
    return (
        f'<linearGradient id="{id_}" x1="0" y1="0" x2="{x2}" y2="{y2}">'
        f'<stop offset="0" stop-color="{c1}"/><stop offset="1" stop-color="{c2}"/></linearGradient>'
    )


def rad(id_, c1, c2):
    return (
        f'<radialGradient id="{id_}" cx="0.5" cy="0.45" r="0.6">'
        f'<stop offset="0" stop-color="{c1}"/><stop offset="1" stop-color="{c2}"/></radialGradient>'
    )


def mix(a, b, t):
    a = [int(a[i : i + 2], 16) for i in (1, 3, 5)]
    b = [int(b[i : i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(a, b))


# ---------------------------------------------------------------- card faces (240 x 340)

CW, CH = 240, 340
# Where the face's parts sit, in picture pixels (the game's card is half this size, y down here).
# The letter sits in the upper part; the genre ribbon hangs at the top-left corner; the effect
# lines lie on the rules band; under the band, the footer holds the flip (wild) button at the
# bottom-left and the price tag at the bottom-right. src/table_ui/CardFaceParts.cpp uses the same
# places in card units.
BAND_TOP, BAND_H = 144, 140
FOOTER_Y = 310  # centre line of the flip button and the price tag


def card_background(genre, inked):
    p = PALETTE[genre]
    frame = mix(p["frame"], INK, 0.55) if inked else p["frame"]
    panel_top = mix(p["tint"], "#ffffff", 0.35)
    defs = lin("panel", panel_top, p["tint"]) + lin("band", mix(p["tint"], p["frame"], 0.10), mix(p["tint"], p["frame"], 0.18))
    body = [
        f'<rect x="0" y="0" width="{CW}" height="{CH}" rx="18" fill="{frame}"/>',
        # a thin gilt line inside the frame, like a book's tooling
        f'<rect x="7" y="7" width="{CW - 14}" height="{CH - 14}" rx="13" fill="none" stroke="{p["accent"]}" stroke-width="2" opacity="0.85"/>',
        f'<rect x="13" y="13" width="{CW - 26}" height="{CH - 26}" rx="9" fill="url(#panel)"/>',
        # the rules band the effect lines sit on
        f'<rect x="15" y="{BAND_TOP}" width="{CW - 30}" height="{BAND_H}" rx="7" fill="url(#band)" stroke="{mix(p["tint"], p["frame"], 0.35)}" stroke-width="1.5"/>',
        # a rule across the footer, between the flip button and the price tag
        f'<path d="M76 {FOOTER_Y} H{CW - 96}" stroke="{p["frame"]}" stroke-width="2" opacity="0.35"/>',
        f'<circle cx="{(76 + CW - 96) / 2}" cy="{FOOTER_Y}" r="3" fill="{p["frame"]}" opacity="0.5"/>',
    ]
    if inked:
        # a spill of ink down the upper-left edge (an inked card must be used in the word), kept
        # left of the letter so that the letter reads whole: an inked I must not look like an l
        body.append(
            f'<path d="M13 13 L64 13 C56 30 60 48 50 66 C42 82 52 100 40 118 C32 130 22 136 13 140 Z" '
            f'fill="{INK}" opacity="0.80"/>'
        )
        body.append(f'<circle cx="206" cy="128" r="6" fill="{INK}" opacity="0.8"/><circle cx="52" cy="132" r="4" fill="{INK}" opacity="0.8"/>')
    return svg(CW, CH, "".join(body), defs)


def card_back():
    defs = lin("cover", "#5a3b26", "#3d271a")
    body = [
        f'<rect width="{CW}" height="{CH}" rx="18" fill="url(#cover)"/>',
        f'<rect x="12" y="12" width="{CW - 24}" height="{CH - 24}" rx="11" fill="none" stroke="{GOLD}" stroke-width="3"/>',
        f'<rect x="22" y="22" width="{CW - 44}" height="{CH - 44}" rx="7" fill="none" stroke="{GOLD}" stroke-width="1.2" opacity="0.7"/>',
        f'<path d="M{CW / 2} 90 L{CW / 2 + 40} {CH / 2} L{CW / 2} {CH - 90} L{CW / 2 - 40} {CH / 2} Z" fill="none" stroke="{GOLD}" stroke-width="3"/>',
        text_path("V", CW / 2, CH / 2, 46, GOLD),
    ]
    return svg(CW, CH, "".join(body), defs)


def letter(genre, ch):
    p = PALETTE[genre]
    s = 200
    body = []
    if genre != "Basic":
        # genre letters are set as initials: a faint tinted roundel behind them
        body.append(f'<circle cx="{s / 2}" cy="{s / 2}" r="{s * 0.46}" fill="{p["frame"]}" opacity="0.07"/>')
        body.append(f'<circle cx="{s / 2}" cy="{s / 2}" r="{s * 0.46}" fill="none" stroke="{p["frame"]}" stroke-width="3" opacity="0.45"/>')
    body.append(text_path(ch, s / 2 + 3, s / 2 + 4, s * 0.62, "#000000", stroke=None) .replace('fill="#000000"', 'fill="#000000" opacity="0.18"'))
    body.append(text_path(ch, s / 2, s / 2, s * 0.62, p["ink"], stroke=mix(p["ink"], "#000000", 0.4), stroke_width=1.5))
    return svg(s, s, "".join(body))


def wild_overlay():
    # a wild card gives up its benefits: the rules band is washed over and the frame gilded
    body = [
        f'<rect x="4" y="4" width="{CW - 8}" height="{CH - 8}" rx="16" fill="none" stroke="{GOLD}" stroke-width="8"/>',
        f'<rect x="15" y="{BAND_TOP}" width="{CW - 30}" height="{BAND_H}" rx="7" fill="#2b2118" opacity="0.72"/>',
        text_path("Wild", CW / 2, BAND_TOP + BAND_H / 2, 40, GOLD),
    ]
    return svg(CW, CH, "".join(body))


def outline():
    return svg(CW + 20, CH + 20, f'<rect x="5" y="5" width="{CW + 10}" height="{CH + 10}" rx="22" fill="none" stroke="#ffd54a" stroke-width="9"/>')


# ---------------------------------------------------------------- icons (64 x 64 unless noted)


def coin(n, fill=GOLD, rim=GOLD_DARK, label_col="#5a3d08", flame=False):
    defs = rad("g", mix(fill, "#ffffff", 0.45), fill)
    body = [
        f'<circle cx="32" cy="32" r="29" fill="{rim}"/>',
        f'<circle cx="32" cy="32" r="25.5" fill="url(#g)"/>',
        f'<circle cx="32" cy="32" r="21" fill="none" stroke="{rim}" stroke-width="1.5" opacity="0.6"/>',
    ]
    if n is not None:
        body.append(text_path(str(n), 32, 33, 34 if n < 10 else 26, label_col))
    if flame:
        body.append(flame_badge())
    return svg(64, 64, "".join(body), defs)


def flame_badge():
    # small flame in the corner: "trash this card to gain ..."
    return (
        '<circle cx="50" cy="50" r="13" fill="#3b2a1c"/>'
        '<path d="M50 39 C56 45 58 50 55 55 C53 59 47 59 45 55 C43 51 46 49 47 45 C49 48 50 49 51 48 C52 45 51 42 50 39 Z" fill="#f08a24"/>'
        '<path d="M50 47 C53 50 53 53 51 55 C49 56 47 55 47 53 C47 51 49 50 50 47 Z" fill="#ffd54a"/>'
    )


def prestige(n, flame=False):
    # a wax seal: prestige, the game's points
    pts = []
    for i in range(24):
        r = 31 if i % 2 == 0 else 28
        a = math.pi * 2 * i / 24
        pts.append(f"{32 + r * math.cos(a):.1f},{32 + r * math.sin(a):.1f}")
    defs = rad("s", "#c0455a", "#7c1c30")
    body = [f'<polygon points="{" ".join(pts)}" fill="#6a1426"/>', '<circle cx="32" cy="32" r="26" fill="url(#s)"/>',
            '<circle cx="32" cy="32" r="22.5" fill="none" stroke="#f1c9a0" stroke-width="1.5" opacity="0.7"/>']
    if n is not None:
        body.append(text_path(str(n), 32, 33, 32 if n < 10 else 24, "#fbe8c8"))
    else:
        body.append(star(32, 32, 12, "#fbe8c8"))
    if flame:
        body.append(flame_badge())
    return svg(64, 64, "".join(body), defs)


def star(cx, cy, r, fill):
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.45
        a = -math.pi / 2 + math.pi * i / 5
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="{fill}"/>'


def ink_bottle(fill=INK, label="#e9e2cf"):
    body = [
        '<path d="M24 8 H40 V16 H24 Z" fill="#6b4a2a"/>',
        f'<path d="M22 16 H42 V22 C52 26 54 32 54 40 V52 C54 57 51 60 46 60 H18 C13 60 10 57 10 52 V40 C10 32 12 26 22 22 Z" fill="{fill}"/>',
        f'<rect x="16" y="36" width="32" height="14" rx="2" fill="{label}"/>',
        f'<path d="M22 43 C28 39 34 47 42 42" fill="none" stroke="{fill}" stroke-width="2.5"/>',
        '<path d="M16 28 C18 26 20 25 22 25" fill="none" stroke="#ffffff" stroke-width="2" opacity="0.35"/>',
    ]
    return svg(64, 64, "".join(body))


def remover(gold=False):
    # a bottle of ink remover: pale, with a white drop
    fill = GOLD if gold else "#b9d4ea"
    body = [
        '<path d="M26 6 H38 V14 H26 Z" fill="#8a8a8a"/>',
        f'<path d="M24 14 H40 V20 C48 24 50 30 50 38 V54 C50 58 47 60 43 60 H21 C17 60 14 58 14 54 V38 C14 30 16 24 24 20 Z" fill="{fill}" stroke="#4a6a86" stroke-width="2"/>',
        '<path d="M32 30 C38 38 40 42 40 46 C40 51 36 54 32 54 C28 54 24 51 24 46 C24 42 26 38 32 30 Z" fill="#ffffff"/>',
    ]
    return svg(64, 64, "".join(body))


def double_icon():
    body = ['<rect x="4" y="10" width="56" height="44" rx="10" fill="#2d6a8a"/>', '<rect x="8" y="14" width="48" height="36" rx="7" fill="none" stroke="#bfe1f0" stroke-width="1.5"/>',
            text_path("x2", 32, 32, 26, "#ffffff", font=SERIF)]
    return svg(64, 64, "".join(body))


def jail_icon():
    body = ['<rect x="8" y="8" width="48" height="48" rx="6" fill="#4a4e57"/>']
    for x in (18, 28, 38, 48):
        body.append(f'<rect x="{x - 2.5}" y="10" width="5" height="44" rx="2" fill="#d3d6dc"/>')
    body.append('<rect x="8" y="14" width="48" height="5" fill="#2c2f35"/><rect x="8" y="45" width="48" height="5" fill="#2c2f35"/>')
    return svg(64, 64, "".join(body))


def uncover_icon():
    # an eye opening: look at a card that was hidden
    body = [
        '<path d="M4 32 C14 16 50 16 60 32 C50 48 14 48 4 32 Z" fill="#f7efd8" stroke="#3b2a1c" stroke-width="3"/>',
        '<circle cx="32" cy="32" r="11" fill="#2f6b4a"/><circle cx="32" cy="32" r="5" fill="#111111"/><circle cx="28" cy="28" r="2.5" fill="#ffffff"/>',
    ]
    return svg(64, 64, "".join(body))


def trash_icon(gold=False):
    c = GOLD if gold else "#5b4a3a"
    body = [
        f'<rect x="14" y="14" width="36" height="6" rx="2" fill="{c}"/><rect x="26" y="8" width="12" height="6" rx="2" fill="{c}"/>',
        f'<path d="M17 22 H47 L44 58 H20 Z" fill="{c}"/>',
        '<path d="M25 28 V52 M32 28 V52 M39 28 V52" stroke="#f4ead0" stroke-width="2.5" opacity="0.7"/>',
    ]
    return svg(64, 64, "".join(body))


def symbol(genre, size=64, fill=None):
    """The genre symbol: a book, a compass, a skull, a key, a heart."""
    p = PALETTE[genre]
    f = fill or p["frame"]
    s = size / 64
    g = []
    if genre == "Basic":
        g += [f'<path d="M8 16 C18 12 26 12 32 18 C38 12 46 12 56 16 V52 C46 48 38 48 32 54 C26 48 18 48 8 52 Z" fill="{f}"/>',
              '<path d="M32 18 V54" stroke="#f4ead0" stroke-width="2"/>',
              '<path d="M13 22 C19 20 24 20 28 23 M13 29 C19 27 24 27 28 30 M36 23 C40 20 45 20 51 22 M36 30 C40 27 45 27 51 29" stroke="#f4ead0" stroke-width="1.6" fill="none"/>']
    elif genre == "Adventure":
        g += [f'<circle cx="32" cy="32" r="26" fill="{f}"/>', '<circle cx="32" cy="32" r="21" fill="#f4ead0"/>',
              '<polygon points="32,13 37,32 32,51 27,32" fill="#c8463c"/>', '<polygon points="32,32 37,32 32,51 27,32" fill="#3b2a1c"/>',
              f'<circle cx="32" cy="32" r="3" fill="{f}"/>']
    elif genre == "Horror":
        g += [f'<path d="M32 6 C48 6 56 18 56 30 C56 38 52 42 48 44 V54 H16 V44 C12 42 8 38 8 30 C8 18 16 6 32 6 Z" fill="{f}"/>',
              '<circle cx="22" cy="30" r="7" fill="#f4ead0"/><circle cx="42" cy="30" r="7" fill="#f4ead0"/>',
              '<path d="M32 38 L28 45 H36 Z" fill="#f4ead0"/>',
              '<path d="M22 54 V48 M28 54 V48 M34 54 V48 M40 54 V48" stroke="#f4ead0" stroke-width="2"/>']
    elif genre == "Mystery":
        g += [f'<circle cx="20" cy="32" r="13" fill="none" stroke="{f}" stroke-width="7"/>',
              f'<rect x="31" y="28" width="27" height="8" rx="2" fill="{f}"/>',
              f'<rect x="46" y="34" width="5" height="12" fill="{f}"/><rect x="53" y="34" width="5" height="9" fill="{f}"/>']
    elif genre == "Romance":
        g += [f'<path d="M32 56 C14 42 6 34 6 22 C6 13 13 7 21 7 C26 7 30 10 32 14 C34 10 38 7 43 7 C51 7 58 13 58 22 C58 34 50 42 32 56 Z" fill="{f}"/>',
              '<path d="M16 20 C17 16 20 14 23 14" stroke="#ffffff" stroke-width="3" fill="none" opacity="0.45" stroke-linecap="round"/>']
    inner = "".join(g)
    if s != 1:
        inner = f'<g transform="scale({s})">{inner}</g>'
    return svg(size, size, inner)


def special(genre):
    """The genre ability as a wide plaque (three times as wide as high)."""
    p = PALETTE[genre]
    w, h = 192, 64
    sym = symbol(genre, 64, "#f4ead0")
    inner = sym[sym.index(">", sym.index("<svg")) + 1 : sym.rindex("</svg>")]
    body = [
        f'<rect x="2" y="4" width="{w - 4}" height="{h - 8}" rx="12" fill="{p["frame"]}"/>',
        f'<rect x="7" y="9" width="{w - 14}" height="{h - 18}" rx="8" fill="none" stroke="{p["accent"]}" stroke-width="2"/>',
        f'<g transform="translate(12 14) scale(0.56)">{inner}</g>',
        text_path(genre, 116, 33, 22 if len(genre) < 8 else 19, "#f4ead0"),
    ]
    return svg(w, h, "".join(body))


def spine(genre, variant):
    p = PALETTE[genre]
    frame = mix(p["frame"], INK, 0.55) if variant == "ink" else p["frame"]
    w, h = 60, 340
    body = [f'<rect width="{w}" height="{h}" rx="8" fill="{frame}"/>']
    for y in (30, 40, 300, 310):
        body.append(f'<rect x="4" y="{y}" width="{w - 8}" height="4" fill="{p["accent"]}"/>')
    sym = symbol(genre, 64, p["accent"])
    inner = sym[sym.index(">", sym.index("<svg")) + 1 : sym.rindex("</svg>")]
    body.append(f'<g transform="translate(8 140) scale(0.68)">{inner}</g>')
    if variant != "nowild":
        body.append(f'<circle cx="{w / 2}" cy="250" r="12" fill="{GOLD}"/>')
        body.append(star(w / 2, 250, 8, "#5a3d08"))
    return svg(w, h, "".join(body))


def wild_button(inked):
    """The flip button: two arrows turning the card over. An inked card's button is an ink drop."""
    fill = INK if inked else "#f4ead0"
    mark = "#e9e2cf" if inked else "#7b5b3a"
    body = [f'<circle cx="32" cy="32" r="30" fill="{GOLD_DARK}"/>', f'<circle cx="32" cy="32" r="26" fill="{fill}"/>']
    if inked:
        body.append('<path d="M32 14 C40 26 44 32 44 38 C44 45 38 50 32 50 C26 50 20 45 20 38 C20 32 24 26 32 14 Z" fill="#e9e2cf"/>')
    else:
        # two arrows chasing each other round: over the top to the right, under the bottom to the left
        body.append(flip_arrows(32, 32, 15, mark))
    return svg(64, 64, "".join(body))


def flip_arrows(cx, cy, r, colour):
    def at(deg):
        t = math.radians(deg)
        return cx + r * math.cos(t), cy - r * math.sin(t)

    def head(deg):
        # a triangle at the arc's end, pointing the way the arc turns (clockwise on screen)
        t = math.radians(deg)
        x, y = at(deg)
        dx, dy = math.sin(t), math.cos(t)  # clockwise tangent, screen coordinates
        nx, ny = dy, -dx
        tip = (x + 8 * dx, y + 8 * dy)
        bx, by = x - 2 * dx, y - 2 * dy
        pts = [tip, (bx + 7 * nx, by + 7 * ny), (bx - 7 * nx, by - 7 * ny)]
        return '<path d="M' + " L".join(f"{px:.1f} {py:.1f}" for px, py in pts) + f' Z" fill="{colour}"/>'

    parts = []
    for start, end in ((160, 20), (-20, -160)):
        (x0, y0), (x1, y1) = at(start), at(end)
        parts.append(f'<path d="M{x0:.1f} {y0:.1f} A{r} {r} 0 0 1 {x1:.1f} {y1:.1f}" fill="none" stroke="{colour}" stroke-width="5"/>')
        parts.append(head(end))
    return "".join(parts)


RIBBON_W = 48
RIBBON_H, RIBBON_TIMELESS_H = 88, 124


def symbol_inner(genre, fill):
    sym = symbol(genre, 64, fill)
    return sym[sym.index(">", sym.index("<svg")) + 1 : sym.rindex("</svg>")]


def ribbon(genre, timeless):
    """A bookmark hanging from the top-left corner in the genre's colour, with its symbol. A timeless
    classic's ribbon is longer and carries a gold quill under the symbol."""
    p = PALETTE[genre]
    w = RIBBON_W
    h = RIBBON_TIMELESS_H if timeless else RIBBON_H
    notch = 14
    edge = GOLD if timeless else p["accent"]
    body = [f'<path d="M3 0 H{w - 3} V{h - 2} L{w / 2} {h - 2 - notch} L3 {h - 2} Z" fill="{p["frame"]}" stroke="{edge}" stroke-width="3"/>']
    # the symbol, light on the ribbon
    body.append(f'<g transform="translate({(w - 36) / 2} 10) scale({36 / 64})">{symbol_inner(genre, "#f4ead0")}</g>')
    if timeless:
        body.append(quill(w / 2, 82, 44, GOLD, "#f4ead0"))
    return svg(w, h, "".join(body))


def quill(cx, cy, size, fill, rim):
    """A writing quill drawn in a 64-unit box scaled to `size`, centred on (cx, cy): the feather
    runs from the top-right corner down to the nib at the bottom-left."""
    s = size / 64
    vane = "M58 2 C40 5 25 18 19 45 C35 37 52 24 58 2 Z"
    barbs = "M47 12 L41 8 M42 20 L34 17 M37 28 L28 27 M50 17 L53 22 M44 26 L49 31 M37 34 L41 39"
    return (
        f'<g transform="translate({cx - 32 * s:.2f} {cy - 32 * s:.2f}) scale({s:.4f})">'
        f'<path d="{vane}" fill="{fill}" stroke="{rim}" stroke-width="2.2" stroke-linejoin="round"/>'
        f'<path d="{barbs}" stroke="{rim}" stroke-width="1.6" stroke-linecap="round" opacity="0.8"/>'
        f'<path d="M56 4 L16 52" stroke="{rim}" stroke-width="2.4" stroke-linecap="round"/>'
        f'<path d="M19 47 L7 62 L14 51 Z" fill="{rim}" stroke="{rim}" stroke-width="1.6" stroke-linejoin="round"/>'
        "</g>"
    )


def timeless_icon():
    body = [f'<circle cx="32" cy="32" r="29" fill="{GOLD_DARK}"/>', '<circle cx="32" cy="32" r="25" fill="#f4ead0"/>', quill(32, 32, 42, GOLD, "#5a3d08")]
    return svg(64, 64, "".join(body))


def classic_tile(genre):
    """Background of a timeless classic's summary tile."""
    p = PALETTE[genre]
    w, h = 140, 180
    defs = lin("t", mix(p["tint"], "#ffffff", 0.3), p["tint"])
    body = [
        f'<rect width="{w}" height="{h}" rx="14" fill="{p["frame"]}"/>',
        f'<rect x="8" y="8" width="{w - 16}" height="{h - 16}" rx="9" fill="url(#t)"/>',
        f'<rect x="8" y="8" width="{w - 16}" height="{h - 16}" rx="9" fill="none" stroke="{GOLD}" stroke-width="3"/>',
        quill(w - 26, 30, 36, GOLD, GOLD_DARK),
    ]
    return svg(w, h, "".join(body), defs)


def price(cost, buy_effect):
    """The price tag of the bottom-right corner: a gold tag with a string hole. With a buy effect the
    tag is wider: the price, an arrow, and room on the right for the buy symbol the game draws."""
    h = 56
    w = 128 if buy_effect else 72
    body = [
        f'<path d="M14 2 H{w - 8} Q{w - 2} 2 {w - 2} 8 V{h - 8} Q{w - 2} {h - 2} {w - 8} {h - 2} H14 L2 {h / 2} Z" '
        f'fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="3" stroke-linejoin="round"/>',
        f'<circle cx="14" cy="{h / 2}" r="4" fill="#f4ead0" stroke="{GOLD_DARK}" stroke-width="2"/>',
    ]
    if buy_effect:
        body.append(f'<rect x="72" y="7" width="{w - 80}" height="{h - 14}" rx="8" fill="#f4ead0"/>')
        body.append('<path d="M58 20 L68 28 L58 36 Z" fill="#5a3d08"/>')
        body.append(text_path(str(cost), 38, h / 2 + 1, 30 if cost < 10 else 24, "#3b2a08"))
    else:
        body.append(text_path(str(cost), 42, h / 2 + 1, 32 if cost < 10 else 26, "#3b2a08"))
    return svg(w, h, "".join(body))


def avatar(i, emblem):
    """A seat's avatar: an emblem on a bookplate medallion. The seat's colour is drawn behind it."""
    tints = ["#f4ead0", "#efe0c0", "#e8ddc8", "#f2e4d4", "#e4e6d4"]
    body = [
        f'<circle cx="64" cy="64" r="60" fill="{SEPIA}"/>',
        f'<circle cx="64" cy="64" r="54" fill="{tints[i % len(tints)]}"/>',
        f'<circle cx="64" cy="64" r="48" fill="none" stroke="{GOLD_DARK}" stroke-width="2"/>',
        text_path(emblem, 64, 66, 58, SEPIA, font=SYMBOLS),
    ]
    return svg(128, 128, "".join(body))


def seat_colour(c):
    body = [f'<circle cx="64" cy="64" r="64" fill="{c}"/>', f'<circle cx="64" cy="64" r="58" fill="none" stroke="#ffffff" stroke-width="3" opacity="0.5"/>']
    return svg(128, 128, "".join(body))


def tutorial_arrow(w, h, fill, rim, shine):
    # points up: a broad head over a short shaft, rimmed dark so it reads on cards and on the table
    cx = w / 2
    head = h * 0.48
    shaft = w * 0.17
    pts = [(cx, 3), (w - 3, head), (cx + shaft, head), (cx + shaft, h - 3), (cx - shaft, h - 3), (cx - shaft, head), (3, head)]
    d = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts) + " Z"
    body = [
        f'<path d="{d}" fill="{fill}" stroke="{rim}" stroke-width="4" stroke-linejoin="round"/>',
        f'<path d="M{cx:.1f} {h * 0.12:.1f} L{cx - w * 0.3:.1f} {head - 4:.1f}" stroke="{shine}" stroke-width="3" stroke-linecap="round" opacity="0.7"/>',
    ]
    return svg(w, h, "".join(body))


def main():
    t = {}
    for g in GENRES:
        pal = PALETTE[g]
        t.setdefault("backgrounds", []).append(write(f"cards/back_{g.lower()}.svg", card_background(g, False)))
        t.setdefault("backgroundsInked", []).append(write(f"cards/back_{g.lower()}_inked.svg", card_background(g, True)))
        letters = [write(f"letters/{g.lower()}_{chr(97 + i)}.svg", letter(g, chr(65 + i))) for i in range(26)]
        key = {"Basic": "basicLetters", "Adventure": "advLetters", "Horror": "horrorLetters", "Mystery": "mysteryLetters", "Romance": "romanceLetters"}[g]
        t[key] = letters
        t.setdefault("themeIcons", []).append(write(f"icons/symbol_{g.lower()}.svg", symbol(g)))
        t.setdefault("_spine", {})[g] = (
            write(f"cards/spine_{g.lower()}.svg", spine(g, "normal")),
            write(f"cards/spine_{g.lower()}_nowild.svg", spine(g, "nowild")),
            write(f"cards/spine_{g.lower()}_ink.svg", spine(g, "ink")),
        )
        _ = pal
    # spines are listed Adventure, Basic, Horror, Mystery, Romance
    order = ["Adventure", "Basic", "Horror", "Mystery", "Romance"]
    sp = t.pop("_spine")
    t["spines"] = [sp[g][0] for g in order]
    t["spinesWithoutWildBut"] = [sp[g][1] for g in order]
    t["spinesWithInk"] = [sp[g][2] for g in order]
    t["wildButtons"] = [write("cards/wild_button.svg", wild_button(False)), write("cards/wild_button_inked.svg", wild_button(True))]
    t["ribbons"] = []
    for g in ["Adventure", "Horror", "Mystery", "Romance"]:
        t["ribbons"].append(write(f"cards/ribbon_{g.lower()}.svg", ribbon(g, False)))
        t["ribbons"].append(write(f"cards/ribbon_{g.lower()}_timeless.svg", ribbon(g, True)))
    t["persisantBackground"] = [write(f"cards/classic_{g.lower()}.svg", classic_tile(g)) for g in ["Adventure", "Horror", "Mystery", "Romance"]]
    t["persisantIcon"] = write("icons/timeless.svg", timeless_icon())
    t["prices"] = [write(f"icons/price_{c}.svg", price(c, False)) for c in range(2, 13)]
    t["pricesWithBuyEffect"] = [write(f"icons/price_{c}_buy.svg", price(c, True)) for c in range(2, 13)]
    t["moneySprites"] = [write(f"icons/coin_{n}.svg", coin(n)) for n in range(1, 11)]
    t["pointSprites"] = [write(f"icons/prestige_{n}.svg", prestige(n)) for n in range(1, 11)]
    t["sacSpriteMoney"] = [write(f"icons/sac_coin_{n}.svg", coin(n, flame=True)) for n in range(1, 11)]
    t["sacSpriteVic"] = write("icons/sac_prestige.svg", prestige(None, flame=True))
    t["inkSprite"] = write("icons/ink.svg", ink_bottle())
    t["inkRemover"] = write("icons/remover.svg", remover())
    t["doubleSprite"] = write("icons/double.svg", double_icon())
    t["jailSprite"] = write("icons/jail.svg", jail_icon())
    t["uncoverSprite"] = write("icons/uncover.svg", uncover_icon())
    t["trashSprite"] = write("icons/trash.svg", trash_icon())
    t["trashCan"] = write("icons/trash_can.svg", trash_icon(True))
    # specials: Romance, Adventure, Mystery, Horror
    t["specialIcons"] = [write(f"icons/genre_ability_{g.lower()}.svg", special(g)) for g in ["Romance", "Adventure", "Mystery", "Horror"]]
    t["goldVers"] = [
        write("icons/gold_coin.svg", coin(None)),
        write("icons/gold_prestige.svg", prestige(None)),
        write("icons/gold_ink.svg", ink_bottle()),
        write("icons/gold_remover.svg", remover(gold=True)),
    ]
    emblems = "♞♜♛☀☾★⚓☂✿♫⚖♣☘♥✈⚙☕❦♔⚗"
    t["playerIcons"] = [write(f"avatars/avatar_{i:02d}.svg", avatar(i, e)) for i, e in enumerate(emblems)]
    t["playerColorPictures"] = [write(f"avatars/seat_{i}.svg", seat_colour(c)) for i, c in enumerate(SEAT_COLOURS)]
    t["playerColors"] = SEAT_COLOURS
    t["cardBack"] = write("cards/card_back.svg", card_back())
    t["wildOverlay"] = write("cards/wild_overlay.svg", wild_overlay())
    t["outline"] = write("cards/outline.svg", outline())
    # the tutorial: arrows copied onto cards, and the pointers placed over the table
    write("tutorial/arrow.svg", tutorial_arrow(56, 84, GOLD, SEPIA, "#fff3c4"))
    write("tutorial/pointer.svg", tutorial_arrow(90, 120, "#c8463c", PARCHMENT, "#f4c2b8"))
    manifest = json.dumps(t, indent=1, sort_keys=True) + "\n"
    write("icons.json", manifest)
    # pictures no longer drawn are removed, so the folder holds exactly what the generator makes
    # (only in the folders it writes: assets/art/replay holds hand-drawn pictures)
    keep = set(WRITTEN)
    own = {os.path.dirname(rel) for rel in WRITTEN}
    for dirpath, _, files in os.walk(OUT):
        here = os.path.relpath(dirpath, OUT)
        if ("" if here == "." else here) not in own:
            continue
        for f in files:
            rel = os.path.relpath(os.path.join(dirpath, f), OUT)
            if rel not in keep and rel.endswith((".svg", ".json")):
                os.remove(os.path.join(dirpath, f))
    print(f"make_art: wrote {len(WRITTEN)} files under {os.path.relpath(OUT, ROOT)}")


if __name__ == "__main__":
    sys.exit(main())
