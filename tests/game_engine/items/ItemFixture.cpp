/*
 * Registers the fixtures' probe item with the runtime under "tests.items".
 */
#include "game_engine/items/ItemFixture.h"

namespace items_tests {

RT_REGISTER(ProbeItem, "tests.items")

}  // namespace items_tests
