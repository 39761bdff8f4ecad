#!/usr/bin/env python3
"""Writes small files that claim huge pictures, into the folder given:

  screen.gif      35 bytes: a 16000 x 16000 logical screen around one 1 x 1 frame
  zeros.png       16384 x 16384 RGB, its rows compressed zeros (under 1 MB)
  truncated.jpg   a baseline JPEG header declaring 16000 x 16000, cut off a few bytes into its scan
  zeros.tif       16000 x 16000 grey, one deflate strip of zeros (about 250 kB)

make_budget_pictures.py FOLDER [NAME...] makes only the files named."""
import struct
import subprocess
import sys
import zlib
from pathlib import Path


def gif(path):
    body = b"GIF89a" + struct.pack("<HHBBB", 16000, 16000, 0x80, 0, 0)
    body += b"\x00\x00\x00\xff\xff\xff"  # two colours
    body += b"\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0)  # one 1 x 1 frame
    body += b"\x02\x02\x44\x01\x00"  # its one pixel, LZW
    body += b"\x3b"
    path.write_bytes(body)


def compressed_zeros(row_bytes, rows, prefix=b""):
    """zlib data of `rows` rows of `row_bytes` zero bytes, each after `prefix`."""
    packer = zlib.compressobj(9)
    row = prefix + bytes(row_bytes)
    block = row * max(1, (1 << 22) // len(row))
    rows_per_block = len(block) // len(row)
    parts = []
    left = rows
    while left > 0:
        count = min(left, rows_per_block)
        parts.append(packer.compress(block[: count * len(row)]))
        left -= count
    parts.append(packer.flush())
    return b"".join(parts)


def png(path, side=16384):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)
    data = compressed_zeros(side * 3, side, prefix=b"\x00")
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data) +
                     chunk(b"IEND", b""))


def jpeg(path):
    # A real 16 x 16 baseline JPEG, its frame header made to declare 16000 x 16000, cut off a few
    # bytes into its scan.
    small = subprocess.run(["convert", "-size", "16x16", "xc:#8090a0", "-quality", "90", "jpeg:-"],
                           check=True, capture_output=True).stdout
    data = bytearray(small)
    at = 2
    while True:
        marker, length = data[at + 1], struct.unpack(">H", data[at + 2:at + 4])[0]
        if marker in (0xC0, 0xC1, 0xC2):
            data[at + 5:at + 9] = struct.pack(">HH", 16000, 16000)
        if marker == 0xDA:
            path.write_bytes(bytes(data[:at + 2 + length + 8]))
            return
        at += 2 + length


def tiff(path, side=16000):
    strip = compressed_zeros(side * side, 1)
    entries = [(256, 4, side), (257, 4, side), (258, 3, 8), (259, 3, 8), (262, 3, 1),
               (273, 4, 8), (277, 3, 1), (278, 4, side), (279, 4, len(strip))]
    directory = struct.pack("<H", len(entries))
    for tag, kind, value in entries:
        directory += struct.pack("<HHI", tag, kind, 1)
        directory += struct.pack("<HH", value, 0) if kind == 3 else struct.pack("<I", value)
    directory += struct.pack("<I", 0)
    path.write_bytes(b"II*\x00" + struct.pack("<I", 8 + len(strip)) + strip + directory)


MAKERS = {"screen.gif": gif, "zeros.png": png, "truncated.jpg": jpeg, "zeros.tif": tiff}

if __name__ == "__main__":
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name in sys.argv[2:] or MAKERS:
        MAKERS[name](folder / name)
