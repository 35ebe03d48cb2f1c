#!/usr/bin/env python3
"""Rendering headless keeps its memory flat.

Usage: headless_memory.py SITECREW [--scene NAME] [--seconds S] [--growth MIB]

Runs `sitecrew --headless --render --scene NAME` twice, once for a short
while (4 s of game time, past loading the scene) and once for S seconds (20), every frame drawn
off-screen, and reads each run's peak resident memory from the kernel's
accounting of the child (wait4). The long run may use at most MIB (64) more
than the short one: what a scene loads in its first seconds is paid in both
(its peak varies by some tens of megabytes from run to run with the GL
driver's threads), and a driver that queues frame after frame instead of
drawing them grows by tens of megabytes a second (scene 2: 30 MiB/s). Exits 1 when it grows more.
"""
import argparse
import os
import subprocess
import sys
import tempfile

SHORT = 4.0


def peak_mib(exe, scene, seconds, tmp):
    settings = os.path.join(tmp, "settings.json")   # the player's own progress stays untouched
    script = os.path.join(tmp, f"wait{seconds:g}.sc")
    with open(script, "w") as f:
        f.write(f"wait {seconds:g}\n")
    cmd = [exe, "--headless", "--render", "--scene", scene, "--settings", settings, "--script", script]
    env = dict(os.environ)
    env.setdefault("SDL_VIDEODRIVER", "offscreen")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    env.setdefault("ALSOFT_DRIVERS", "null")
    # Under AddressSanitizer freed memory is held back (256 MiB by default)
    # before reuse; a small quarantine keeps that out of the figure.
    asan = env.get("ASAN_OPTIONS", "")
    env["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "quarantine_size_mb=8"
    err_path = os.path.join(tmp, "stderr")
    with open(err_path, "w") as err:
        p = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err, env=env)
        _, status, usage = os.wait4(p.pid, 0)
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        with open(err_path) as f:
            sys.exit(f"{' '.join(cmd)} failed (exit {code}):\n{f.read()}")
    return usage.ru_maxrss / 1024


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("sitecrew")
    ap.add_argument("--scene", default="scene2")
    ap.add_argument("--seconds", type=float, default=20.0)
    ap.add_argument("--growth", type=float, default=64.0)
    a = ap.parse_args()
    with tempfile.TemporaryDirectory(prefix="headless_memory.") as tmp:
        short = peak_mib(a.sitecrew, a.scene, SHORT, tmp)
        long = peak_mib(a.sitecrew, a.scene, a.seconds, tmp)
    grown = long - short
    print(f"{a.scene} rendered headless: peak {short:.1f} MiB after {SHORT:g} s, "
          f"{long:.1f} MiB after {a.seconds:g} s (+{grown:.1f} MiB, at most +{a.growth:g})")
    return 0 if grown <= a.growth else 1


if __name__ == "__main__":
    sys.exit(main())
