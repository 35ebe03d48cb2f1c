#!/usr/bin/env python3
"""The headless executable leaves the family's saved progress alone.

Usage: headless_cli.py SITECREW SCRIPTS_DIR
"""
import os
import subprocess
import sys
import tempfile


def run(exe, args, env, script=""):
    return subprocess.run([exe, "--headless", *args], input=script, capture_output=True, text=True, env=env,
                          timeout=120)


def main() -> int:
    exe, scripts = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"))
        # The README's example, which unlocks job 2: nothing is written anywhere.
        r = run(exe, ["--scene", "demo", "--script", os.path.join(scripts, "demo.sc")], env)
        if r.returncode != 0:
            failures.append(f"demo.sc exited {r.returncode}: {r.stderr}")
        left = [os.path.join(d, f) for d, _, fs in os.walk(home) for f in fs]
        if left:
            failures.append(f"a headless run without --settings wrote {left}")
        r = run(exe, ["--scene", "demo", "--settings", "", "--script", "-"], env)
        if r.returncode != 2 or "--settings needs a file name" not in r.stderr:
            failures.append(f"--settings \"\": exit {r.returncode}, {r.stderr!r}")
        # A key that is not UTF-8 is refused; the run fails cleanly, not by an abort.
        path = os.path.join(home, "s.json")
        r = subprocess.run([exe, "--headless", "--scene", "demo", "--settings", path, "--script", "-"],
                           input=b"set \xff\xfe 1\n", capture_output=True, env=env, timeout=120)
        if r.returncode != 1 or b"UTF-8" not in r.stderr:
            failures.append(f"non-UTF-8 key: exit {r.returncode}, {r.stderr!r}")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
