#!/usr/bin/env python3
"""Levels of a sound, for the sound script and its tests (plain Python, no
libraries beyond the standard one).

  sound_level.py loudness FILE...     "LUFS PEAK_DBFS" for each WAV file
  sound_level.py gain FILE TARGET     dB that bring FILE to TARGET LUFS
  sound_level.py quietest FILE        the sample a loop is best started at

Loudness is the integrated, K-weighted level in the manner of ITU-R BS.1770:
the two K filters (a high shelf of +4 dB above about 1.7 kHz and a high-pass
at 38 Hz) made for the file's own rate, mean square over 400 ms blocks that
overlap by three quarters, blocks below -70 LUFS dropped, then those more
than 10 LU under the rest.  A sound shorter than a block counts as one block
padded with silence, so a short pop reads about as quiet as it is heard.
Files are mono or the first channel is taken: 16-bit PCM or 32-bit float.
"""
import array
import math
import struct
import sys


def read_wav(path):
    """(rate, samples in -1..1) of a WAV file's first channel."""
    rate, channels = read_wav_channels(path)
    return rate, list(channels[0])


def read_wav_channels(path):
    """(rate, [each channel's samples in -1..1, as an array of floats])."""
    with open(path, "rb") as fh:
        b = fh.read()
    if b[:4] != b"RIFF" or b[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a WAV file")
    pos, fmt, data = 12, None, None
    while pos + 8 <= len(b):
        cid, n = b[pos:pos + 4], struct.unpack("<I", b[pos + 4:pos + 8])[0]
        body = b[pos + 8:pos + 8 + n]
        if cid == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
            if fmt[0] == 0xFFFE and len(body) >= 26:   # extensible: the real tag leads the sub-format
                fmt = (struct.unpack("<H", body[24:26])[0],) + fmt[1:]
        elif cid == b"data":
            data = body
        pos += 8 + n + (n & 1)
    if not fmt or data is None:
        raise ValueError(f"{path}: no format or no data")
    tag, channels, rate, _, _, bits = fmt
    if tag == 1 and bits == 16:
        a = array.array("h")
        a.frombytes(data[:len(data) - len(data) % 2])
        scale = 1 / 32768
    elif tag == 3 and bits == 32:
        a = array.array("f")
        a.frombytes(data[:len(data) - len(data) % 4])
        scale = 1.0
    else:
        raise ValueError(f"{path}: format {tag}/{bits} bits is not read")
    if sys.byteorder != "little":
        a.byteswap()
    if scale != 1.0:
        a = array.array("f", (v * scale for v in a))
    return rate, [a[c::channels] for c in range(channels)]


def biquad(x, b0, b1, b2, a1, a2):
    y = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    for i, v in enumerate(x):
        out = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, out
        y[i] = out
    return y


def shelf(rate, f0=1681.974450955533, gain_db=3.999843853973347, q=0.7071752369554196):
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (gain_db / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    return ((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)


def highpass(rate, f0, q=0.7071067811865476):
    w = 2 * math.pi * f0 / rate
    alpha = math.sin(w) / (2 * q)
    c = math.cos(w)
    a0 = 1 + alpha
    return ((1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0)


def lowpass(rate, f0, q=0.7071067811865476):
    w = 2 * math.pi * f0 / rate
    alpha = math.sin(w) / (2 * q)
    c = math.cos(w)
    a0 = 1 + alpha
    return ((1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0)


def k_weighted(x, rate):
    return biquad(biquad(x, *shelf(rate)), *highpass(rate, 38.13547087602444, 0.5003270373238773))


def speech_band(x, rate, lo=300.0, hi=3400.0):
    """x through two high-passes at lo and two low-passes at hi (24 dB an octave each way)."""
    for f in (highpass(rate, lo), highpass(rate, lo), lowpass(rate, hi), lowpass(rate, hi)):
        x = biquad(x, *f)
    return x


def block_powers(z, rate):
    """Mean square of each 400 ms block of z, the blocks 100 ms apart (a
    signal shorter than a block counts as one block padded with silence)."""
    block, hop = int(0.4 * rate), int(0.1 * rate)
    if len(z) < block:
        z = list(z) + [0.0] * (block - len(z))
    sums, total = [0.0], 0.0
    for v in z:
        total += v * v
        sums.append(total)
    return [(sums[start + block] - sums[start]) / block for start in range(0, len(z) - block + 1, hop)]


def lufs(p):
    return -0.691 + 10 * math.log10(p) if p > 0 else -200.0


def gated_loudness(power):
    """Integrated loudness of blocks' mean squares: those under -70 LUFS
    dropped, then those more than 10 LU under the rest."""
    kept = [p for p in power if lufs(p) > -70]
    if not kept:
        return -200.0
    gate = lufs(sum(kept) / len(kept)) - 10
    kept = [p for p in kept if lufs(p) > gate]
    return lufs(sum(kept) / len(kept))


def loudness_of_weighted(z, rate):
    return gated_loudness(block_powers(z, rate))


def loudness(x, rate):
    """Integrated loudness in LUFS of samples x (-1..1) at rate."""
    return loudness_of_weighted(k_weighted(x, rate), rate)


def db(v):
    return 20 * math.log10(v) if v > 0 else -200.0


def rms_db(x):
    return 10 * math.log10(sum(v * v for v in x) / len(x)) if x and any(x) else -200.0


def peak_db(x):
    return db(max((abs(v) for v in x), default=0.0))


def quietest(x):
    """Where a loop may start: the smallest sample that lies on a slow stretch
    (a sample beside its neighbours), so a start from silence does not jump."""
    best, at = None, 0
    for i in range(1, len(x) - 1):
        score = abs(x[i]) + abs(x[i + 1] - x[i]) + abs(x[i] - x[i - 1])
        if best is None or score < best:
            best, at = score, i
    return at


def main(argv):
    if len(argv) >= 2 and argv[0] == "loudness":
        for path in argv[1:]:
            rate, x = read_wav(path)
            print(f"{loudness(x, rate):.2f} {peak_db(x):.2f}")
        return 0
    if len(argv) == 3 and argv[0] == "gain":
        rate, x = read_wav(argv[1])
        print(f"{float(argv[2]) - loudness(x, rate):.3f}")
        return 0
    if len(argv) == 2 and argv[0] == "quietest":
        rate, x = read_wav(argv[1])
        print(quietest(x))
        return 0
    print(__doc__.split("\n\n")[1], file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
