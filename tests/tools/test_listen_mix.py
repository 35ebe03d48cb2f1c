#!/usr/bin/env python3
"""Tests of tools/listen_mix.py on made-up captures (no game, no real time):
a voice clip of two tone "words", a capture with it on the left and the
rest on the right, and the figures and failures the tool gives for them."""
import array
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(ROOT, "tools", "listen_mix.py")
RATE = 44100
WORDS = ((0.0, 0.3), (0.4, 0.7))   # the clip's two words, seconds
VOICE_AMP = 0.3


def voice(t):
    """The clip's sample at t seconds: a 1 kHz tone in each word."""
    return VOICE_AMP * math.sin(2 * math.pi * 1000 * t) if any(a <= t < b for a, b in WORDS) else 0.0


def write_float_wav(path, left, right):
    data = array.array("f", (v for pair in zip(left, right) for v in pair)).tobytes()
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 3, 2, RATE, RATE * 8, 8, 32))
        f.write(b"data" + struct.pack("<I", len(data)) + data)


class ListenMixTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp()
        sound = os.path.join(cls.dir, "assets", "sound")
        os.makedirs(sound)
        clip_wav = os.path.join(cls.dir, "clip.wav")
        with wave.open(clip_wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(22050)
            w.writeframes(array.array("h", (int(32767 * voice(i / 22050)) for i in range(int(0.8 * 22050)))).tobytes())
        subprocess.run(["oggenc", "-Q", "-q", "8", "-o", os.path.join(sound, "voice_test.ogg"), clip_wav], check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def listen(self, name, seconds, left, right, log, *options):
        """Writes a capture of `seconds` (left(t), right(t) its sides) and its log; the tool's (status, output)."""
        n = int(seconds * RATE)
        wav = os.path.join(self.dir, name + ".wav")
        write_float_wav(wav, [left(i / RATE) for i in range(n)], [right(i / RATE) for i in range(n)])
        with open(os.path.join(self.dir, name + ".log"), "w") as f:
            f.write(log)
        run = subprocess.run([sys.executable, TOOL, "sitecrew", wav, "--assets", os.path.join(self.dir, "assets"),
                              *options], capture_output=True, text=True, timeout=120)
        return run.returncode, run.stdout

    def margin(self, out):
        line = next(l for l in out.splitlines() if l.strip().startswith("cheer"))
        return float(line.split("margin")[1].split("dB")[0])

    def test_margins_over_what_plays_with_the_voice(self):
        hum = lambda t: 0.03 * math.sin(2 * math.pi * 1500 * t)   # 20 dB under the voice
        burst = lambda t: hum(t) + (VOICE_AMP * math.sin(2 * math.pi * 1700 * t) if 1.5 <= t < 1.7 else 0.0)
        second = lambda t: voice(t - 1.0) + voice(t - 1.4)          # a second cheer 0.4 s into the first
        cases = [
            # name, left, right, log, least margin expected (dB), tolerance
            ("steady", lambda t: voice(t - 1.0), hum, "voice 1.0 voice_test 0.8\n", 20.0, 1.0),
            # A sound as loud as the voice for 200 ms, in the gap between its words and over the second.
            ("burst", lambda t: voice(t - 1.0), burst, "voice 1.0 voice_test 0.8\n", 0.0, 1.5),
            # Logged 60 ms before it sounds, after a loud sound that stops as it starts: the
            # onset is found in the capture, and what came before it is not counted.
            ("late_onset", lambda t: voice(t - 1.06), lambda t: hum(t) + (0.3 if 0.9 <= t < 1.06 else 0.0) *
             math.sin(2 * math.pi * 1700 * t), "voice 1.0 voice_test 0.8\n", 20.0, 2.0),
            # The first cheer's second word under the second's first: level with it.
            ("pile_up", second, hum, "voice 1.0 voice_test 0.8\nvoice 1.4 voice_test 0.8\n", 0.0, 1.5),
        ]
        for name, left, right, log, want, tol in cases:
            with self.subTest(name):
                status, out = self.listen(name, 3.0, left, right, "scene 0 scene2\n" + log, "--min-margin", "10")
                self.assertAlmostEqual(self.margin(out), want, delta=tol, msg=out)
                self.assertEqual(status, 0 if want >= 10 else 1, out)
                self.assertEqual("FAIL margin" in out, want < 10, out)
                self.assertNotIn("CUT", out)

    def test_a_voice_stopped_by_a_scene_change_is_cut(self):
        cut = lambda t: voice(t - 1.0) if t < 1.5 else 0.0   # the second word stops 0.1 s in
        status, out = self.listen("cut", 3.0, cut, lambda t: 0.0,
                                  "scene 0 scene2\nvoice 1.0 voice_test 0.8\nscene 1.5 scene3\n")
        self.assertEqual(status, 1, out)
        self.assertIn("FAIL cut", out)
        self.assertIn("stopped as scene scene3 began", out)
        heard = float(out.split("heard ")[1].split(" of")[0])
        self.assertAlmostEqual(heard, 0.5, delta=0.05, msg=out)

    def test_menu_play_and_end_screen_loudness_spread(self):
        # The menu at a tone 6 dB under play's and the end screen's.
        tone = lambda t: (0.05 if t < 2 else 0.1) * math.sin(2 * math.pi * 1000 * t)
        log = "scene 0 mainmenu\nscene 2 scene4\nscene 4 scene11\n"
        for spread, want in ((8, 0), (4, 1)):
            with self.subTest(spread=spread):
                status, out = self.listen("spread", 6.0, tone, lambda t: 0.0, log, "--max-spread", str(spread))
                self.assertEqual(status, want, out)
                self.assertEqual("FAIL loudness" in out, want == 1, out)
        # A silent end screen fails, and is said to be silent.
        quiet = lambda t: tone(t) if t < 4 else 0.0
        status, out = self.listen("silent_end", 6.0, quiet, lambda t: 0.0, log, "--max-spread", "4")
        self.assertEqual(status, 1, out)
        self.assertIn("end screen silent", out)


if __name__ == "__main__":
    unittest.main()
