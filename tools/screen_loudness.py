#!/usr/bin/env python3
"""Loudness of each screen of the game as heard, from a model of what plays
there: the built sounds at the volumes the scene data gives them, on a
timeline of a typical visit, through the rules of the game's mix (one voice
at a time, everything else stepping back while it speaks, a quick repeat of
an effect softer, a tool back from its stroke not announced).  Each screen is
measured as tools/sound_level.py measures a file (integrated, K-weighted).

  screen_loudness.py SOUND_DIR DATA_DIR [--before]

prints one "SCREEN LUFS" line a screen; --before mixes as the game did
before those rules (every sound at once, at full level).  SOUND_DIR holds the
game's .ogg files (decoded with oggdec), DATA_DIR the scene data
(data/scenes).  The timelines are a model, not a capture: a child's own
visit differs, the balance between the screens does not.
"""
import json
import os
import subprocess
import sys
import tempfile

import sound_level

RATE = 22050
# The mix's rules (platform/window/sound_mix.hpp).
DUCK, ATTACK, RELEASE = 0.18, 0.03, 0.3
GAP, STALE = 0.1, 2.5
REPEAT, STEP, FLOOR = 0.6, 0.7, 0.3


class Sounds:
    """The decoded sounds of a folder, each read once."""
    def __init__(self, folder):
        self.folder, self.cache, self.tmp = folder, {}, tempfile.mkdtemp()

    def get(self, clip):
        if clip not in self.cache:
            wav = os.path.join(self.tmp, clip + ".wav")
            subprocess.run(["oggdec", "-Q", "-o", wav, os.path.join(self.folder, clip + ".ogg")], check=True)
            rate, x = sound_level.read_wav(wav)
            if rate != RATE:
                raise ValueError(f"{clip}: {rate} Hz, not {RATE}")
            self.cache[clip] = x
            os.remove(wav)
        return self.cache[clip]


def volume(data, scene, name):
    """The volume of object NAME's audio source in the scene's data."""
    with open(os.path.join(data, scene + ".json")) as fh:
        for o in json.load(fh)["objects"]:
            if o.get("name") == name and "audio" in o:
                return float(o["audio"].get("volume", 1))
    raise KeyError(f"{scene}: no audio object {name}")


def is_voice(clip):
    return clip.startswith(("voice_", "greet"))


def is_jingle(clip):
    return clip.startswith(("cheer_", "task"))


def mix(sounds, seconds, events, rules):
    """Renders events [(start, clip, gain, loop[, end])] for `seconds`; with the rules on, voices
    wait their turn, repeats step down and everything else ducks under a voice."""
    # A cue's voice before its jingle, as the game asks for them.
    events = sorted(((e + (None,))[:5] for e in events), key=lambda e: (e[0], not is_voice(e[1])))
    n = int(seconds * RATE)
    placed = []   # (start, clip, gain, loop, end or None)
    if rules:
        free_at, last, jingle = -1.0, {}, None
        for start, clip, gain, loop, stop in events:
            if is_voice(clip):
                at = max(start, free_at + GAP) if free_at > start else start
                if at - start >= STALE:
                    continue
                if jingle is not None:   # the tune before gives way
                    placed[jingle] = placed[jingle][:4] + (at,)
                    jingle = None
                free_at = at + len(sounds.get(clip)) / RATE
                placed.append((at, clip, gain, loop, stop))
                voice_at = at
                continue
            if is_jingle(clip):
                placed.append((voice_at, clip, gain, loop, stop))
                jingle = len(placed) - 1
                continue
            if not loop:
                t, g = last.get(clip, (-1e9, 1.0))
                g = max(FLOOR, g * STEP) if start - t < REPEAT else 1.0
                last[clip] = (start, g)
                gain *= g
            placed.append((start, clip, gain, loop, stop))
    else:
        placed = events

    duck = [1.0] * n
    if rules:
        speaking = [False] * n
        for start, clip, _, _, _ in placed:
            if is_voice(clip):
                a = int(start * RATE)
                for i in range(a, min(n, a + len(sounds.get(clip)))):
                    speaking[i] = True
        level, down, up = 1.0, (1 - DUCK) / (ATTACK * RATE), (1 - DUCK) / (RELEASE * RATE)
        for i in range(n):
            level = max(DUCK, level - down) if speaking[i] else min(1.0, level + up)
            duck[i] = level
    out = [0.0] * n
    for start, clip, gain, loop, end in placed:
        x = sounds.get(clip)
        a = int(start * RATE)
        b = n if loop else min(n, a + len(x))
        if end is not None:
            b = min(b, int(end * RATE))
        ducks = rules and not is_voice(clip) and not is_jingle(clip)
        for i in range(a, b):
            out[i] += gain * x[(i - a) % len(x)] * (duck[i] if ducks else 1.0)
    return out


def cue(n):
    names = ["great_job", "well_done", "super", "awesome", "fantastic",
             "good_work", "bravo", "yay", "excellent", "wonderful"]
    return [f"voice_{names[(n - 1) % 10]}", f"cheer_chime{(n - 1) % 10 + 1}"]


def screens(data, rules):
    """Each screen's (name, seconds, events): what a visit plays."""
    music_menu = volume(data, "mainmenu", "music")
    music_play = volume(data, "scene1", "music")   # kept from the level select on
    menu = [(0, "music", music_menu, True), (4, "click", 1, False), (11, "click", 1, False)]
    select = [(0, "music", music_play, True), (1, "click", 1, False),
              (1.1, "bar_fill", volume(data, "scene1", "loading"), False), (7, "click", 1, False)]
    # Scene 2: four ingredients poured into the mixer, each with a pick-up
    # click, its pour and a cue; the mixer grinds; the five rods placed
    # quickly, a click and a cue each, the truck idling; the truck drives off.
    rods = [(0, "music", music_play, True)]
    k = 1
    for t, pour in ((1, "pour_sand"), (5, "pour_water"), (9, "pour_stones"), (13, "pour_sand")):
        rods += [(t, "click", 1, False), (t + 0.8, pour, 1, True, t + 2.8)]
        rods += [(t + 2.8, c, 1, False) for c in cue(k)]
        k += 1
    rods += [(17, "mixer", 1, True, 21)] + [(21, c, 1, False) for c in cue(k)]
    k += 1
    rods.append((22, "truck_idle", 1, True, 27))
    for r in range(5):
        t = 22 + 0.9 * r
        rods += [(t, "click", 1, False)] + [(t + 0.5, c, 1, False) for c in cue(k)]
        k += 1
    rods.append((27, "truck_move", 1, True))
    # Scene 5's painting: sixteen strokes a wall part, each a pick-up click,
    # a brush stroke and the trip home, then the cue.
    strokes = [(0, "music", music_play, True)]
    t, k = 0.5, 1
    for part in range(3):
        for _ in range(16):
            strokes += [(t, "click", 1, False), (t + 0.2, "spray", 1, False)]
            if not rules:
                strokes.append((t + 0.4, "return_home", 1, False))
            t += 0.4
        strokes += [(t, c, 1, False) for c in cue(k)]
        t, k = t + 2.1, k + 1
    end = [(0, "music", music_play, True), (5, "click", 1, False), (8, "click", 1, False)]
    if rules:
        end.append((0.1, "celebrate", volume(data, "scene11", "celebration"), False))
    barrage = [e for e in strokes if e[1] in ("click", "spray", "return_home")]
    return [("main menu", 20, menu), ("level select", 10, select), ("play: scene 2", 33, rods),
            ("play: scene 5 strokes", t, strokes), ("end screen", 13, end),
            ("scene 5 strokes alone (no music, no cues)", t, barrage)]


def measure(sound_dir, data_dir, rules=True):
    """[(screen, LUFS)] in the order of screens()."""
    sounds = Sounds(sound_dir)
    return [(name, sound_level.loudness(mix(sounds, seconds, events, rules), RATE))
            for name, seconds, events in screens(data_dir, rules)]


def main(argv):
    if len(argv) not in (2, 3) or (len(argv) == 3 and argv[2] != "--before"):
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    for name, lufs in measure(argv[0], argv[1], rules=len(argv) == 2):
        print(f"{name}: {lufs:.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
