#!/usr/bin/env python3
"""The settings file under SIGKILL and under a twin writer.

usage: settings_stress.py SETTINGS_WRITER [--kills N] [--twins N]

Kills: a writer is killed at a random moment, N times; after each, the file
must be complete JSON holding integers, its count the old value or a newer
one. Twins: two writers add to their own keys in one file at once, N rounds,
while the file is read over and over; every read must be complete, and in
the end both writers' counts must be there in full.
"""
import argparse
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time


def read(path):
    with open(path, "rb") as f:
        doc = json.loads(f.read())
    if not isinstance(doc, dict) or not all(isinstance(v, int) for v in doc.values()):
        raise ValueError(f"not an object of integers: {doc!r}")
    return doc


def kills(writer, rounds, rng):
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "settings.json")
        last = 0
        for r in range(rounds):
            p = subprocess.Popen([writer, path, "count"], stderr=subprocess.PIPE)
            time.sleep(rng.uniform(0, 0.03))
            p.send_signal(signal.SIGKILL)
            _, err = p.communicate()
            if err:
                return f"kill {r + 1}: the writer warned: {err.decode()}"
            if not os.path.exists(path):
                continue  # killed before its first write
            try:
                now = read(path).get("count", 0)
            except ValueError as e:
                return f"kill {r + 1}: the file is broken: {e}"
            if now < last:
                return f"kill {r + 1}: count went back from {last} to {now}"
            last = now
        print(f"kills: {rounds} of {rounds} survived, the count reached {last}")
    return None


def twins(writer, rounds, rng):
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "settings.json")
        want = {"a": 0, "b": 0}
        reads = 0
        for r in range(rounds):
            n = {k: rng.randint(1, 40) for k in want}
            procs = [subprocess.Popen([writer, path, k, str(n[k])], stderr=subprocess.PIPE) for k in want]
            while any(p.poll() is None for p in procs):
                if os.path.exists(path):
                    try:
                        read(path)
                        reads += 1
                    except ValueError as e:
                        return f"twin round {r + 1}: a read found the file broken: {e}"
            for p in procs:
                err = p.stderr.read()
                if p.returncode != 0 or err:
                    return f"twin round {r + 1}: a writer failed ({p.returncode}): {err.decode()}"
            for k in want:
                want[k] += n[k]
            got = read(path)
            if any(got.get(k) != v for k, v in want.items()):
                return f"twin round {r + 1}: expected {want}, the file holds {got}"
        print(f"twins: {rounds} of {rounds} rounds whole, {reads} reads in between all complete")
    return None


def main() -> int:
    p = argparse.ArgumentParser()
    p.add_argument("writer")
    p.add_argument("--kills", type=int, default=50)
    p.add_argument("--twins", type=int, default=20)
    p.add_argument("--seed", type=int, default=1)
    a = p.parse_args()
    rng = random.Random(a.seed)
    for problem in (kills(a.writer, a.kills, rng), twins(a.writer, a.twins, rng)):
        if problem:
            print(problem)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
