#!/usr/bin/env python3
"""The monkey over every scene there is, and each scene completed after it.

For every scene file in DATA/scenes (found, not listed), runs
  sitecrew --headless --monkey EVENTS --seed S --scene NAME
for each seed, and fails on any fault. Then, for every scene with a script
that completes it (SCRIPTS/NAME_complete.sc, else SCRIPTS/NAME_playthrough.sc),
runs PREFIX monkey events followed by that script (without its
check-offscreen lines, which check the layout the scene starts with) and
fails unless it passes and reaches the last scene its .expected names (or
the monkey has left the scene itself). Failing runs are kept as replayable scripts in OUT.

usage: monkey_scenes.py SITECREW DATA SCRIPTS OUT [--events N] [--seeds N]
                        [--prefix N] [--prefix-seeds N] [--scene NAME]
"""
import argparse
import os
import pathlib
import subprocess
import sys
import tempfile
import time


def script_args(script: pathlib.Path):
    args = []
    for line in script.read_text().splitlines():
        if line.startswith("#! args:"):
            args += line.split(":", 1)[1].split()
    # The monkey takes the scene; the rest (--fps ...) is the script's own.
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a == "--scene":
            skip = True
        else:
            out.append(a)
    return out


def last_scene_line(script: pathlib.Path):
    expected = script.with_suffix(".expected")
    if not expected.exists():
        return None
    scenes = [l for l in expected.read_text().splitlines() if l.startswith("scene ")]
    return scenes[-1] if scenes else None


def main() -> int:
    p = argparse.ArgumentParser()
    p.add_argument("exe")
    p.add_argument("data")
    p.add_argument("scripts")
    p.add_argument("out")
    p.add_argument("--events", type=int, default=2000)
    p.add_argument("--seeds", type=int, default=2)
    p.add_argument("--prefix", type=int, default=200)
    p.add_argument("--prefix-seeds", type=int, default=3)
    p.add_argument("--first-seed", type=int, default=1)
    p.add_argument("--scene")
    a = p.parse_args()
    data, scripts, out = pathlib.Path(a.data), pathlib.Path(a.scripts), pathlib.Path(a.out)
    out.mkdir(parents=True, exist_ok=True)
    scenes = sorted(f.stem for f in (data / "scenes").glob("*.json"))
    if a.scene:
        scenes = [a.scene]
    failures, without = [], []
    for scene in scenes:
        start, events = time.monotonic(), 0
        for seed in range(a.first_seed, a.first_seed + a.seeds):
            record = out / f"monkey-{scene}-{seed}.sc"
            run = subprocess.run([a.exe, "--headless", "--data", str(data), "--scene", scene, "--monkey",
                                  str(a.events), "--seed", str(seed), "--record", str(record)],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                failures.append(f"monkey {scene} seed {seed}: exit {run.returncode}\n{run.stderr[-2000:]}")
            else:
                record.unlink(missing_ok=True)
                events += a.events
        took = time.monotonic() - start
        print(f"monkey {scene}: {events} events in {took:.1f} s ({events / took:.0f} a second)", flush=True)

        script = scripts / f"{scene}_complete.sc"
        if not script.exists():
            script = scripts / f"{scene}_playthrough.sc"
        if not script.exists():
            without.append(scene)
            continue
        want = last_scene_line(script)
        # Layout checks hold for the scene as it starts, not after a child has
        # moved things about: the completing run leaves them out.
        completing = out / f"{scene}-completing.sc"
        completing.write_text("".join(l + "\n" for l in script.read_text().splitlines()
                                      if not l.lstrip().startswith("check-offscreen")))
        if want == f"scene {scene}":
            want = None  # a script that ends in its own scene (the next one is not there yet)
        passed = 0
        for seed in range(a.first_seed, a.first_seed + a.prefix_seeds):
            record = out / f"complete-{scene}-{seed}.sc"
            with tempfile.TemporaryDirectory() as tmp:
                run = subprocess.run([a.exe, "--headless", "--data", str(data), "--scene", scene, "--monkey",
                                      str(a.prefix), "--seed", str(seed), "--record", str(record),
                                      "--settings", os.path.join(tmp, "settings.json"), "--script", str(completing),
                                      *script_args(script)], capture_output=True, text=True)
            left = "the script is not needed" in run.stderr
            ok = run.returncode == 0 and (left or want is None or want in run.stdout.splitlines())
            if ok:
                passed += 1
                record.unlink(missing_ok=True)
            else:
                failures.append(f"{scene} not completed by {script.name} after {a.prefix} monkey events, seed {seed}"
                                f" (exit {run.returncode}); the run is in {record}\n{run.stderr[-1500:]}")
        print(f"complete {scene}: {passed} of {a.prefix_seeds} runs after {a.prefix} monkey events ({script.name})",
              flush=True)
    if without:
        print("no script completes: " + ", ".join(without))
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
