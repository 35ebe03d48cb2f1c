#!/usr/bin/env python3
"""Checks that no include runs back up a layer.

  check_layers.py ROOT
Each folder below may include only the folders listed for it (its own
included), each quoted include spelled from the root:

  platform/base     base services: nothing else of ours
  platform/engine   the engine: the base
  platform/window   the desktop backend: the engine and the base
  platform/web      the browser backend: the window's renderer and sound too
  core              the game frame: the platform's base and engine
  ads               the ad managers: core and below
  frontend, scenes, decor   the scenes and what they attach: ads and below
  app               the executable: everything
  tests/platform    the platform's tests: the platform alone

Prints every include that breaks a rule and exits 1 if there is one.
"""
import pathlib
import re
import sys

PLATFORM = ["platform/base", "platform/engine"]
GAME = PLATFORM + ["core", "ads"]
ALLOWED = {
    "platform/base": [],
    "platform/engine": ["platform/base"],
    "platform/window": PLATFORM,
    "platform/web": PLATFORM + ["platform/window"],
    "core": PLATFORM,
    "ads": PLATFORM + ["core"],
    "frontend": GAME,
    "scenes": GAME,
    "decor": GAME,
    "app": GAME + ["frontend", "scenes", "decor", "platform/window"],
}
# The platform's tests (not the window's, which play the game in it).
TESTS = {"tests/platform": PLATFORM + ["tests/support", "support"]}
KNOWN = list(ALLOWED) + ["tests", "support"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(path: str) -> str:
    """The folder of ours a root-relative include names ("" for none)."""
    for name in sorted(KNOWN, key=len, reverse=True):
        if path.startswith(name + "/"):
            return "tests/support" if name == "tests" and path.startswith("tests/support/") else name
    return ""


def check(root: pathlib.Path, folder: str, allowed: list, recurse=True) -> list:
    bad = []
    files = (root / folder).rglob("*") if recurse else (root / folder).glob("*")
    for f in sorted(files):
        if f.suffix not in (".cpp", ".hpp", ".h") or not f.is_file():
            continue
        for inc in INCLUDE.findall(f.read_text(errors="replace")):
            target = layer_of(inc)
            if target == folder or target in allowed:
                continue
            why = "not spelled from the root" if not target else f"{target} is not below {folder}"
            bad.append(f"{f.relative_to(root)}: #include \"{inc}\": {why}")
    return bad


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    bad = []
    for folder, allowed in ALLOWED.items():
        bad += check(root, folder, allowed)
    for folder, allowed in TESTS.items():
        bad += check(root, folder, allowed, recurse=False)
    for line in bad:
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
