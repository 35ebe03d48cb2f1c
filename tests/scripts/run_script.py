#!/usr/bin/env python3
"""Runs one automation script against the real game and checks its output.

A script NAME.sc may start with comment lines that say how to run it:
  #! args: --scene demo          extra command-line arguments
  #! exit: 1                     the expected exit status (default 0)
  #! stderr: TEXT                text that the error stream must contain
  #! after: OTHER.sc              first play OTHER.sc (beside this one) to its
                                 end on the same settings file, as a run of
                                 the game before this one
and NAME.expected (optional) lists output lines that must appear in this
order (other lines may come between them). A line starting with '!' must
not appear anywhere.
"""
import os
import pathlib
import subprocess
import sys
import tempfile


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


def play(exe, script, settings, args):
    cmd = [exe, "--headless", "--settings", settings, "--script", str(script), *args]
    return subprocess.run(cmd, capture_output=True, text=True, timeout=600)


def main() -> int:
    exe, script = sys.argv[1], pathlib.Path(sys.argv[2])
    args, want_exit, want_stderr, after = header(script)
    with tempfile.TemporaryDirectory() as tmp:
        settings = os.path.join(tmp, "settings.json")
        for before in after:
            first = play(exe, before, settings, header(before)[0])
            if first.returncode != 0:
                print(f"{before.name}, played first, failed (exit {first.returncode})")
                print("--- stderr ---\n" + first.stderr[-3000:])
                return 1
        run = play(exe, script, settings, args)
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
