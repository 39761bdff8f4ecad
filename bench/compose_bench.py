#!/usr/bin/env python3
"""Composing two monitors' picture: the program's composition against ImageMagick's convert.

Two 6000 x 4000 JPEGs (different gradients, so the two halves differ) each fill a monitor of
--monitor (3840 x 2160 by default), the two monitors side by side; the result is one 24-bit bitmap
of 7680 x 2160. The program reads each photo through its own bounded reader at the smallest JPEG
scale that still covers the monitor and scales it smoothly; convert decodes each photo whole, then
resizes, crops and appends (`-resize WxH^ -gravity center -extent WxH`, `+append`). Both write
the bitmap to a file under the same folder. Each command runs --runs times in turn, after one
warm-up each; the medians of wall time, processor time and peak resident memory are printed with
their ratios, and the result is checked against convert's pixel by pixel (mean error).

Targets: the program faster than convert, and well under a second.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile


def measure(command, env=None):
    """Wall seconds, processor seconds and peak resident KiB of one run of `command`."""
    timing = subprocess.run(["/usr/bin/time", "-f", "%e %U %S %M"] + command, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                            check=True)
    wall, user, system, peak = timing.stderr.strip().splitlines()[-1].split()
    return float(wall), float(user) + float(system), int(peak)


def medians(command, runs, env=None):
    measure(command, env)
    samples = [measure(command, env) for _ in range(runs)]
    return tuple(statistics.median(s[i] for s in samples) for i in range(3))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--driver", required=True, help="the compose_driver program")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--monitor", default="3840x2160")
    parser.add_argument("--keep", help="a folder to keep (and reuse) the photos in")
    args = parser.parse_args()
    width, height = (int(v) for v in args.monitor.split("x"))
    work = args.keep or tempfile.mkdtemp(prefix="dorvane-compose-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        photos = [os.path.join(work, name) for name in ("first.jpg", "second.jpg")]
        for photo, colours in zip(photos, ("red-blue", "yellow-green")):
            if not os.path.exists(photo):
                subprocess.run(["convert", "-size", "6000x4000", "gradient:" + colours,
                                "-quality", "90", photo], check=True)
        cache = os.path.join(work, "cache")
        env = dict(os.environ, XDG_CACHE_HOME=cache)
        ours = medians([args.driver, args.monitor] + photos, args.runs, env)
        geometry = "%dx%d" % (width, height)
        reference = os.path.join(work, "convert.bmp")
        theirs = medians(["convert"] + sum(
            [["(", p, "-resize", geometry + "^", "-gravity", "center", "-extent", geometry, ")"]
             for p in photos], []) + ["+append", "-type", "truecolor", "BMP3:" + reference],
            args.runs)

        composed = subprocess.run([args.driver, args.monitor] + photos, env=env, check=True,
                                  capture_output=True, text=True).stdout.strip()
        error = subprocess.run(["compare", "-metric", "MAE", composed, reference, "null:"],
                               capture_output=True, text=True).stderr.strip()
        print("two %s monitors filled from two 6000 x 4000 JPEGs, median of %d runs" %
              (geometry, args.runs))
        print("    %-10s %9s %9s %12s" % ("", "wall s", "cpu s", "peak MiB"))
        for name, (wall, cpu, peak) in (("dorvane", ours), ("convert", theirs)):
            print("    %-10s %9.3f %9.3f %12.1f" % (name, wall, cpu, peak / 1024))
        print("    dorvane/convert: wall %.2fx, cpu %.2fx, memory %.2fx" %
              (ours[0] / theirs[0], ours[1] / theirs[1], ours[2] / theirs[2]))
        print("    difference from convert's picture (mean absolute error): %s" % error)
        met = ours[0] < theirs[0] and ours[0] < 1.0
        print("target (ahead of convert, under a second): %s" % ("met" if met else "missed"))
        return 0 if met else 1
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
