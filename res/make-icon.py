#!/usr/bin/env python3
"""Writes quorlin.ico next to this script: icon 128 of Quorlin.

The picture is what the program does: one keyboard whose typing branches out
to three console windows. Four classic DIB images, not PNG, so that every
Windows version reads them: 16x16 4 bpp, 16x16 8 bpp, 32x32 4 bpp, 32x32
8 bpp. Each has its palette and an AND mask that makes the background
transparent. Same bytes every run: no time, no randomness, and the
8 bpp palette is built in drawing order.

Run: python3 res/make-icon.py
"""

import os
import struct

# The standard 16-colour palette, in the order 4 bpp icons index it.
VGA = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)

CLEAR = "."


class Canvas:
    """A grid of inks. Each cell also keeps where it sits inside the part that
    drew it (0..1 across, 0..1 down), so 256-colour shades follow the part."""

    def __init__(self, size):
        self.size = size
        self.cells = [[(CLEAR, 0.0, 0.0)] * size for _ in range(size)]

    def put(self, x, y, ink, u=0.0, v=0.0):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.cells[y][x] = (ink, u, v)

    def ink(self, x, y):
        return self.cells[y][x][0]

    def rect(self, x0, y0, x1, y1, ink):
        """Fills the inclusive rectangle (x0, y0)-(x1, y1)."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, ink, frac(x - x0, x1 - x0), frac(y - y0, y1 - y0))

    def rows(self, x0, y0, rows):
        """Stamps a small picture given as strings; spaces leave cells alone."""
        for dy, row in enumerate(rows):
            for dx, ink in enumerate(row):
                if ink != " ":
                    self.put(x0 + dx, y0 + dy, ink,
                             frac(dx, len(row) - 1), frac(dy, len(rows) - 1))

    def shadow(self, ink, shade):
        """Drops a one-pixel `shade` shadow below and right of every `ink`
        cell, so that a light part keeps its edge on a white background."""
        n = self.size
        spots = [(x + dx, y + dy) for y in range(n) for x in range(n)
                 if self.ink(x, y) == ink for dx, dy in ((1, 0), (0, 1), (1, 1))]
        for x, y in spots:
            if x < n and y < n and self.ink(x, y) == CLEAR:
                self.put(x, y, shade)


def frac(i, span):
    return i / span if span else 0.0


def mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


# Inks, each one palette entry in 16 colours; in 256 colours a shade that may
# depend on u, v (the cell's place in its part) and h (height in the icon).
#   f  window frame     d  frame shadow     t  title bar     g  console glass
#   G  console text     y  relay line       o  relay line shadow
#   k  keyboard rim     s  keyboard body    w  key
INK16 = {
    "f": SILVER, "d": GREY, "t": BLUE, "g": BLACK, "G": LIME,
    "y": YELLOW, "o": OLIVE, "k": BLACK, "s": SILVER, "w": WHITE,
}


def ink256(ink, u, v, h):
    if ink == "t":  # the Windows title-bar fade, per window
        return mix((0x00, 0x18, 0x90), (0x30, 0xA0, 0xF0), u)
    if ink == "g":  # green-black glass, a little lighter at the top
        return mix((0x1C, 0x34, 0x2C), (0x04, 0x0C, 0x08), v * 1.5)
    if ink == "G":
        return (0x50, 0xFF, 0x70)
    if ink == "f":
        return (0xD8, 0xD8, 0xDC)
    if ink == "d":
        return (0x70, 0x70, 0x78)
    if ink == "y":  # gold, warming towards the keyboard
        return mix((0xFF, 0xD8, 0x30), (0xFF, 0x98, 0x10), h * 1.2)
    if ink == "o":
        return mix((0xA0, 0x68, 0x00), (0x90, 0x40, 0x00), h * 1.2)
    if ink == "k":
        return (0x30, 0x30, 0x38)
    if ink == "s":
        return mix((0xC4, 0xC8, 0xD0), (0x90, 0x94, 0xA0), v)
    if ink == "w":
        return (0xFC, 0xFC, 0xFC)
    raise KeyError(ink)


def draw32():
    c = Canvas(32)
    # Three console windows across the top: frame, title bar, black glass with
    # a ">_" prompt, the same in each because each gets the same keys.
    for left in (0, 11, 22):
        c.rect(left, 0, left + 9, 9, "f")
        c.rect(left + 1, 9, left + 9, 9, "d")
        c.rect(left + 9, 1, left + 9, 9, "d")
        c.rect(left + 1, 1, left + 8, 2, "t")
        c.rect(left + 7, 1, left + 8, 2, "f")  # close box
        c.rect(left + 1, 3, left + 8, 8, "g")
        c.rows(left + 2, 4, ["G", " G", "G GG"])
    # The relay: one trunk from the keyboard, a bar, an arrow up into each
    # window.
    for mid in (4, 15, 26):
        c.rows(mid - 2, 11, ["  yy", " yyyy", "yyyyyy", "  yy"])
    c.rect(4, 15, 27, 16, "y")
    c.rect(15, 17, 16, 21, "y")
    c.shadow("y", "o")
    # The keyboard: three rows of keys and a space bar.
    c.rect(3, 23, 28, 31, "k")
    c.rect(4, 24, 27, 30, "s")
    for x, y in ((3, 23), (28, 23), (3, 31), (28, 31)):
        c.put(x, y, CLEAR)
    for y, keys in ((25, range(6, 25, 3)), (27, range(7, 23, 3)), (29, (6, 9, 21, 24))):
        for x in keys:
            c.rect(x, y, x + 1, y, "w")
    c.rect(12, 29, 19, 29, "w")
    return c


def draw16():
    c = Canvas(16)
    # Too small for frames: a title bar over black glass with a ">".
    for left in (0, 6, 12):
        c.rect(left, 0, left + 3, 0, "t")
        c.rect(left, 1, left + 3, 3, "g")
        c.rows(left + 1, 1, ["G", " G", "G"])
    # Arrows only; a shadow would fill the gaps between them.
    for mid in (1, 7, 13):
        c.rows(mid - 1, 5, [" yy", "yyyy", " yy"])
    c.rect(1, 8, 14, 8, "y")
    c.rect(7, 9, 8, 10, "y")
    c.rect(1, 11, 14, 15, "k")
    c.rect(2, 12, 13, 14, "s")
    for x, y in ((1, 11), (14, 11), (1, 15), (14, 15)):
        c.put(x, y, CLEAR)
    for x in range(3, 13, 2):  # two staggered rows of keys
        c.put(x, 12, "w")
        c.put(x + 1, 13, "w")
    c.rect(5, 14, 10, 14, "w")
    return c


def dib(canvas, bpp):
    """One icon image: BITMAPINFOHEADER, palette, XOR bitmap, AND mask."""
    n = canvas.size
    if bpp == 4:
        palette = list(VGA)

        def colour(cell, y):
            return INK16[cell[0]]
    else:
        # Standard colours first, then the shades in the order they are met.
        palette = list(VGA)
        index = {rgb: i for i, rgb in enumerate(palette)}

        def colour(cell, y):
            ink, u, v = cell
            rgb = ink256(ink, u, v, y / (n - 1))
            if rgb not in index:
                index[rgb] = len(palette)
                palette.append(rgb)
            return index[rgb]

    # Bitmaps run bottom-up; rows pad to 32 bits.
    pixels = []
    mask = []
    for y in range(n - 1, -1, -1):
        line = []
        bits = []
        for x in range(n):
            cell = canvas.cells[y][x]
            if cell[0] == CLEAR:
                line.append(BLACK)  # black under a set mask bit leaves the screen as it is
                bits.append(1)
            else:
                line.append(colour(cell, y))
                bits.append(0)
        pixels.append(line)
        mask.append(bits)

    xor = bytearray()
    for line in pixels:
        row = bytearray()
        if bpp == 4:
            for x in range(0, n, 2):
                row.append(line[x] << 4 | line[x + 1])
        else:
            row.extend(line)
        row.extend(b"\0" * (-len(row) % 4))
        xor += row
    andm = bytearray()
    for bits in mask:
        row = bytearray()
        for x in range(0, n, 8):
            byte = 0
            for b in bits[x:x + 8]:
                byte = byte << 1 | b
            row.append(byte)
        row.extend(b"\0" * (-len(row) % 4))
        andm += row

    size = 1 << bpp
    if len(palette) > size:
        raise SystemExit("too many colours for %d bpp: %d" % (bpp, len(palette)))
    palette += [(0, 0, 0)] * (size - len(palette))
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, bpp, 0,
                         len(xor) + len(andm), 0, 0, 0, 0)
    quads = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    return header + quads + bytes(xor) + bytes(andm)


def main():
    images = []
    for canvas in (draw16(), draw32()):
        for bpp in (4, 8):
            images.append((canvas.size, bpp, dib(canvas, bpp)))

    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, bpp, data in images:
        colours = 16 if bpp == 4 else 0  # 0 means 256 or more
        out += struct.pack("<BBBBHHII", size, size, colours, 0, 1, bpp, len(data), offset)
        offset += len(data)
    for _, _, data in images:
        out += data

    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "quorlin.ico")
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
