/*
 * Asks the game entity which levels are open and turns the answer into openings in two stages.
 * Older choices are handled as soon as the answer arrives, while `_current_pos` keeps what must
 * wait for `transitionDone`. `_levels`, `_body_frames` and `_bodies` share one zero-based index,
 * and `_activations` counts the openings still running. A chosen level goes back to the game
 * entity as a unit-select event.
 */
#include "game_engine/units/LevelSelect.h"

#include "game_engine/body/Body.h"
#include "game_engine/error/ErrorTransmittedInvalidParameter.h"
#include "game_engine/error/GameError.h"
#include "game_engine/events/GameEventGameFrameErrorParamater.h"
#include "game_engine/events/GameEventUnitSelectParameter.h"
#include "game_engine/global/Globals.h"

namespace game_engine::units {

RT_REGISTER(LevelSelect, "game_engine.units")

using events::GameEvent;
using events::GameEventUnitSelectParameter;
using runtime::Value;

void LevelSelect::construct() {
  GameFrame::construct();
  game_zone = "level_select";
}

// ---- creation: the choices and the question ----

void LevelSelect::init() {
  GameFrame::init();
  initChildrenComp();
  announceChoices();
}

void LevelSelect::initChildrenComp() {
  std::vector<LevelChoicePtr> found;
  for (const auto& child : children()) {
    if (auto choice = std::dynamic_pointer_cast<LevelChoice>(child)) found.push_back(choice);
  }
  // Sized by the number of choices found, so an unfilled slot stays null and later code has to
  // test for it. With ids 1, 2 and 5, the last gives position 4, outside 0 to 2, and slot 2 stays
  // null.
  _levels.assign(found.size(), nullptr);
  _body_frames.assign(found.size(), Value());
  for (const auto& choice : found) {
    double position = choice->id - 1;
    // The editor numbers the choices 1 to n, each once; any other number has no place.
    if (!(position >= 0 && position < static_cast<double>(found.size()))) continue;
    auto i = static_cast<std::size_t>(position);
    _levels[i] = choice;
    _body_frames[i] = Value(choice->body_frame);
  }
}

void LevelSelect::announceChoices() {
  if (_levels.empty()) return;
  // The listener is added before the question goes out, so an answer given during the dispatch is
  // not missed.
  listenEvent(GameEvent::UNIT_SELECT, runtime::fn(this, &LevelSelect::onSelectAnswer));
  auto query = std::make_shared<GameEventUnitSelectParameter>(GameEventUnitSelectParameter::TYPE_QUERY);
  query->body_frames = _body_frames;
  throwEvent(GameEvent::UNIT_SELECT, query);
}

// ---- the answer ----

std::shared_ptr<body::Body> LevelSelect::bodyFor(uint32_t i) const {
  return with_memory && i < _bodies.size() ? _bodies[i] : nullptr;
}

void LevelSelect::onSelectAnswer(const std::shared_ptr<GameEvent>& event) {
  auto answer = event ? event->paramsAs<GameEventUnitSelectParameter>() : nullptr;
  if (!answer || answer->type != GameEventUnitSelectParameter::TYPE_ANSWER) return;
  _bodies = answer->mem_bodies;
  int32_t newest = answer->pointer;
  // With 8 choices and a pointer of 3, choices 0 to 2 are handled now and 3 waits for the cover.
  // With a pointer of 0 nothing is older, and the test below keeps `newest - 1` from going
  // negative. A pointer outside 0 to 7 goes on to the branches for all levels done.
  if (newest >= 0 && static_cast<uint32_t>(newest) < count()) {
    _current_pos = newest;
    if (single_active) {
      for (int32_t i = 0; i < newest; ++i)
        if (_levels[i]) _levels[i]->lock(bodyFor(static_cast<uint32_t>(i)));
    } else if (newest > 0) {
      activateGroup(static_cast<uint32_t>(newest - 1), false);
    }
  } else if (global::Globals::getObject(GLOBAL_LS_REPLAY).isNullish()) {
    // All levels are done: their opening is shown once in a run, after the cover.
    global::Globals::addObject(Value(true), GLOBAL_LS_REPLAY);
    _current_pos = static_cast<int32_t>(count());
  } else if (count() > 0) {
    // On later visits everything opens without animation, and `_current_pos` is not set here, so
    // no opening is left for the cover.
    activateGroup(count() - 1, false);
  }
  announceDone();
}

// ---- opening ----

void LevelSelect::activateSingle(uint32_t i, bool transform) {
  if (i >= count() || !_levels[i]) return;
  const LevelChoicePtr& choice = _levels[i];
  // Callbacks are added before `activate`, because an opening without animation reports from
  // inside that call.
  choice->addCB(LevelChoice::CB_TYPE_SELECTED, Value(runtime::fn(this, &LevelSelect::onChoiceSelected)));
  choice->addCB(LevelChoice::CB_TYPE_ACTIVATED, Value(runtime::fn(this, &LevelSelect::onChoiceActivated)));
  if (choice->active()) return;
  ++_activations;
  choice->activate(transform, bodyFor(i));
}

void LevelSelect::activateGroup(uint32_t last, bool transform) {
  // For three closed choices opening without animation the count starts at 1, goes to 2 and back
  // for each, and reaches 0 only at the closing call below.
  ++_activations;
  for (uint32_t i = 0; i <= last && i < count(); ++i) activateSingle(i, transform);
  activationFinished();
}

void LevelSelect::onChoiceActivated(const Value&) { activationFinished(); }

void LevelSelect::activationFinished() {
  // Keeps the unsigned count from wrapping below zero on a report that nothing is waiting for.
  if (_activations == 0) return;
  if (--_activations == 0) activationDone();
}

void LevelSelect::transitionDone() {
  GameFrame::transitionDone();
  transformChoices();
}

void LevelSelect::transformChoices() {
  // Must come before the cast, which would turn -1 into 4294967295.
  if (_current_pos < 0) return;
  auto position = static_cast<uint32_t>(_current_pos);
  if (position < count()) activateSingle(position, true);
  else if (position == count() && count() > 0) activateGroup(count() - 1, true);
}

// ---- choosing ----

void LevelSelect::onChoiceSelected(const Value& choice) {
  // Only whole numbers from 0 up pass: a choice whose id was left at 0 reports -1, and its click
  // sends nothing.
  if (!choice.isNumber() || !choice.isInteger()) return;
  double n = choice.toNumber();
  if (n < 0 || n > 4294967295.0) return;
  auto selection = std::make_shared<GameEventUnitSelectParameter>(GameEventUnitSelectParameter::TYPE_SELECTED);
  selection->pointer = static_cast<int32_t>(static_cast<uint32_t>(n));
  throwEvent(GameEvent::UNIT_SELECT, selection);
}

void LevelSelect::handlerGameFrameError(const std::shared_ptr<GameEvent>& event) {
  auto record = event ? event->paramsAs<events::GameEventGameFrameErrorParamater>() : nullptr;
  if (!record || record->type != events::GameEventGameFrameErrorParamater::TYPE_SELECT) return;
  error::GameError::throwError(*runtime::make<error::ErrorTransmittedInvalidParameter>(shared_from_this(), "select"));
}

}  // namespace game_engine::units
