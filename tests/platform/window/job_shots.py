#!/usr/bin/env python3
"""Plays the whole game headless and checks what a child's hand reaches.

Usage: job_shots.py SITECREW --out DIR

The game plays tests/scripts/whole_game.sc on its fixed clock. Before every
command that presses or drags an object by name (tap, press, drag, carry)
the script asks for the object's shown box (`bounds NAME`), and at the end
of each scene, as its "next" is tapped, it saves a screenshot (`shot`).

  - Every object pressed must show clear of the bottom and side edges of
    the screen by MARGIN (a share of the camera's half height: about one
    world unit in a scene of size 5) at 4:3, 16:9 and 21:9; the top edge,
    far from a resting wrist and a phone's gesture bar, is not checked.
  - The end-of-scene shots of each job are put side by side in
    OUT/job1_building.png, job2_building.png, job3_building.png (the colour
    chooser's preview among job 1's), for a person to see that each job's
    building stays the same building from scene to scene.

Exits 1 when an object comes too near an edge or the game fails.
"""
import argparse
import json
import os
import pathlib
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[2]
sys.path.insert(0, str(ROOT / "tests" / "scripts"))
sys.path.insert(0, str(HERE))
import run_script  # noqa: E402
from scene_shots import read_png  # noqa: E402

MARGIN = 0.16       # of the camera's half height (ortho size): 0.8 world units at size 5
SHAPES = {"4:3": 4 / 3, "16:9": 16 / 9, "21:9": 21 / 9}
SHOT_SIZE = (960, 540)
JOBS = {
    "job1": ["scene2", "scene3", "scene4", "scene5_chooser", "scene5", "scene6"],
    "job2": ["scene7", "scene8_left", "scene8", "scene10"],
    "job3": ["scene9", "scene11"],
}
JOB_SHOTS = {s for scenes in JOBS.values() for s in scenes}
# Shots taken before a given line, where a scene's end does not show its
# building: scene 8 ends at its right station, the garden.
SHOT_BEFORE = {("scene8", "drag item14 item14a"): "scene8_left"}
# Presses not checked, and why. A tool that the scene's script takes from a
# spot near the bottom edge to one "out of view" 2.29 below it: no picture
# of it stands both clear of the edge at the first and out of every view at
# the second.
EXCUSED = {
    ("scene8", "handle"): "the plastering tool works at y -1.49 and is put away out of view at y -3.78",
    ("scene8", "kandi_body"): "the sprayer works at y -1.49 and is put away out of view below it",
}
# Presses a script makes on purpose where nothing is offered: (scene, line,
# which of the scene's lines alike).
NOT_OFFERED = {("scene5", "tap brush", 1)}
PRESSES = ("tap", "press", "drag", "carry")


def view(camera, aspect):
    """(left, right, bottom) of what a screen of `aspect` shows; the design
    area (16:9) is always in view, the screen's longer side shows more."""
    cx, cy, s = camera
    half_w = s * max(aspect, 16 / 9)
    half_h = s * 16 / 9 / min(aspect, 16 / 9)
    return cx - half_w, cx + half_w, cy - half_h


def edge_problems(box):
    if box["min"] is None:
        return []
    margin = MARGIN * box["camera"][2]
    problems = []
    for shape, aspect in SHAPES.items():
        left, right, bottom = view(box["camera"], aspect)
        gaps = {"left": box["min"][0] - left, "right": right - box["max"][0], "bottom": box["min"][1] - bottom}
        near = [f"{edge} {gap:.2f}" for edge, gap in gaps.items() if gap < margin]
        if near:
            problems.append(f"{box['scene']}: {box['bounds']} is {', '.join(near)} from the {shape} screen's edge "
                            f"(at least {margin:.2f})")
    return problems


def is_number(word):
    try:
        float(word)
        return True
    except ValueError:
        return False


def instrumented(lines, out):
    """The script with a `bounds` before each press of a named object and a
    `shot` at each scene's end; and the shots' names in order."""
    result, shots, scene, seen = [], [], "mainmenu", {}
    for line in lines:
        words = line.split("#", 1)[0].split()
        if words[:1] == ["wait-scene"]:
            scene = words[1]
            seen = {}
        extra = SHOT_BEFORE.get((scene, " ".join(words)))
        if extra:
            shots.append(extra)
            result.append(f"shot {os.path.join(out, extra + '.png')}")
        if words and words[0] in PRESSES and len(words) > 1 and not is_number(words[1]):
            name = words[1]
            shot = {"next": scene, "cont": "scene5_chooser", "home": scene}.get(name)
            if shot in JOB_SHOTS:
                # A later one (the last "next" of the scene) takes the place of an earlier.
                if shot not in shots:
                    shots.append(shot)
                result.append(f"shot {os.path.join(out, shot + '.png')}")
            key = (scene, " ".join(words))
            seen[key] = seen.get(key, 0) + 1
            if (scene, name) not in EXCUSED and key + (seen[key],) not in NOT_OFFERED:
                result.append(f"bounds {name}")
        result.append(line)
    return result, shots


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as fh:
        fh.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                 + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def halved(path):
    """The picture at half size (each pixel the mean of four)."""
    w, h, rows = read_png(path)
    out = []
    for y in range(0, h - 1, 2):
        a, b = rows[y], rows[y + 1]
        line = bytearray()
        for x in range(0, 4 * (w - 1), 8):
            for k in range(4):
                line.append((a[x + k] + a[x + 4 + k] + b[x + k] + b[x + 4 + k]) >> 2)
        out.append(line)
    return w // 2, h // 2, out


def contact_sheet(path, pictures, gap=8):
    """The pictures side by side on a dark band."""
    height = max(p[1] for p in pictures) + 2 * gap
    width = sum(p[0] for p in pictures) + gap * (len(pictures) + 1)
    rows = [bytearray(b"\x30\x30\x38\xff" * width) for _ in range(height)]
    x = gap
    for w, h, pic in pictures:
        for y in range(h):
            rows[gap + y][4 * x:4 * (x + w)] = pic[y][:4 * w]
        x += w + gap
    write_png(path, width, height, rows)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("sitecrew")
    ap.add_argument("--out", required=True)
    args = ap.parse_args(argv)
    out = os.path.abspath(os.path.join(args.out, "jobs"))
    os.makedirs(out, exist_ok=True)
    lines, shots = instrumented(run_script.expand(ROOT / "tests" / "scripts" / "whole_game.sc"), out)
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "whole_game.sc")
        with open(script, "w") as fh:
            fh.write("\n".join(lines) + "\n")
        run = subprocess.run([args.sitecrew, "--headless", "--screen", "x".join(map(str, SHOT_SIZE)),
                              "--settings", os.path.join(tmp, "settings.json"), "--script", script],
                             capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        print(f"the game failed (exit {run.returncode}): {run.stderr.strip()[-1500:]}")
        return 1
    problems, checked = [], 0
    for line in run.stdout.splitlines():
        if line.startswith('{"bounds"'):
            checked += 1
            problems += edge_problems(json.loads(line))
    for job, scenes in JOBS.items():
        pictures = [halved(os.path.join(out, s + ".png")) for s in scenes if s in shots]
        missing = [s for s in scenes if s not in shots]
        if missing:
            problems.append(f"{job}: no end-of-scene shot of {' '.join(missing)}")
        if pictures:
            sheet = os.path.join(args.out, f"{job}_building.png")
            contact_sheet(sheet, pictures)
            print(f"{job}: {sheet}")
    for p in dict.fromkeys(problems):
        print(f"FAIL {p}")
    print(f"{checked} presses checked at {', '.join(SHAPES)}; not checked: "
          + "; ".join(f"{s} {n} ({why})" for (s, n), why in EXCUSED.items()))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
