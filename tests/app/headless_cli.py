#!/usr/bin/env python3
"""The headless executable leaves the family's saved progress alone, and
refuses what it cannot write with a message rather than hanging, writing
nothing or writing through a link.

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
        # A screen shape too wide to capture is refused, not an abort.
        shot = os.path.join(home, "wide.png")
        r = run(exe, ["--scene", "demo", "--script", "-"], env, f"screen 16384x1\nshot {shot}\n")
        if r.returncode != 1 or "at most 8192" not in r.stderr or os.path.exists(shot):
            failures.append(f"shot of a 16384x1 screen: exit {r.returncode}, {r.stderr[-300:]!r}")
        # --record takes a file: a folder or a pipe is refused at once.
        os.mkfifo(os.path.join(home, "fifo"))
        for target in ("fifo", "data"):
            os.makedirs(os.path.join(home, "data"), exist_ok=True)
            try:
                r = run(exe, ["--scene", "demo", "--monkey", "5", "--record", os.path.join(home, target)], env)
                if r.returncode == 0 or "--record" not in r.stderr:
                    failures.append(f"--record {target}: exit {r.returncode}, {r.stderr[-300:]!r}")
            except subprocess.TimeoutExpired:
                failures.append(f"--record {target}: still running after 120 s")
        # The monkey's own record is a new file: a link where one might be
        # looked for is not followed.
        tmp = os.path.join(home, "tmp")
        os.makedirs(tmp)
        kept = os.path.join(home, "kept.txt")
        with open(kept, "w") as f:
            f.write("kept\n")
        os.symlink(kept, os.path.join(tmp, "sitecrew-monkey-demo-1.sc"))
        r = run(exe, ["--scene", "demo", "--monkey", "5"], dict(env, TMPDIR=tmp))
        made = [f for f in os.listdir(tmp) if not os.path.islink(os.path.join(tmp, f))]
        if r.returncode != 0 or open(kept).read() != "kept\n" or len(made) != 1 or made[0] not in r.stderr:
            failures.append(f"monkey record beside a link: exit {r.returncode}, made {made}, {r.stderr[-300:]!r}")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
