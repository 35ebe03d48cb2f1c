"""Reads a scene file as the game loads it: with its "include" resolved.

A scene file may include one shared file of the objects every play scene
has ("include": FILE, or {"file": FILE, "with": {NAME: VALUE}}); the shared
file's strings "$NAME" take the values given or its own "defaults", and a
root object with a "parent" becomes the last child of that object of the
scene file (platform/engine/scene_loader.hpp has the whole format). The game
reports every fault of the data; this reader assumes data the game loads.
"""
import copy
import json
import os


def _substitute(value, given):
    if isinstance(value, str) and value.startswith("$") and value[1:] in given:
        return copy.deepcopy(given[value[1:]])
    if isinstance(value, list):
        return [_substitute(v, given) for v in value]
    if isinstance(value, dict):
        return {k: _substitute(v, given) for k, v in value.items()}
    return value


def _find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
    return None


def load(path):
    """The scene document at `path`, its included objects merged in."""
    with open(path, encoding="utf-8") as fh:
        doc = json.load(fh)
    inc = doc.pop("include", None) if isinstance(doc, dict) else None
    if inc is None:
        return doc
    file, given = (inc, {}) if isinstance(inc, str) else (inc["file"], inc.get("with", {}))
    with open(os.path.join(os.path.dirname(path), file), encoding="utf-8") as fh:
        shared = json.load(fh)
    values = dict(shared.get("defaults", {}))
    values.update(given)
    objects = doc.setdefault("objects", [])
    for o in _substitute(shared.get("objects", []), values):
        parent = o.pop("parent", None)
        if parent is None:
            objects.append(o)
        else:
            _find(objects, parent).setdefault("children", []).append(o)
    return doc
