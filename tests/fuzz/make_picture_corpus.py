#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_picture: small valid bitmaps of every depth and kind (palettes of
1, 4 and 8 bits, 16, 24 and 32 bits, bit fields, top-down rows, the core header, run-length coded
4 and 8 bits), icons of a bitmap and of a PNG, and the headers of both metafile kinds; and the
hand-made seeds of fuzz_photo_plan: JPEGs of several scans (progressive, with stuffed bytes and
restart markers in their data; baseline with a scan a component) and PNGs of 16-bit samples and of
a palette.

    tests/fuzz/make_picture_corpus.py [FOLDER [PLAN_FOLDER]]
        # default: corpus/fuzz_picture and corpus/fuzz_photo_plan beside this script
"""

import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 5, 3
COLOURS = [0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080]


def index(x, y):
    return (x + 2 * y) % len(COLOURS)


def file_header(size, offset):
    return b"BM" + struct.pack("<IHHI", size, 0, 0, offset)


def info_header(width, height, bits, compression=0, colours=0, size=40):
    header = struct.pack("<IiiHHIIiiII", size, width, height, 1, bits, compression, 0, 2835, 2835,
                         colours, 0)
    return header + bytes(size - 40)


def rows(bits, top_down=False, pixel=None):
    stride = (WIDTH * bits + 31) // 32 * 4
    out = b""
    order = range(HEIGHT) if top_down else range(HEIGHT - 1, -1, -1)
    for y in order:
        row = bytearray(stride)
        for x in range(WIDTH):
            i = index(x, y) % min(len(COLOURS), 1 << min(bits, 8))
            if bits <= 8:
                bit = x * bits
                row[bit // 8] |= i << (8 - bits - bit % 8)
            else:
                row[x * bits // 8:(x + 1) * bits // 8] = pixel(COLOURS[i])
        out += bytes(row)
    return out


def palette(bits, entry=4):
    count = min(len(COLOURS), 1 << bits)
    table = b""
    for colour in COLOURS[:count]:
        table += struct.pack("<I", colour)[:entry]
    return table, count


def bitmap(bits, top_down=False, masks=None, pixel=None, header_size=40):
    table, count = palette(bits) if bits <= 8 else (b"", 0)
    extra = b"".join(struct.pack("<I", m) for m in masks) if masks else b""
    compression = 3 if masks else 0
    pixels = rows(bits, top_down, pixel)
    head = info_header(WIDTH, -HEIGHT if top_down else HEIGHT, bits, compression, count,
                       header_size)
    if header_size > 40 and masks:  # the masks stand inside the larger header
        head = head[:40] + extra + head[40 + len(extra):]
        extra = b""
    offset = 14 + len(head) + len(extra) + len(table)
    return file_header(offset + len(pixels), offset) + head + extra + table + pixels


def sized(width, height, make):
    """What `make` writes for a picture of width x height instead of the usual size."""
    global WIDTH, HEIGHT
    usual = WIDTH, HEIGHT
    WIDTH, HEIGHT = width, height
    try:
        return make()
    finally:
        WIDTH, HEIGHT = usual


def core_bitmap():
    table, _ = palette(8, entry=3)
    table += bytes(3 * 256 - len(table))
    header = struct.pack("<IHHHH", 12, WIDTH, HEIGHT, 1, 8)
    pixels = rows(8)
    offset = 14 + len(header) + len(table)
    return file_header(offset + len(pixels), offset) + header + table + pixels


def run_length(bits):
    stream = b""
    for y in range(HEIGHT):  # bottom-up
        if y == 0:
            stream += bytes([WIDTH, 0x12 if bits == 4 else 1])  # a run
        elif y == 1:  # literal pixels, padded to an even number of bytes
            values = [index(x, y) for x in range(WIDTH)]
            if bits == 8:
                data = bytes(values)
            else:
                data = bytes((values[i] << 4) | (values[i + 1] if i + 1 < WIDTH else 0)
                             for i in range(0, WIDTH, 2))
            stream += bytes([0, WIDTH]) + data + bytes(len(data) % 2)
        else:
            stream += bytes([0, 2, 1, 0, 2, 3 if bits == 8 else 0x34])  # a move, then a run
        stream += bytes([0, 0])
    stream += bytes([0, 1])
    table, count = palette(bits)
    head = info_header(WIDTH, HEIGHT, bits, 1 if bits == 8 else 2, count)
    offset = 14 + len(head) + len(table)
    return file_header(offset + len(stream), offset) + head + table + stream


def icon():
    image = info_header(2, 4, 32) + bytes([0, 0, 255, 255]) * 4 + bytes(8)
    entry = struct.pack("<BBBBHHII", 2, 2, 0, 0, 1, 32, len(image), 22)
    return struct.pack("<HHH", 0, 1, 1) + entry + image


def png(width, height, depth, colour_type, channels, extra=b""):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    row = bytes(1 + (width * channels * depth + 7) // 8)
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra +
            chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b""))


def icon_of_png():
    image = png(2, 2, 8, 6, 4)
    entry = struct.pack("<BBBBHHII", 2, 2, 0, 0, 1, 32, len(image), 22)
    return struct.pack("<HHH", 0, 1, 1) + entry + image


def jpeg(marker, width, height, sampling, scans):
    """Tables, a frame and `scans` (each a tuple of component numbers and its entropy-coded data)."""
    def segment(code, body):
        return bytes([0xFF, code]) + struct.pack(">H", len(body) + 2) + body
    out = b"\xff\xd8" + segment(0xDB, bytes(1) + bytes([1] * 64))
    out += segment(0xC4, bytes([0, 1] + [0] * 15 + [0]))
    frame = struct.pack(">BHHB", 8, height, width, len(sampling))
    frame += b"".join(bytes([i + 1, s, 0]) for i, s in enumerate(sampling))
    out += segment(marker, frame)
    for components, data in scans:
        body = bytes([len(components)]) + b"".join(bytes([c, 0]) for c in components)
        out += segment(0xDA, body + bytes(3)) + data
    return out + b"\xff\xd9"


def photo_plan_seeds():
    """Each after the 8 bytes that choose the least size asked for: 1000 x 750."""
    least = struct.pack("<ii", 1000, 750)
    entropy = b"\x12\xff\x00\x34\xff\xd0\x56\xff\xff\xd1\x78"
    return {
        "progressive_scans_jpg": jpeg(0xC2, 64, 48, [0x22, 0x11, 0x11],
                                      [((1, 2, 3), entropy)] * 10),
        "baseline_scan_a_component_jpg": jpeg(0xC0, 64, 48, [0x11] * 3,
                                              [((1,), entropy), ((2,), b""), ((3,), b"")]),
        "png16_rgba": png(4, 3, 16, 6, 4),
        "png_palette": png(4, 3, 2, 3, 1, extra=b"\x00\x00\x00\x06PLTE" + bytes(6) +
                           struct.pack(">I", zlib.crc32(b"PLTE" + bytes(6)) & 0xFFFFFFFF)),
    }, least


def enhanced_metafile():
    header = struct.pack("<II4i4i", 1, 88, 0, 0, 9, 9, 0, 0, 250, 250)
    header += struct.pack("<IIIIHHIII", 0x464D4520, 0x10000, 88 + 20, 2, 0, 0, 0, 0, 0)
    header += struct.pack("<4i", 1024, 768, 320, 240)
    end = struct.pack("<IIIII", 14, 20, 0, 16, 20)
    return header + end


def windows_metafile():
    placeable = struct.pack("<IHhhhhHIH", 0x9AC6CDD7, 0, 0, 0, 100, 100, 1440, 0, 0)
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, 12, 0, 3, 0)
    return placeable + header + struct.pack("<IH", 3, 0)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "corpus", "fuzz_picture")
    os.makedirs(folder, exist_ok=True)
    rgb555 = lambda c: struct.pack("<H", (c >> 19 & 31) << 10 | (c >> 11 & 31) << 5 | (c >> 3 & 31))
    rgb565 = lambda c: struct.pack("<H", (c >> 19 & 31) << 11 | (c >> 10 & 63) << 5 | (c >> 3 & 31))
    rgb24 = lambda c: struct.pack("<I", c)[:3]
    rgb32 = lambda c: struct.pack("<I", c)
    files = {
        "mono.bmp": bitmap(1),
        "palette4.bmp": bitmap(4),
        "palette8.bmp": bitmap(8),
        "rgb555.bmp": bitmap(16, pixel=rgb555),
        "rgb565_bitfields.bmp": bitmap(16, masks=(0xF800, 0x07E0, 0x001F), pixel=rgb565),
        "rgb24.bmp": bitmap(24, pixel=rgb24),
        "rgb24_top_down.bmp": bitmap(24, top_down=True, pixel=rgb24),
        "rgb32.bmp": bitmap(32, pixel=rgb32),
        "rgb32_bitfields_v5.bmp": bitmap(32, masks=(0xFF0000, 0xFF00, 0xFF), pixel=rgb32,
                                         header_size=124),
        # Large enough for the fuzzer's smallest drawing to average them in blocks first, with
        # a width no multiple of the blocks', the channels in other bytes for 32 bits.
        "rgb24_blocks.bmp": sized(17, 12, lambda: bitmap(24, pixel=rgb24)),
        "rgb32_blocks_other_bytes.bmp": sized(
            13, 16, lambda: bitmap(32, top_down=True, masks=(0xFF, 0xFF00, 0xFF000000),
                                   pixel=lambda c: bytes([c >> 16 & 255, c >> 8 & 255, 0x5A,
                                                          c & 255]))),
        "core_header.bmp": core_bitmap(),
        "rle4.bmp": run_length(4),
        "rle8.bmp": run_length(8),
        "icon.ico": icon(),
        "icon_png.ico": icon_of_png(),
        "enhanced.emf": enhanced_metafile(),
        "placeable.wmf": windows_metafile(),
    }
    for name, content in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(content)
    plan_folder = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "corpus", "fuzz_photo_plan")
    os.makedirs(plan_folder, exist_ok=True)
    seeds, least = photo_plan_seeds()
    for name, content in seeds.items():
        with open(os.path.join(plan_folder, name), "wb") as out:
            out.write(least + content)


if __name__ == "__main__":
    main()
