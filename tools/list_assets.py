#!/usr/bin/env python3
"""Lists the images and sound clips the scene data uses and what serves them.

Usage: list_assets.py [--data DIR] [--art DIR] [--code DIR ...]
                      [--sounds NAME,...|--sound-script FILE] [--quiet] [--update-sizes]

Reads every DATA/scenes/*.json (default: the repository's data/) and collects
  images: a sprite's "image" and "collection" names, its animation frames
          and a behaviour's "...Sprite" fields, each with the sprite's "size"
          in world units ("tile" when tiled, "sliced.image_size" when sliced;
          1 x 1 when absent);
  sounds: an audio source's "clip", a particle system's "sound" and a
          behaviour's "...Sound" fields.
An image is served when ART/NAME.svg exists and the size table ART/sizes.txt
has a line for it; a sound is served when the sound script makes it (the names
printed by `make_sounds.sh --list`).

Prints one line per asset:
  image NAME W x H  scenes: a, b         (ok)
  image NAME W x H  scenes: a  MISSING: no assets/art/NAME.svg
  sound NAME        scenes: a  MISSING: not made by tools/make_sounds.sh
and notes (not errors) where the size table renders an image at a size other
than the largest the data shows it at, or with another aspect.

Every image the build makes has to be named: an ART/NAME.svg that no scene
uses and no string of the game's code names (a string literal equal to NAME
in the C++ sources under the --code folders; default: the game's layers,
tests left out) is shipped for nothing:
  image NAME  UNUSED: named by no scene and no code
A sound the sound script makes that nothing names is a note.

With --update-sizes, the size table's line of every image the data uses is
set to the largest size the data shows it at, and lines are added for served
images that have none, as long as the aspect stays within 2 % of the SVG's
viewBox (an image drawn for another aspect has to be redrawn; it is reported).  Exits 1 when
any asset is missing or unused or a scene file cannot be read, 0 otherwise.
"""
import argparse
import glob
import json
import os
import re
import subprocess
import sys

import scene_data

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CODE = ["platform", "core", "frontend", "ads", "scenes", "decor", "app"]
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


class Uses:
    def __init__(self):
        self.images = {}  # name -> {"sizes": set((w, h)), "scenes": set()}
        self.sounds = {}  # name -> set(scenes)

    def image(self, name, size, scene):
        if not isinstance(name, str) or not name:
            return
        entry = self.images.setdefault(name, {"sizes": set(), "scenes": set()})
        entry["sizes"].add(size)
        entry["scenes"].add(scene)

    def sound(self, name, scene):
        if isinstance(name, str) and name:
            self.sounds.setdefault(name, set()).add(scene)


def pair(value):
    if isinstance(value, list) and len(value) >= 2 and all(isinstance(v, (int, float)) for v in value[:2]):
        return (float(value[0]), float(value[1]))
    return None


def image_size(obj):
    """World size one copy of the sprite's image covers: its "size", or its
    "tile" when tiled.  Object scales are left out: they are the scene's own
    squash and stretch, applied to the texture as to everything else."""
    sprite = obj.get("sprite")
    size = (1.0, 1.0)
    if isinstance(sprite, dict):
        size = pair(sprite.get("size")) or size
        if sprite.get("tiled"):
            size = pair(sprite.get("tile")) or size
        sliced = sprite.get("sliced")
        if isinstance(sliced, dict):
            size = pair(sliced.get("image_size")) or size
    return size


def walk(obj, scene, uses):
    if not isinstance(obj, dict):
        return
    size = image_size(obj)
    sprite = obj.get("sprite")
    if isinstance(sprite, dict):
        uses.image(sprite.get("image"), size, scene)
        for name in sprite.get("collection") or []:
            uses.image(name, size, scene)
    anim = obj.get("animation")
    if isinstance(anim, dict):
        for clip in anim.get("clips") or []:
            if isinstance(clip, dict):
                for frame in clip.get("frames") or []:
                    uses.image(frame, size, scene)
    audio = obj.get("audio")
    if isinstance(audio, dict):
        uses.sound(audio.get("clip"), scene)
    particles = obj.get("particles")
    if isinstance(particles, dict) and particles.get("sound"):
        uses.sound(particles.get("sound"), scene)
    for beh in obj.get("behaviours") or []:
        if not isinstance(beh, dict):
            continue
        for key, value in beh.items():
            if key.endswith("Sound"):
                uses.sound(value, scene)
            elif key.endswith("Sprite"):
                uses.image(value, size, scene)
    for child in obj.get("children") or []:
        walk(child, scene, uses)


def read_scenes(data_dir):
    uses, problems = Uses(), []
    files = sorted(glob.glob(os.path.join(data_dir, "scenes", "*.json")))
    if not files:
        problems.append(f"no scene files in {os.path.join(data_dir, 'scenes')}")
    for path in files:
        scene = os.path.splitext(os.path.basename(path))[0]
        try:
            doc = scene_data.load(path)
        except (OSError, ValueError, KeyError, TypeError, AttributeError) as e:
            problems.append(f"{path}: cannot read: {e}")
            continue
        objects = doc.get("objects") if isinstance(doc, dict) else None
        if not isinstance(objects, list):
            problems.append(f"{path}: no \"objects\" list")
            continue
        for obj in objects:
            walk(obj, scene, uses)
    return uses, problems


def read_sizes(path):
    sizes = {}
    try:
        with open(path, encoding="utf-8") as fh:
            for line in fh:
                parts = line.split("#", 1)[0].split()
                if len(parts) == 3:
                    try:
                        sizes[parts[0]] = (float(parts[1]), float(parts[2]))
                    except ValueError:
                        pass
    except OSError:
        pass
    return sizes


def script_sounds(script):
    try:
        run = subprocess.run(["bash", script, "--list"], capture_output=True, text=True, timeout=60)
    except (OSError, subprocess.TimeoutExpired) as e:
        return None, f"cannot run {script} --list: {e}"
    if run.returncode != 0:
        return None, f"{script} --list failed: {run.stderr.strip()}"
    return set(run.stdout.split()), None


def code_strings(folders):
    """Every string literal of the C++ sources under the folders."""
    found = set()
    for folder in folders:
        for path in glob.glob(os.path.join(folder, "**", "*.[ch]pp"), recursive=True):
            with open(path, encoding="utf-8", errors="replace") as fh:
                found.update(m.group(1) for m in LITERAL.finditer(fh.read()))
    return found


def fmt(v):
    return f"{v:g}"


def largest(sizes):
    return max(sizes, key=lambda s: (s[0] * s[1], s))


def viewbox_aspect(svg_path):
    try:
        with open(svg_path, encoding="utf-8") as fh:
            head = fh.read(4000)
    except OSError:
        return None
    m = re.search(r'viewBox\s*=\s*"([^"]*)"', head)
    nums = re.split(r"[\s,]+", m.group(1).strip()) if m else []
    try:
        w, h = float(nums[2]), float(nums[3])
    except (IndexError, ValueError):
        return None
    return w / h if w > 0 and h > 0 else None


def update_sizes(uses, art_dir):
    """Rewrites the size table from the data; returns the problems found."""
    table_path = os.path.join(art_dir, "sizes.txt")
    try:
        with open(table_path, encoding="utf-8") as fh:
            lines = fh.read().splitlines()
    except OSError as e:
        return [f"cannot read {table_path}: {e.strerror}"]
    want, problems = {}, []
    for name, entry in uses.images.items():
        svg_path = os.path.join(art_dir, name + ".svg")
        if not os.path.isfile(svg_path):
            continue
        w, h = largest(entry["sizes"])
        aspect = viewbox_aspect(svg_path)
        if aspect is None or abs((w / h) / aspect - 1) > 0.02:
            problems.append(f"{name}: the data shows it at {fmt(w)} x {fmt(h)}, "
                            f"but {svg_path} is drawn for another aspect; redraw it")
            continue
        want[name] = (w, h)
    out, seen, changed = [], set(), 0
    for line in lines:
        parts = line.split("#", 1)[0].split()
        if len(parts) == 3 and parts[0] in want:
            name = parts[0]
            seen.add(name)
            new = f"{name} {fmt(want[name][0])} {fmt(want[name][1])}"
            changed += new != line
            line = new
        out.append(line)
    for name in sorted(set(want) - seen):
        out.append(f"{name} {fmt(want[name][0])} {fmt(want[name][1])}")
        changed += 1
    if changed:
        tmp = table_path + ".tmp"
        with open(tmp, "w", encoding="utf-8") as fh:
            fh.write("\n".join(out) + "\n")
        os.replace(tmp, table_path)
    print(f"{table_path}: {changed} line(s) changed", file=sys.stderr)
    return problems


def main(argv):
    ap = argparse.ArgumentParser(description="List the assets the scene data uses and report missing ones.")
    ap.add_argument("--data", default=os.path.join(ROOT, "data"))
    ap.add_argument("--art", default=os.path.join(ROOT, "assets", "art"))
    ap.add_argument("--code", action="append",
                    help="a folder of C++ sources whose strings may name images (default: the game's layers)")
    ap.add_argument("--sounds", help="comma-separated sound names that exist (instead of asking the script)")
    ap.add_argument("--sound-script", default=os.path.join(HERE, "make_sounds.sh"))
    ap.add_argument("--quiet", action="store_true", help="print only missing assets and problems")
    ap.add_argument("--update-sizes", action="store_true",
                    help="set the size table's lines to the sizes the data uses")
    args = ap.parse_args(argv)

    uses, problems = read_scenes(args.data)
    if args.update_sizes and not problems:
        problems += update_sizes(uses, args.art)
    if args.sounds is not None:
        made = {s for s in args.sounds.split(",") if s}
    else:
        made, err = script_sounds(args.sound_script)
        if err:
            problems.append(err)
            made = set()
    table = read_sizes(os.path.join(args.art, "sizes.txt"))

    missing = 0
    for name in sorted(uses.images):
        entry = uses.images[name]
        w, h = largest(entry["sizes"])
        line = f"image {name} {fmt(w)} x {fmt(h)}  scenes: {', '.join(sorted(entry['scenes']))}"
        why = []
        if not os.path.isfile(os.path.join(args.art, name + ".svg")):
            why.append(f"no {os.path.join(args.art, name + '.svg')}")
        if name not in table:
            why.append("no line in sizes.txt")
        if why:
            missing += 1
            print(f"{line}  MISSING: {'; '.join(why)}")
            continue
        if not args.quiet:
            print(line)
        tw, th = table[name]
        if abs(tw - w) > 0.01 or abs(th - h) > 0.01:
            aspect = abs((tw / th) / (w / h) - 1) > 0.02
            note = "another aspect" if aspect else "another size"
            sizes = ", ".join(f"{fmt(a)} x {fmt(b)}" for a, b in sorted(entry["sizes"]))
            print(f"note: {name}: sizes.txt has {fmt(tw)} x {fmt(th)} ({note}); the data shows it at {sizes}")
    strings = code_strings(args.code or [os.path.join(ROOT, d) for d in CODE])
    named = set(uses.images) | strings
    for path in sorted(glob.glob(os.path.join(args.art, "*.svg"))):
        name = os.path.splitext(os.path.basename(path))[0]
        if name not in named:
            missing += 1
            print(f"image {name}  UNUSED: named by no scene and no code ({path})")
    for name in sorted(uses.sounds):
        line = f"sound {name}  scenes: {', '.join(sorted(uses.sounds[name]))}"
        if name not in made:
            missing += 1
            print(f"{line}  MISSING: not made by {os.path.basename(args.sound_script)}")
        elif not args.quiet:
            print(line)
    if not args.quiet:
        for name in sorted(made - set(uses.sounds) - strings):
            print(f"note: sound {name} is made but named by no scene and no code")
    for p in problems:
        print(f"error: {p}", file=sys.stderr)
    if missing:
        print(f"{missing} asset(s) missing or unused", file=sys.stderr)
    return 1 if missing or problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
