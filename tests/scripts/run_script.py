#!/usr/bin/env python3
"""Runs one automation script against the real game and checks its output.

  run_script.py EXE SCRIPT [--window]
With --window the script plays in the game's window (SDL's drivers as the
environment sets them) instead of headless; the output is the same. The
window is the smallest the game takes, 320 x 180: every frame is drawn and
its sound played, and drawing, the cost of a run in the window, stays small.

A script NAME.sc may start with comment lines that say how to run it:
  #! args: --scene demo          extra command-line arguments
  #! exit: 1                     the expected exit status (default 0)
  #! stderr: TEXT                text that the error stream must contain
  #! after: OTHER.sc              first play OTHER.sc (beside this one) to its
                                 end on the same settings file, as a run of
                                 the game before this one
  #! needs: scene3 scene4         scene files the script plays through; a
                                 missing one fails the test, naming it
  #! play: OTHER.sc              (anywhere in the script) the commands of
                                 another script of this folder run here, less
                                 its "#!" lines and its "set" commands (the
                                 game's own settings stand)
and NAME.expected (optional) lists output lines that must appear in this
order (other lines may come between them). A line starting with '!' must
not appear anywhere.
"""
import os
import pathlib
import subprocess
import sys
import tempfile

WINDOW_SIZE = "320x180"   # the window's least size (a script's own --screen comes after, and wins)
DATA = pathlib.Path(__file__).resolve().parents[2] / "data" / "scenes"


def expand(script: pathlib.Path, seen=()) -> list:
    """The script's lines with every "#! play: OTHER.sc" replaced by OTHER's commands."""
    lines = []
    for line in script.read_text().splitlines():
        if line.startswith("#! play:"):
            other = script.parent / line.split(":", 1)[1].strip()
            if other.name in seen or other == script:
                raise SystemExit(f"{script.name}: {other.name} plays itself")
            lines.append(f"# --- {other.name}")
            lines += [l for l in expand(other, seen + (script.name,))
                      if not l.startswith("#!") and l.split()[:1] != ["set"]]
        else:
            lines.append(line)
    return lines


def missing_scenes(script):
    for line in script.read_text().splitlines():
        if line.startswith("#! needs:"):
            return [n for n in line.split(":", 1)[1].split() if not (DATA / f"{n}.json").exists()]
    return []


def header(script):
    args, want_exit, want_stderr, after = [], 0, [], []
    for line in script.read_text().splitlines():
        if line.startswith("#! args:"):
            args += line.split(":", 1)[1].split()
        elif line.startswith("#! exit:"):
            want_exit = int(line.split(":", 1)[1])
        elif line.startswith("#! stderr:"):
            want_stderr.append(line.split(":", 1)[1].strip())
        elif line.startswith("#! after:"):
            after.append(script.parent / line.split(":", 1)[1].strip())
    return args, want_exit, want_stderr, after


def play(exe, script, settings, args, window=False):
    played = str(script)
    lines = expand(script)
    if lines != script.read_text().splitlines():
        played = os.path.join(os.path.dirname(settings), script.name)
        with open(played, "w") as f:
            f.write("\n".join(lines) + "\n")
    mode = ["--screen", WINDOW_SIZE] if window else ["--headless"]
    cmd = [exe, *mode, "--settings", settings, "--script", played, *args]
    env = dict(os.environ)
    if window:
        # Mesa's software renderer draws so small a window best on one thread
        # of its own: more spend more time sharing it out than drawing.
        env.setdefault("LP_NUM_THREADS", "1")
    return subprocess.run(cmd, capture_output=True, text=True, timeout=900, env=env)


def main() -> int:
    exe, script = sys.argv[1], pathlib.Path(sys.argv[2])
    window = "--window" in sys.argv[3:]
    missing = missing_scenes(script)
    if missing:
        print(f"no scene file for {' '.join(missing)} in {DATA}: the script cannot be played")
        return 1
    args, want_exit, want_stderr, after = header(script)
    with tempfile.TemporaryDirectory() as tmp:
        settings = os.path.join(tmp, "settings.json")
        for before in after:
            first = play(exe, before, settings, header(before)[0], window)
            if first.returncode != 0:
                print(f"{before.name}, played first, failed (exit {first.returncode})")
                print("--- stderr ---\n" + first.stderr[-3000:])
                return 1
        run = play(exe, script, settings, args, window)
    out = run.stdout.splitlines()
    ok = True
    if run.returncode != want_exit:
        print(f"exit status {run.returncode}, expected {want_exit}")
        ok = False
    for text in want_stderr:
        if text not in run.stderr:
            print(f"missing on stderr: {text}")
            ok = False
    expected = script.with_suffix(".expected")
    if expected.exists():
        pos = 0
        for want in expected.read_text().splitlines():
            if not want.strip():
                continue
            if want.startswith("!"):
                if want[1:] in out:
                    print(f"unexpected line: {want[1:]}")
                    ok = False
                continue
            while pos < len(out) and out[pos] != want:
                pos += 1
            if pos == len(out):
                print(f"missing (in order): {want}")
                ok = False
                break
            pos += 1
    if not ok:
        print("--- stdout ---\n" + run.stdout[-6000:])
        print("--- stderr ---\n" + run.stderr[-3000:])
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
