/*
 * Registers the placeholder and exposes `unit` as a field under that name.
 */
#include "game_engine/body/ReplaceableBody.h"

namespace game_engine::body {

RT_REGISTER(ReplaceableBody, "game_engine.body")

void ReplaceableBody::describe(runtime::ClassBuilder<ReplaceableBody>& b) { b.field("unit", &ReplaceableBody::unit); }

}  // namespace game_engine::body
