/*
 * Turns next and replay clicks into game events that carry the unit's settings to the game entity.
 * Clicks arrive by two routes, buttons wired by instance name and smart buttons asking
 * `getHandler`, and both end in the same click methods. An error alert about the next frame comes
 * back through the listener added at construction.
 */
#include "game_engine/units/Unit.h"

#include "game_engine/body/Body.h"
#include "game_engine/buttons/BaseButton.h"
#include "game_engine/buttons/NextButton.h"
#include "game_engine/buttons/ReplayButton.h"
#include "game_engine/error/ErrorUnitInvalidParameter.h"
#include "game_engine/error/GameError.h"
#include "game_engine/events/GameEventUnitErrorParameter.h"
#include "game_engine/events/GameEventUnitReplayParameter.h"

namespace game_engine::units {

using buttons::BaseButton;
using events::GameEvent;

RT_REGISTER(Unit, "game_engine.units")

void Unit::describe(runtime::ClassBuilder<Unit>& b) {
  b.field("next_frame", &Unit::next_frame);
  b.field("through_LS", &Unit::through_LS);
}

void Unit::construct() {
  GameFrame::construct();
  // The handlers point to virtual methods, so a subclass that overrides `clickNext` or
  // `clickReplay` gets these clicks without wiring the buttons again.
  BaseButton::setButtonNameClick(*this, NEXT_BUTTON, runtime::fn(this, &Unit::clickNext), true);
  BaseButton::setButtonNameClick(*this, REPLAY_BUTTON, runtime::fn(this, &Unit::clickReplay), true);
  listenEvent(GameEvent::UNIT_ERROR, runtime::fn(this, &Unit::onUnitError));
}

runtime::FunctionPtr Unit::getHandler(BaseButton& button) {
  // Matches by class, not by name; a button of another kind is left to the base screen.
  if (button.isInstanceOf(buttons::NextButton::classInfo())) return runtime::fn(this, &Unit::clickNext);
  if (button.isInstanceOf(buttons::ReplayButton::classInfo())) return runtime::fn(this, &Unit::clickReplay);
  return GameFrame::getHandler(button);
}

void Unit::goNext(const std::shared_ptr<body::Body>& body, uint32_t other_next_frame) {
  auto record = buildUnitDoneEventParam(events::GameEventUnitDoneParameter::TYPE_NEXT);
  record->body = body;
  // With `next_frame` 4, an argument of 7 leads to 7 and an argument of 0 to 4. Since 0 means "not
  // given", a caller cannot use it to override a nonzero frame.
  record->next_frame = other_next_frame != 0 ? other_next_frame : next_frame;
  record->through_LS = through_LS;
  throwEvent(GameEvent::UNIT_DONE, record);
}

void Unit::goReplay(bool with_transition) {
  using events::GameEventUnitReplayParameter;
  auto record = std::make_shared<GameEventUnitReplayParameter>(GameEventUnitReplayParameter::TYPE_REPLAY);
  record->with_transition = with_transition;
  throwEvent(GameEvent::UNIT_REPLAY, record);
}

void Unit::clickNext() { goNext(); }
void Unit::clickReplay() { goReplay(); }

void Unit::onUnitError(const std::shared_ptr<GameEvent>& event) {
  auto record = event ? event->paramsAs<events::GameEventUnitErrorParameter>() : nullptr;
  // Other kinds of unit error pass by without effect; this one is raised as an error naming the
  // parameter at fault.
  if (!record || record->type != events::GameEventUnitErrorParameter::TYPE_NEXT_FRAME) return;
  error::GameError::throwError(*runtime::make<error::ErrorUnitInvalidParameter>(shared_from_this(), "next_frame"));
}

}  // namespace game_engine::units
