// The game's tests load scenes naming the game's behaviours.
#include "app/behaviour_registry.hpp"
#include "support/engine_fixture.hpp"

namespace sc::test {

Registry fixture_registry() { return game_registry(); }

}  // namespace sc::test
