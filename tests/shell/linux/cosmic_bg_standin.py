#!/usr/bin/env python3
"""A stand-in for cosmic-bg's reading of its configuration, for the tests (Debian has no COSMIC):
the keys of com.system76.CosmicBackground version 1, one file each, in RON, read by the rules of
cosmic-bg's configuration crate: "same-on-all" (true when missing), "all" (the entry for every
output), and when same-on-all is false "backgrounds" (a list of output names) with an
"output.NAME" entry each. An entry is a struct whose unknown fields are refused; output, source,
filter_by_theme and rotation_frequency are required.

    cosmic_bg_standin.py FOLDER OUTPUT...

prints "OUTPUT<TAB>SCALING<TAB>PATH" for each output, as cosmic-bg would show it; an entry it
cannot read is reported on standard error and ends it with status 1. Before reading it checks its
reader against the configuration text of COSMIC's documented examples.
"""
import os
import re
import sys

DOCUMENTED_ENTRY = ('(filter_by_theme: true, filter_method: Lanczos, output: "HDMI-A-1", '
                    'rotation_frequency: 300, sampling_method: Alphanumeric, scaling_mode: '
                    'Fit((0.200000,0.500000,0.700000)), source: '
                    'Path("/nix/store/6bm9z6c62phs2dmxisgh16y586dyhw0y-image.png"))')
DOCUMENTED_LIST = '["DP-1","HDMI-A-1","HDMI-A-2"]'

FIELDS = {"output", "source", "filter_by_theme", "rotation_frequency", "filter_method",
          "scaling_mode", "sampling_method"}
REQUIRED = {"output", "source", "filter_by_theme", "rotation_frequency"}


class Reader:
    def __init__(self, text):
        self.text, self.at = text, 0

    def blank(self):
        while self.at < len(self.text) and self.text[self.at] in " \t\r\n":
            self.at += 1

    def expect(self, token):
        self.blank()
        if not self.text.startswith(token, self.at):
            raise ValueError("expected %r at %d" % (token, self.at))
        self.at += len(token)

    def peek(self, token):
        self.blank()
        return self.text.startswith(token, self.at)

    def string(self):
        self.expect('"')
        out = []
        while True:
            if self.at >= len(self.text):
                raise ValueError("unterminated string")
            c = self.text[self.at]
            self.at += 1
            if c == '"':
                return "".join(out)
            if c == "\\":
                e = self.text[self.at]
                self.at += 1
                out.append({'"': '"', "\\": "\\", "n": "\n", "t": "\t", "r": "\r"}[e])
            elif ord(c) < 0x20:
                raise ValueError("a raw control character in a string")
            else:
                out.append(c)

    def word(self):
        self.blank()
        m = re.compile(r"[A-Za-z_][A-Za-z0-9_]*|-?[0-9][0-9.]*").match(self.text, self.at)
        if not m:
            raise ValueError("expected a word at %d" % self.at)
        self.at = m.end()
        return m.group(0)

    def value(self):
        if self.peek('"'):
            return self.string()
        if self.peek("["):
            self.expect("[")
            items = []
            while not self.peek("]"):
                items.append(self.value())
                if not self.peek("]"):
                    self.expect(",")
            self.expect("]")
            return items
        if self.peek("("):
            self.expect("(")
            items = []
            while not self.peek(")"):
                items.append(self.value())
                if not self.peek(")"):
                    self.expect(",")
            self.expect(")")
            return tuple(items)
        word = self.word()
        if self.peek("("):  # an enum variant with a value: Path("..."), Fit((r, g, b))
            self.expect("(")
            inner = self.value()
            self.expect(")")
            return (word, inner)
        return word

    def end(self):
        self.blank()
        if self.at != len(self.text):
            raise ValueError("text after the value")


def entry(text):
    r = Reader(text)
    r.expect("(")
    fields = {}
    while not r.peek(")"):
        name = r.word()
        if name not in FIELDS or name in fields:
            raise ValueError("unknown or repeated field " + name)
        r.expect(":")
        fields[name] = r.value()
        if not r.peek(")"):
            r.expect(",")
    r.expect(")")
    r.end()
    if not REQUIRED <= set(fields):
        raise ValueError("missing fields " + ", ".join(sorted(REQUIRED - set(fields))))
    source = fields["source"]
    if not (isinstance(source, tuple) and source[0] == "Path" and isinstance(source[1], str)):
        raise ValueError("the source is no path")
    scaling = fields.get("scaling_mode", "Zoom")
    if isinstance(scaling, tuple):
        if scaling[0] != "Fit" or len(scaling[1]) != 3:
            raise ValueError("an unknown scaling mode")
        scaling = "Fit"
    elif scaling not in ("Zoom", "Stretch"):
        raise ValueError("an unknown scaling mode " + scaling)
    if fields["filter_by_theme"] not in ("true", "false"):
        raise ValueError("filter_by_theme is no bool")
    return fields["output"], scaling, source[1]


def value_of(text):
    r = Reader(text)
    v = r.value()
    r.end()
    return v


def main():
    assert entry(DOCUMENTED_ENTRY) == ("HDMI-A-1", "Fit",
                                       "/nix/store/6bm9z6c62phs2dmxisgh16y586dyhw0y-image.png")
    assert value_of(DOCUMENTED_LIST) == ["DP-1", "HDMI-A-1", "HDMI-A-2"]
    folder, outputs = sys.argv[1], sys.argv[2:]

    def read(key):
        path = os.path.join(folder, key)
        if not os.path.exists(path):
            return None
        with open(path, encoding="utf-8") as f:
            return f.read()

    try:
        same = read("same-on-all")
        same_on_all = True if same is None else value_of(same) == "true"
        default = entry(read("all")) if read("all") is not None else ("all", "Zoom", "(fallback)")
        own = {}
        if not same_on_all:
            names = value_of(read("backgrounds") or "[]")
            for name in names:
                output, scaling, path = entry(read("output." + name))
                if output != name:
                    raise ValueError("output.%s names %s" % (name, output))
                own[name] = (scaling, path)
    except (ValueError, KeyError, IndexError, TypeError) as error:
        print("cosmic-bg cannot read its configuration: %s" % error, file=sys.stderr)
        return 1
    for output in outputs:
        scaling, path = own.get(output, default[1:])
        sys.stdout.write("%s\t%s\t%s\n" % (output, scaling, path))
    return 0


if __name__ == "__main__":
    sys.exit(main())
