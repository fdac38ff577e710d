#!/usr/bin/env python3
"""Draws the program's images as XPM files in resources/images/.

The pointers (icons) are 32x32 with a transparent background; the toolbar bitmaps are 26x26
with at most 16 colours. The XPM files are C source: resources/images.cpp includes them, so
this script is the images' source and its output is committed. It also writes the program's
icon as PNG files at the desktop's usual sizes into desktop/icons/ (resampled from the 32x32
drawing: whole multiples stay sharp). Run it after changing a drawing:

    scripts/draw-images.py && scripts/image-sheet.sh
"""

import math
import os
import struct
import sys
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")
ICONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop", "icons")
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


class Image:
    """A grid of colours ("#rrggbb", or None for transparent); y grows downwards."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.p = [[None] * w for _ in range(h)]
        self.clip = (0, 0, w - 1, h - 1)

    def inside(self, x, y):
        x0, y0, x1, y1 = self.clip
        return x0 <= x <= x1 and y0 <= y <= y1

    def px(self, x, y, c):
        if self.inside(x, y):
            self.p[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.px(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        self.hline(x0, x1, y0, c)
        self.hline(x0, x1, y1, c)
        self.vline(x0, y0, y1, c)
        self.vline(x1, y0, y1, c)

    def box(self, x0, y0, x1, y1, fill, outline):
        self.rect(x0, y0, x1, y1, fill)
        self.frame(x0, y0, x1, y1, outline)

    def hline(self, x0, x1, y, c):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            self.px(x, y, c)

    def vline(self, x, y0, y1, c):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.px(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.px(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def shape(self, inside, fill, outline=None, diagonal=False):
        """Fills the pixels whose centres `inside(x, y)` takes; outlines its edge pixels."""
        mask = [[inside(x + 0.5, y + 0.5) for x in range(self.w)] for y in range(self.h)]
        steps = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            steps += [(1, 1), (-1, -1), (1, -1), (-1, 1)]
        for y in range(self.h):
            for x in range(self.w):
                if not mask[y][x]:
                    continue
                edge = any(
                    not (0 <= x + dx < self.w and 0 <= y + dy < self.h) or not mask[y + dy][x + dx]
                    for dx, dy in steps)
                colour = outline if (edge and outline is not None) else fill
                if callable(colour):
                    colour = colour(x, y)
                if colour is not None:
                    self.px(x, y, colour)
        return mask

    def poly(self, points, fill, outline=None):
        """A polygon whose corners are pixels: filled inside, its edges drawn as lines."""
        for y in range(self.h):
            for x in range(self.w):
                if in_polygon(points, x + 0.0011, y + 0.0013):
                    self.px(x, y, fill(x, y) if callable(fill) else fill)
        if outline is not None:
            for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
                self.line(round(x0), round(y0), round(x1), round(y1), outline)

    def disc(self, cx, cy, r, fill, outline=None):
        return self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, fill, outline)

    def glyph(self, x0, y0, rows, colours):
        """Pastes character art: each character maps to a colour; '.' leaves the pixel."""
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch != ".":
                    self.px(x0 + dx, y0 + dy, colours[ch])

    def colours(self):
        return {c for row in self.p for c in row}


def in_polygon(points, x, y):
    inside = False
    n = len(points)
    for i in range(n):
        x0, y0 = points[i]
        x1, y1 = points[(i + 1) % n]
        if (y0 > y) != (y1 > y):
            xc = x0 + (y - y0) * (x1 - x0) / (y1 - y0)
            if x < xc:
                inside = not inside
    return inside


def segment_distance(x, y, ax, ay, bx, by):
    """Distance from (x, y) to the segment a-b, and where along it (0..1) the nearest point is."""
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(x - (ax + t * vx), y - (ay + t * vy)), t


# ---- colours

OUTLINE = "#303030"
WHITE = "#ffffff"
PAPER_EDGE = "#505050"
PAPER_FOLD = "#d4d4d4"
SHADOW = "#a8a8a8"
CARTON_OUTLINE = "#5a3810"
CARTON_FRONT = "#d8a050"
CARTON_TOP = "#f0c880"
CARTON_SIDE = "#b07830"
ZIP_DARK = "#404040"
ZIP_LIGHT = "#e0e0e0"
ZIP_MID = "#909090"
FOLDER_OUTLINE = "#8a6000"
FOLDER_BACK = "#e0a820"
FOLDER_FRONT = "#f8d050"
FOLDER_LIGHT = "#fff0a0"


# ---- shared motifs


def page(img, x0, y0, x1, y1, fold, shadow=True):
    """A sheet of paper with its top right corner folded over."""
    if shadow:
        img.vline(x1 + 1, y0 + fold + 1, y1 + 1, SHADOW)
        img.hline(x0 + 1, x1 + 1, y1 + 1, SHADOW)
    img.poly([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)], WHITE, PAPER_EDGE)
    img.poly([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], PAPER_FOLD, PAPER_EDGE)


def text_lines(img, x0, x1, ys, colour, ragged=(0, 3, 1, 5, 2, 0, 4)):
    for i, y in enumerate(ys):
        img.hline(x0, x1 - ragged[i % len(ragged)], y, colour)


def carton(img, x, y, w, h, d, zipper=True):
    """The program's box in three-quarter view: front face w x h from (x, y), depth d."""
    front = [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    top = [(x, y), (x + d, y - d), (x + w + d, y - d), (x + w, y)]
    side = [(x + w, y), (x + w + d, y - d), (x + w + d, y + h - d), (x + w, y + h)]
    img.poly(top, CARTON_TOP, CARTON_OUTLINE)
    img.poly(side, CARTON_SIDE, CARTON_OUTLINE)
    img.poly(front, CARTON_FRONT, CARTON_OUTLINE)
    if not zipper:
        return
    # A zipper across the lid and down the front, its slider open above.
    zx = x + w // 2
    for i in range(1, d):
        img.px(zx + i, y - i, ZIP_DARK)
        img.px(zx + i - 1, y - i, ZIP_LIGHT if i % 2 else ZIP_MID)
        img.px(zx + i + 1, y - i, ZIP_MID if i % 2 else ZIP_LIGHT)
    for yy in range(y + 1, y + h):
        img.px(zx, yy, ZIP_DARK)
        img.px(zx - 1, yy, ZIP_LIGHT if yy % 2 else ZIP_MID)
        img.px(zx + 1, yy, ZIP_MID if yy % 2 else ZIP_LIGHT)


def zip_pull(img, x, y):
    """The zipper's slider at (x, y) with its tab hanging down."""
    img.glyph(x - 2, y, [
        "ooooo",
        "olllo",
        "ooooo",
        ".olo.",
        ".olo.",
        ".o.o.",
        ".olo.",
        ".ooo.",
    ], {"o": ZIP_DARK, "l": ZIP_LIGHT})


def folder(img, x0, y0, x1, y1, tab=9):
    img.poly([(x0, y0), (x0 + tab - 2, y0), (x0 + tab, y0 + 2), (x1, y0 + 2), (x1, y1), (x0, y1)],
             FOLDER_BACK, FOLDER_OUTLINE)
    img.box(x0, y0 + 5, x1, y1, FOLDER_FRONT, FOLDER_OUTLINE)
    img.hline(x0 + 1, x1 - 1, y0 + 6, FOLDER_LIGHT)


def grey(image):
    """The same drawing in grey tones."""
    out = Image(image.w, image.h)
    for y in range(image.h):
        for x in range(image.w):
            c = image.p[y][x]
            if c is not None:
                r, g, b = (int(c[i:i + 2], 16) for i in (1, 3, 5))
                lum = 0.299 * r + 0.587 * g + 0.114 * b
                v = int(round(64 + lum * 0.70))
                out.p[y][x] = "#%02x%02x%02x" % (v, v, v)
    return out


# ---- the pointers (32x32)


def icon_program():
    img = Image(32, 32)
    carton(img, 2, 12, 18, 17, 9)
    zip_pull(img, 11, 15)
    return img


def icon_document():
    img = Image(32, 32)
    page(img, 5, 1, 25, 29, 7)
    return img


def icon_folder():
    img = Image(32, 32)
    folder(img, 1, 5, 29, 26, tab=11)
    return img


def icon_info_book():
    img = Image(32, 32)
    # The block of pages behind the cover.
    img.box(8, 5, 27, 29, "#f6f3e6", "#606060")
    img.vline(26, 6, 28, "#c8c4b4")
    img.hline(9, 26, 28, "#c8c4b4")
    # The cover and its spine.
    img.box(5, 2, 25, 27, "#2d62c0", "#102a66")
    img.rect(6, 3, 8, 26, "#1d4898")
    img.vline(9, 3, 26, "#5b8ee0")
    # A white "i".
    img.disc(17.0, 8.5, 2.0, WHITE)
    img.rect(15, 13, 18, 22, WHITE)
    img.rect(13, 13, 14, 14, WHITE)
    img.rect(13, 22, 20, 23, WHITE)
    return img


def icon_script():
    img = Image(32, 32)
    img.vline(30, 6, 28, SHADOW)
    img.hline(3, 30, 28, SHADOW)
    img.box(1, 4, 29, 27, "#14181c", OUTLINE)
    img.rect(2, 5, 28, 8, "#8c98a8")
    img.hline(2, 28, 9, OUTLINE)
    for x in (24, 26):
        img.rect(x, 6, x + 1, 7, "#d8dce4")
    green = "#48e060"
    img.glyph(4, 12, [
        "g....",
        "gg...",
        ".gg..",
        "..gg.",
        ".gg..",
        "gg...",
        "g....",
    ], {"g": green})
    img.rect(11, 17, 15, 18, green)
    img.hline(4, 20, 22, "#3c8050")
    img.hline(4, 14, 24, "#3c8050")
    return img


def gear(img, cx, cy, r_body, r_teeth, r_hole, teeth, fill, outline, hole=None, tooth=1.6):
    def inside(x, y):
        dx, dy = x - cx, y - cy
        r = math.hypot(dx, dy)
        if r <= r_hole:
            return hole is not None
        if r <= r_body:
            return True
        if r <= r_teeth:
            step = 2 * math.pi / teeth
            a = math.atan2(dy, dx) + step / 2
            delta = a - step * round(a / step)
            return abs(r * math.sin(delta)) <= tooth
        return False

    def shade(x, y):
        if hole is not None and math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= r_hole:
            return hole
        return fill(x, y) if callable(fill) else fill

    img.shape(inside, shade, outline)
    img.shape(lambda x, y: math.hypot(x - cx, y - cy) <= r_hole + 1.0 and
              math.hypot(x - cx, y - cy) > r_hole, outline)


def icon_executable():
    img = Image(32, 32)
    img.box(1, 2, 25, 22, WHITE, OUTLINE)
    img.rect(2, 3, 24, 6, "#2f5fc0")
    img.hline(2, 24, 7, OUTLINE)
    img.rect(21, 4, 23, 5, WHITE)
    text_lines(img, 4, 18, [10, 13, 16], "#a0a8b8")
    gear(img, 22.0, 22.0, 6.0, 8.6, 2.2, 8,
         lambda x, y: "#c8ccd4" if x + y < 44 else "#9098a4", "#2c3038", hole=WHITE)
    return img


def icon_picture():
    img = Image(32, 32)
    img.box(1, 4, 30, 27, "#a0682c", "#4a2a0b")
    img.frame(2, 5, 29, 26, "#c8904c")
    img.frame(4, 7, 27, 24, "#4a2a0b")
    img.clip = (5, 8, 26, 23)
    for y in range(8, 24):
        t = (y - 8) / 15
        r, g, b = (int(0x70 + t * 0x50), int(0xb8 + t * 0x30), int(0xf0 + t * 0x0c))
        img.hline(5, 26, y, "#%02x%02x%02x" % (r, g, min(b, 255)))
    img.disc(20.5, 12.5, 2.8, "#ffe040", "#e0a000")
    img.disc(10.0, 27.0, 11.0, "#44aa44", "#2a7a2a")
    img.disc(24.0, 29.0, 10.0, "#2e8b2e", "#1f661f")
    img.clip = (0, 0, 31, 31)
    return img


def icon_icon_file():
    img = Image(32, 32)
    img.vline(30, 3, 30, SHADOW)
    img.hline(3, 30, 30, SHADOW)
    img.box(1, 1, 29, 29, "#e4e8ee", "#505a68")
    tiles = [(4, 4), (16, 4), (4, 16), (16, 16)]
    for x, y in tiles:
        img.box(x, y, x + 10, y + 10, WHITE, "#8890a0")
    # A red ball, a blue triangle, a green tree and a yellow star.
    img.disc(9.5, 9.5, 3.6, "#e03030", "#901818")
    img.px(8, 8, "#ff9090")
    img.poly([(21.5, 6), (25.5, 13.5), (17.5, 13.5)], "#3060e0", "#183080")
    img.disc(9.5, 20.0, 3.4, "#30a040", "#1c6a28")
    img.rect(9, 23, 10, 25, "#805020")
    star = [(21.5 + (4.6 if i % 2 == 0 else 2.0) * math.sin(i * math.pi / 5),
             21.8 - (4.6 if i % 2 == 0 else 2.0) * math.cos(i * math.pi / 5)) for i in range(10)]
    img.poly(star, "#ffd020", "#b08000")
    return img


def icon_web_page():
    img = Image(32, 32)
    page(img, 2, 1, 21, 27, 6)
    text_lines(img, 5, 14, [5, 8], "#8890a0")
    img.hline(5, 11, 11, "#2050d0")
    cx, cy, r = 20.5, 20.5, 10.0

    def land(x, y):
        blobs = [(16.0, 15.5, 4.0), (13.5, 19.0, 2.5), (23.0, 23.5, 3.6), (26.5, 17.5, 2.2),
                 (20.0, 28.5, 2.5)]
        return any((x - bx) ** 2 + (y - by) ** 2 <= br * br for bx, by, br in blobs)

    def colour(x, y):
        px, py = x + 0.5, y + 0.5
        if land(px, py):
            return "#3ca83c" if px + py < 41 else "#2c8a30"
        if abs(py - cy) < 0.5:
            return "#74b4ff"
        if abs(math.hypot((px - cx) * 2.0, py - cy) - r) < 0.6:
            return "#74b4ff"
        return "#2f7fe0" if px + py < 41 else "#2466c0"

    img.shape(lambda x, y: math.hypot(x - cx, y - cy) <= r, colour, "#123c80")
    return img


def icon_text():
    img = Image(32, 32)
    page(img, 5, 1, 25, 29, 7)
    text_lines(img, 8, 17, [5, 8], "#6070a0", ragged=(0, 2))
    text_lines(img, 8, 22, [12, 15, 18, 21, 24], "#6070a0")
    return img


# ---- the toolbar bitmaps (26x26, at most 16 colours)

BM_OUTLINE = "#202020"
BM_PAPER = "#ffffff"
BM_LINES = "#808080"
BM_RED = "#e02020"
BM_DARK_RED = "#800000"
BM_GREEN = "#20a020"
BM_DARK_GREEN = "#006000"
BM_BLUE = "#2060e0"
BM_NAVY = "#000080"
BM_YELLOW = "#ffe020"
BM_OLIVE = "#a08000"
BM_SILVER = "#c0c0c0"


def small_carton(img, x=3, y=12, w=12, h=11, d=6):
    carton(img, x, y, w, h, d)


def badge_cross(img, x, y):
    """A red disc with a white cross, centred on the pixel (x, y)."""
    img.disc(x + 0.5, y + 0.5, 6.3, BM_RED, BM_DARK_RED)
    img.glyph(x - 3, y - 3, [
        "ww...ww",
        "www.www",
        ".wwwww.",
        "..www..",
        ".wwwww.",
        "www.www",
        "ww...ww",
    ], {"w": BM_PAPER})


def arrow(img, cx, y_tail, y_head, fill, outline, half=2, head=5):
    """A vertical arrow from y_tail to y_head (up when y_head < y_tail)."""
    sign = 1 if y_head > y_tail else -1
    base = y_head - sign * head
    shaft = [(cx - half, y_tail), (cx + half + 1, y_tail), (cx + half + 1, base), (cx - half, base)]
    tip = [(cx - head, base), (cx + head + 1, base), (cx + 0.5, y_head + (1 if sign > 0 else 0))]
    img.shape(lambda x, y: in_polygon(shaft, x, y) or in_polygon(tip, x, y), fill, outline)


def bitmap_new():
    img = Image(26, 26)
    small_carton(img, 3, 13, 13, 10, 6)
    img.glyph(0, 0, [
        "......o......",
        ".....oyo.....",
        ".....oyo.....",
        "....oyyyo....",
        "...oyyyyyo...",
        ".ooyyywyyyoo.",
        "oyyyywwwyyyyo",
        ".ooyyywyyyoo.",
        "...oyyyyyo...",
        "....oyyyo....",
        ".....oyo.....",
        ".....oyo.....",
        "......o......",
    ], {"o": BM_OLIVE, "y": BM_YELLOW, "w": BM_PAPER})
    return img


def bitmap_open():
    img = Image(26, 26)
    img.poly([(1, 5), (8, 5), (10, 7), (20, 7), (20, 22), (1, 22)], "#d8a020", BM_OLIVE)
    img.rect(4, 9, 17, 12, BM_PAPER)
    img.frame(4, 9, 17, 21, BM_LINES)
    img.poly([(5, 12), (25, 12), (21, 22), (1, 22)], BM_YELLOW, BM_OLIVE)
    return img


def bitmap_close():
    img = Image(26, 26)
    small_carton(img, 2, 11, 13, 11, 6)
    badge_cross(img, 18, 18)
    return img


def bitmap_add():
    img = Image(26, 26)
    small_carton(img, 3, 15, 13, 8, 5)
    arrow(img, 10, 0, 16, BM_GREEN, BM_DARK_GREEN)
    return img


def bitmap_extract():
    img = Image(26, 26)
    small_carton(img, 3, 15, 13, 8, 5)
    arrow(img, 10, 16, 0, BM_BLUE, BM_NAVY)
    return img


def bitmap_delete():
    img = Image(26, 26)
    page(img, 3, 1, 18, 22, 5, shadow=False)
    text_lines(img, 6, 15, [9, 12, 15, 18], BM_LINES)

    def cross(x, y):
        d1, _ = segment_distance(x, y, 10.5, 11.5, 23.5, 24.5)
        d2, _ = segment_distance(x, y, 23.5, 11.5, 10.5, 24.5)
        return min(d1, d2) <= 1.9

    img.shape(cross, BM_RED, BM_DARK_RED)
    return img


def bitmap_view():
    img = Image(26, 26)
    page(img, 1, 1, 16, 22, 5, shadow=False)
    text_lines(img, 4, 13, [7, 10, 13, 16, 19], BM_LINES)

    def handle(x, y):
        d, _ = segment_distance(x, y, 19.5, 19.5, 23.5, 23.5)
        return d <= 1.8

    img.shape(handle, "#804000", BM_OUTLINE)
    img.disc(15.5, 14.5, 6.0, "#a8e0ff", BM_OUTLINE)
    img.shape(lambda x, y: 4.6 < math.hypot(x - 15.5, y - 14.5) <= 6.0, "#606060")
    img.shape(lambda x, y: 5.6 < math.hypot(x - 15.5, y - 14.5) <= 6.6, BM_OUTLINE)
    img.px(13, 12, BM_PAPER)
    img.px(14, 11, BM_PAPER)
    img.px(12, 13, BM_PAPER)
    return img


def bitmap_comment():
    img = Image(26, 26)
    note = "#ffffc0"

    def balloon(x, y):
        body = 1 <= x <= 21 and 2 <= y <= 15 and not (
            (x < 2.5 or x > 19.5) and (y < 3.5 or y > 13.5))
        tail = in_polygon([(5, 14), (10, 14), (4, 20)], x, y)
        return body or tail

    img.shape(balloon, note, BM_OUTLINE)
    text_lines(img, 4, 17, [6, 9, 12], BM_LINES, ragged=(0, 2, 6))

    def pencil(x, y):
        d, t = segment_distance(x, y, 24.0, 9.0, 11.0, 22.0)
        return d <= 2.1 and t < 0.97

    def pencil_colour(x, y):
        _, t = segment_distance(x + 0.5, y + 0.5, 24.0, 9.0, 11.0, 22.0)
        if t < 0.14:
            return "#ff8080"
        if t < 0.2:
            return BM_SILVER
        if t < 0.78:
            return BM_YELLOW
        if t < 0.9:
            return "#f0c080"
        return BM_OUTLINE

    img.shape(pencil, pencil_colour, BM_OUTLINE)
    return img


def list_rows(img, marked, checks=True):
    """A list of four members, the marked ones highlighted."""
    img.box(1, 1, 20, 22, BM_PAPER, BM_OUTLINE)
    for i in range(4):
        y = 3 + i * 5
        if i in marked:
            img.rect(2, y - 1, 19, y + 3, BM_NAVY)
        img.box(4, y, 6, y + 2, BM_PAPER, BM_OUTLINE if i not in marked else BM_SILVER)
        if i in marked and checks:
            img.px(5, y + 1, BM_NAVY)
        img.hline(9, 17 - (i % 2) * 3, y + 1, BM_PAPER if i in marked else BM_LINES)


def pointer_arrow(img, x, y):
    img.glyph(x, y, [
        "o.......",
        "oo......",
        "owo.....",
        "owwo....",
        "owwwo...",
        "owwwwo..",
        "owwwwwo.",
        "owwwoooo",
        "owoowo..",
        "oo.owwo.",
        "o...owo.",
        ".....oo.",
    ], {"o": BM_OUTLINE, "w": BM_PAPER})


def eraser(img):
    def body(x, y):
        d, _ = segment_distance(x, y, 23.0, 14.0, 15.0, 22.0)
        return d <= 3.0

    def colour(x, y):
        _, t = segment_distance(x + 0.5, y + 0.5, 23.0, 14.0, 15.0, 22.0)
        return BM_BLUE if t < 0.45 else "#ff90b0"

    img.shape(body, colour, BM_OUTLINE)


def bitmap_mark_all():
    img = Image(26, 26)
    list_rows(img, {0, 1, 2, 3})
    return img


def bitmap_mark_choice():
    img = Image(26, 26)
    list_rows(img, {0, 2})
    pointer_arrow(img, 15, 12)
    return img


def bitmap_unmark_all():
    img = Image(26, 26)
    list_rows(img, set())
    eraser(img)
    return img


def bitmap_unmark_choice():
    img = Image(26, 26)
    list_rows(img, {0, 2})
    eraser(img)
    return img


def bitmap_help():
    img = Image(26, 26)
    img.disc(12.5, 12.5, 11.5, lambda x, y: "#3a78e8" if x + y < 22 else "#1e50c0", BM_NAVY)
    img.glyph(8, 5, [
        "..wwww...",
        ".wwwwww..",
        "ww....ww.",
        "ww....ww.",
        "......ww.",
        ".....ww..",
        "....ww...",
        "...ww....",
        "...ww....",
        ".........",
        "...ww....",
        "...ww....",
    ], {"w": BM_PAPER})
    return img


# ---- output

CHARS = (".#+@$%&*=-;:>,<'!~^/()[]{}|_0123456789"
         "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")


def write_xpm(name, img):
    colours = sorted(c for c in img.colours() if c is not None)
    if len(colours) >= len(CHARS):
        sys.exit("%s: too many colours" % name)
    key = {None: " "}
    key.update({c: CHARS[i] for i, c in enumerate(colours)})
    used = [None] + colours if any(None in row for row in img.p) else colours
    lines = ['"%d %d %d 1",' % (img.w, img.h, len(used))]
    for c in used:
        lines.append('"%s c %s",' % (key[c], "None" if c is None else c))
    for row in img.p:
        lines.append('"%s",' % "".join(key[c] for c in row))
    lines[-1] = lines[-1].rstrip(",")
    text = "/* XPM */\n/* Drawn by scripts/draw-images.py. */\n"
    text += "static const char* const %s_xpm[] = {\n%s\n};\n" % (name, "\n".join(lines))
    with open(os.path.join(OUT, name + ".xpm"), "w") as f:
        f.write(text)
    return len(used)


def resampled(img, size):
    """RGBA rows of `img` scaled to size x size: each target pixel averages the source area it
    covers, weighted by coverage and alpha, so edges stay clean at every size."""
    scale = img.w / size
    rows = []
    for ty in range(size):
        row = []
        for tx in range(size):
            x0, x1 = tx * scale, (tx + 1) * scale
            y0, y1 = ty * scale, (ty + 1) * scale
            total = alpha = r = g = b = 0.0
            for sy in range(int(y0), min(img.h, math.ceil(y1))):
                wy = min(y1, sy + 1) - max(y0, sy)
                for sx in range(int(x0), min(img.w, math.ceil(x1))):
                    w = wy * (min(x1, sx + 1) - max(x0, sx))
                    total += w
                    c = img.p[sy][sx]
                    if c is not None:
                        alpha += w
                        r += w * int(c[1:3], 16)
                        g += w * int(c[3:5], 16)
                        b += w * int(c[5:7], 16)
            if alpha == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(r / alpha), round(g / alpha), round(b / alpha),
                            round(255 * alpha / total)))
        rows.append(row)
    return rows


def write_png(path, rows):
    """An 8-bit RGBA PNG, without time or text chunks so that it is the same on every run."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rows)
    data = (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def write_icon_sizes(img):
    for size in ICON_SIZES:
        write_png(os.path.join(ICONS, "%dx%d" % (size, size), "kelvo.png"), resampled(img, size))


def main():
    os.makedirs(OUT, exist_ok=True)
    program = icon_program()
    images = {
        "icon_program": program,
        "icon_program_grey": grey(program),
        "icon_document": icon_document(),
        "icon_folder": icon_folder(),
        "icon_info_book": icon_info_book(),
        "icon_script": icon_script(),
        "icon_executable": icon_executable(),
        "icon_picture": icon_picture(),
        "icon_icon_file": icon_icon_file(),
        "icon_web_page": icon_web_page(),
        "icon_text": icon_text(),
        "bitmap_new": bitmap_new(),
        "bitmap_open": bitmap_open(),
        "bitmap_close": bitmap_close(),
        "bitmap_add": bitmap_add(),
        "bitmap_extract": bitmap_extract(),
        "bitmap_delete": bitmap_delete(),
        "bitmap_view": bitmap_view(),
        "bitmap_comment": bitmap_comment(),
        "bitmap_mark_all": bitmap_mark_all(),
        "bitmap_mark_choice": bitmap_mark_choice(),
        "bitmap_unmark_all": bitmap_unmark_all(),
        "bitmap_unmark_choice": bitmap_unmark_choice(),
        "bitmap_help": bitmap_help(),
    }
    for name, img in images.items():
        count = write_xpm(name, img)
        if name.startswith("bitmap_") and count > 16:
            sys.exit("%s: %d colours, more than 16" % (name, count))
    write_icon_sizes(program)


if __name__ == "__main__":
    main()
