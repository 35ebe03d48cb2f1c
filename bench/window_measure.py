#!/usr/bin/env python3
"""The measuring half of bench/window_measure.sh (run that; it sets the video
driver and sound backend up). Starts each program itself, so the start is
timed from just before it is spawned to the "first frame presented at T s"
line it prints (T on the same monotonic clock), and its peak resident memory
comes from the kernel's accounting of that child (wait4).

The frame's whole cost is each program's own figure for the run after its
first frame: CPU time a frame of its main thread and of the whole process,
all threads, the GL driver's drawing threads among them (they work while
the main thread sleeps between frames). The game's scenes are measured
beside bench/floor_gl.cpp, one full-screen opaque textured quad a frame on
the same driver, in the same rounds."""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FIRST = re.compile(r"first frame presented at ([0-9.]+) s \((.*)\)")
FRAMES = re.compile(r"work to present median ([0-9.]+) ms, p99 ([0-9.]+) ms; "
                    r"main-thread CPU median ([0-9.]+) ms, p99 ([0-9.]+) ms; "
                    r"process CPU median ([0-9.]+) ms, p99 ([0-9.]+) ms")
WHOLE = re.compile(r"whole run after the first frame: main-thread CPU ([0-9.]+) ms a frame, "
                   r"process CPU \(all threads\) ([0-9.]+) ms a frame")
TARGET = 1.3


def run(cmd, tmp):
    """Runs cmd; returns (start seconds, peak RSS MiB, frame figures or None, driver text,
    whole-run (main-thread, process) CPU ms a frame or None)."""
    err_path = os.path.join(tmp, "stderr")
    with open(err_path, "w") as err:
        t0 = time.monotonic()
        p = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err)
        _, status, usage = os.wait4(p.pid, 0)
    with open(err_path) as f:
        text = f.read()
    code = os.waitstatus_to_exitcode(status)
    m = FIRST.search(text)
    if code != 0 or not m:
        sys.exit(f"window_measure: {' '.join(cmd)} failed (exit {code}):\n{text}")
    frames = FRAMES.search(text)
    figures = tuple(float(x) for x in frames.groups()) if frames else None
    whole = WHOLE.search(text)
    whole_figures = tuple(float(x) for x in whole.groups()) if whole else None
    return float(m.group(1)) - t0, usage.ru_maxrss / 1024, figures, m.group(2), whole_figures


def spread(xs, fmt):
    xs = sorted(xs)
    med = statistics.median(xs)
    if len(xs) == 1:
        return fmt.format(med)
    return f"{fmt.format(med)} ({fmt.format(xs[0])} to {fmt.format(xs[-1])})"


def verdict(ratio):
    return f"{ratio:.2f}x {'within' if ratio <= TARGET else 'OVER'} {TARGET}x"


def tree_size(path):
    total = count = 0
    for root, _, files in os.walk(path):
        for f in files:
            if f.startswith("."):
                continue
            total += os.path.getsize(os.path.join(root, f))
            count += 1
    return total, count


def discover_scenes(build):
    """The scenes the game ships, from its data folder beside the build's source."""
    cache = os.path.join(build, "CMakeCache.txt")
    source = None
    if os.path.exists(cache):
        with open(cache) as f:
            for line in f:
                if line.startswith("CMAKE_HOME_DIRECTORY:"):
                    source = line.split("=", 1)[1].strip()
    data = os.path.join(source or os.path.join(os.path.dirname(__file__), ".."), "data", "scenes")
    return sorted(n[:-5] for n in os.listdir(data) if n.endswith(".json")) if os.path.isdir(data) else []


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--driver", default="offscreen")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--frames", type=int, default=300)
    ap.add_argument("--scene", default="scene2")
    ap.add_argument("--before", action="append", default=[],
                    help="another build's directory (may be given again): its game runs in the same "
                         "rounds, each command right after this build's, and a table sets them side by side")
    ap.add_argument("--scenes", default="",
                    help="comma-separated scenes whose whole frame is measured against the floor "
                         "(default: every scene in the game's data, each once a round)")
    a = ap.parse_args()
    if a.runs < 1 or a.frames < 2:
        sys.exit("window_measure: --runs needs at least 1, --frames at least 2")

    game = os.path.join(a.build, "sitecrew")
    bare = os.path.join(a.build, "bare_sdl")
    floor = os.path.join(a.build, "floor_gl")
    scenes = [s for s in a.scenes.split(",") if s] or discover_scenes(a.build)
    with tempfile.TemporaryDirectory(prefix="window_measure.") as tmp:
        settings = os.path.join(tmp, "settings.json")   # the player's own progress stays untouched
        frames = str(a.frames)
        cmds = {
            "bare": [bare, "--frames", frames],
            "bare_gles": [bare, "--frames", frames, "--render-driver", "opengles2"],
            "menu": [game, "--settings", settings, "--frames", frames],
            "busy": [game, "--settings", settings, "--frames", frames, "--scene", a.scene],
            "floor": [floor, "--frames", frames],
            # The main menu with no sound device (a driver that is not
            # there): what the sound mixer's own tables take.
            "menu_silent": ["env", "ALSOFT_DRIVERS=none", game, "--settings", settings, "--frames", frames],
            # The main menu with every frame drawn whole: no kept frame and
            # no still frame, what those two take.
            "menu_whole_frames": [game, "--settings", settings, "--frames", frames, "--whole-frames"],
            # The busiest scene with every sprite drawn whole and blended, as
            # the renderer drew before it cut sprites to what shows.
            "busy_whole": [game, "--settings", settings, "--frames", frames, "--scene", a.scene, "--whole-sprites"],
        }
        for name in scenes:
            if name not in ("mainmenu", a.scene):
                cmds["scene:" + name] = [game, "--settings", settings, "--frames", frames, "--scene", name]
        paired = {}
        for k, c in cmds.items():
            paired[k] = c
            if k in ("menu", "busy") or k.startswith("scene:"):
                for i, other in enumerate(a.before):
                    old = os.path.join(other, "sitecrew")
                    paired[f"before{i}:" + k] = [old if x == game else x for x in c]
        cmds = paired
        results = {k: [] for k in cmds}
        drivers = {}
        # One warm-up round (disk cache, shader cache), not counted.
        for k, c in cmds.items():
            run(c, tmp)
        for _ in range(a.runs):
            for k, c in cmds.items():
                start, rss, figures, drv, whole = run(c, tmp)
                results[k].append((start, rss, figures, whole))
                drivers[k] = drv

        def col(k, i):
            return [r[i] for r in results[k]]

        bare_start = statistics.median(col("bare", 0))
        bare_rss = statistics.median(col("bare", 1))
        menu_start = statistics.median(col("menu", 0))
        print(f"Driver: {a.driver}; bare program: {drivers['bare']}; game: {drivers['menu']}")
        print(f"{a.runs} runs each (after one warm-up), {a.frames} frames a run; "
              f"median (min to max) of the runs\n")
        print("| What | Bare SDL2 | Game | Game / bare |")
        print("|---|---|---|---|")
        print(f"| start to first frame presented, ms | {spread([x * 1000 for x in col('bare', 0)], '{:.0f}')} "
              f"| main menu: {spread([x * 1000 for x in col('menu', 0)], '{:.0f}')} "
              f"| {verdict(menu_start / bare_start)} |")
        print(f"| peak memory (max RSS), MiB | {spread(col('bare', 1), '{:.1f}')} "
              f"| main menu: {spread(col('menu', 1), '{:.1f}')} "
              f"| {verdict(statistics.median(col('menu', 1)) / bare_rss)} |")
        print(f"| peak memory (max RSS), MiB | | {a.scene}: {spread(col('busy', 1), '{:.1f}')} "
              f"| {verdict(statistics.median(col('busy', 1)) / bare_rss)} |")
        print(f"| peak memory (max RSS), MiB | | main menu, no sound device: {spread(col('menu_silent', 1), '{:.1f}')} "
              f"| {statistics.median(col('menu_silent', 1)) / bare_rss:.2f}x |")
        print(f"| peak memory (max RSS), MiB | | main menu, every frame drawn whole (`--whole-frames`): "
              f"{spread(col('menu_whole_frames', 1), '{:.1f}')} "
              f"| {statistics.median(col('menu_whole_frames', 1)) / bare_rss:.2f}x |")
        print(f"| peak memory (max RSS), MiB | | the floor (`bench/floor_gl.cpp`): {spread(col('floor', 1), '{:.1f}')} "
              f"| {statistics.median(col('floor', 1)) / bare_rss:.2f}x |")
        print(f"| (bare, SDL's opengles2 renderer) start ms / peak MiB "
              f"| {spread([x * 1000 for x in col('bare_gles', 0)], '{:.0f}')} / "
              f"{spread(col('bare_gles', 1), '{:.1f}')} | | |")
        print(f"| start to first frame, {a.scene}, ms | | {spread([x * 1000 for x in col('busy', 0)], '{:.0f}')} | |")

        print(f"\nTime per frame, the frames after the first ({a.frames - 1} a run), "
              f"median of the runs' figures; 60 Hz budget 16.7 ms:\n")
        print("| Scene | work to present, median / p99 | main-thread CPU, median / p99 | process CPU, median / p99 |")
        print("|---|---|---|---|")
        for k, name in (("menu", "mainmenu"), ("busy", a.scene)):
            f = [r[2] for r in results[k] if r[2]]
            if not f:
                continue
            m = [statistics.median(x[i] for x in f) for i in range(6)]
            print(f"| {name} | {m[0]:.2f} / {m[1]:.2f} ms | {m[2]:.2f} / {m[3]:.2f} ms | {m[4]:.2f} / {m[5]:.2f} ms |")

        print(f"\nThe whole frame: CPU time a frame over each run after its first frame "
              f"({a.frames - 1} frames), the main thread and the whole process (all threads, the "
              f"GL driver's among them); median of the runs; beside the floor, one full-screen "
              f"opaque textured quad a frame on the same driver:\n")
        print("| Program | main-thread CPU | process CPU, all threads | process / floor |")
        print("|---|---|---|---|")
        floor_cpu = statistics.median(r[3][1] for r in results["floor"] if r[3])
        rows = [("floor", "floor (`bench/floor_gl.cpp`)")]
        for name in sorted(set(scenes) | {"mainmenu", a.scene}):
            key = {"mainmenu": "menu", a.scene: "busy"}.get(name, "scene:" + name)
            if key in results:
                rows.append((key, f"`{name}`"))
        rows.insert(1, ("busy_whole", f"`{a.scene}`, every sprite drawn whole and blended (`--whole-sprites`)"))
        for key, label in rows:
            w = [r[3] for r in results[key] if r[3]]
            if not w:
                continue
            main_ms = statistics.median(x[0] for x in w)
            proc = [x[1] for x in w]
            print(f"| {label} | {main_ms:.2f} ms | {spread(proc, '{:.2f}')} ms | "
                  f"{statistics.median(proc) / floor_cpu:.2f}x |")

        if a.before:
            print(f"\nBeside the builds in {', '.join(a.before)} (each before this one, in that order), "
                  f"in the same rounds, median of the runs: start to the first frame (ms), peak memory "
                  f"(MiB), whole process CPU a frame against the floor:\n")
            print("| Program | start | peak | process / floor |")
            print("|---|---|---|---|")
            def med(k, i):
                return statistics.median(r[i] for r in results[k])
            def ratio(k):
                w = [r[3][1] for r in results[k] if r[3]]
                return statistics.median(w) / floor_cpu if w else float("nan")
            for new in [k for k in cmds if k in ("menu", "busy") or k.startswith("scene:")]:
                label = {"menu": "mainmenu", "busy": a.scene}.get(new, new.replace("scene:", ""))
                keys = [f"before{i}:{new}" for i in range(len(a.before))] + [new]
                print(f"| `{label}` | {' / '.join(f'{med(k, 0) * 1000:.0f}' for k in keys)} "
                      f"| {' / '.join(f'{med(k, 1):.1f}' for k in keys)} "
                      f"| {' / '.join(f'{ratio(k):.2f}x' for k in keys)} |")

        size = os.path.getsize(game)
        stripped = os.path.join(tmp, "sitecrew.stripped")
        strip = shutil.which("strip")
        if strip:
            subprocess.run([strip, "-o", stripped, game], check=True)
            stripped_size = f", {os.path.getsize(stripped) / 2**20:.1f} MiB stripped"
        else:
            stripped_size = ""
        print(f"\n| Built | Size |\n|---|---|")
        print(f"| executable `sitecrew` | {size / 2**20:.1f} MiB as built{stripped_size} |")
        assets = os.path.join(a.build, "assets")
        total = 0
        for sub in sorted(os.listdir(assets)) if os.path.isdir(assets) else []:
            path = os.path.join(assets, sub)
            if os.path.isdir(path):
                n, c = tree_size(path)
                total += n
                print(f"| assets/{sub} | {n / 2**20:.2f} MiB, {c} files |")
        print(f"| assets in all | {total / 2**20:.2f} MiB |")


if __name__ == "__main__":
    main()
