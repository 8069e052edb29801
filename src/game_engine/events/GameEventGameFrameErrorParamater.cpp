/*
 * Registers GameEventGameFrameErrorParamater with the runtime under the name game_engine.events.
 */
#include "game_engine/events/GameEventGameFrameErrorParamater.h"

namespace game_engine::events {

RT_REGISTER(GameEventGameFrameErrorParamater, "game_engine.events")

}  // namespace game_engine::events
