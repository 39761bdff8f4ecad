#!/usr/bin/env python3
"""Benchmarks of the preview and of opening the main window, each against a peer in the same run.

(a) Reading an 8000 x 6000 24-bit bitmap and drawing its first fitted preview, against
    `cat FILE > /dev/null` (reading the file) and ImageMagick `convert FILE -sample 416x312 OUT.bmp`
    (reading and sampling it): wall time, processor time and peak memory. The preview is drawn by
    a driver without the window system's libraries (the program has them loaded by the time it
    shows a preview); the full driver's run is shown beside it. Targets: within 1.5x of cat's
    time, peak memory within 1.1x of the file's size.
(b) A redraw from the picture in memory, as after a resize, for a small and a huge picture: the
    cost should not depend on the picture's size. Then the same through the main window (Qt
    offscreen): the window resized, the preview drawn again and handed to the image's native peer.
(c) Opening the main window (Qt offscreen) on a directory of 10,000 bitmaps against an empty one:
    under 2x.
(d) The run-length bomb: a 64-byte 8-bit run-length bitmap (and a 4-bit one) that claims
    16384 x 16384 pixels, read and previewed by the driver, and selected in the main window at its
    start: wall time and peak memory. Target: the main window's peak under 600 MiB.
"""

import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def timed_with_output(command, env=None, stdout=subprocess.DEVNULL, cpu=False):
    """Wall seconds (measured here), peak memory in KiB (from /usr/bin/time) and what the command
    printed (with stdout=subprocess.PIPE) of one run; with `cpu`, its processor seconds (user and
    system, /usr/bin/time's own included, about a millisecond) follow."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as report:
        # The kernel's accounting of the children, to the microsecond (time's own is in 10 ms).
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.perf_counter()
        process = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + command,
                                 env=env, stdin=subprocess.DEVNULL, stdout=stdout,
                                 stderr=subprocess.PIPE, check=False)
        wall = time.perf_counter() - start
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        fields = report.read().split()
    if process.returncode != 0:
        sys.exit("%s failed (%d): %s" % (" ".join(command), process.returncode,
                                         process.stderr.decode(errors="replace")))
    result = (wall, int(fields[-1]), (process.stdout or b"").decode().strip())
    processor = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return result + (processor,) if cpu else result


def timed(command, env=None, stdout=subprocess.DEVNULL):
    """Wall seconds and peak memory in KiB of one run."""
    return timed_with_output(command, env, stdout)[:2]


def median_of(runs, command, env=None, stdout=subprocess.DEVNULL):
    results = [timed(command, env, stdout) for _ in range(runs)]
    return (statistics.median(r[0] for r in results), statistics.median(r[1] for r in results))


def medians_interleaved(runs, commands):
    """Per command, the median wall seconds, peak KiB and processor seconds of `runs` runs, the
    commands taking turns, so that a busy machine's swings fall on all of them alike."""
    results = [[] for _ in commands]
    for _ in range(runs):
        for command, result in zip(commands, results):
            result.append(timed_with_output(command, cpu=True))
    return [tuple(statistics.median(r[i] for r in result) for i in (0, 1, 3))
            for result in results]


def bitmap(path, width, height):
    """A 24-bit bitmap with a gradient, written directly (ImageMagick would take long)."""
    stride = (width * 3 + 3) // 4 * 4
    header = b"BM" + (54 + stride * height).to_bytes(4, "little") + bytes(4) + \
        (54).to_bytes(4, "little") + (40).to_bytes(4, "little") + \
        width.to_bytes(4, "little") + height.to_bytes(4, "little") + (1).to_bytes(2, "little") + \
        (24).to_bytes(2, "little") + bytes(24)
    with open(path, "wb") as out:
        out.write(header)
        for y in range(height):
            shade = y * 255 // max(1, height - 1)
            row = bytes([255 - shade, 96, shade]) * width + bytes(stride - width * 3)
            out.write(row)


def shell(command):
    return ["sh", "-c", command]


def part_a(driver, first_driver, work, runs):
    picture = os.path.join(work, "huge.bmp")
    bitmap(picture, 8000, 6000)
    size_kib = os.path.getsize(picture) / 1024
    out = os.path.join(work, "out.bmp")
    tiny = os.path.join(work, "tiny.bmp")
    bitmap(tiny, 8, 8)
    subprocess.run(["cat", picture], stdout=subprocess.DEVNULL, check=True)  # in the page cache
    commands = [
        ("dorvane preview", [first_driver, picture]),
        ("  same, 8 x 8", [first_driver, tiny]),
        ("  full driver", [driver, "first", picture]),
        ("cat > /dev/null", shell('cat "%s" > /dev/null' % picture)),
        ("convert -sample", ["convert", picture, "-sample", "416x312", out]),
    ]
    rows = list(zip((name for name, _ in commands),
                    medians_interleaved(runs, [command for _, command in commands])))
    print("(a) 8000 x 6000 x 24-bit bitmap, %.0f KiB; median of %d runs; load %.1f" %
          (size_kib, runs, os.getloadavg()[0]))
    print("    %-18s %9s %9s %12s" % ("", "wall s", "cpu s", "peak KiB"))
    for name, (wall, peak, cpu) in rows:
        print("    %-18s %9.3f %9.4f %12d" % (name, wall, cpu, peak))
    ours, base, _, cat, convert = (r[1] for r in rows)
    time_ratio = ours[0] / cat[0]
    memory_ratio = ours[1] / size_kib
    print("    time vs cat: %.2fx (target 1.5x), processor time %.2fx   vs convert: %.2fx" %
          (time_ratio, ours[2] / max(cat[2], 0.001), ours[0] / convert[0]))
    print("    peak memory vs file size: %.3fx (target 1.1x)   vs convert: %.2fx" %
          (memory_ratio, ours[1] / convert[1]))
    # The driver's own start (the window system's libraries) apart from the picture's work.
    print("    less the start of the same driver on an 8 x 8 bitmap: time vs cat %.2fx, "
          "memory vs file size %.3fx" %
          ((ours[0] - base[0]) / cat[0], (ours[1] - base[1]) / size_kib))
    return picture, time_ratio <= 1.5 and memory_ratio <= 1.1


def part_b(driver, work, huge, count):
    small = os.path.join(work, "small.bmp")
    bitmap(small, 640, 480)
    results = []
    for name, picture in (("640 x 480", small), ("8000 x 6000", huge)):
        output = subprocess.run([driver, "redraw", picture, str(count)], check=True,
                                capture_output=True, text=True).stdout.split()
        results.append((name, float(output[0])))
    print("(b) redraw from memory, boxes 437 x 312 and 537 x 412 in turn, %d redraws" % count)
    for name, micros in results:
        print("    %-12s %9.1f us per redraw" % (name, micros))
    ratio = results[1][1] / results[0][1]
    print("    huge vs small: %.2fx" % ratio)
    folder = os.path.join(work, "resize")
    os.makedirs(folder)
    program = os.path.join(work, "resize-program") + os.sep
    os.makedirs(program)
    runtime = os.path.join(work, "resize-runtime")
    os.makedirs(runtime, mode=0o700)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime)
    for name, picture in (("640 x 480", small), ("8000 x 6000", huge)):
        current = os.path.join(folder, os.path.basename(picture))
        shutil.copyfile(picture, current)
        output = subprocess.run([driver, "resize", program, folder, current, str(count)],
                                check=True, capture_output=True, text=True, env=env).stdout.split()
        print("    %-12s %9.1f us per resize of the main window" % (name, float(output[0])))
    return ratio


def part_c(driver, work, runs, count):
    program = os.path.join(work, "program") + os.sep
    os.makedirs(program)
    full = os.path.join(work, "full")
    empty = os.path.join(work, "empty")
    os.makedirs(full)
    os.makedirs(empty)
    tiny = os.path.join(work, "tiny.bmp")
    bitmap(tiny, 4, 4)
    for i in range(count):
        shutil.copyfile(tiny, os.path.join(full, "picture %05d.bmp" % i))
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime)
    rows = []
    for name, directory in (("empty directory", empty), ("%d bitmaps" % count, full)):
        rows.append((name, median_of(runs, [driver, "window", program, directory], env)))
    print("(c) opening the main window (Qt offscreen), median of %d runs" % runs)
    for name, (wall, peak) in rows:
        print("    %-18s %9.3f s %10d KiB" % (name, wall, peak))
    ratio = rows[1][1][0] / rows[0][1][0]
    print("    %d bitmaps vs empty: %.2fx (target 2x)" % (count, ratio))
    return ratio < 2


def run_length_bomb(path, bits, width=16384, height=16384):
    """A run-length bitmap of two palette entries whose stream ends at once: 64 bytes."""
    header = (40).to_bytes(4, "little") + width.to_bytes(4, "little") + \
        height.to_bytes(4, "little") + (1).to_bytes(2, "little") + bits.to_bytes(2, "little") + \
        (1 if bits == 8 else 2).to_bytes(4, "little") + bytes(12) + (2).to_bytes(4, "little") + \
        bytes(4)
    palette = bytes([0x40, 0x80, 0xC0, 0, 255, 255, 255, 0])
    offset = 14 + len(header) + len(palette)
    stream = bytes([0, 1])
    data = b"BM" + (offset + len(stream)).to_bytes(4, "little") + bytes(4) + \
        offset.to_bytes(4, "little") + header + palette + stream
    with open(path, "wb") as out:
        out.write(data)
    return len(data)


def part_d(driver, work, runs):
    folder = os.path.join(work, "bomb")
    os.makedirs(folder)
    program = os.path.join(work, "bomb-program") + os.sep
    os.makedirs(program)
    rle8 = os.path.join(folder, "rle8.bmp")
    rle4 = os.path.join(folder, "rle4.bmp")
    size = run_length_bomb(rle8, 8)
    run_length_bomb(rle4, 4)
    empty = os.path.join(work, "bomb-empty")
    os.makedirs(empty)
    runtime = os.path.join(work, "bomb-runtime")
    os.makedirs(runtime, mode=0o700)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime)
    rows = [
        ("preview, 8 bits", median_of(runs, [driver, "first", rle8])),
        ("preview, 4 bits", median_of(runs, [driver, "first", rle4])),
        ("window, 8 bits", median_of(runs, [driver, "window", program, folder, rle8], env)),
        ("window, empty", median_of(runs, [driver, "window", program, empty], env)),
    ]
    print("(d) %d-byte run-length bitmaps claiming 16384 x 16384, median of %d runs" % (size, runs))
    for name, (wall, peak) in rows:
        print("    %-18s %9.3f s %10d KiB" % (name, wall, peak))
    window_peak = rows[2][1][1]
    print("    main window's peak with the bomb selected: %.0f MiB (target under 600)" %
          (window_peak / 1024))
    return window_peak < 600 * 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--driver", required=True, help="the preview_driver program")
    parser.add_argument("--first-driver", required=True, help="the preview_first_driver program")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--redraws", type=int, default=200)
    parser.add_argument("--files", type=int, default=10000)
    parser.add_argument("--workdir", default="/tmp")
    parser.add_argument("--only-bomb", action="store_true", help="run part (d) alone")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="dorvane-preview-bench-", dir=args.workdir)
    if args.only_bomb:
        try:
            print("targets: (d) %s" % ("met" if part_d(args.driver, work, args.runs) else "missed"))
        finally:
            shutil.rmtree(work, ignore_errors=True)
        return
    try:
        huge, a_ok = part_a(args.driver, args.first_driver, work, args.runs)
        b_ratio = part_b(args.driver, work, huge, args.redraws)
        c_ok = part_c(args.driver, work, args.runs, args.files)
        d_ok = part_d(args.driver, work, args.runs)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("targets: (a) %s  (b) %.2fx  (c) %s  (d) %s" %
          ("met" if a_ok else "missed", b_ratio, "met" if c_ok else "missed",
           "met" if d_ok else "missed"))


if __name__ == "__main__":
    main()
