#!/usr/bin/env python3
"""The settings file under SIGKILL and under a twin writer.

usage: settings_stress.py SETTINGS_WRITER [--kills N] [--twins N] [--stops N]

Kills: a writer is killed at a random moment, N times; after each, the file
must be complete JSON holding integers, its count the old value or a newer
one. Twins: two writers add to their own keys in one file at once, N rounds,
while the file is read over and over; every read must be complete, and in
the end both writers' counts must be there in full. Stops: a writer is
stopped (SIGSTOP) at a random moment, at times while it holds the file's
lock, and a second one adds to its own key meanwhile; the first goes on,
at random either while the second still waits for the lock or once it has
given up, and is then killed. Nothing
may be written while the stopped writer holds the lock, the second writer
must name it when it waits for it, and its count must be there in full,
unless it closed while the first was still stopped and said that its
changes were not saved.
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


def contents(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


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


def stops(writer, rounds, rng):
    lock_wait = "0.2"  # the second writer's patience, to keep the rounds short
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "settings.json")
        want_b, last_a, held, lost = 0, 0, 0, 0
        for r in range(rounds):
            a = subprocess.Popen([writer, path, "a", "-1", lock_wait], stderr=subprocess.PIPE)
            time.sleep(rng.uniform(0.005, 0.03))
            a.send_signal(signal.SIGSTOP)
            os.waitid(os.P_PID, a.pid, os.WSTOPPED | os.WNOWAIT)
            n = rng.randint(1, 5)
            first = contents(path)
            b = subprocess.Popen([writer, path, "b", str(n), lock_wait], stderr=subprocess.PIPE)
            # The second writer's first word: that the stopped one holds the
            # lock, or nothing when it wrote and ended without waiting.
            waits = b.stderr.readline()
            if waits and rng.random() < 0.5:
                # The first writer goes on while the second still waits for it.
                changed = contents(path) != first
                a.send_signal(signal.SIGCONT)
                _, rest = b.communicate()
            else:
                # The second writer ends while the first is still stopped.
                _, rest = b.communicate()
                changed = contents(path) != first
                a.send_signal(signal.SIGCONT)
            err_b = waits + rest
            a.kill()
            _, err_a = a.communicate()
            err_b = err_b.decode()
            if err_a:
                return f"stop round {r + 1}: the stopped writer warned: {err_a.decode()}"
            names_a = f"process {a.pid}" in err_b
            gave_up = "not saved" in err_b
            if err_b and (not names_a or err_b.count("\n") != (2 if gave_up else 1)):
                return f"stop round {r + 1}: the second writer warned: {err_b}"
            if names_a and changed:
                return f"stop round {r + 1}: the file changed while the stopped writer held the lock"
            if b.returncode != (1 if names_a else 0):
                return f"stop round {r + 1}: the second writer exited {b.returncode}"
            held += names_a
            lost += gave_up
            if not gave_up:
                want_b += n
            try:
                got = read(path)
            except ValueError as e:
                return f"stop round {r + 1}: the file is broken: {e}"
            if got.get("b", 0) != want_b:
                return f"stop round {r + 1}: the second writer's count is {got.get('b', 0)}, not {want_b}"
            if got.get("a", 0) < last_a:
                return f"stop round {r + 1}: the first writer's count went back from {last_a} to {got.get('a')}"
            last_a = got.get("a", 0)
        print(f"stops: {rounds} of {rounds} rounds whole; the stopped writer held the lock in {held}, "
              f"and the second writer closed before it went on (its changes not saved, and said so) in {lost}")
    return None


def main() -> int:
    p = argparse.ArgumentParser()
    p.add_argument("writer")
    p.add_argument("--kills", type=int, default=50)
    p.add_argument("--twins", type=int, default=20)
    p.add_argument("--stops", type=int, default=0)
    p.add_argument("--seed", type=int, default=1)
    a = p.parse_args()
    rng = random.Random(a.seed)
    for problem in (kills(a.writer, a.kills, rng), twins(a.writer, a.twins, rng),
                    stops(a.writer, a.stops, rng)):
        if problem:
            print(problem)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
