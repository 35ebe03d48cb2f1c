// The platform's tests know no behaviour of the game: each registers its own.
#include "support/engine_fixture.hpp"

namespace sc::test {

Registry fixture_registry() { return {}; }

}  // namespace sc::test
