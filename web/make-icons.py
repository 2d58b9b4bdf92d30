#!/usr/bin/python3
"""Draws the home-screen icons into icons/: a parchment letter card with a V, on the table's dark
ground. Run again after changing the look; the PNGs are kept in the repository."""
from pathlib import Path
from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/opentype/ebgaramond/EBGaramond12-Regular.otf"
GROUND, PARCHMENT, INK, EDGE = (29, 26, 22), (233, 223, 200), (58, 38, 24), (150, 112, 62)


def icon(size, card_share):
    big = size * 4  # drawn large, then scaled down for smooth edges
    img = Image.new("RGB", (big, big), GROUND)
    d = ImageDraw.Draw(img)
    h = big * card_share
    w = h * 0.72
    x0, y0 = (big - w) / 2, (big - h) / 2
    d.rounded_rectangle([x0, y0, x0 + w, y0 + h], radius=w * 0.09, fill=PARCHMENT, outline=EDGE, width=max(4, big // 64))
    font = ImageFont.truetype(FONT, int(h * 0.62))
    d.text((big / 2, big / 2 + h * 0.02), "V", font=font, fill=INK, anchor="mm")
    return img.resize((size, size), Image.LANCZOS)


out = Path(__file__).resolve().parent / "icons"
out.mkdir(exist_ok=True)
icon(192, 0.84).save(out / "icon-192.png", optimize=True)
icon(512, 0.84).save(out / "icon-512.png", optimize=True)
# Maskable: the launcher may cut it to a circle, so the card keeps within the middle 80 %.
icon(512, 0.62).save(out / "icon-maskable-512.png", optimize=True)
