#!/usr/bin/env python3
"""Times `dorvane AUTO` against `ls -1` on the same directories of bitmaps, side by side.

For each size it makes a directory of empty ".bmp" files with varied names, a program folder with
a copy of the program and a dorvane.ini whose WDir points at the directory, and then runs the two
commands in turn, several times each, under /usr/bin/time. It prints the median wall time and peak
memory of each, their ratios, and how the times grow from one size to the next.
"""

import argparse
import math
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from program_copy import copy_program

WORDS = ["holiday", "Beach", "mountain", "City", "night", "sunset", "Forest", "snow", "river",
         "Lake", "garden", "Winter", "summer", "Autumn", "spring", "ocean", "Desert", "bridge"]


def make_pictures(directory, count, seed):
    """Empty bitmaps named like a picture collection: mixed letter case, digits, blanks, and now
    and then the extension in capitals."""
    os.makedirs(directory)
    rng = random.Random(seed)
    for i in range(count):
        name = "%s %s %05d_%d" % (rng.choice(WORDS), rng.choice(WORDS), rng.randrange(100000), i)
        name += ".BMP" if i % 10 == 0 else ".bmp"
        with open(os.path.join(directory, name), "wb"):
            pass


def timed(command, env, cwd):
    """Wall and processor seconds (measured here, to the microsecond) and peak memory in KiB (from
    time). Processor time holds up better than wall time on a busy machine."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as report:
        start = time.perf_counter()
        process = subprocess.Popen(["/usr/bin/time", "-f", "%e %M", "-o", report.name] + command,
                                   env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
        process.returncode = os.waitstatus_to_exitcode(status)
        fields = report.read().split()
    if process.returncode != 0:
        sys.exit("%s failed (%d)" % (" ".join(command), process.returncode))
    return wall, usage.ru_utime + usage.ru_stime, int(fields[-1])


def in_turn(command_a, command_b, env, cwd, runs):
    """Times the two commands in turn, `runs` times each, so that a drift of the machine's speed
    touches both alike."""
    runs_a, runs_b = [], []
    for _ in range(runs):
        runs_a.append(timed(command_a, env, cwd))
        runs_b.append(timed(command_b, env, cwd))
    return runs_a, runs_b


def medians(runs):
    """Median wall seconds, processor seconds and peak KiB of timed runs."""
    return tuple(statistics.median(r[i] for r in runs) for i in range(3))


# The targets, as the ratio to ls each column may reach: processor time at every size and at
# 100,000 files, and peak memory.
CPU_TARGET = 1.0
CPU_TARGET_LARGE = 0.8
LARGE = 100000
MEMORY_TARGET = 1.5


# The desktops a run may be timed on. The targeted one, COSMIC, keeps its wallpaper in
# configuration files (under a HOME of the bench's own): its mechanism needs no library and no
# running service, so the figures are the program's own. GNOME's settings kept in memory load GIO,
# the desktop's own library: its row is printed for information.
DESKTOPS = {
    "cosmic": {"targeted": True, "env": {"XDG_CURRENT_DESKTOP": "COSMIC"}},
    "gnome": {"targeted": False,
              "env": {"XDG_CURRENT_DESKTOP": "GNOME", "GSETTINGS_BACKEND": "memory"}},
}


def desktop_env(env, desktop, home):
    """The environment of a run on `desktop`, whose configuration goes under `home`. Both desktops
    take any picture at once: a refused picture would end the run before the settings are
    saved."""
    os.makedirs(home, exist_ok=True)
    run_env = {k: v for k, v in env.items() if not k.startswith("XDG_")}
    run_env.update(DESKTOPS[desktop]["env"])
    run_env["HOME"] = home
    return run_env


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True, help="the dorvane program to time")
    parser.add_argument("--sizes", default="100,1000,10000,100000")
    parser.add_argument("--runs", type=int, default=7, help="timed runs of each command per size")
    parser.add_argument("--locale", default="C.UTF-8", help="LC_ALL for both commands")
    parser.add_argument("--workdir", default="/tmp", help="where the test folders go")
    parser.add_argument("--desktops", default="cosmic,gnome",
                        help="the desktops to time on; the first one's growth is printed")
    parser.add_argument("--shuffle", action="store_true",
                        help="the random method with WNoRepeat=1: the shuffle's round is kept")
    args = parser.parse_args()
    sizes = [int(s) for s in args.sizes.split(",")]

    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "LANGUAGE")
           and not k.startswith("LC_")}
    env["LC_ALL"] = args.locale
    desktops = args.desktops.split(",")
    for desktop in desktops:
        if desktop not in DESKTOPS:
            sys.exit("unknown desktop %s (one of %s)" % (desktop, ", ".join(DESKTOPS)))

    work = tempfile.mkdtemp(prefix="dorvane-bench.", dir=args.workdir)
    rows = []
    try:
        for size, desktop in [(size, desktop) for size in sizes for desktop in desktops]:
            run_env = desktop_env(env, desktop, os.path.join(work, "home-%s-%d" % (desktop, size)))
            pictures = os.path.join(work, "pictures-%d" % size)
            program_dir = os.path.join(work, "program-%s-%d" % (desktop, size))
            if not os.path.isdir(pictures):
                make_pictures(pictures, size, seed=size)
            os.makedirs(program_dir)
            program = copy_program(args.program, program_dir)
            settings = os.path.join(program_dir, "dorvane.ini")
            with open(settings, "wb") as f:
                method = "1\r\nWNoRepeat=1" if args.shuffle else "0"
                f.write(("[General]\r\nWDir=%s/\r\nWCur=\r\nWChM=%s\r\n" % (pictures, method))
                        .encode())

            dorvane_cmd = [program, "AUTO"]
            ls_cmd = ["ls", "-1", pictures]
            # One run of each not counted, to warm the caches; then the two in turn.
            timed(dorvane_cmd, run_env, program_dir)
            timed(ls_cmd, run_env, program_dir)
            with open(settings, "rb") as f:
                if b"WCur=" + pictures.encode() not in f.read():
                    sys.exit("the rotation recorded no wallpaper of %s" % pictures)
            d_runs, l_runs = in_turn(dorvane_cmd, ls_cmd, run_env, program_dir, args.runs)
            d_wall, d_cpu, d_rss = medians(d_runs)
            l_wall, l_cpu, l_rss = medians(l_runs)
            rows.append({
                "size": size, "desktop": desktop,
                "d_wall": d_wall, "l_wall": l_wall,
                "d_cpu": d_cpu, "l_cpu": l_cpu,
                "d_rss": d_rss, "l_rss": l_rss,
                "wall_ratio": statistics.median(d[0] / l[0] for d, l in zip(d_runs, l_runs)),
                "cpu_ratio": statistics.median(d[1] / max(l[1], 1e-6)
                                               for d, l in zip(d_runs, l_runs)),
            })
            if desktop == desktops[-1]:
                shutil.rmtree(pictures)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print("dorvane AUTO%s against ls -1, LC_ALL=%s, median of %d runs each, run in turn"
          % (" (shuffle)" if args.shuffle else "", args.locale, args.runs))
    print("ratios are dorvane/ls, the median of the pairs; memory is the peak resident size;")
    print("target: the most each ratio may be, * where it is missed; rows without a target")
    print("carry the desktop's own library (GIO for GNOME) and are there for information")
    print("%8s %-7s | %9s %9s %6s %6s | %9s %9s %6s | %11s %9s %6s %6s" % (
        "files", "desktop", "cpu ms", "ls", "ratio", "target", "wall ms", "ls", "ratio",
        "memory KiB", "ls", "ratio", "target"))
    for r in rows:
        targeted = DESKTOPS[r["desktop"]]["targeted"]
        cpu_target = CPU_TARGET_LARGE if r["size"] >= LARGE else CPU_TARGET
        memory_ratio = r["d_rss"] / r["l_rss"]

        def target(limit, ratio):
            if not targeted:
                return "%6s" % "-"
            return "%5.1f%s" % (limit, "*" if ratio > limit else " ")

        print("%8d %-7s | %9.1f %9.1f %6.2f %s | %9.1f %9.1f %6.2f | %11d %9d %6.2f %s" % (
            r["size"], r["desktop"], r["d_cpu"] * 1000, r["l_cpu"] * 1000, r["cpu_ratio"],
            target(cpu_target, r["cpu_ratio"]),
            r["d_wall"] * 1000, r["l_wall"] * 1000, r["wall_ratio"],
            r["d_rss"], r["l_rss"], memory_ratio, target(MEMORY_TARGET, memory_ratio)))
    rows = [r for r in rows if r["desktop"] == desktops[0]]
    for a, b in zip(rows, rows[1:]):
        n_log_n = (b["size"] * math.log(b["size"])) / (a["size"] * math.log(a["size"]))
        print("growth %d -> %d: wall dorvane x%.1f, ls x%.1f; cpu dorvane x%.1f, ls x%.1f"
              " (n log n: x%.1f)" % (
                  a["size"], b["size"], b["d_wall"] / a["d_wall"], b["l_wall"] / a["l_wall"],
                  b["d_cpu"] / a["d_cpu"], b["l_cpu"] / a["l_cpu"], n_log_n))

if __name__ == "__main__":
    main()
