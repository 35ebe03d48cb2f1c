#!/usr/bin/env python3
"""Plays an automation script twice, with every sound channel on and with a
parent's settings turning music, voices and sounds off, and checks that the
game plays the same: sound never changes what the game does.

    same_with_sound_off.py SITECREW SCRIPT.sc
"""
import json
import os
import pathlib
import subprocess
import sys
import tempfile


def play(exe, script, settings, extra):
    cmd = [exe, "--headless", "--settings", settings, "--script", str(script), *extra]
    run = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
    return run.returncode, run.stdout.splitlines()


def main() -> int:
    exe, script = sys.argv[1], pathlib.Path(sys.argv[2])
    extra = []
    for line in script.read_text().splitlines():
        if line.startswith("#! args:"):
            extra += line.split(":", 1)[1].split()
    with tempfile.TemporaryDirectory() as tmp:
        loud = os.path.join(tmp, "loud.json")
        quiet = os.path.join(tmp, "quiet.json")
        with open(quiet, "w") as fh:
            json.dump({"mute_music": 1, "mute_voices": 1, "mute_effects": 1}, fh)
        a = play(exe, script, loud, extra)
        b = play(exe, script, quiet, extra)
    if a[0] != 0:
        print(f"{script.name} failed with every channel on (exit {a[0]})")
        return 1
    if a != b:
        for i, (x, y) in enumerate(zip(a[1], b[1])):
            if x != y:
                print(f"line {i + 1} differs with sound off:\n  on:  {x}\n  off: {y}")
                break
        else:
            print(f"exit {a[0]} / {b[0]}, {len(a[1])} / {len(b[1])} lines")
        return 1
    print(f"{script.name}: {len(a[1])} lines, the same with sound off")
    return 0


if __name__ == "__main__":
    sys.exit(main())
