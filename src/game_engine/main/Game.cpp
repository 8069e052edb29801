/*
 * Carries out what the units ask for through game events. Navigation requests first update the
 * GameState, which settles the path, and then start a transition with two callbacks: one swaps the
 * frame, the other announces the end to the unit. Queries change nothing and are answered at once
 * from the bodies the state keeps, while output requests go to a short-lived Output object. Moves
 * refused with a GameStateError are handled here and do not reach the unit that raised the event.
 */
#include "game_engine/main/Game.h"

#include <cmath>

#include "game_engine/body/Body.h"
#include "game_engine/elements/Output.h"
#include "game_engine/elements/Transition.h"
#include "game_engine/entity/Container.h"
#include "game_engine/events/GameEventGameFrameErrorParamater.h"
#include "game_engine/events/GameEventTransitionParameter.h"
#include "game_engine/events/GameEventUnitDoneParameter.h"
#include "game_engine/events/GameEventUnitErrorParameter.h"
#include "game_engine/events/GameEventUnitMemoryParameter.h"
#include "game_engine/events/GameEventUnitOutputParameter.h"
#include "game_engine/events/GameEventUnitReplayParameter.h"
#include "game_engine/events/GameEventUnitSelectParameter.h"
#include "game_engine/global/Globals.h"
#include "game_engine/info/GameInfo.h"
#include "game_engine/main/GameStateError.h"
#include "game_engine/warnings/ErrorHandler.h"
#include "game_engine/warnings/Warning.h"
#include "runtime/display/Stage.h"

namespace game_engine::main {

RT_REGISTER(Game, "game_engine.main")

using events::GameEvent;
using events::GameEventUnitDoneParameter;
using events::GameEventUnitSelectParameter;

namespace {

// An empty pointer and a kept object that is not a Body both come out as null.
body::BodyPtr asBody(const GameState::BodyPtr& kept) { return std::dynamic_pointer_cast<body::Body>(kept); }

// A frame number read from a loosely typed list entry; none for anything that is not one.
std::optional<uint32_t> frameNumber(const runtime::Value& v) {
  if (!v.isNumber() || !v.isInteger()) return std::nullopt;
  double d = v.toNumber();
  // The range is checked before the cast because converting a double that does not fit into
  // uint32_t is undefined behaviour.
  if (d < 0 || d > 4294967295.0) return std::nullopt;
  return static_cast<uint32_t>(d);
}

}  // namespace

void Game::construct() {
  Entity::construct();
  // The editor-set parameters of the units (and of the mouse trail and particle emitter) are
  // applied by the timeline every time a frame is shown, after its children are constructed.
  if (auto* document = dynamic_cast<runtime::Clip*>(parent())) document->stop();
  stop();
  _state = std::make_unique<GameState>(TITLE_SCREEN_FRAME);

  addEventListener(GameEvent::UNIT_DONE, runtime::fn(this, &Game::onUnitDone));
  addEventListener(GameEvent::UNIT_SELECT, runtime::fn(this, &Game::onUnitSelect));
  addEventListener(GameEvent::UNIT_MEMORY, runtime::fn(this, &Game::onUnitMemory));
  addEventListener(GameEvent::UNIT_OUTPUT, runtime::fn(this, &Game::onUnitOutput));
  addEventListener(GameEvent::UNIT_REPLAY, runtime::fn(this, &Game::onUnitReplay));

  _transition = warnings::ErrorHandler::getChildByType<elements::Transition>(*this);
  if (!_transition) return;  // reported as fatal; only reached where the program goes on
  init();
  // The first unit hears the end of a transition without any cover.
  addCB(CB_TYPE_DELAY_FRAMES, runtime::Value(runtime::fn(this, &Game::transitionEndStep)), runtime::Value(1));
}

// ---- moving between units ----

void Game::startUnit(uint32_t frame, bool no_transition) {
  // The target is kept in a member because fillStep takes no arguments and runs only when the
  // transition calls it. With no_transition the number 0 is passed on, and _transition_no keeps
  // its value for later moves.
  _next_frame = frame;
  _transition->go(no_transition ? 0 : _transition_no, runtime::fn(this, &Game::fillStep),
                  runtime::fn(this, &Game::transitionEndStep));
}

void Game::fillStep() {
  if (auto* s = stage()) s->setPointerVisible(true);
  // Leaving the frame and coming back builds fresh instances: a replay, or a back move to
  // the frame on show, starts its unit afresh.
  if (static_cast<int>(_next_frame) == currentFrame()) gotoAndStop(static_cast<int>(TITLE_SCREEN_FRAME));
  gotoAndStop(static_cast<int>(_next_frame));
}

void Game::transitionEndStep() {
  dispatchEvent(std::make_shared<GameEvent>(
      GameEvent::TRANSITION,
      std::make_shared<events::GameEventTransitionParameter>(events::GameEventTransitionParameter::TYPE_DONE)));
}

void Game::answer(const std::string& type, std::shared_ptr<events::GameEventParameter> params) {
  dispatchEvent(std::make_shared<GameEvent>(type, std::move(params)));
}

// ---- unit done ----

void Game::onUnitDone(const std::shared_ptr<GameEvent>& event) {
  auto params = event->paramsAs<GameEventUnitDoneParameter>();
  if (!params) return;
  // The number outlives this event: a later level choice, or a replay with transition, uses the
  // one sent with the last done event.
  _transition_no = params->transition_no;
  if (params->type == GameEventUnitDoneParameter::TYPE_CREDITS) stepCredits();
  else if (params->type == GameEventUnitDoneParameter::TYPE_BACK) stepBack(params->count);
  else if (params->type == GameEventUnitDoneParameter::TYPE_NEXT) stepNext(*params);
}

void Game::stepCredits() {
  try {
    _state->stepForward(false, CREDITS_FRAME, nullptr);
  } catch (const GameStateError&) {
    // Only reachable from a credits screen that offers a credits button: the state keeps its
    // path, the credits are shown again.
    warnings::Warning::show("Game", "The credits are already on the current path");
  }
  startUnit(CREDITS_FRAME);
}

void Game::stepBack(uint32_t count) {
  uint32_t frame = 0;
  // Going back past the start of a level ends at the level select: with two units on its path and
  // a count of 3, the first step gives the first unit's frame, the second gives 0 and the loop
  // stops. On level 0 the state keeps answering its first frame instead.
  for (uint32_t i = 0; i < count; ++i) {
    frame = _state->stepBack();
    if (frame == 0) break;
  }
  startUnit(frame > 0 ? frame : LEVEL_SELECT_FRAME);
}

void Game::stepNext(const GameEventUnitDoneParameter& params) {
  try {
    _state->stepForward(params.through_LS, params.next_frame, params.body);
  } catch (const GameStateError& e) {
    if (e.code() == GameState::ERROR_LOOP)
      answer(GameEvent::UNIT_ERROR, std::make_shared<events::GameEventUnitErrorParameter>(
                                        events::GameEventUnitErrorParameter::TYPE_NEXT_FRAME));
  }
  // through_LS wins over next_frame: with through_LS set and next_frame 7, frame 3 is shown, while
  // the state may have stored 7 as the first unit of a newly opened level.
  startUnit(params.through_LS || params.next_frame == 0 ? LEVEL_SELECT_FRAME : params.next_frame);
}

// ---- level select ----

void Game::onUnitSelect(const std::shared_ptr<GameEvent>& event) {
  auto params = event->paramsAs<GameEventUnitSelectParameter>();
  if (!params) return;
  // The answer goes out under the same event name and so comes back to this listener; its type
  // matches neither branch, which ends the exchange.
  if (params->type == GameEventUnitSelectParameter::TYPE_QUERY) answerSelectQuery(*params);
  else if (params->type == GameEventUnitSelectParameter::TYPE_SELECTED) select(params->pointer);
}

void Game::answerSelectQuery(const GameEventUnitSelectParameter& query) {
  auto reply = std::make_shared<GameEventUnitSelectParameter>(GameEventUnitSelectParameter::TYPE_ANSWER);
  // Index of the newest opened level, such as 2 for three levels; it is -1 when all is done and
  // also when no level has been opened.
  reply->pointer = _state->all_done ? -1 : static_cast<int32_t>(_state->getLSLength()) - 1;
  // Position i of the reply belongs to level i + 1. With three levels and body_frames {0, 12},
  // level 1 gets the body of the unit it was last left from, level 2 the body kept for frame 12,
  // and level 3, having no entry, is treated like level 1. An entry that is no valid frame number
  // gives null.
  for (uint32_t i = 0; i < _state->ls_end.size(); ++i) {
    const runtime::Value wanted = i < query.body_frames.size() ? query.body_frames[i] : runtime::Value();
    bool names_frame = i < query.body_frames.size() && !(wanted.isNumber() && wanted.toNumber() == 0);
    if (names_frame) {
      auto frame = frameNumber(wanted);
      reply->mem_bodies.push_back(frame ? asBody(_state->getBodyFrame(*frame)) : nullptr);
    } else {
      reply->mem_bodies.push_back(asBody(_state->getBodyIndex(i)));
    }
  }
  answer(GameEvent::UNIT_SELECT, reply);
}

void Game::select(int32_t pointer) {
  uint32_t frame = 0;
  try {
    // A negative choice becomes a very large one, and so fails.
    frame = _state->stepSelect(static_cast<uint32_t>(pointer));
  } catch (const GameStateError& e) {
    if (e.code() == GameState::ERROR_SELECTED)
      answer(GameEvent::GAME_FRAME_ERROR, std::make_shared<events::GameEventGameFrameErrorParamater>(
                                              events::GameEventGameFrameErrorParamater::TYPE_SELECT));
    // The state refused before changing anything, so the frame on show simply stays.
    return;
  }
  startUnit(frame);
}

// ---- memory, output, replay ----

void Game::onUnitMemory(const std::shared_ptr<GameEvent>& event) {
  using events::GameEventUnitMemoryParameter;
  auto params = event->paramsAs<GameEventUnitMemoryParameter>();
  // Besides unrelated events, this filters out the game's own answer, which is dispatched under
  // the same name.
  if (!params || params->type != GameEventUnitMemoryParameter::TYPE_QUERY) return;
  auto reply = std::make_shared<GameEventUnitMemoryParameter>(GameEventUnitMemoryParameter::TYPE_ANSWER);
  // The bodies stand in the order of the requests, with null where nothing is kept, so a unit can
  // match them by position.
  for (const auto& kept : _state->getBodiesFrames(params->requests)) reply->bodies.push_back(asBody(kept));
  answer(GameEvent::UNIT_MEMORY, reply);
}

void Game::onUnitOutput(const std::shared_ptr<GameEvent>& event) {
  using events::GameEventUnitOutputParameter;
  auto params = event->paramsAs<GameEventUnitOutputParameter>();
  if (!params || !params->mc) return;
  elements::Output output(params->mc);
  if (params->type == GameEventUnitOutputParameter::TYPE_SAVE) output.save(saveName(), params->rect);
  else if (params->type == GameEventUnitOutputParameter::TYPE_PRINT) output.print(false);
}

void Game::onUnitReplay(const std::shared_ptr<GameEvent>& event) {
  using events::GameEventUnitReplayParameter;
  auto params = event->paramsAs<GameEventUnitReplayParameter>();
  if (!params || params->type != GameEventUnitReplayParameter::TYPE_REPLAY) return;
  // The target is the frame on show, so fillStep goes through the title frame to rebuild the unit.
  // The state is not touched: the path and the kept bodies stay as they were.
  startUnit(static_cast<uint32_t>(currentFrame()), !params->with_transition);
}

std::string Game::saveName() const {
  // Without a game information record the save service proposes its own fallback name.
  auto info = global::Globals::getInfo();
  return info ? info->save_name() : std::string();
}

}  // namespace game_engine::main
