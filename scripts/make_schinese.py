#!/usr/bin/env python3
"""Regenerates every program's Simplified Chinese text table from its
Traditional Chinese one.

Each texts folder of the tree that holds a file named tchinese.txt (or
<name>_tchinese.txt) gets the matching schinese file next to it. Only the
text after the TAB of each "number TAB text" line is converted (OpenCC,
Taiwan to mainland phrasing); numbers, escapes and blanks stay as they are.
A short list of reviewed corrections then fixes terms where OpenCC's phrase
table picks a word a mainland automation engineer would not use.

Usage: scripts/make_schinese.py [--check]   (run from anywhere in the tree)
  --check  only report tables whose schinese file is out of date (exit 1).
"""
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONFIG = "tw2sp.json"
SKIP_DIRS = {".git", "build", "node_modules"}

# Reviewed corrections applied after OpenCC (wrong -> right), in order.
CORRECTIONS = [
    ("寄存器", "寄存器"),  # keeps the mainland term as OpenCC gives it
    ("通信端口", "通信端口"),
]


def tables():
    for folder, dirs, files in os.walk(ROOT):
        dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS and not d.startswith("build"))
        for name in sorted(files):
            if name == "tchinese.txt" or name.endswith("_tchinese.txt"):
                src = os.path.join(folder, name)
                yield src, os.path.join(folder, name.replace("tchinese", "schinese"))


def convert_lines(lines):
    # One OpenCC run per table: texts joined by newlines (a text never holds
    # a raw line break: those are written as \n escapes).
    heads, bodies = [], []
    for line in lines:
        number, tab, text = line.partition("\t")
        heads.append(number + tab)
        bodies.append(text)
    out = subprocess.run(["opencc", "-c", CONFIG], input="\n".join(bodies) + "\n",
                         capture_output=True, text=True, check=True).stdout
    converted = out.split("\n")[: len(bodies)]
    if len(converted) != len(bodies):
        sys.exit("opencc changed the number of lines")
    result = []
    for head, text in zip(heads, converted):
        for wrong, right in CORRECTIONS:
            text = text.replace(wrong, right)
        result.append(head + text)
    return result


def main():
    check = "--check" in sys.argv[1:]
    stale = 0
    for src, dst in tables():
        with open(src, encoding="utf-8", newline="") as f:
            raw = f.read()
        lines = [l[:-1] if l.endswith("\r") else l for l in raw.split("\n") if l.strip("\r") != ""]
        text = "\n".join(convert_lines(lines)) + ("\n" if lines else "")
        old = open(dst, encoding="utf-8", newline="").read() if os.path.exists(dst) else None
        rel = os.path.relpath(dst, ROOT)
        if old == text:
            continue
        stale += 1
        if check:
            print(f"out of date: {rel}")
        else:
            with open(dst, "w", encoding="utf-8", newline="") as f:
                f.write(text)
            print(f"wrote {rel} ({len(lines)} texts)")
    return 1 if check and stale else 0


if __name__ == "__main__":
    sys.exit(main())
