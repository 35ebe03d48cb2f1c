#!/usr/bin/env python3
"""Checks Site Crew artwork sources before they are rendered.

Usage: check_svg.py [--sizes SIZES_TXT] FILE.svg [FILE.svg ...]

For every file: well-formed XML, no DOCTYPE / entities, root element <svg>
(SVG namespace) with a viewBox of four numbers and a positive width and height,
no references outside the file (href / xlink:href / url() must point to an id
in the same file), and none of the elements that rsvg-convert renders
differently from the game's expectations or that depend on installed fonts
or on other files (<text>, <image>, <foreignObject>, <script>, ...).

With --sizes, each file must also have a line `name width height` in the size
table (name = file name without .svg) and the viewBox aspect must match that
size within 2 %.

Prints one line per problem, "FILE: message", and exits 1 if there was any.
"""
import argparse
import os
import re
import sys
import xml.etree.ElementTree as ET

SVG_NS = "http://www.w3.org/2000/svg"
XLINK_NS = "http://www.w3.org/1999/xlink"
FORBIDDEN = {"text", "tspan", "textPath", "image", "foreignObject", "script",
             "feImage", "font", "font-face", "iframe", "video", "audio"}
URL_RE = re.compile(r"url\(\s*['\"]?([^'\")]*)['\"]?\s*\)")


def local(tag):
    return tag.rsplit("}", 1)[-1] if isinstance(tag, str) else ""


def read_sizes(path):
    sizes, problems = {}, []
    with open(path, encoding="utf-8") as fh:
        for no, line in enumerate(fh, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            parts = line.split()
            try:
                if len(parts) != 3:
                    raise ValueError
                w, h = float(parts[1]), float(parts[2])
                if w <= 0 or h <= 0:
                    raise ValueError
            except ValueError:
                problems.append(f"{path}:{no}: expected 'name width_units height_units', got: {line}")
                continue
            if parts[0] in sizes:
                problems.append(f"{path}:{no}: {parts[0]} is listed twice")
            sizes[parts[0]] = (w, h)
    return sizes, problems


def check_file(path, sizes):
    problems = []
    try:
        with open(path, "rb") as fh:
            data = fh.read()
    except OSError as e:
        return [f"cannot read: {e.strerror}"]
    if not data.strip():
        return ["file is empty"]
    if b"<!DOCTYPE" in data or b"<!ENTITY" in data:
        problems.append("DOCTYPE or ENTITY declarations are not allowed")
        return problems
    try:
        root = ET.fromstring(data)
    except ET.ParseError as e:
        return [f"not well-formed XML: {e}"]
    if root.tag != f"{{{SVG_NS}}}svg":
        return [f"root element must be <svg> in the SVG namespace, found <{local(root.tag) or root.tag}>"]

    vb = root.get("viewBox")
    vbw = vbh = None
    if vb is None:
        problems.append("root <svg> has no viewBox")
    else:
        nums = re.split(r"[\s,]+", vb.strip())
        try:
            if len(nums) != 4:
                raise ValueError
            _, _, vbw, vbh = (float(n) for n in nums)
            if vbw <= 0 or vbh <= 0:
                problems.append(f"viewBox width and height must be positive: '{vb}'")
                vbw = vbh = None
        except ValueError:
            problems.append(f"viewBox must be four numbers: '{vb}'")
            vbw = vbh = None

    ids = {el.get("id") for el in root.iter() if el.get("id")}
    for el in root.iter():
        name = local(el.tag)
        if name in FORBIDDEN:
            problems.append(f"<{name}> is not allowed (fonts, other files or scripts)")
        for attr, value in el.attrib.items():
            aname = local(attr)
            if aname == "href":
                if not value.startswith("#"):
                    problems.append(f"<{name}> refers outside the file: {aname}=\"{value[:60]}\"")
                elif value[1:] not in ids:
                    problems.append(f"<{name}> refers to a missing id: {value}")
            if aname.startswith("on"):
                problems.append(f"<{name}> has an event attribute {aname}")
            for ref in URL_RE.findall(value):
                if not ref.startswith("#"):
                    problems.append(f"<{name}> {aname} refers outside the file: url({ref[:60]})")
                elif ref[1:] not in ids:
                    problems.append(f"<{name}> {aname} refers to a missing id: url({ref})")
        if name == "style" and el.text:
            if "@import" in el.text:
                problems.append("<style> must not @import")
            for ref in URL_RE.findall(el.text):
                if not ref.startswith("#"):
                    problems.append(f"<style> refers outside the file: url({ref[:60]})")

    if sizes is not None:
        base = os.path.splitext(os.path.basename(path))[0]
        if base not in sizes:
            problems.append(f"no line for '{base}' in the size table")
        elif vbw and vbh:
            w, h = sizes[base]
            want, got = w / h, vbw / vbh
            if abs(got - want) / want > 0.02:
                problems.append(f"viewBox aspect {got:.3f} does not match the size table {w:g} x {h:g} ({want:.3f})")
    return problems


def main(argv):
    ap = argparse.ArgumentParser(description="Check artwork SVG files.")
    ap.add_argument("--sizes", help="size table (name width_units height_units)")
    ap.add_argument("files", nargs="+")
    args = ap.parse_args(argv)

    bad = 0
    sizes = None
    if args.sizes:
        try:
            sizes, problems = read_sizes(args.sizes)
        except OSError as e:
            print(f"{args.sizes}: cannot read the size table: {e.strerror}", file=sys.stderr)
            return 1
        for p in problems:
            print(p, file=sys.stderr)
        bad += len(problems)
    for path in args.files:
        for p in check_file(path, sizes):
            print(f"{path}: {p}", file=sys.stderr)
            bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
