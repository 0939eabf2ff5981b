#!/usr/bin/env python3
"""Draws the program's icons from simple shapes and writes them as .ico files.

Run from anywhere: python3 res/make_icons.py. The .ico files are checked in;
run this again after changing a drawing. Pure Python, no imaging library.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "icons")
SUPER = 4  # samples per pixel side, for smooth edges


# A shape is a function (x, y) -> bool on the unit square [0, 1) x [0, 1).
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_out, r_in):
    return lambda x, y: r_in * r_in <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
            if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                hit = not hit
        return hit
    return inside


def arc(cx, cy, r_out, r_in, start_deg, end_deg):
    """A ring sector; angles in degrees, 0 pointing right, growing clockwise."""
    def inside(x, y):
        d2 = (x - cx) ** 2 + (y - cy) ** 2
        if not (r_in * r_in <= d2 <= r_out * r_out):
            return False
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return (a - start_deg) % 360 <= (end_deg - start_deg) % 360
    return inside


def gear(cx, cy, r_out, r_root, teeth, r_hole):
    def inside(x, y):
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy)
        if d < r_hole:
            return False
        a = math.atan2(dy, dx) * teeth / (2 * math.pi)
        tooth = (a - math.floor(a)) < 0.5
        return d <= (r_out if tooth else r_root)
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def render(layers, size):
    """layers: list of (shape, (r, g, b)), painted in order. Returns BGRA rows, top first."""
    pixels = []
    n = SUPER * SUPER
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SUPER):
                for sx in range(SUPER):
                    x = (px + (sx + 0.5) / SUPER) / size
                    y = (py + (sy + 0.5) / SUPER) / size
                    color = None
                    for shape, c in layers:
                        if shape(x, y):
                            color = c
                    if color:
                        acc[0] += color[0]
                        acc[1] += color[1]
                        acc[2] += color[2]
                        acc[3] += 1
            alpha = acc[3] / n
            if acc[3]:
                r, g, b = (acc[i] / acc[3] for i in range(3))
            else:
                r = g = b = 0
            row.append((int(b), int(g), int(r), int(round(alpha * 255))))
        pixels.append(row)
    return pixels


def dib(pixels):
    """A 32-bit icon image: header, bottom-up BGRA rows, then the AND mask."""
    size = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    color = b"".join(bytes(p) for row in reversed(pixels) for p in row)
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(stride)
        for x, p in enumerate(row):
            if p[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + color + bytes(mask)


def write_ico(name, layers, sizes):
    images = [dib(render(layers, s)) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(out + b"".join(images))


GREEN, DARK_GREEN = (52, 168, 83), (30, 110, 50)
RED, DARK_RED = (219, 68, 55), (150, 40, 30)
BLUE, DARK_BLUE = (66, 133, 244), (30, 80, 170)
ORANGE, DARK_ORANGE = (245, 145, 30), (180, 95, 10)
GREY, DARK_GREY, WHITE = (150, 155, 165), (80, 85, 95), (255, 255, 255)
FILM = (60, 64, 72)


def film(x0, y0, x1, y1):
    """A strip of film: a dark frame with sprocket holes down both sides."""
    body = rounded(x0, y0, x1, y1, 0.05)
    holes = []
    steps = 5
    for i in range(steps):
        t = y0 + (y1 - y0) * (i + 0.5) / steps
        holes.append(rect(x0 + 0.03, t - 0.035, x0 + 0.09, t + 0.035))
        holes.append(rect(x1 - 0.09, t - 0.035, x1 - 0.03, t + 0.035))
    return minus(body, union(*holes))


def plus(cx, cy, half, thick):
    return union(rect(cx - half, cy - thick, cx + half, cy + thick), rect(cx - thick, cy - half, cx + thick, cy + half))


def arrow(up):
    pts = [(0.5, 0.1), (0.88, 0.52), (0.64, 0.52), (0.64, 0.9), (0.36, 0.9), (0.36, 0.52), (0.12, 0.52)]
    if not up:
        pts = [(x, 1 - y) for x, y in pts]
    return polygon(pts)


def main():
    os.makedirs(OUT, exist_ok=True)
    play = polygon([(0.4, 0.32), (0.72, 0.5), (0.4, 0.68)])
    app = [(film(0.14, 0.08, 0.86, 0.92), FILM), (rounded(0.25, 0.2, 0.75, 0.8, 0.04), ORANGE), (play, WHITE)]
    write_ico("app.ico", app, [16, 32, 48, 20, 24, 40, 64])

    write_ico("add_small.ico", [(circle(0.5, 0.5, 0.46), DARK_GREEN), (circle(0.5, 0.5, 0.4), GREEN),
                                (plus(0.5, 0.5, 0.26, 0.07), WHITE)], [16, 32, 20, 24])
    write_ico("remove_small.ico", [(circle(0.5, 0.5, 0.46), DARK_RED), (circle(0.5, 0.5, 0.4), RED),
                                   (rect(0.24, 0.43, 0.76, 0.57), WHITE)], [16, 32, 20, 24])
    write_ico("up_small.ico", [(arrow(True), BLUE)], [16, 32, 20, 24])
    write_ico("down_small.ico", [(arrow(False), BLUE)], [16, 32, 20, 24])

    question = union(arc(0.5, 0.38, 0.19, 0.1, 180, 90), rect(0.45, 0.5, 0.55, 0.62), circle(0.5, 0.74, 0.065))
    write_ico("help.ico", [(circle(0.5, 0.5, 0.47), DARK_BLUE), (circle(0.5, 0.5, 0.42), BLUE), (question, WHITE)],
              [32, 16, 24, 48, 40, 64])

    add = [(film(0.06, 0.1, 0.66, 0.9), FILM), (rect(0.17, 0.22, 0.55, 0.78), GREY),
           (circle(0.7, 0.68, 0.27), DARK_GREEN), (circle(0.7, 0.68, 0.23), GREEN), (plus(0.7, 0.68, 0.15, 0.045), WHITE)]
    write_ico("add.ico", add, [48, 60, 72, 96])

    convert = [(film(0.04, 0.12, 0.44, 0.88), FILM), (rect(0.13, 0.24, 0.35, 0.76), GREY),
               (polygon([(0.46, 0.38), (0.66, 0.38), (0.66, 0.22), (0.96, 0.5), (0.66, 0.78), (0.66, 0.62),
                         (0.46, 0.62)]), ORANGE),
               (polygon([(0.5, 0.42), (0.7, 0.42), (0.7, 0.32), (0.9, 0.5), (0.7, 0.68), (0.7, 0.58),
                         (0.5, 0.58)]), (255, 190, 90))]
    write_ico("convert.ico", convert, [48, 60, 72, 96])

    settings = [(gear(0.5, 0.5, 0.46, 0.36, 8, 0.0), DARK_GREY), (gear(0.5, 0.5, 0.42, 0.32, 8, 0.0), GREY),
                (circle(0.5, 0.5, 0.15), DARK_GREY), (circle(0.5, 0.5, 0.1), WHITE)]
    write_ico("settings.ico", settings, [48, 60, 72, 96])


if __name__ == "__main__":
    main()
