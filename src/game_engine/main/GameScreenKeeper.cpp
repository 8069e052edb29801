// For `--watch`: the screen on show is the frame of the game entity; a reloaded game goes there
// by a next move without a cover, once its game entity is built.

#include "game_engine/events/GameEvent.h"
#include "game_engine/events/GameEventUnitDoneParameter.h"
#include "game_engine/main/Game.h"
#include "runtime/host/LiveReload.h"

namespace game_engine::main {

namespace {

std::shared_ptr<Game> gameIn(runtime::DisplayObject& node) {
  if (auto* game = dynamic_cast<Game*>(&node)) return game->self<Game>();
  auto* container = dynamic_cast<runtime::DisplayContainer*>(&node);
  if (!container) return nullptr;
  for (const auto& child : container->children()) {
    if (auto found = gameIn(*child)) return found;
  }
  return nullptr;
}

constexpr int kTitleFrame = 1;

runtime::Value rememberScreen(runtime::Stage& stage) {
  auto game = gameIn(stage);
  if (!game || game->currentFrame() <= kTitleFrame) return runtime::Value();
  return runtime::Value(game->currentFrame());
}

bool restoreScreen(runtime::Stage& stage, const runtime::Value& screen) {
  auto game = gameIn(stage);
  if (!game || !screen.isNumber()) return false;
  auto move = std::make_shared<events::GameEventUnitDoneParameter>(events::GameEventUnitDoneParameter::TYPE_NEXT);
  move->next_frame = static_cast<uint32_t>(screen.toNumber());
  move->through_LS = false;
  game->dispatchEvent(std::make_shared<events::GameEvent>(events::GameEvent::UNIT_DONE, move));
  return true;
}

const bool registered = [] {
  runtime::LiveReload::setScreenKeeper({rememberScreen, restoreScreen});
  return true;
}();

}  // namespace

}  // namespace game_engine::main
