#!/usr/bin/env python3
"""Draws the program's 32 x 32 icon, a monitor showing a landscape, and writes dorvane.ico and
dorvane.png.

Run it from anywhere; it writes the icons beside itself. The icon file holds one 32-bit image with
its transparency mask, which every Windows version and Qt's icon reader take; the PNG, the same
pixels with an alpha channel, is the one installed into the desktop's icon theme on Linux.
"""
import math
import os
import struct
import zlib

SIZE = 32
pixels = [[None] * SIZE for _ in range(SIZE)]  # (r, g, b) or None for transparent


def rect(x0, y0, x1, y1, colour):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            pixels[y][x] = colour


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


# The cabinet, lit from the top left.
rect(1, 3, 30, 23, (60, 62, 72))
rect(1, 3, 30, 3, (140, 142, 152))
rect(1, 3, 1, 23, (120, 122, 132))
rect(30, 4, 30, 23, (30, 30, 36))
rect(1, 23, 30, 23, (30, 30, 36))
# The screen: a sky that lightens towards the horizon, a sun, two rows of hills and a lake.
SX0, SY0, SX1, SY1 = 4, 6, 27, 20
for y in range(SY0, SY1 + 1):
    t = (y - SY0) / (SY1 - SY0)
    rect(SX0, y, SX1, y, mix((40, 100, 210), (175, 215, 250), t))
for y in range(SY0, SY1 + 1):
    for x in range(SX0, SX1 + 1):
        if (x - 21.5) ** 2 + (y - 9.5) ** 2 <= 2.6 ** 2:
            pixels[y][x] = (255, 214, 50)
for x in range(SX0, SX1 + 1):
    far = 14 + round(1.6 * math.sin((x - SX0) / 3.0 + 0.8))
    near = 16 + round(1.8 * math.sin((x - SX0) / 4.5 + 2.4))
    for y in range(far, SY1 + 1):
        pixels[y][x] = (70, 140, 80)
    for y in range(near, SY1 + 1):
        pixels[y][x] = (50, 170, 60) if y < near + 1 else (40, 145, 50)
for y in range(19, SY1 + 1):
    for x in range(7, 15):
        pixels[y][x] = (60, 120, 220) if (x + y) % 3 else (120, 170, 240)
# The power lamp, the neck and the foot.
pixels[22][27] = (80, 230, 90)
rect(13, 24, 18, 26, (80, 82, 92))
rect(8, 27, 23, 28, (70, 72, 82))
rect(8, 27, 23, 27, (130, 132, 142))


def write_ico(path):
    rows = []
    mask_rows = []
    for y in reversed(range(SIZE)):  # bottom-up
        row = b""
        bits = 0
        mask = bytearray(4)
        for x in range(SIZE):
            p = pixels[y][x]
            if p is None:
                row += bytes((0, 0, 0, 0))
                mask[x // 8] |= 0x80 >> (x % 8)
            else:
                row += bytes((p[2], p[1], p[0], 255))
        rows.append(row)
        mask_rows.append(bytes(mask))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    image = header + b"".join(rows) + b"".join(mask_rows)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(directory + entry + image)


def write_png(path):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    raw = b""
    for y in range(SIZE):
        raw += b"\0"  # no filter
        for x in range(SIZE):
            p = pixels[y][x]
            raw += bytes((0, 0, 0, 0)) if p is None else bytes((p[0], p[1], p[2], 255))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


here = os.path.dirname(os.path.abspath(__file__))
write_ico(os.path.join(here, "dorvane.ico"))
write_png(os.path.join(here, "dorvane.png"))
