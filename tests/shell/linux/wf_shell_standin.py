#!/usr/bin/env python3
"""A stand-in for wf-background's reading of wf-shell.ini, for the tests (Debian has no Wayfire
shell): the file read as wf-config reads its INI files, from their documented rules: "[section]"
lines, "key = value" lines with the blanks around the value dropped, "#" beginning a comment, and
a line ending in "\\" joined with the next.

    wf_shell_standin.py FILE KEY...

prints the value of each KEY of the [background] section, one a line ("" when not set).
"""
import sys


def read(data):
    sections, section, pending = {}, None, b""
    for raw in data.split(b"\n"):
        line = pending + raw.rstrip(b"\r")
        pending = b""
        if line.endswith(b"\\"):
            pending = line[:-1]
            continue
        line = line.split(b"#", 1)[0]
        stripped = line.strip()
        if stripped.startswith(b"[") and stripped.endswith(b"]"):
            section = stripped[1:-1].strip()
            sections.setdefault(section, {})
        elif b"=" in line and section is not None:
            key, _, value = line.partition(b"=")
            sections[section].setdefault(key.strip(), value.strip())
    return sections


def main():
    with open(sys.argv[1], "rb") as f:
        background = read(f.read()).get(b"background", {})
    for key in sys.argv[2:]:
        sys.stdout.buffer.write(background.get(key.encode(), b"") + b"\n")


if __name__ == "__main__":
    main()
