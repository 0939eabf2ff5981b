#!/usr/bin/env python3
"""Draws the Tip of the Day's light bulb (40 x 53, 16 colours) and writes bulb.bmp,
and the same drawing for 125, 150 and 200 % displays as bulb_125.bmp and so on.

Run from anywhere: python3 res/make_bulb.py. bulb.bmp is checked in; run this
again after changing the drawing. Shapes are those of make_icons.py, here in
pixel coordinates.
"""
import os
import struct
import sys

sys.dont_write_bytecode = True
from make_icons import circle, polygon, rect, union, minus

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT = 40, 53

# The standard 16-colour palette, as (r, g, b).
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
           (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
           (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, OLIVE, NAVY, SILVER, GREY, RED, YELLOW, BLUE, WHITE = 0, 3, 4, 7, 8, 9, 11, 12, 15


def glass(grow):
    """The bulb: a round top running into a narrowing neck."""
    top = circle(20, 17, 14 + grow)
    neck = polygon([(10.5 - grow, 24), (29.5 + grow, 24), (26 + grow, 35 + grow), (14 - grow, 35 + grow)])
    return union(top, neck)


def main():
    for scale, name in ((1, "bulb.bmp"), (1.25, "bulb_125.bmp"), (1.5, "bulb_150.bmp"), (2, "bulb_200.bmp")):
        write_bulb(scale, name)


def write_bulb(scale, name):
    width, height = round(WIDTH * scale), round(HEIGHT * scale)
    screw = rect(13.5, 35, 26.5, 42.5)
    threads = union(*(rect(13.5, y, 26.5, y + 0.9) for y in (37, 39.5, 42)))
    diamond = polygon([(20, 41.5), (33, 47), (20, 52.6), (7, 47)])
    diamond_inner = polygon([(20, 43.5), (29, 47), (20, 50.6), (11, 47)])
    mark = union(polygon([(17.5, 8), (22.5, 8), (21.3, 23), (18.7, 23)]), circle(20, 27.5, 2.2))
    shine = minus(circle(13, 12, 4.5), circle(14.5, 13.5, 4.2))
    layers = [
        (diamond, NAVY), (diamond_inner, BLUE),
        (glass(1), OLIVE), (glass(0), YELLOW), (shine, WHITE),
        (screw, GREY), (rect(14.5, 35, 25.5, 42), SILVER), (threads, GREY),
        (mark, RED),
    ]
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            colour = WHITE
            for shape, c in layers:
                if shape((px + 0.5) / scale, (py + 0.5) / scale):
                    colour = c
            row.append(colour)
        rows.append(row)

    stride = ((width * 4 + 31) // 32) * 4
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, c in enumerate(row):
            line[x // 2] |= c << (4 if x % 2 == 0 else 0)
        pixels += line
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(pixels), 2835, 2835, 16, 16)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(header + info + palette + bytes(pixels))


if __name__ == "__main__":
    main()
