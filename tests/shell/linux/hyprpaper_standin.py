#!/usr/bin/env python3
"""A stand-in for hyprpaper's IPC socket, for the tests: it speaks the plain-text protocol its
documentation gives (one command a connection, read in one piece of at most 1024 bytes; the answer
"ok" or a sentence; the connection closed after it) and keeps what hyprpaper keeps: the preloaded
pictures and each monitor's wallpaper. It draws nothing.

    hyprpaper_standin.py SOCKET STATE MONITOR...

After each command STATE holds a line "preloaded<TAB>PATH" per picture in memory and
"active<TAB>MONITOR<TAB>MODE<TAB>PATH" per monitor; the commands received are appended to
STATE.log, one a line.
"""
import os
import socket
import sys

# The commands of hyprpaper's documentation, with what they mean: the stand-in's reading of each
# is checked against them before it serves.
DOCUMENTED = [
    (b"preload /home/me/amongus.png", ("preload", b"/home/me/amongus.png")),
    (b"wallpaper monitor,/home/me/amongus.png", ("wallpaper", b"monitor", b"", b"/home/me/amongus.png")),
    (b"wallpaper ,/home/me/amongus.png", ("wallpaper", b"", b"", b"/home/me/amongus.png")),
    (b"wallpaper ,contain:/home/me/amongus.png", ("wallpaper", b"", b"contain", b"/home/me/amongus.png")),
    (b"unload /home/me/amongus.png", ("unload", b"/home/me/amongus.png")),
    (b"unload all", ("unload", b"all")),
    (b"unload unused", ("unload", b"unused")),
    (b"listactive", ("listactive",)),
]


def parse(command):
    verb, _, argument = command.partition(b" ")
    if verb == b"listactive":
        return ("listactive",)
    if verb in (b"preload", b"unload"):
        return (verb.decode(), argument)
    if verb == b"wallpaper":
        monitor, _, path = argument.partition(b",")
        mode = b""
        for prefix in (b"contain", b"tile"):
            if path.startswith(prefix + b":"):
                mode, path = prefix, path[len(prefix) + 1:]
        return ("wallpaper", monitor, mode, path)
    return None


def main():
    socket_path, state_path, monitors = sys.argv[1], sys.argv[2], [m.encode() for m in sys.argv[3:]]
    for text, meaning in DOCUMENTED:
        assert parse(text) == meaning, (text, parse(text), meaning)
    preloaded = []
    active = {}

    def save():
        with open(state_path + ".new", "wb") as out:
            for path in preloaded:
                out.write(b"preloaded\t" + path + b"\n")
            for monitor in monitors:
                if monitor in active:
                    mode, path = active[monitor]
                    out.write(b"active\t" + monitor + b"\t" + (mode or b"cover") + b"\t" + path + b"\n")
        os.replace(state_path + ".new", state_path)

    def handle(command):
        meaning = parse(command)
        if meaning is None:
            return b"invalid command"
        if meaning[0] == "listactive":
            lines = [m + b" = " + active[m][1] for m in monitors if m in active]
            return b"\n".join(lines) if lines else b"no wallpapers active"
        if meaning[0] == "preload":
            path = meaning[1]
            if not os.path.isfile(path):
                return b"preload failed: " + path + b" is not a file"
            if path not in preloaded:
                preloaded.append(path)
            return b"ok"
        if meaning[0] == "unload":
            target = meaning[1]
            shown = {path for _, path in active.values()}
            if target == b"all":
                preloaded[:] = []
            elif target == b"unused":
                preloaded[:] = [p for p in preloaded if p in shown]
            elif target in preloaded:
                preloaded.remove(target)
            return b"ok"
        _, monitor, mode, path = meaning
        if path not in preloaded:
            return b"wallpaper failed (not preloaded)"
        if monitor and monitor not in monitors:
            return b"wallpaper failed: no monitor " + monitor
        for m in ([monitor] if monitor else monitors):
            active[m] = (mode, path)
        return b"ok"

    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(socket_path)
    server.listen(10)
    save()
    while True:
        connection, _ = server.accept()
        with connection:
            command = connection.recv(1024)
            with open(state_path + ".log", "ab") as log:
                log.write(command.replace(b"\n", b"\\n") + b"\n")
            connection.sendall(handle(command))
            save()


if __name__ == "__main__":
    main()
