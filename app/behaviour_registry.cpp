// Every behaviour class that scene data may name, one line a class.

#include "app/behaviour_registry.hpp"

// --- core ---
// --- ads ---
// --- frontend ---
// --- scenes ---

namespace sc {

Registry game_registry() {
    Registry r;
    // --- core ---
    // --- ads ---
    // --- frontend ---
    // --- scenes ---
    return r;
}

}  // namespace sc
