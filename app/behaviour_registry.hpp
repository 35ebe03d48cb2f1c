#pragma once

#include "platform/registry.hpp"

namespace sc {

// Every behaviour class the scene data may name.
Registry game_registry();

}  // namespace sc
