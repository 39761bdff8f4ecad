#!/usr/bin/env python3
"""Times `dorvane AUTO` with a large settings file against `cat` of the same file, side by side.

For each size it writes a program folder with a copy of the program and a dorvane.ini of that
size: hand-kept sections of short keys before and after the "General" section, whose WDir names a
directory of two bitmaps. Each run of the program reads the file at start-up, and its save reads
it again and writes it once, every key updated in memory; `cat FILE` reads it once. It prints the
median wall time, processor time and peak memory of each, their ratios, and the growth from one
size to the next beside the growth of the file.
"""

import argparse
import os
import shutil
import sys
import tempfile

from rotation_bench import in_turn, medians, timed


def write_settings(path, size, pictures):
    """About `size` bytes of INI text with the program's section in the middle."""
    general = ("[General]\r\nWDir=%s/\r\nWCur=%s/one.bmp\r\nWChM=0\r\n" % (pictures, pictures))
    chunks, written, section = [], 0, 0
    while written < size // 2:
        chunk = "[Section%d]\r\n" % section + "".join(
            "key%d=value %d of section %d\r\n" % (k, k, section) for k in range(50))
        chunks.append(chunk)
        written += len(chunk)
        section += 1
    chunks.append(general)
    written += len(general)
    while written < size:
        chunk = "; note %d\r\n[Tail%d]\r\n" % (section, section) + "".join(
            "k%d=%d\r\n" % (k, k) for k in range(50))
        chunks.append(chunk)
        written += len(chunk)
        section += 1
    with open(path, "wb") as f:
        f.write("".join(chunks).encode())


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True, help="the dorvane program to time")
    parser.add_argument("--sizes", default="16,64", help="settings file sizes in MiB")
    parser.add_argument("--runs", type=int, default=5, help="timed runs of each command per size")
    parser.add_argument("--workdir", default="/tmp", help="where the test folders go")
    args = parser.parse_args()
    sizes = [int(s) for s in args.sizes.split(",")]

    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP")}
    env["LC_ALL"] = "C.UTF-8"

    work = tempfile.mkdtemp(prefix="dorvane-settings-bench.", dir=args.workdir)
    rows = []
    try:
        pictures = os.path.join(work, "pictures")
        os.makedirs(pictures)
        for name in ("one.bmp", "two.bmp"):
            open(os.path.join(pictures, name), "wb").close()
        for size in sizes:
            program_dir = os.path.join(work, "program-%d" % size)
            os.makedirs(program_dir)
            program = os.path.join(program_dir, "dorvane")
            shutil.copy2(args.program, program)
            settings = os.path.join(program_dir, "dorvane.ini")
            write_settings(settings, size << 20, pictures)
            file_size = os.path.getsize(settings)

            dorvane_cmd = [program, "AUTO"]
            cat_cmd = ["cat", settings]
            timed(dorvane_cmd, env, program_dir)
            timed(cat_cmd, env, program_dir)
            with open(settings, "rb") as f:
                text = f.read()
            if b"WCur=%s/two.bmp" % pictures.encode() not in text or len(text) != file_size:
                sys.exit("the rotation did not record the next picture in the %d MiB file" % size)
            d_runs, c_runs = in_turn(dorvane_cmd, cat_cmd, env, program_dir, args.runs)
            d_wall, d_cpu, d_rss = medians(d_runs)
            c_wall, c_cpu, c_rss = medians(c_runs)
            rows.append({
                "size": size,
                "d_wall": d_wall, "c_wall": c_wall,
                "d_cpu": d_cpu, "c_cpu": c_cpu,
                "d_rss": d_rss, "c_rss": c_rss,
            })
            shutil.rmtree(program_dir)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print("dorvane AUTO (start-up read, one save) against cat of the same settings file,"
          " median of %d runs each" % args.runs)
    print("%8s | %9s %9s %6s | %9s %9s %6s | %11s %9s %6s" % (
        "MiB", "wall ms", "cat", "ratio", "cpu ms", "cat", "ratio", "memory KiB", "cat", "ratio"))
    for r in rows:
        print("%8d | %9.1f %9.1f %6.1f | %9.1f %9.1f %6.1f | %11d %9d %6.1f" % (
            r["size"], r["d_wall"] * 1000, r["c_wall"] * 1000, r["d_wall"] / r["c_wall"],
            r["d_cpu"] * 1000, r["c_cpu"] * 1000, r["d_cpu"] / max(r["c_cpu"], 1e-3),
            r["d_rss"], r["c_rss"], r["d_rss"] / r["c_rss"]))
    for a, b in zip(rows, rows[1:]):
        print("growth %d -> %d MiB (x%.1f): wall dorvane x%.1f, cat x%.1f; cpu dorvane x%.1f;"
              " memory dorvane x%.1f" % (
                  a["size"], b["size"], b["size"] / a["size"], b["d_wall"] / a["d_wall"],
                  b["c_wall"] / a["c_wall"], b["d_cpu"] / a["d_cpu"], b["d_rss"] / a["d_rss"]))


if __name__ == "__main__":
    main()
