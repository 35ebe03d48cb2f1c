#pragma once

#include "platform/engine/registry.hpp"

namespace sc {

// Every behaviour class the scene data may name.
Registry game_registry();

}  // namespace sc
