#!/usr/bin/env python3
"""The main window's start over a large folder against a folder of one picture, in one run.

The program (no arguments: the main window) starts on an X server of the bench's own, with its
settings' WDir on a folder that holds the current wallpaper WCur, a photo, and nothing else, or the
same photo among thousands of pictures. What is timed is the span from the program's start until
its window is on the screen with the photo's preview in it, as seen from outside the program:
window_watch (bench/window_watch.cpp) starts it, waits for the window's mapping and then, at each
change of the window's contents the server reports, compares the preview's place with the photo
scaled down. Both folders are timed in turn, after a warm-up run of each.

Target: over 10,000 pictures no more than 1.5 times the folder of one picture (the median of the
pairs' ratios).
"""

import argparse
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
PHOTO_NAME = "Harbour at dusk.jpg"
TARGET = 1.5

# Where the main window draws the preview (client coordinates of its design size, 634 x 446): the
# picture box below the size panel, less a margin of 5 pixels all round, the preview centred in it.
BOX_LEFT, BOX_TOP, BOX_WIDTH, BOX_HEIGHT = 1, 24, 447, 322
MARGIN = 5
# The 5 x 5 square window_watch averages around each point.
RADIUS = 2


def photo(path, size):
    """An evening sky with the detail of a photo: clouds over blue fading to a warm horizon, under
    noise, at quality 90."""
    subprocess.run(["convert", "-size", size, "gradient:#1c4aa8-#f0a040", "(", "-size", size,
                    "-seed", "18", "plasma:fractal", "-blur", "0x3", "-colorspace", "Gray", ")",
                    "-compose", "Overlay", "-composite", "-attenuate", "0.3", "+noise", "Gaussian",
                    "-quality", "90", path], check=True)


def tiny_pictures(work):
    """The bytes of an 8 x 8 bitmap and of an 8 x 8 JPEG, the content of the crowd of pictures."""
    contents = {}
    for extension in ("bmp", "jpg"):
        path = os.path.join(work, "tiny." + extension)
        subprocess.run(["convert", "-size", "8x8", "gradient:red-blue", path], check=True)
        with open(path, "rb") as f:
            contents[extension] = f.read()
    return contents


def make_folder(directory, count, current, contents, seed):
    """The photo and `count` small pictures beside it, named like a collection: mixed letter case,
    digits, blanks, bitmaps and JPEGs, now and then the extension in capitals."""
    os.makedirs(directory)
    shutil.copyfile(current, os.path.join(directory, PHOTO_NAME))
    rng = random.Random(seed)
    for i in range(count):
        extension = "bmp" if i % 3 == 0 else "jpg"
        name = "%s %s %05d_%d.%s" % (rng.choice(WORDS), rng.choice(WORDS), rng.randrange(100000),
                                     i, extension.upper() if i % 10 == 0 else extension)
        with open(os.path.join(directory, name), "wb") as f:
            f.write(contents[extension])


def fit_size(width, height, box_width, box_height):
    """The preview's size: the picture's shape, as large as the box holds."""
    ratio = width / height
    fitted_height = round(box_width / ratio)
    if box_height < fitted_height:
        return round(box_height * ratio), box_height
    return box_width, fitted_height


def expected_points(photo_path, width, height, tolerance):
    """window_watch's --point arguments: spots across the preview (away from its edges, where a
    pixel's rounding would matter) with the photo's colour there, averaged as window_watch does."""
    box_w, box_h = BOX_WIDTH - 2 * MARGIN, BOX_HEIGHT - 2 * MARGIN
    w, h = fit_size(width, height, box_w, box_h)
    left = BOX_LEFT + (BOX_WIDTH - w) // 2
    top = BOX_TOP + (BOX_HEIGHT - h) // 2
    raw = subprocess.run(["convert", photo_path, "-resize", "%dx%d!" % (w, h), "-depth", "8",
                          "rgb:-"], check=True, capture_output=True).stdout
    points = []
    for fy in (0.25, 0.5, 0.75):
        for fx in (0.2, 0.4, 0.6, 0.8):
            x, y = int(w * fx), int(h * fy)
            sums = [0, 0, 0]
            for dy in range(-RADIUS, RADIUS + 1):
                for dx in range(-RADIUS, RADIUS + 1):
                    at = ((y + dy) * w + x + dx) * 3
                    for c in range(3):
                        sums[c] += raw[at + c]
            n = (2 * RADIUS + 1) ** 2
            points.append((left + x, top + y, sums[0] // n, sums[1] // n, sums[2] // n))
    # A plain area (the panel before the preview, a blank window) must not pass for the photo.
    spread = max(max(p[2 + c] for p in points) - min(p[2 + c] for p in points) for c in range(3))
    if spread <= 3 * tolerance:
        sys.exit("the photo's colours vary too little (%d) to tell its preview from a plain area"
                 % spread)
    return points


def start_server(display, screen):
    # -noreset: a server that starts afresh whenever its last client leaves would refuse the next
    # start for a moment, and give each start a server in another state.
    server = subprocess.Popen(["Xvfb", display, "-screen", "0", screen + "x24", "-nolisten",
                               "tcp", "-noreset"], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        if server.poll() is not None:
            sys.exit("Xvfb %s did not start (is the display taken?)" % display)
        if subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0:
            return server
        time.sleep(0.1)
    server.kill()
    sys.exit("Xvfb %s did not answer within a minute" % display)


def watched(watch, points, tolerance, program, env, cwd):
    """Seconds until the window was mapped and until it showed the preview, and the program's
    processor seconds until then, of one start."""
    command = [watch, "--tolerance", str(tolerance)]
    for p in points:
        command += ["--point", ",".join(str(v) for v in p)]
    process = subprocess.run(command + ["--", program], env=env, cwd=cwd,
                             stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if process.returncode != 0:
        sys.exit("window_watch failed (%d): %s" % (process.returncode, process.stderr.strip()))
    mapped, shown, processor = (float(v) for v in process.stdout.split())
    return mapped, shown, processor


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="the dorvane program to time")
    parser.add_argument("--watch", required=True, help="the window_watch program")
    parser.add_argument("--runs", type=int, default=7, help="timed starts per folder")
    parser.add_argument("--files", default="10000",
                        help="pictures beside the photo in the large folder; several, with commas")
    parser.add_argument("--photo", default="1920x1080", help="the photo's size")
    parser.add_argument("--display", default=":89", help="the X display the bench starts")
    parser.add_argument("--screen", default="1920x1080")
    parser.add_argument("--tolerance", type=int, default=24,
                        help="how far each colour channel of the preview may be from the photo's")
    parser.add_argument("--locale", default="C.UTF-8", help="LC_ALL of the program")
    parser.add_argument("--workdir", default="/tmp")
    args = parser.parse_args()
    sizes = [int(s) for s in args.files.split(",")]
    watch = os.path.abspath(args.watch)
    width, height = (int(v) for v in args.photo.split("x"))

    work = tempfile.mkdtemp(prefix="dorvane-window-bench.", dir=args.workdir)
    server = None
    rows = []
    try:
        current = os.path.join(work, PHOTO_NAME)
        photo(current, args.photo)
        points = expected_points(current, width, height, args.tolerance)
        contents = tiny_pictures(work)
        runtime = os.path.join(work, "runtime")
        os.makedirs(runtime, mode=0o700)
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "LANGUAGE",
                            "QT_QPA_PLATFORM", "XDG_SESSION_TYPE")
               and not k.startswith("LC_")}
        env.update(DISPLAY=args.display, LC_ALL=args.locale, XDG_RUNTIME_DIR=runtime,
                   HOME=os.path.join(work, "home"))
        server = start_server(args.display, args.screen)

        def program_on(name, count):
            folder = os.path.join(work, name)
            make_folder(folder, count, current, contents, seed=count)
            program_dir = os.path.join(work, name + "-program")
            os.makedirs(program_dir)
            program = copy_program(args.program, program_dir)
            with open(os.path.join(program_dir, "dorvane.ini"), "wb") as f:
                f.write(("[General]\r\nWDir=%s/\r\nWCur=%s\r\nWChM=0\r\nWMask=*.bmp;*.jpg\r\n"
                         % (folder, os.path.join(folder, PHOTO_NAME))).encode())
            return program, program_dir

        def start(program_and_dir):
            program, program_dir = program_and_dir
            return watched(watch, points, args.tolerance, program, env, program_dir)

        one = program_on("one", 0)
        for count in sizes:
            many = program_on("many-%d" % count, count)
            # One start of each not counted, to warm the caches; then the two in turn.
            start(one)
            start(many)
            one_runs, many_runs = [], []
            for _ in range(args.runs):
                one_runs.append(start(one))
                many_runs.append(start(many))
            rows.append((count, one_runs, many_runs))
            shutil.rmtree(os.path.join(work, "many-%d" % count))
    finally:
        if server:
            server.terminate()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)

    print("the main window until it shows the preview of a %s photo, seen on the X server;"
          % args.photo)
    print("LC_ALL=%s, median of %d starts of each folder, run in turn; ratio: the median of the"
          % (args.locale, args.runs))
    print("pairs' times to the preview, large folder / folder of the photo alone; cpu: the")
    print("program's processor time until then, and its ratio (steadier on a busy machine)")
    print("%8s | %10s %10s %10s | %10s %10s %10s | %6s %6s | %9s" % (
        "pictures", "mapped ms", "preview ms", "cpu ms", "alone: map", "preview", "cpu",
        "ratio", "target", "cpu ratio"))
    met = True
    for count, one_runs, many_runs in rows:
        m = [statistics.median(r[i] for r in many_runs) for i in range(3)]
        o = [statistics.median(r[i] for r in one_runs) for i in range(3)]
        ratio = statistics.median(b[1] / a[1] for a, b in zip(one_runs, many_runs))
        cpu_ratio = statistics.median(b[2] / max(a[2], 1e-6) for a, b in zip(one_runs, many_runs))
        met = met and ratio <= TARGET
        print("%8d | %10.1f %10.1f %10.1f | %10.1f %10.1f %10.1f | %6.2f %5.1f%s | %9.2f" % (
            count, m[0] * 1000, m[1] * 1000, m[2] * 1000, o[0] * 1000, o[1] * 1000,
            o[2] * 1000, ratio, TARGET, "*" if ratio > TARGET else " ", cpu_ratio))
    print("target %s" % ("met" if met else "missed (*)"))


if __name__ == "__main__":
    main()
