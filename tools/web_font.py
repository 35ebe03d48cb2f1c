#!/usr/bin/env python3
"""Cuts the browser build's font down to the glyphs the game's texts use.

    tools/web_font.py FONT OUT [--data DIR] [--code DIR ...]

The texts are the scene data's text components ("text": {"text": ...} in
DATA/scenes, shared files included) and the game's own strings: every string
literal in the C++ sources under the code folders (the grown-ups' gate and
sound settings build theirs from them). Every character found, with the
atlas's stand-in '?', is kept; the rest of the font, its hinting and its
layout tables (the atlas bakes plain glyphs) are left out. Writes OUT with
pyftsubset (Debian's fonttools, tools/deps.sh web) and prints what it kept.
"""
import argparse
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CODE = ["platform", "core", "frontend", "ads", "scenes", "decor", "app"]

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "'": "'", "0": ""}


def data_texts(node, out):
    if isinstance(node, dict):
        text = node.get("text")
        if isinstance(text, dict) and isinstance(text.get("text"), str):
            out.append(text["text"])
        for value in node.values():
            data_texts(value, out)
    elif isinstance(node, list):
        for value in node:
            data_texts(value, out)


def code_texts(path, out):
    with open(path, encoding="utf-8", errors="replace") as fh:
        source = fh.read()
    for m in LITERAL.finditer(source):
        out.append(re.sub(r"\\(.)", lambda e: ESCAPES.get(e.group(1), ""), m.group(1)))


def characters(data_dir, code_dirs):
    texts = []
    files = sorted(glob.glob(os.path.join(data_dir, "scenes", "**", "*.json"), recursive=True))
    if not files:
        sys.exit(f"web_font.py: no scene files in {os.path.join(data_dir, 'scenes')}")
    for path in files:
        with open(path, encoding="utf-8") as fh:
            data_texts(json.load(fh), texts)
    for folder in code_dirs:
        for path in sorted(glob.glob(os.path.join(folder, "**", "*.[ch]pp"), recursive=True)):
            code_texts(path, texts)
    chars = {c for t in texts for c in t if c.isprintable() and c != "\n"}
    chars |= {" ", "?"}
    return "".join(sorted(chars))


def main(argv):
    ap = argparse.ArgumentParser(description="Cut a font down to the glyphs the game's texts use.")
    ap.add_argument("font")
    ap.add_argument("out")
    ap.add_argument("--data", default=os.path.join(ROOT, "data"))
    ap.add_argument("--code", action="append", help="a folder of C++ sources (default: the game's layers)")
    args = ap.parse_args(argv)
    code_dirs = args.code or [os.path.join(ROOT, d) for d in CODE]

    tool = shutil.which("pyftsubset")
    if not tool:
        sys.exit("web_font.py: pyftsubset not found (install the Debian package fonttools: tools/deps.sh web)")
    chars = characters(args.data, code_dirs)
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as fh:
        fh.write(chars)
        text_file = fh.name
    tmp = args.out + ".tmp"
    try:
        run = subprocess.run([tool, args.font, f"--text-file={text_file}", f"--output-file={tmp}",
                              "--layout-features=", "--no-hinting", "--desubroutinize",
                              "--notdef-outline", "--name-IDs=*"], capture_output=True, text=True)
    finally:
        os.unlink(text_file)
    if run.returncode != 0:
        sys.exit(f"web_font.py: pyftsubset failed: {run.stderr.strip()}")
    os.replace(tmp, args.out)
    print(f"web_font.py: {len(chars)} characters kept, {os.path.getsize(args.font)} -> {os.path.getsize(args.out)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
