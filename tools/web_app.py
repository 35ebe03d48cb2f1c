#!/usr/bin/env python3
"""Makes the installable web app around a browser build.

    tools/web_app.py WEB_DIR ART_DIR

Writes into WEB_DIR, next to the built game:
- icon-192.png, icon-512.png: the job 1 picture of the level select, as is;
- icon-maskable-512.png: the same picture inside the safe zone of a full
  square (phones cut masked icons to their own shape);
- sitecrew.webmanifest: name, icons, landscape, full screen, the main
  menu's colours;
- sw.js: the service worker (platform/web/sw.js) with the build's version
  and the files it caches. The version is a digest of every cached file, so
  a new build is a new worker and an unchanged one is not.
"""
import hashlib
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SW_SOURCE = os.path.join(HERE, "..", "platform", "web", "sw.js")

# The main menu's sky (theme) and its ground's green (behind a masked icon).
THEME = "#aee3fb"
BACKGROUND = "#aee3fb"
MASK_FILL = "#5cc15a"

GAME_FILES = ["sitecrew.html", "sitecrew.js", "sitecrew.wasm", "sitecrew.data.js", "sitecrew.data"]
ICONS = [("icon-192.png", 192, False), ("icon-512.png", 512, False), ("icon-maskable-512.png", 512, True)]


def svg_body(path):
    """The drawing of an SVG file and its viewBox, for nesting in another."""
    with open(path, encoding="utf-8") as fh:
        text = fh.read()
    m = re.search(r"<svg\b[^>]*\bviewBox=\"([^\"]+)\"[^>]*>(.*)</svg>\s*$", text, re.S)
    if not m:
        sys.exit(f"web_app.py: {path} has no <svg viewBox> to nest")
    return m.group(1), m.group(2)


def render(svg_text, size, out):
    r = subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", out],
                       input=svg_text.encode("utf-8"), capture_output=True)
    if r.returncode != 0:
        sys.exit(f"web_app.py: rsvg-convert failed for {out}: {r.stderr.decode(errors='replace')}")


def icon_svg(art, masked):
    view, body = svg_body(os.path.join(art, "job1.svg"))
    if not masked:
        return f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{view}">{body}</svg>'
    # A masked icon keeps only a circle of 80 % of its width: the picture sits
    # inside it on a full square.
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">'
            f'<rect width="100" height="100" fill="{MASK_FILL}"/>'
            f'<svg x="17" y="17" width="66" height="66" viewBox="{view}">{body}</svg></svg>')


def digest(paths):
    h = hashlib.sha256()
    for p in paths:
        h.update(os.path.basename(p).encode())
        with open(p, "rb") as fh:
            for block in iter(lambda: fh.read(1 << 20), b""):
                h.update(block)
    return h.hexdigest()[:16]


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: web_app.py WEB_DIR ART_DIR")
    web, art = sys.argv[1], sys.argv[2]
    for f in GAME_FILES:
        if not os.path.isfile(os.path.join(web, f)):
            sys.exit(f"web_app.py: {web} has no {f}: build the game first")

    for name, size, masked in ICONS:
        render(icon_svg(art, masked), size, os.path.join(web, name))

    manifest = {
        "name": "Site Crew",
        "short_name": "Site Crew",
        "description": "A building site game for small children.",
        "start_url": "sitecrew.html",
        "scope": "./",
        "id": "sitecrew.html",
        "display": "fullscreen",
        "orientation": "landscape",
        "theme_color": THEME,
        "background_color": BACKGROUND,
        "icons": [{"src": name, "sizes": f"{size}x{size}", "type": "image/png",
                   "purpose": "maskable" if masked else "any"} for name, size, masked in ICONS],
    }
    with open(os.path.join(web, "sitecrew.webmanifest"), "w", encoding="utf-8") as fh:
        json.dump(manifest, fh, indent=2)
        fh.write("\n")

    cached = GAME_FILES + ["sitecrew.webmanifest"] + [name for name, _, _ in ICONS]
    version = digest([os.path.join(web, f) for f in cached])
    with open(SW_SOURCE, encoding="utf-8") as fh:
        sw = fh.read()
    sw = sw.replace("'@VERSION@'", json.dumps(version)).replace("'@FILES@'", json.dumps(cached))
    tmp = os.path.join(web, "sw.js.tmp")
    with open(tmp, "w", encoding="utf-8") as fh:
        fh.write(sw)
    os.replace(tmp, os.path.join(web, "sw.js"))
    print(f"web_app.py: version {version}, {len(cached)} files cached")


if __name__ == "__main__":
    main()
