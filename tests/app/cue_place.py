#!/usr/bin/env python3
"""The cheer bursts where the player has just acted: in each scene's
playthrough, every burst that a drop starts stands at the place of the drop
(the spot dragged to, the part a tool was carried to), not at a fixed place
on the screen.

Usage: cue_place.py SITECREW SCRIPTS_DIR SCENES_DIR

Each playthrough is played as written, with a `dump` of the drop's target
before each drag and carry and a `burst` after it; a burst that the line
started (one not shown before it) must stand within NEAR world units of the
target.
"""
import json
import math
import os
import pathlib
import subprocess
import sys
import tempfile

NEAR = 3.0   # an item enters its zone on the way to the drop point, a little before it
PLAYTHROUGHS = ["scene2", "scene3", "scene4", "scene5", "scene6", "scene8", "scene9"]


def tagged(scenes, scene, tag):
    """The name of the first object of the scene data with that tag."""
    def walk(objects):
        for o in objects:
            if o.get("tag") == tag:
                return o["name"]
            found = walk(o.get("children", []))
            if found:
                return found
        return None
    return walk(json.loads((scenes / f"{scene}.json").read_text())["objects"])


def instrument(lines, scenes, scene):
    """The script with a probe around each drop; the targets in order."""
    out, targets = [], []
    for line in lines:
        w = line.split("#")[0].split()
        target = None
        if w and w[0] == "drag" and len(w) >= 3:
            target = w[2]
        elif w and w[0] == "carry" and len(w) >= 4:
            target = w[3]
        if target and target.startswith("tag:"):
            target = tagged(scenes, scene, target[4:])
        if target and not target.replace(".", "").replace("-", "").isdigit():
            out.append(f"dump {target}")
            out.append(line)
            out.append("burst")
            targets.append(target)
        else:
            out.append(line)
    return out, targets


def main() -> int:
    exe, scripts, scenes = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    sys.path.insert(0, str(scripts))
    import run_script
    failures = []
    for scene in PLAYTHROUGHS:
        script = scripts / f"{scene}_playthrough.sc"
        lines, targets = instrument(run_script.expand(script), scenes, scene)
        args = run_script.header(script)[0]
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "probe.sc")
            pathlib.Path(path).write_text("\n".join(lines) + "\n")
            r = subprocess.run([exe, "--headless", "--settings", os.path.join(tmp, "s.json"), "--script", path,
                                *args], capture_output=True, text=True, timeout=120)
        if r.returncode != 0:
            failures.append(f"{scene}: exit {r.returncode}: {r.stderr[-400:]}")
            continue
        checked, place, shown = 0, None, None
        for out in r.stdout.splitlines():
            if out.startswith("{"):
                d = json.loads(out)
                place = (d["name"], d["position"])
            elif out.startswith("burst"):
                if out != shown and out != "burst none":
                    _, name, x, y = out.split()
                    far = math.dist((float(x), float(y)), place[1][:2])
                    if far > NEAR:
                        failures.append(f"{scene}: {name} bursts at ({x}, {y}), {far:.2f} from the drop on "
                                        f"{place[0]} at {place[1][:2]}")
                    checked += 1
                shown = out
        if checked == 0:
            failures.append(f"{scene}: no drop started a burst")
        print(f"{scene}: {checked} bursts at their drops")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
