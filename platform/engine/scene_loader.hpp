#pragma once
// Scene data: one JSON file a scene, DATA_DIR/scenes/NAME.json.
//
// {
//   "include": "shared/play_scene.json"              optional: a shared file, or
//   "include": { "file": "shared/play_scene.json",
//                "with": { "scene": "scene2", "arrow": [-7.6, -0.1, 0] } },
//   "objects": [ OBJECT, ... ]
// }
// OBJECT:
// {
//   "name": "cement",                 required
//   "tag": "tag2",                    default "Untagged"
//   "active": true,
//   "position": [x, y, z],            local position (z optional)
//   "rotation": z | [x, y, z],        degrees
//   "scale": [x, y, z] | s,
//   "sprite":     { "enabled": true, "image": "", "size": [w, h], "color": [r, g, b, a], "order": 0,
//                   "material": "", "clip": [x, y, w, h], "tiled": false, "tile": [w, h],
//                   "collection": ["name", ...],
//                   "sliced": { "image_size": [w, h], "border": [left, bottom, right, top] } },
//                   (a sliced sprite: the image is image_size world units, its borders
//                   keep their size and the rest stretches; takes no clip or tile)
//   "animation":  { "clips": [ { "name": "", "frames": ["img", ...], "fps": 10, "loop": true } ] },
//   "collider":   { "kind": "2d" | "3d", "center": [x, y, z], "size": [w, h, d],
//                   "trigger": false, "enabled": true, "scene_press": false },
//                   (scene_press: the scene script takes presses here by its own
//                   pointer tests, so a press is not answered as "not yet")
//   "audio":      { "clip": "", "length": 1, "loop": false, "volume": 1, "play_on_awake": false },
//   "particles":  { "effect": "", "duration": 1, "lifetime": 1, "loop": false,
//                   "play_on_awake": false, "order": 0, "sound": "" },
//                   (sound: a clip heard while the particles play, looped with them)
//   "animator":   { "enabled": true, "states": [ { "name": "", "length": 1, "loop": false,
//                   "tracks": [ { "target": "", "property": "position", "keys": [[t, v...], ...] } ],
//                   "events": [ { "time": 0, "op": "", "arg": 0 } ] } ] },
//   "camera":     { "size": 5, "background": [r, g, b, a] },
//   "ui_button":  { "size": [w, h], "interactable": true, "target": "object", "op": "operation" },
//   "text":       { "text": "", "size": 0.5, "color": [r, g, b, a], "order": 0, "width": 0 },
//   "behaviours": [ { "class": "drag2", ...fields the class reads... } ],
//   "children":   [ OBJECT, ... ]
// }
//
// An included file holds the objects every play scene has (the cue, "click",
// "Arrow", "next", the ads manager), built after the scene file's own:
// {
//   "defaults": { "camera": "Main Camera" },          optional values of its "$NAME"s
//   "objects": [ OBJECT, ... ]
// }
// Every string "$NAME" in it, wherever it stands, is replaced by the value
// the scene file gives in "with", else by its "defaults"; one given by
// neither is an error, and so is a "with" value the file does not use. A
// root object of the included file may carry "parent": NAME, naming an
// object of the scene file's "objects" list: it is built as that object's
// last child, right after it (the cue under the camera, say); the other
// included objects follow the scene file's. The file is named relative to
// the scene file, inside the scenes folder (no "..", ending in .json); it
// cannot include another. An object name defined in both files, at any
// depth, is an error naming both files.
//
// Unknown keys of an object or a component are errors (they are typos);
// a behaviour's own fields are read by the behaviour. Every error names the
// file and the object, and the scene is not started.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/errors.hpp"

namespace sc {

class Engine;
class GameObject;
class Registry;

struct LoadedScene {
    std::vector<GameObject*> roots;  // in file order
};

// Builds every object of the file into `engine` (load), then resolves the
// behaviours' object references (link). Throws SceneDataError; on error no
// object of the file is left in the engine.
LoadedScene load_scene_file(Engine& engine, const Registry& registry, const std::string& path);

}  // namespace sc
