#!/usr/bin/env python3
"""Takes a screenshot of every scene after its set-up and checks it coarsely.

Usage: scene_shots.py SITECREW --data DIR --textures DIR --out DIR

For each DATA/scenes/NAME.json the game runs headless with the renderer
(`--render`), waits out the scene's set-up, saves the frame with the
automation command `shot OUT/NAME.png` and dumps the camera and the scene's
landmarks (LANDMARKS below). The picture must then

  - be a real picture: many colours, no one colour over most of it;
  - show each landmark where the game says it stands: over the landmark's
    sprite, at every point where its texture (TEXTURES/IMAGE.png) is opaque
    and flat, the picture has the texture's colour. A missing texture (drawn
    as a flat placeholder), a landmark hidden behind something drawn in
    front of it, one drawn off the screen or upside down all fail this;
  - come with no "missing texture" warning from the game.

It compares colours at a few hundred points, never whole pictures, so that
redrawn art passes as long as it is drawn in the right place. The pictures
stay in OUT for a person to look at. Exits 1 on any failure.
"""
import argparse
import concurrent.futures
import glob
import json
import math
import os
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import scene_data  # noqa: E402

# Seconds of game time each scene needs to settle (the main menu's title
# flies in for a second), and the objects that must be seen, in front of
# everything else, when it has. Landmarks are drawn opaque and have no
# children on top of them.
SETUP = {
    "mainmenu": (1.5, ["play", "rate", "txt", "PrivacyPolicies"]),
    "scene1": (1.0, ["t1", "l2", "l3"]),
    "scene2": (1.0, ["body", "cement", "avi", "Arrow"]),
    "demo": (0.5, ["box", "button", "quit"]),
}
DEFAULT_SETUP = (1.5, [])

# The end of the scenes that build a house: each scene's playthrough
# (tests/scripts) up to the line after which "next" is offered, then, a
# moment later, the finished work must be seen whole on every screen shape,
# with "next" in reach: these parts of it and "next" inside the picture and
# drawn where they stand ("~NAME": inside the picture only, for a part that
# windows or doors are drawn over).
FINISHED = {
    "scene3": ("scene3_playthrough.sc", "wait-log loadscene 1", ["wall1a", "wall4a", "wall18a", "wall19a", "next"]),
    "scene4": ("scene4_playthrough.sc", 'wait-log "step8 else" 2', ["roof", "part1", "part2", "~part4", "next"]),
    "scene5": ("scene5_playthrough.sc", "check-offscreen inst paint bg1 Arrow", ["roof", "p1", "p4", "~garage_wall", "next"]),
    "scene6": ("scene6_playthrough.sc", "dump item10a", ["roof", "item10a", "item4a", "p1", "~garage_wall", "next"]),
}
FINISHED_AFTER = 1.5   # seconds after the line
SHAPES = ["1600x1200", "1920x1080", "2400x1080"]   # 4:3, 16:9, 20:9
SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")

GRID = 15          # sample points per side of a landmark's sprite
TOLERANCE = 40     # per channel, 0..255
MIN_MATCH = 0.8    # share of the usable points that must match


# --- PNG reading (8-bit, not interlaced: what the game and rsvg-convert write)

def read_png(path):
    """(width, height, rows) with rows a list of bytearrays of RGBA."""
    with open(path, "rb") as fh:
        data = fh.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, head, palette, trns = 8, [], None, None, None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if head is None:
        raise ValueError(f"{path}: no IHDR")
    w, h, depth, ctype, _, _, interlace = head
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}.get(ctype)
    if depth != 8 or interlace or channels is None:
        raise ValueError(f"{path}: unsupported PNG (depth {depth}, colour type {ctype}, interlace {interlace})")
    raw = zlib.decompress(b"".join(idat))
    stride = w * channels
    prev = bytearray(stride)
    rows = []
    for y in range(h):
        start = y * (stride + 1)
        ftype = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        if ftype == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif ftype == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif ftype == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif ftype == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = prev[i]
                c = prev[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        elif ftype != 0:
            raise ValueError(f"{path}: bad filter {ftype} in row {y}")
        rows.append(line)
        prev = line
    if channels != 4:
        rows = [to_rgba(r, ctype, palette, trns) for r in rows]
    return w, h, rows


def to_rgba(row, ctype, palette, trns):
    out = bytearray()
    if ctype == 2:
        for i in range(0, len(row), 3):
            out += row[i:i + 3] + b"\xff"
    elif ctype == 0:
        for v in row:
            out += bytes((v, v, v, 255))
    elif ctype == 4:
        for i in range(0, len(row), 2):
            out += bytes((row[i], row[i], row[i], row[i + 1]))
    else:
        for v in row:
            a = trns[v] if trns and v < len(trns) else 255
            out += palette[3 * v:3 * v + 3] + bytes((a,))
    return out


class Picture:
    def __init__(self, path):
        self.path = path
        self.width, self.height, self.rows = read_png(path)

    def at(self, x, y):
        """RGBA at pixel (x, y) from the top left, or None outside."""
        xi, yi = int(math.floor(x)), int(math.floor(y))
        if not (0 <= xi < self.width and 0 <= yi < self.height):
            return None
        r = self.rows[yi]
        return tuple(r[4 * xi:4 * xi + 4])


# --- checks --------------------------------------------------------------------

def coarse_problems(pic):
    counts = {}
    for y in range(0, pic.height, 4):
        row = pic.rows[y]
        for x in range(0, pic.width, 4):
            i = 4 * x
            key = (row[i] >> 3, row[i + 1] >> 3, row[i + 2] >> 3)
            counts[key] = counts.get(key, 0) + 1
    total = sum(counts.values())
    top = max(counts.values()) if counts else 0
    problems = []
    if len(counts) < 20:
        problems.append(f"nearly blank: {len(counts)} colours")
    if total and top / total > 0.97:
        problems.append(f"one colour covers {100 * top / total:.0f} % of the picture")
    return problems


def flat_opaque(tex, tx, ty):
    """The texture's colour at (tx, ty) when it and its neighbours are opaque and alike."""
    centre = tex.at(tx, ty)
    if centre is None or centre[3] < 250:
        return None
    for dx, dy in ((-2, 0), (2, 0), (0, -2), (0, 2)):
        n = tex.at(tx + dx, ty + dy)
        if n is None or n[3] < 250 or max(abs(n[k] - centre[k]) for k in range(3)) > 12:
            return None
    return centre


def landmark_problem(name, obj, sprite, tex, pic, camera):
    """None when the landmark is seen at its place, else what is wrong."""
    if not obj["active"]:
        return f"{name} is not active"
    color = obj["color"] or [1, 1, 1, 1]
    if color[3] < 0.99:
        return f"{name} is not opaque (alpha {color[3]:g}); pick another landmark"
    sw, sh = sprite["size"]
    (px, py), scale = obj["position"][:2], obj["scale"][:2]
    ang = math.radians(obj["rotation"])
    ca, sa = math.cos(ang), math.sin(ang)
    cx, cy, half_h = camera
    half_w = half_h * pic.width / pic.height
    usable = matched = 0
    first_miss = None
    for i in range(GRID):
        for j in range(GRID):
            u = ((i + 0.5) / GRID - 0.5) * sw   # object space, world units
            v = ((j + 0.5) / GRID - 0.5) * sh
            want = flat_opaque(tex, (u / sw + 0.5) * tex.width, (0.5 - v / sh) * tex.height)
            if want is None:
                continue
            lx, ly = u * scale[0], v * scale[1]
            wx, wy = px + ca * lx - sa * ly, py + sa * lx + ca * ly
            sx = ((wx - cx) / (2 * half_w) + 0.5) * pic.width
            sy = (0.5 - (wy - cy) / (2 * half_h)) * pic.height
            got = pic.at(sx, sy)
            usable += 1
            expect = [min(255, want[k] * max(0.0, min(1.0, color[k]))) for k in range(3)]
            if got is not None and all(abs(got[k] - expect[k]) <= TOLERANCE for k in range(3)):
                matched += 1
            elif first_miss is None:
                first_miss = (wx, wy, tuple(int(e) for e in expect), got[:3] if got else "off the picture")
    if usable < 10:
        return f"{name}: its texture has too few flat opaque points to check ({usable})"
    if matched < MIN_MATCH * usable:
        wx, wy, want, got = first_miss
        return (f"{name} ({sprite['image']}) is not seen at its place: {matched} of {usable} points match; "
                f"e.g. at world ({wx:.2f}, {wy:.2f}) expected {want}, got {got}")
    return None


def find_object(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
        found = find_object(o.get("children") or [], name)
        if found:
            return found
    return None


def camera_of(scene):
    """(x, y, half height) of the main camera as the scene data places it.
    (`dump` takes a name without spaces, and the cameras are "Main Camera";
    no scene moves its camera during its set-up.)"""
    for o in scene["objects"]:
        if "camera" in o and o.get("tag") == "MainCamera":
            pos = o.get("position") or [0, 0, 0]
            return float(pos[0]), float(pos[1]), float(o["camera"].get("size", 5))
    return 0.0, 0.0, 5.0


def check_scene(exe, data, textures, out, name, log):
    scene = scene_data.load(os.path.join(data, "scenes", name + ".json"))
    wait, landmarks = SETUP.get(name, DEFAULT_SETUP)
    camera = camera_of(scene)
    shot = os.path.join(out, name + ".png")
    if os.path.exists(shot):
        os.remove(shot)
    script = [f"wait {wait}", f"shot {shot}"]
    script += [f"dump {n}" for n in landmarks]
    with tempfile.TemporaryDirectory() as tmp:
        cmd = [exe, "--headless", "--render", "--scene", name, "--data", data,
               "--settings", os.path.join(tmp, "settings.json"), "--script", "-"]
        run = subprocess.run(cmd, input="\n".join(script) + "\n", capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        return [f"the game failed (exit {run.returncode}): {run.stderr.strip()[-1500:]}"]
    problems = [line for line in run.stderr.splitlines() if "missing texture" in line or "not usable" in line]
    dumps = {}
    for line in run.stdout.splitlines():
        if line.startswith("{"):
            d = json.loads(line)
            dumps[d["name"]] = d
    pic = Picture(shot)
    problems += coarse_problems(pic)
    for lm in landmarks:
        entry = find_object(scene["objects"], lm)
        sprite = (entry or {}).get("sprite")
        if not sprite or not sprite.get("image"):
            problems.append(f"landmark {lm} has no sprite image in the scene data")
            continue
        sprite = {"image": sprite["image"], "size": sprite.get("size", [1, 1])}
        tex_path = os.path.join(textures, sprite["image"] + ".png")
        if not os.path.exists(tex_path):
            problems.append(f"landmark {lm}: no texture {tex_path}")
            continue
        p = landmark_problem(lm, dumps[lm], sprite, Picture(tex_path), pic, camera)
        if p:
            problems.append(p)
    if not landmarks:
        log(f"{name}: no landmarks listed in {os.path.basename(__file__)}; only coarse checks")
    return problems


def landmark_sprite(scene, textures, name):
    """(sprite, texture) of a landmark from the scene data, or a problem."""
    entry = find_object(scene["objects"], name)
    sprite = (entry or {}).get("sprite")
    if not sprite or not sprite.get("image"):
        return f"landmark {name} has no sprite image in the scene data"
    tex_path = os.path.join(textures, sprite["image"] + ".png")
    if not os.path.exists(tex_path):
        return f"landmark {name}: no texture {tex_path}"
    return {"image": sprite["image"], "size": sprite.get("size", [1, 1])}, Picture(tex_path)


def check_finished(exe, data, textures, out, name):
    """The finished work of `name` whole in the view at every shape in SHAPES."""
    script_name, last_line, landmarks = FINISHED[name]
    lines = []
    with open(os.path.join(SCRIPTS, script_name)) as fh:
        for line in fh:
            line = line.rstrip("\n")
            if not line.startswith("#!"):
                lines.append(line)
            if line.strip() == last_line:
                break
        else:
            return [f"{script_name} has no line {last_line!r}"]
    lines.append(f"wait {FINISHED_AFTER}")
    shots = {}
    for shape in SHAPES:
        shots[shape] = os.path.join(out, f"{name}_finished_{shape}.png")
        if os.path.exists(shots[shape]):
            os.remove(shots[shape])
        lines += [f"screen {shape}", "wait 0.02", f"shot {shots[shape]}", "view"]
    place_only = {n[1:] for n in landmarks if n.startswith("~")}
    landmarks = [n.lstrip("~") for n in landmarks]
    lines += [f"dump {n}" for n in landmarks]
    with tempfile.TemporaryDirectory() as tmp:
        # Drawn only for the shots: the playthrough runs at headless speed.
        cmd = [exe, "--headless", "--scene", name, "--data", data,
               "--settings", os.path.join(tmp, "settings.json"), "--script", "-"]
        run = subprocess.run(cmd, input="\n".join(lines) + "\n", capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        return [f"the game failed (exit {run.returncode}): {run.stderr.strip()[-1500:]}"]
    views = [[float(v) for v in line.split()[1:]] for line in run.stdout.splitlines() if line.startswith("view ")]
    dumps = {}
    for line in run.stdout.splitlines():
        if line.startswith("{"):
            d = json.loads(line)
            dumps[d["name"]] = d
    scene = scene_data.load(os.path.join(data, "scenes", name + ".json"))
    problems = []
    for shape, (x0, y0, x1, y1) in zip(SHAPES, views):
        pic = Picture(shots[shape])
        camera = ((x0 + x1) / 2, (y0 + y1) / 2, (y1 - y0) / 2)
        for lm in landmarks:
            found = landmark_sprite(scene, textures, lm)
            if isinstance(found, str):
                problems.append(found)
                continue
            sprite, tex = found
            obj = dumps[lm]
            (px, py), (sx, sy) = obj["position"][:2], obj["scale"][:2]
            hw, hh = abs(sprite["size"][0] * sx) / 2, abs(sprite["size"][1] * sy) / 2
            if px - hw < x0 or px + hw > x1 or py - hh < y0 or py + hh > y1:
                problems.append(f"{shape}: {lm} ({px - hw:.2f}, {py - hh:.2f})..({px + hw:.2f}, {py + hh:.2f}) "
                                f"is not whole in the view ({x0:.2f}, {y0:.2f})..({x1:.2f}, {y1:.2f})")
                continue
            # A sliced sprite's texture does not stretch over it: its place is checked, not its colours.
            p = None if sprite["image"].endswith("_sliced") or lm in place_only else landmark_problem(lm, obj, sprite, tex, pic, camera)
            if p:
                problems.append(f"{shape}: {p}")
    if len(views) != len(SHAPES):
        problems.append(f"{len(views)} views for {len(SHAPES)} shapes")
    return problems


def main(argv):
    ap = argparse.ArgumentParser(description="Screenshot every scene after its set-up and check the pictures.")
    ap.add_argument("sitecrew")
    ap.add_argument("--data", required=True)
    ap.add_argument("--textures", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--scene", action="append", help="only this scene (repeatable)")
    ap.add_argument("--finished", action="store_true",
                    help="check the finished work at the end of the scenes in FINISHED instead")
    args = ap.parse_args(argv)
    if args.finished:
        os.makedirs(args.out, exist_ok=True)
        failed = 0
        names = args.scene or sorted(FINISHED)
        # A playthrough a core: most of the time is the game's own.
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
            found = list(pool.map(lambda n: check_finished(args.sitecrew, args.data, args.textures, args.out, n), names))
        for name, problems in zip(names, found):
            print(f"{'FAIL' if problems else 'ok  '} {name} finished")
            for p in problems:
                print(f"  {p}")
            failed += bool(problems)
        return 1 if failed else 0
    os.makedirs(args.out, exist_ok=True)
    names = args.scene or sorted(os.path.splitext(os.path.basename(p))[0]
                                 for p in glob.glob(os.path.join(args.data, "scenes", "*.json")))
    if not names:
        print(f"no scenes in {args.data}/scenes", file=sys.stderr)
        return 1
    failed = 0
    for name in names:
        problems = check_scene(args.sitecrew, args.data, args.textures, args.out, name,
                               lambda m: print(f"note: {m}"))
        shot = os.path.join(args.out, name + ".png")
        if problems:
            failed += 1
            print(f"FAIL {name} ({shot})")
            for p in problems:
                print(f"  {p}")
        else:
            print(f"ok   {name} ({shot})")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
