#!/usr/bin/env python3
"""Hostile pictures against the picture budget: processor time and peak memory of decoding each.

Writes, under a temporary folder, the files that once cost far more than their bytes:
  scans-N.jpg   a grey progressive JPEG claiming 16000 x 16000, then the same empty DC scan N times
  budget-scans-N.jpg  the same at 11264 x 11264, near the largest whose coefficients fit the budget,
                with the fewest and the most scans taken on (1 and 64): what one scan costs at most
  png16.png     an 8000 x 8000 RGBA PNG of 16-bit samples, all zero (zlib packs it to ~0.5 MB)
  png16-fit.png the same at 4000 x 3000, which fits the budget
  ico-png.ico   an icon whose directory claims 256 x 256 and whose image is a 16000 x 16000 PNG
and runs `photo_driver FILE 1000 750` (the preview's decode) on each, once, with /usr/bin/time:
user + system seconds, peak resident KiB, and whether the file was decoded or refused. With
--wine PROGRAM.exe the Windows build of the same driver runs under Wine as well.

    bench/picture_budget_bench.sh [--scans 100,1000] [--wine build/bench-win/photo_driver.exe]
    bench/picture_budget_bench.py --driver PATH --write-only FOLDER   # the files alone

Target: every file is refused, or decoded within 256 MiB of pictures and decoder state, in time
that grows with the file's bytes (a refusal from the header takes milliseconds).
"""

import argparse
import os
import shutil
import struct
import subprocess
import tempfile
import zlib


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(
        ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def zero_png(width, height, depth, colour_type, channels):
    """A PNG of zero samples, compressed row by row so that the raw picture is never held."""
    row = bytes(1 + width * channels * depth // 8)
    packer = zlib.compressobj(9)
    data = b"".join(packer.compress(row) for _ in range(height)) + packer.flush()
    idat = b"".join(png_chunk(b"IDAT", data[i:i + (1 << 20)])
                    for i in range(0, len(data), 1 << 20))
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + idat +
            png_chunk(b"IEND", b""))


def scan_bomb(scans, width=16000, height=16000):
    """A grey progressive JPEG: quantisation and DC tables, the frame, `scans` empty DC scans."""
    out = b"\xff\xd8"
    out += b"\xff\xdb" + struct.pack(">HB", 67, 0) + bytes([1] * 64)
    out += b"\xff\xc4" + struct.pack(">HB", 20, 0) + bytes([1] + [0] * 15) + b"\x00"
    out += b"\xff\xc2" + struct.pack(">HBHHB", 11, 8, height, width, 1) + bytes([1, 0x11, 0])
    out += (b"\xff\xda" + struct.pack(">HB", 8, 1) + bytes([1, 0, 0, 0, 0])) * scans
    return out + b"\xff\xd9"


def icon_around(image, claimed=0):
    entry = struct.pack("<BBBBHHII", claimed, claimed, 0, 0, 1, 32, len(image), 22)
    return struct.pack("<HHH", 0, 1, 1) + entry + image


def write_files(folder, scans):
    files = {}
    for count in scans:
        files["scans-%d.jpg" % count] = scan_bomb(count)
    for count in (1, 64):
        files["budget-scans-%d.jpg" % count] = scan_bomb(count, 11264, 11264)
    files["png16.png"] = zero_png(8000, 8000, 16, 6, 4)
    files["png16-fit.png"] = zero_png(4000, 3000, 16, 6, 4)
    files["ico-png.ico"] = icon_around(zero_png(16000, 16000, 8, 6, 4))
    paths = []
    for name, content in files.items():
        path = os.path.join(folder, name)
        with open(path, "wb") as out:
            out.write(content)
        paths.append(path)
    return paths


def measure(command):
    """User + system seconds, peak KiB and the first line the command printed."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as report:
        process = subprocess.run(["/usr/bin/time", "-f", "%U %S %M", "-o", report.name] + command,
                                 stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, check=False)
        user, system, peak = report.read().split()[-3:]
    if process.returncode == 0:
        said = process.stdout.decode(errors="replace").strip().splitlines()[:1]
    else:  # the driver's reason, after anything Wine says
        said = process.stderr.decode(errors="replace").strip().splitlines()[-1:]
        said = [line.split(": ", 1)[-1] for line in said]
    outcome = ("decoded " if process.returncode == 0 else "refused ") + (said[0] if said else "")
    return float(user) + float(system), int(peak), outcome


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--driver", required=True, help="the Linux photo_driver program")
    parser.add_argument("--wine", help="the Windows photo_driver.exe, run under Wine")
    parser.add_argument("--scans", default="100,1000", help="scan counts of the JPEG files")
    parser.add_argument("--write-only", metavar="FOLDER", help="write the files there and stop")
    parser.add_argument("--workdir", default="/tmp")
    args = parser.parse_args()
    scans = [int(n) for n in args.scans.split(",")]
    if args.write_only:
        os.makedirs(args.write_only, exist_ok=True)
        for path in write_files(args.write_only, scans):
            print(path)
        return
    work = tempfile.mkdtemp(prefix="dorvane-budget-bench-", dir=args.workdir)
    try:
        runners = [("linux", [args.driver])]
        if args.wine:
            runners.append(("wine", ["wine", args.wine]))
        print("%-20s %9s %-6s %8s %11s  %s" % ("file", "KiB", "system", "cpu s", "peak KiB",
                                             "outcome"))
        for path in write_files(work, scans):
            for system, runner in runners:
                cpu, peak, outcome = measure(runner + [path, "1000", "750"])
                print("%-20s %9.1f %-6s %8.2f %11d  %s" % (os.path.basename(path),
                                                          os.path.getsize(path) / 1024, system,
                                                          cpu, peak, outcome[:90]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
