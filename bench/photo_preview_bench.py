#!/usr/bin/env python3
"""The first preview of a large JPEG, against its peers in the same run.

Decoding an 8000 x 6000 JPEG for a preview at least 1000 x 750 (the photo decoder scales by 1/8
while decoding), against ImageMagick `convert FILE -sample 1000x750 OUT.bmp` and
`djpeg -scale 1/8 FILE`: wall time and peak memory, medians of several runs, and their ratios.
Target: ahead of both. With --box 1024x768 the decoder needs 1/4; djpeg at that scale is timed
too. The same decoder at the full size, and on an 8 x 8 JPEG (the driver's own start), show what
the scaling saves and what the start costs.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import tempfile

from preview_bench import timed_with_output


def median_of(runs, command):
    results = [timed_with_output(command, stdout=subprocess.PIPE) for _ in range(runs)]
    return (statistics.median(r[0] for r in results), statistics.median(r[1] for r in results),
            results[0][2])


def photo(path, size):
    """A JPEG with the detail of a photo: a gradient under noise, at quality 90."""
    subprocess.run(["convert", "-size", size, "gradient:#204080-#e0c060", "-attenuate", "0.4",
                    "+noise", "Gaussian", "-quality", "90", path], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--driver", required=True, help="the photo_driver program")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--size", default="8000x6000", help="the photo's size")
    parser.add_argument("--box", default="1000x750", help="the preview's least size")
    parser.add_argument("--workdir", default="/tmp")
    args = parser.parse_args()
    box_w, box_h = args.box.split("x")
    work = tempfile.mkdtemp(prefix="dorvane-photo-bench-", dir=args.workdir)
    try:
        huge = os.path.join(work, "huge.jpg")
        tiny = os.path.join(work, "tiny.jpg")
        out = os.path.join(work, "out.bmp")
        photo(huge, args.size)
        photo(tiny, "8x8")
        with open(huge, "rb") as f:  # in the page cache for every command alike
            f.read()
        full = str(2**31 - 1)
        preview = median_of(args.runs, [args.driver, huge, box_w, box_h])
        scale = int(args.size.split("x")[0]) // int(preview[2].split("x")[0])
        rows = [
            ("dorvane preview", preview),
            ("  same, full size", median_of(args.runs, [args.driver, huge, full, full])),
            ("  same, 8 x 8", median_of(args.runs, [args.driver, tiny, box_w, box_h])),
            ("convert -sample", median_of(args.runs, ["convert", huge, "-sample", args.box, out])),
            ("djpeg -scale 1/8", median_of(args.runs, ["djpeg", "-scale", "1/8", "-bmp",
                                                      "-outfile", out, huge])),
        ]
        if scale != 8:
            rows.append(("djpeg -scale 1/%d" % scale,
                         median_of(args.runs, ["djpeg", "-scale", "1/%d" % scale, "-bmp",
                                               "-outfile", out, huge])))
        print("%s JPEG, %.0f KiB; preview at least %s; median of %d runs" %
              (args.size.replace("x", " x "), os.path.getsize(huge) / 1024, args.box, args.runs))
        print("    %-18s %9s %12s  %s" % ("", "wall s", "peak KiB", "decoded"))
        for name, (wall, peak, output) in rows:
            print("    %-18s %9.3f %12d  %s" % (name, wall, peak, output.split(" ")[0]))
        ours, full_size, _, convert, djpeg = (r[1] for r in rows[:5])
        print("    dorvane vs convert -sample: time %.2fx, peak memory %.2fx" %
              (ours[0] / convert[0], ours[1] / convert[1]))
        print("    dorvane vs djpeg -scale 1/8: time %.2fx, peak memory %.2fx" %
              (ours[0] / djpeg[0], ours[1] / djpeg[1]))
        if scale != 8:
            same = rows[5][1]
            print("    dorvane vs djpeg -scale 1/%d: time %.2fx, peak memory %.2fx" %
                  (scale, ours[0] / same[0], ours[1] / same[1]))
        print("    scaled vs full-size decode: time %.2fx, peak memory %.2fx" %
              (ours[0] / full_size[0], ours[1] / full_size[1]))
        ahead = ours[0] < convert[0] and ours[0] < djpeg[0]
        print("target (ahead of both in time): %s" % ("met" if ahead else "missed"))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
