#!/usr/bin/env python3
"""Tests of the asset tools: the scene-data asset lister, the SVG checker and
the sound script with its levels.  Run: python3 -m unittest discover -s tests/tools"""
import array
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOLS = os.path.join(ROOT, "tools")

SVG = ('<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
       '<rect x="1" y="1" width="10" height="10" fill="#ff8a3d"/></svg>')


def run(*cmd):
    return subprocess.run(cmd, capture_output=True, text=True, timeout=120)


class ListAssetsTest(unittest.TestCase):
    """A scene naming images and sounds in every place the format allows."""

    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.data = os.path.join(self.dir, "data")
        self.art = os.path.join(self.dir, "art")
        os.makedirs(os.path.join(self.data, "scenes"))
        os.makedirs(self.art)
        scene = {"objects": [
            {"name": "bg", "sprite": {"image": "sky", "size": [16, 10]}},
            {"name": "mixer", "sprite": {"image": "drum", "size": [3, 2], "collection": ["drum_down"]},
             "animation": {"clips": [{"name": "turn", "frames": ["drum", "drum_b"]}]},
             "audio": {"clip": "grind"},
             "behaviours": [{"class": "SpriteButton", "buttonDownSound": "pop", "buttonUpSprite": "drum_up"}],
             "children": [{"name": "wheel", "sprite": {"image": "tyre", "size": [1, 1]}}]},
            {"name": "strip", "sprite": {"image": "tile", "size": [40, 1], "tiled": True, "tile": [4, 1]}},
        ]}
        with open(os.path.join(self.data, "scenes", "s.json"), "w") as fh:
            json.dump(scene, fh)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def art_file(self, name, w, h, size=None):
        with open(os.path.join(self.art, name + ".svg"), "w") as fh:
            fh.write(SVG.format(w=w, h=h))
        if size:
            with open(os.path.join(self.art, "sizes.txt"), "a") as fh:
                fh.write(f"{name} {size[0]} {size[1]}\n")

    def lister(self, sounds, *extra):
        return run(sys.executable, os.path.join(TOOLS, "list_assets.py"), "--data", self.data,
                   "--art", self.art, "--sounds", sounds, *extra)

    def missing(self, out):
        return sorted(line.split()[1] for line in out.splitlines() if "MISSING" in line)

    def test_reports_every_unserved_name_and_fails(self):
        self.art_file("sky", 160, 100, (16, 10))
        self.art_file("drum", 30, 20, (3, 2))
        self.art_file("drum_b", 30, 20)          # an SVG without a size line is not served
        r = self.lister("grind")
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        self.assertEqual(self.missing(r.stdout), ["drum_b", "drum_down", "drum_up", "pop", "tile", "tyre"])

    def test_all_served_passes_and_notes_size_differences(self):
        for name, w, h, size in [("sky", 160, 100, (16, 10)), ("drum", 30, 20, (3, 2)),
                                 ("drum_b", 30, 20, (3, 2)), ("drum_down", 30, 20, (3, 2)),
                                 ("drum_up", 30, 20, (3, 2)), ("tyre", 10, 10, (0.5, 0.5)),
                                 ("tile", 40, 10, (4, 1))]:
            self.art_file(name, w, h, size)
        r = self.lister("grind,pop")
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertEqual(self.missing(r.stdout), [])
        notes = [line for line in r.stdout.splitlines() if line.startswith("note:")]
        self.assertEqual(len(notes), 1, notes)   # tyre is drawn at 0.5 but shown at 1; tile counts per tile
        self.assertIn("tyre", notes[0])

    def test_an_image_nothing_names_fails_until_code_names_it(self):
        for name, w, h, size in [("sky", 160, 100, (16, 10)), ("drum", 30, 20, (3, 2)),
                                 ("drum_b", 30, 20, (3, 2)), ("drum_down", 30, 20, (3, 2)),
                                 ("drum_up", 30, 20, (3, 2)), ("tyre", 10, 10, (1, 1)),
                                 ("tile", 40, 10, (4, 1)), ("old_crane", 20, 20, (2, 2))]:
            self.art_file(name, w, h, size)
        code = os.path.join(self.dir, "code")
        os.makedirs(os.path.join(code, "sub"))
        with open(os.path.join(code, "sub", "a.cpp"), "w") as fh:
            fh.write('const char* k = "old_cranes";\n')
        r = self.lister("grind,pop", "--quiet", "--code", code)
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        unused = [line.split()[1] for line in r.stdout.splitlines() if "UNUSED" in line]
        self.assertEqual(unused, ["old_crane"])
        with open(os.path.join(code, "sub", "b.hpp"), "w") as fh:
            fh.write('inline const char* kOld = "old_crane";\n')
        r = self.lister("grind,pop", "--quiet", "--code", code)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

    def test_update_sizes_follows_the_data_but_not_across_an_aspect(self):
        self.art_file("tyre", 10, 10, (0.5, 0.5))
        self.art_file("sky", 100, 100, (10, 10))   # square drawing, shown at 16 x 10
        self.art_file("drum", 30, 20)               # no line yet
        self.lister("", "--update-sizes")
        with open(os.path.join(self.art, "sizes.txt")) as fh:
            table = fh.read().split("\n")
        self.assertIn("tyre 1 1", table)
        self.assertIn("sky 10 10", table)
        self.assertIn("drum 3 2", table)

    def test_unreadable_scene_is_an_error(self):
        with open(os.path.join(self.data, "scenes", "broken.json"), "w") as fh:
            fh.write("{ not json")
        r = self.lister("")
        self.assertEqual(r.returncode, 1)
        self.assertIn("broken.json", r.stderr)


class CheckSvgTest(unittest.TestCase):
    CASES = [
        # (file text, expected part of the message or None when valid)
        (SVG.format(w=20, h=10), None),
        ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10"><use href="#a"/><g id="a"/></svg>', None),
        ("", "empty"),
        ("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 20 10'><rect>", "not well-formed"),
        ('<svg xmlns="http://www.w3.org/2000/svg"><rect/></svg>', "no viewBox"),
        ('<svg viewBox="0 0 20 10"><rect/></svg>', "SVG namespace"),
        ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10"><text>Hi</text></svg>', "<text>"),
        ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10"><image href="x.png"/></svg>', "outside"),
        ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10"><rect fill="url(#gone)"/></svg>', "missing id"),
        ('<!DOCTYPE svg [<!ENTITY x "y">]><svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10"/>', "DOCTYPE"),
        (SVG.format(w=10, h=10), "aspect"),
    ]

    def test_each_fault_is_named_with_its_file(self):
        with tempfile.TemporaryDirectory() as d:
            sizes = os.path.join(d, "sizes.txt")
            with open(sizes, "w") as fh:
                fh.write("img 2 1\n")
            for text, want in self.CASES:
                with self.subTest(want=want, text=text[:60]):
                    path = os.path.join(d, "img.svg")
                    with open(path, "w") as fh:
                        fh.write(text)
                    r = run(sys.executable, os.path.join(TOOLS, "check_svg.py"), "--sizes", sizes, path)
                    if want is None:
                        self.assertEqual(r.returncode, 0, r.stderr)
                    else:
                        self.assertEqual(r.returncode, 1)
                        self.assertIn(path, r.stderr)
                        self.assertIn(want, r.stderr)

    def test_repository_artwork_passes(self):
        art = os.path.join(ROOT, "assets", "art")
        svgs = sorted(os.path.join(art, n) for n in os.listdir(art) if n.endswith(".svg"))
        r = run(sys.executable, os.path.join(TOOLS, "check_svg.py"), "--sizes", os.path.join(art, "sizes.txt"), *svgs)
        self.assertEqual(r.returncode, 0, r.stderr)


def have(*tools):
    return all(shutil.which(t) for t in tools)


sys.path.insert(0, TOOLS)
import sound_level  # noqa: E402  (tools/sound_level.py)
import screen_loudness  # noqa: E402  (tools/screen_loudness.py)


@unittest.skipUnless(have("espeak-ng", "sox", "oggenc", "oggdec"), "needs espeak-ng, sox and vorbis-tools")
class MakeSoundsTest(unittest.TestCase):
    """The built sounds as a child hears them: matched loudness in each
    category, words above their jingles, loops that never click, machines a
    small speaker can play."""
    LOOPS = {"mixer": 2.0, "truck_move": 2.0, "truck_idle": 2.0, "crane": 2.0, "water_pump": 2.0,
             "pour_sand": 2.0, "pour_water": 2.0, "pour_stones": 2.0, "pour_concrete": 2.0, "music": 38.4}
    MACHINES = ["mixer", "truck_move", "truck_idle", "crane", "water_pump"]

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp()
        cls.made = run("bash", os.path.join(TOOLS, "make_sounds.sh"), cls.dir)
        cls.names = run("bash", os.path.join(TOOLS, "make_sounds.sh"), "--list").stdout.split()
        lines = run("bash", os.path.join(TOOLS, "make_sounds.sh"), "--categories").stdout.splitlines()
        cls.category = dict(line.split() for line in lines)
        cls.pcm = {}
        cls.levels = {}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def decode(self, name):
        if name not in self.pcm:
            wav = os.path.join(self.dir, name + ".wav")
            subprocess.run(["oggdec", "-Q", "-o", wav, os.path.join(self.dir, name + ".ogg")], check=True)
            with wave.open(wav) as w:
                channels, rate = w.getnchannels(), w.getframerate()
            rate, x = sound_level.read_wav(wav)
            self.pcm[name] = (channels, rate, x)
        return self.pcm[name]

    def loudness(self, name):
        if name not in self.levels:
            _, rate, x = self.decode(name)
            self.levels[name] = sound_level.loudness(x, rate)
        return self.levels[name]

    def test_every_listed_sound_is_mono_22050_with_headroom(self):
        self.assertEqual(self.made.returncode, 0, self.made.stderr)
        for required in ["greet1", "greet10", "task1", "task10", "click", "not_yet", "return_home", *self.LOOPS]:
            self.assertIn(required, self.names)
        self.assertEqual(sorted(self.category), sorted(self.names))
        for name in self.names:
            with self.subTest(name=name):
                channels, rate, x = self.decode(name)
                self.assertEqual((channels, rate), (1, 22050))
                self.assertLess(sound_level.peak_db(x), -2.5)

    def test_loudness_is_matched_within_each_category_and_ordered_between_them(self):
        by_category = {}
        for name, cat in self.category.items():
            by_category.setdefault(cat, []).append(name)
        self.assertTrue({"voices", "jingles", "effects", "answers", "machines", "music"} <= set(by_category))
        middle = {}
        for cat, names in sorted(by_category.items()):
            levels = sorted(self.loudness(n) for n in names)
            middle[cat] = (levels[0] + levels[-1]) / 2
            for name in names:
                with self.subTest(category=cat, name=name):
                    self.assertLessEqual(abs(self.loudness(name) - middle[cat]), 1.5,
                                         {n: round(self.loudness(n), 1) for n in names})
        # The cheers lead; the jingles' tunes, the click and the machines sit under them.
        for cat in ["jingles", "effects", "answers", "machines", "music"]:
            self.assertGreaterEqual(middle["voices"] - middle[cat], 4, cat)
        # The soft answers are never louder than the pick-up click, in loudness or peak.
        click = self.decode("click")[2]
        for name in ["not_yet", "return_home", "key_tap"]:
            with self.subTest(name=name):
                self.assertLess(self.loudness(name), self.loudness("click"))
                self.assertLess(sound_level.peak_db(self.decode(name)[2]), sound_level.peak_db(click))

    def test_each_voice_stands_10_db_above_its_jingle_in_the_speech_band(self):
        # A cue starts "greetN" and "taskN" together: over the voice's length,
        # 300-3400 Hz, the words must be at least 10 dB above the jingle.
        for n in range(1, 11):
            with self.subTest(cue=n):
                _, rate, voice = self.decode(f"greet{n}")
                _, _, jingle = self.decode(f"task{n}")
                under = sound_level.speech_band(jingle, rate)[:len(voice)]
                margin = sound_level.rms_db(sound_level.speech_band(voice, rate)) - sound_level.rms_db(under)
                self.assertGreaterEqual(margin, 10)

    def test_loops_are_exact_and_start_and_join_without_a_jump(self):
        for name, seconds in self.LOOPS.items():
            with self.subTest(name=name):
                _, rate, x = self.decode(name)
                self.assertEqual(len(x), round(seconds * rate))
                steps = sorted(abs(x[i + 1] - x[i]) for i in range(len(x) - 1))
                bound = steps[int(len(steps) * 0.999)]
                self.assertLessEqual(abs(x[0] - x[-1]), bound, "seam")
                self.assertLessEqual(abs(x[0]), bound, "first sample, from silence")

    def test_machines_keep_their_sound_on_a_small_speaker(self):
        # A phone's speaker plays little under 300 Hz: through a 300 Hz
        # high-pass a machine loses at most 3 LU.
        for name in self.MACHINES:
            with self.subTest(name=name):
                _, rate, x = self.decode(name)
                small = sound_level.biquad(sound_level.biquad(x, *sound_level.highpass(rate, 300)),
                                           *sound_level.highpass(rate, 300))
                self.assertLessEqual(self.loudness(name) - sound_level.loudness(small, rate), 3)

    def test_the_spray_has_no_harsh_top(self):
        # Stroke after stroke, a hiss above 4 kHz grates: at most a tenth of its energy lies there.
        _, rate, x = self.decode("spray")
        top = x
        for _ in range(2):
            top = sound_level.biquad(top, *sound_level.highpass(rate, 4000))
        self.assertGreaterEqual(sound_level.rms_db(x) - sound_level.rms_db(top), 10)

    def test_every_screen_sounds_about_as_loud_and_strokes_stay_under_the_voices(self):
        # As heard, with the scene data's volumes and the mix's rules: a
        # parent who sets the volume on the menu is not startled by play.
        levels = dict(screen_loudness.measure(self.dir, os.path.join(ROOT, "data", "scenes")))
        strokes = levels.pop("scene 5 strokes alone (no music, no cues)")
        rounded = {k: round(v, 1) for k, v in levels.items()}
        self.assertLessEqual(max(levels.values()) - min(levels.values()), 4, rounded)
        self.assertLess(strokes, self.loudness("greet1"))

    def test_cues_are_short(self):
        for name in [n for n in self.names if n.startswith(("greet", "task"))] + ["click", "not_yet", "return_home",
                                                                                   "key_tap", "celebrate"]:
            with self.subTest(name=name):
                _, rate, x = self.decode(name)
                self.assertLess(len(x) / rate, 2.5)


if __name__ == "__main__":
    unittest.main()
