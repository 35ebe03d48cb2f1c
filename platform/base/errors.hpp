#pragma once

#include <stdexcept>
#include <string>

namespace sc {

// A script asked for something the scene lacks (an object by name, a sprite
// on an object). The engine catches it at the handler boundary, writes it to
// the debug log and goes on with the next handler: the game never stops.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A scene file that cannot be used: malformed, unknown class, missing or
// mistyped field. The message names the file and the object.
struct SceneDataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace sc
