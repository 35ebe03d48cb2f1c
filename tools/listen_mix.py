#!/usr/bin/env python3
"""Listens to playthroughs as a child hears them, and says whether every
cheer is heard over what plays with it.

  listen_mix.py [options] EXE SCRIPT...

Each SCRIPT (an automation script of tests/scripts/, its "#! args:" and
"#! play:" lines followed) is played in the game's window at the clock's
pace (`--realtime`), its sound written by OpenAL Soft's wave writer with
the voices split from the rest (SC_SPLIT_VOICES: every spoken line fully
left, everything else fully right, each at full gain; the game writes
when each voice starts, on the mixer's clock). Two seconds are played after
the script's last line, so that its last sounds ring out. Then, for each
cheer (a spoken line), in 100 ms windows 50 ms apart:

  margin   its level in the speech band (300 Hz - 3.4 kHz, 24 dB an octave
           each side), over the windows where its own clip speaks (within
           20 dB of its loudest), above everything else playing: the
           effects, machines and music, and the part of any other voice
           sounding then (the voices' share of the left side is split by
           their clips' own levels there); the least over the windows from
           its first word to its last (and, beside it, over the cheer as a
           whole)
  cut      the voice fell silent (20 dB under its own clip, in 10 ms
           windows) for 30 ms or more while its clip still spoke (within
           40 dB of its peak): how much of it was heard, and the scene
           change that stopped it, if one came then

and for each scene, the loudness of the whole mix as heard (ITU-R BS.1770,
tools/sound_level.py: integrated, and the loudest 400 ms momentary). The
capture's two sides sum to the mix at full gain: a mono sound in the middle
of a stereo output plays 4.5 dB under that on each side in OpenAL Soft, so
the mix as heard is the sum's loudness less 1.49 dB.

Options:
  --min-margin DB   fail when a cheer's margin is under DB
  --max-spread LU   fail when the loudness of the main menu, the play scenes
                    and the end screen (integrated, as heard) differ by more
  --assets DIR      the built assets (default: beside EXE, assets/)
  --keep DIR        keep each run's capture and log in DIR
A SCRIPT named NAME.wav is a capture kept before, taken apart again (its
log NAME.log beside it).
Exit status 0 when every check asked for passes, 1 when one fails (each
failing figure named on a line starting "FAIL"), 2 on a run that fails.
Needs the window build, SDL's off-screen driver (set here) and oggdec.
"""
import argparse
import math
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import sound_level  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "scripts"))
import run_script  # noqa: E402

WINDOW = 0.1          # seconds of a margin window
HOP = 0.05            # seconds between windows
SPEAKS_DB = 20        # a window where the clip is this far under its loudest is not counted
CUT_DB = 20           # a voice this far under its own clip has stopped
FINE = 0.01           # seconds of a window of that check (10 ms windows, each after the last)
HEARD_DB = 10 * math.log10(2 * 10 ** (-4.5 / 10))   # the middle of a stereo pair, both sides
ALIGN = (-0.05, 0.1)  # seconds around the logged start where the voice's onset is looked for
MENU, END = "mainmenu", "scene11"
LEVEL_SELECT = "scene1"


def db(p):
    return 10 * math.log10(p) if p > 0 else -200.0


def capture(exe, script, keep, tag):
    """Plays SCRIPT in real time; returns (rate, left, right, log lines)."""
    args = run_script.header(script)[0]
    out = pathlib.Path(keep) if keep else pathlib.Path(tempfile.mkdtemp(prefix="listen-"))
    out.mkdir(parents=True, exist_ok=True)
    wav, log, conf = out / f"{tag}.wav", out / f"{tag}.log", out / f"{tag}.conf"
    played, settings = out / f"{tag}.sc", out / f"{tag}.settings.json"
    try:
        settings.unlink(missing_ok=True)   # each run starts from a fresh settings file
        played.write_text("\n".join(run_script.expand(script)) + "\nwait 2\n")
        conf.write_text("[general]\ndrivers = wave\nchannels = stereo\nfrequency = 44100\nsample-type = float32\n"
                        f"output-limiter = false\n[wave]\nfile = {wav}\n")
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="wave",
                   ALSOFT_CONF=str(conf), SC_SPLIT_VOICES=str(log))
        env.setdefault("LP_NUM_THREADS", "1")
        cmd = [exe, "--screen", run_script.WINDOW_SIZE, "--settings", str(settings),
               "--script", str(played), "--realtime", *args]
        run = subprocess.run(cmd, capture_output=True, text=True, env=env, timeout=1800)
        if run.returncode != 0:
            raise RuntimeError(f"{script.name}: exit {run.returncode}\n{run.stderr[-2000:]}")
        rate, channels = sound_level.read_wav_channels(str(wav))
        if len(channels) != 2:
            raise RuntimeError(f"{wav}: {len(channels)} channels, not 2")
        lines = log.read_text().splitlines()
    finally:
        if not keep:
            shutil.rmtree(out, ignore_errors=True)
    return rate, channels[0], channels[1], lines


class Clips:
    """Each voice clip's speech-band power in windows of a size, at the clip's own rate."""

    def __init__(self, assets):
        self.assets = pathlib.Path(assets)
        self.cache = {}

    def windows(self, name, size=WINDOW, hop=HOP):
        if name not in self.cache:
            with tempfile.TemporaryDirectory() as tmp:
                wav = os.path.join(tmp, "clip.wav")
                subprocess.run(["oggdec", "-Q", "-o", wav, str(self.assets / "sound" / f"{name}.ogg")], check=True)
                rate, x = sound_level.read_wav(wav)
            self.cache[name] = (rate, sound_level.speech_band(x, rate))
        rate, band = self.cache[name]
        if (name, size) not in self.cache:
            self.cache[name, size] = window_powers(band, rate, 0, len(band) / rate, size, hop)
        return self.cache[name, size]


def window_powers(band, rate, start, seconds, size=WINDOW, step=HOP):
    """Mean square of `band` (samples from time 0) in windows of `size` seconds,
    `step` apart, from `start` over `seconds`; a window past either end holds
    silence there."""
    n, hop = int(size * rate), int(step * rate)
    first = int(round(start * rate))
    out = []
    for k in range(max(1, int((seconds - size) / step + 1e-9) + 1)):
        a = first + k * hop
        s = 0.0
        for v in band[max(a, 0):max(min(a + n, len(band)), 0)]:
            s += v * v
        out.append(s / n)
    return out


class Run:
    """One capture taken apart: voices, their margins, cuts and the scenes' loudness."""

    def __init__(self, name, rate, left, right, lines, clips):
        self.name, self.rate, self.left, self.right = name, rate, left, right
        self.seconds = len(left) / rate
        self.voices, self.scenes = [], []
        for line in lines:
            f = line.split()
            if f[0] == "voice":
                self.voices.append({"at": float(f[1]), "clip": f[2], "length": float(f[3])})
            elif f[0] == "scene":
                self.scenes.append((float(f[1]), f[2]))
        self.clips = clips
        self.band = {}

    def banded(self, side, a, b):
        """The speech band of one side from a to b seconds (filtered from a little before)."""
        key = (side, a, b)
        if key not in self.band:
            x = self.left if side == "L" else self.right
            lead = 0.2
            i0, i1 = max(0, int((a - lead) * self.rate)), min(len(x), int(b * self.rate))
            y = sound_level.speech_band(list(x[i0:i1]), self.rate)
            self.band[key] = (i0, y)
        return self.band[key]

    def powers(self, side, start, seconds, span, size=WINDOW, hop=HOP):
        i0, y = self.banded(side, *span)
        return window_powers(y, self.rate, start - i0 / self.rate, seconds, size, hop)

    def align(self, v, span):
        """The voice's onset in the capture: the shift of its clip's windows
        that best matches the left side near the logged start."""
        clip = self.clips.windows(v["clip"])
        best, at = None, v["at"]
        steps = int(round((ALIGN[1] - ALIGN[0]) / 0.005))
        for k in range(steps + 1):
            t = v["at"] + ALIGN[0] + k * 0.005
            got = self.powers("L", t, min(0.6, v["length"]), span)
            n = min(len(got), len(clip))
            num = sum(math.sqrt(got[i] * clip[i]) for i in range(n))
            den = math.sqrt(sum(got[:n]) * sum(clip[:n])) or 1.0
            score = num / den
            if best is None or score > best + 1e-9:
                best, at = score, t
        return at

    def analyse(self):
        for v in self.voices:
            a = v["at"] + ALIGN[0] - 0.05
            b = min(self.seconds, v["at"] + ALIGN[1] + v["length"] + 0.1)
            v["span"] = (a, b)
        for v in self.voices:
            v["onset"] = self.align(v, v["span"])
        for i, v in enumerate(self.voices):
            self.measure(i, v)
        return self

    def measure(self, i, v):
        clip = self.clips.windows(v["clip"])
        loudest = max(clip)
        speaks = [k for k, p in enumerate(clip) if loudest > 0 and db(p) >= db(loudest) - SPEAKS_DB]
        span = v["span"]
        left = self.powers("L", v["onset"], v["length"], span)
        right = self.powers("R", v["onset"], v["length"], span)
        # The other voices' clips where they overlap this one, on the same windows.
        others = [0.0] * len(clip)
        for j, w in enumerate(self.voices):
            if j == i or w["onset"] >= v["onset"] + v["length"] or w["onset"] + w["length"] <= v["onset"]:
                continue
            wc = self.clips.windows(w["clip"])
            shift = (v["onset"] - w["onset"]) / HOP
            for k in range(len(clip)):
                m = int(round(k + shift))
                if 0 <= m < len(wc):
                    others[k] += wc[m]
        mine, rest = {}, {}
        for k in speaks:
            if k >= len(left):
                break
            mine[k] = left[k] * clip[k] / (clip[k] + others[k])
        spoken = range(speaks[0], min(speaks[-1] + 1, len(left))) if speaks else range(0)
        for k in spoken:
            share = clip[k] / (clip[k] + others[k]) if clip[k] + others[k] > 0 else 0.0
            rest[k] = right[k] + left[k] * (1 - share)
        level = db(sum(mine.values()) / len(mine)) if mine else -200.0
        v["level"] = level
        v["margin"], v["margin_at"] = min(((level - db(p) if p > 0 else 99.0, round(v["onset"] + k * HOP, 2))
                                           for k, p in rest.items()), default=(99.0, v["onset"]))
        mean_rest = sum(rest.values()) / len(rest) if rest else 0.0
        v["whole"] = level - db(mean_rest) if mean_rest > 0 else 99.0
        # Cut: the voice falls far under its own clip and stays there while
        # the clip still speaks (30 ms or more: the onset is found to 5 ms).
        v["cut"] = None
        fine = self.clips.windows(v["clip"], FINE, FINE)
        heard = self.powers("L", v["onset"], v["length"], span, FINE, FINE)
        peak = max(fine)
        speaking = [m for m, p in enumerate(fine) if m < len(heard) and peak > 0 and db(p) >= db(peak) - 40]
        gains = [db(heard[m]) - db(fine[m]) for m in speaking]
        if gains:
            first = sorted(gains[:max(1, len(gains) // 2)])
            level = first[len(first) // 2]
            last = max((i for i, g in enumerate(gains) if g >= level - CUT_DB), default=-1)
            if len(gains) - 1 - last >= 3:
                played = (speaking[last] + 1) * FINE if last >= 0 else 0.0
                change = [s for t, s in self.scenes if v["onset"] < t <= v["onset"] + v["length"] + 0.05]
                v["cut"] = (played, change[0] if change else None)

    def loudness(self):
        """[(scene, seconds, integrated LUFS, max momentary LUFS)] as heard."""
        out = []
        bounds = self.scenes + [(self.seconds, None)]
        for (t0, name), (t1, _) in zip(bounds, bounds[1:]):
            i0, i1 = int(t0 * self.rate), int(t1 * self.rate)
            if i1 - i0 < int(0.4 * self.rate):
                continue
            mix = [l + r for l, r in zip(self.left[i0:i1], self.right[i0:i1])]
            power = sound_level.block_powers(sound_level.k_weighted(mix, self.rate), self.rate)
            out.append((name, (i1 - i0) / self.rate, sound_level.gated_loudness(power) + HEARD_DB,
                        sound_level.lufs(max(power)) + HEARD_DB))
        return out


def kind(scene):
    return "menu" if scene == MENU else "end" if scene == END else "select" if scene == LEVEL_SELECT else "play"


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("exe")
    ap.add_argument("scripts", nargs="+", type=pathlib.Path)
    ap.add_argument("--min-margin", type=float)
    ap.add_argument("--max-spread", type=float)
    ap.add_argument("--assets")
    ap.add_argument("--keep")
    o = ap.parse_args(argv)
    clips = Clips(o.assets or pathlib.Path(o.exe).resolve().parent / "assets")
    fails, all_voices, scene_loudness = [], [], []
    for n, script in enumerate(o.scripts):
        try:
            if script.suffix == ".wav":   # a capture kept before (--keep), its log beside it
                rate, (left, right) = sound_level.read_wav_channels(str(script))
                lines = script.with_suffix(".log").read_text().splitlines()
            else:
                rate, left, right, lines = capture(o.exe, script, o.keep, f"{n:02d}-{script.stem}")
        except (RuntimeError, subprocess.TimeoutExpired) as e:
            print(f"{script.name}: the run failed: {e}")
            return 2
        run = Run(script.name, rate, left, right, lines, clips).analyse()
        print(f"== {script.name}: {run.seconds:.1f} s captured, {len(run.voices)} cheers")
        for v in run.voices:
            cut = ""
            if v["cut"]:
                heard, change = v["cut"]
                cut = f"  CUT after {heard:.2f} of {v['length']:.2f} s" + (f" (scene {change} began)" if change else "")
            print(f"  cheer {v['onset']:7.2f} s {v['clip']:<18} margin {v['margin']:+6.1f} dB "
                  f"(least at {v['margin_at']:.2f} s; whole cheer {v['whole']:+6.1f} dB){cut}")
            all_voices.append((script.name, v))
        for name, secs, integrated, momentary in run.loudness():
            print(f"  loudness {name:<9} {secs:6.1f} s  integrated {integrated:6.1f} LUFS  "
                  f"momentary max {momentary:6.1f} LUFS")
            scene_loudness.append((name, secs, integrated))
    margins = [v["margin"] for _, v in all_voices]
    wholes = [v["whole"] for _, v in all_voices]
    if margins:
        def spread(ms):
            return (f"least {min(ms):+.1f} dB, median {sorted(ms)[len(ms) // 2]:+.1f} dB; under 0 dB {sum(m < 0 for m in ms)}, "
                    f"under +6 dB {sum(m < 6 for m in ms)}, under +10 dB {sum(m < 10 for m in ms)}")
        print(f"== {len(margins)} cheers, {sum(1 for _, v in all_voices if v['cut'])} cut; margin (least 100 ms): "
              f"{spread(margins)}; whole cheer: {spread(wholes)}")
    # As heard, by kind of screen: each kind's loudness, its scenes' time-weighted power.
    by_kind = {}
    for name, secs, integrated in scene_loudness:
        p, t = by_kind.get(kind(name), (0.0, 0.0))
        by_kind[kind(name)] = (p + (secs * 10 ** (integrated / 10) if integrated > -100 else 0.0), t + secs)
    levels = {k: 10 * math.log10(p / t) if p > 0 else -200.0 for k, (p, t) in by_kind.items()}
    if levels:
        print("== loudness as heard: " + ", ".join(f"{k} " + (f"{v:.1f} LUFS" if v > -100 else "silent")
                                                  for k, v in sorted(levels.items())))
    if o.min_margin is not None:
        for script, v in all_voices:
            if v["margin"] < o.min_margin:
                fails.append(f"FAIL margin {script} {v['clip']} at {v['onset']:.2f} s: {v['margin']:+.1f} dB over the "
                             f"rest in the speech band (at {v['margin_at']:.2f} s), under {o.min_margin:+.1f} dB")
    for script, v in all_voices:
        if v["cut"]:
            heard, change = v["cut"]
            fails.append(f"FAIL cut {script} {v['clip']} at {v['onset']:.2f} s: heard {heard:.2f} of "
                         f"{v['length']:.2f} s" + (f", stopped as scene {change} began" if change else ""))
    if o.max_spread is not None:
        heard = {k: levels[k] for k in ("menu", "play", "end") if k in levels}
        if len(heard) < 3:
            fails.append(f"FAIL loudness: menu, play and end screen not all captured (have {', '.join(heard)})")
        elif max(heard.values()) - min(heard.values()) > o.max_spread:
            said = {k: f"{v:.1f} LUFS" if v > -100 else "silent" for k, v in heard.items()}
            fails.append(f"FAIL loudness: menu {said['menu']}, play {said['play']}, end screen {said['end']} differ by "
                         + (f"{max(heard.values()) - min(heard.values()):.1f} LU" if min(heard.values()) > -100
                            else "all their level") + f", over {o.max_spread:.1f} LU")
    for f in fails:
        print(f)
    return 1 if fails else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
