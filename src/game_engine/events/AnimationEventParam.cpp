/*
 * Registers AnimationEventParam with the runtime under the name game_engine.events.
 */
#include "game_engine/events/AnimationEventParam.h"

namespace game_engine::events {

RT_REGISTER(AnimationEventParam, "game_engine.events")

}  // namespace game_engine::events
