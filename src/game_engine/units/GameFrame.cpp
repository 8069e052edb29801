/*
 * Gives a screen its standard behaviour: button presses become game events or outgoing links, and
 * answers come back through listeners on the parent. construct wires the buttons and listeners;
 * create then disables the movie buttons, asks for kept bodies and calls init. When a finished
 * transition is reported, the buttons are enabled again and transitionDone runs. Everything the
 * screen asks of the game goes through throwEvent, which lets one move request pass and drops
 * later ones.
 */
#include "game_engine/units/GameFrame.h"

#include "game_engine/body/Body.h"
#include "game_engine/body/ReplaceableBody.h"
#include "game_engine/buttons/BackButton.h"
#include "game_engine/buttons/BaseButton.h"
#include "game_engine/buttons/CreditsButton.h"
#include "game_engine/buttons/MovieButton.h"
#include "game_engine/entity/Container.h"
#include "game_engine/events/GameEventGameFrameErrorParamater.h"
#include "game_engine/events/GameEventTransitionParameter.h"
#include "game_engine/events/GameEventUnitMemoryParameter.h"
#include "game_engine/events/GameEventUnitOutputParameter.h"
#include "game_engine/events/GameEventUnitSelectParameter.h"
#include "game_engine/global/Globals.h"
#include "game_engine/info/GameInfo.h"
#include "game_engine/sound/SoundManager.h"
#include "game_engine/network/OutgoingLink.h"

namespace game_engine::units {

using buttons::BaseButton;
using events::GameEvent;

RT_REGISTER(GameFrame, "game_engine.units")

void GameFrame::describe(runtime::ClassBuilder<GameFrame>& b) { b.field("transition_no", &GameFrame::transition_no); }

void GameFrame::setDefaults() {
  entity::ZonedEntity::setDefaults();
  disable_buttons_before_trans_done = DEFAULT_DISABLE_BUTTONS_BEFORE_TRANS_DONE;
}

void GameFrame::construct() {
  entity::ZonedEntity::construct();
  stop();
  // Effects never run on from one screen into the next; the music plays on.
  sound::SoundManager::singleton().stopAllSounds();
  BaseButton::setButtonNameClick(*this, CREDITS_BUTTON, runtime::fn(this, &GameFrame::clickCredits), true);
  BaseButton::setButtonNameClick(*this, BACK_BUTTON, runtime::fn(this, &GameFrame::clickBack), true);
  BaseButton::setButtonNameClick(*this, FACEBOOK_BUTTON, runtime::fn(this, &GameFrame::clickFacebook));
  BaseButton::setButtonNameClick(*this, MORE_GAMES_BUTTON, runtime::fn(this, &GameFrame::clickMoreGames));
  BaseButton::setButtonNameClick(*this, LOGO_NAME, runtime::fn(this, &GameFrame::clickLogo));
  BaseButton::setButtonNameClick(*this, KORVEL_LOGO_NAME, runtime::fn(this, &GameFrame::clickKorvelLogo));
  listenEvent(GameEvent::GAME_FRAME_ERROR, runtime::fn(this, &GameFrame::onGameFrameError));
  listenEvent(GameEvent::TRANSITION, runtime::fn(this, &GameFrame::onTransition));
}

void GameFrame::create() {
  entity::ZonedEntity::create();
  if (disable_buttons_before_trans_done) enableMovieButtons(false);
  // Asked before init, so when the answer comes during the dispatch itself, init already finds the
  // kept bodies in place.
  queryKeptBodies();
  init();
  _cache_as_bitmap = std::make_unique<util::CacheAsBitmap>(*this);
}

void GameFrame::destroy() {
  // Null when the screen is destroyed before create has reached its end.
  if (_cache_as_bitmap) _cache_as_bitmap->deleteAll();
  entity::ZonedEntity::destroy();
}

// Chooses by the button's class, not its instance name, so a smart button works under whatever
// name it has; other classes get no handler here.
runtime::FunctionPtr GameFrame::getHandler(BaseButton& button) {
  if (button.isInstanceOf(buttons::CreditsButton::classInfo())) return runtime::fn(this, &GameFrame::clickCredits);
  if (button.isInstanceOf(buttons::BackButton::classInfo())) return runtime::fn(this, &GameFrame::clickBack);
  return nullptr;
}

// ---- events ----

void GameFrame::throwEvent(const std::string& type, std::shared_ptr<events::GameEventParameter> record) {
  if (asksForAMove(type, record.get())) {
    // The screen stays on show until the cover is full: a later press (a second tap, a button
    // that was under the finger) must not send the child elsewhere than first chosen.
    if (_move_asked) return;
    // Set before the dispatch, so a move asked for from inside a listener of this event is already
    // refused. Nothing in this class resets it: a screen that has asked once stays silent about
    // moves, while output and memory events still pass.
    _move_asked = true;
  }
  dispatchEvent(std::make_shared<GameEvent>(type, std::move(record), true));
}

bool GameFrame::asksForAMove(const std::string& type, const events::GameEventParameter* record) {
  if (type == GameEvent::UNIT_DONE || type == GameEvent::UNIT_REPLAY) return true;
  // Selection events with another record type, or with no record, are not moves; they neither use
  // up the single request nor get blocked by it.
  return type == GameEvent::UNIT_SELECT && record && record->type == events::GameEventUnitSelectParameter::TYPE_SELECTED;
}

void GameFrame::listenEvent(const std::string& type, const runtime::FunctionPtr& handler) {
  // The parent is read at this moment, so the screen must already be under the game entity when
  // construct runs.
  listenWhileVisible(parent(), type, handler);
}

std::shared_ptr<events::GameEventUnitDoneParameter> GameFrame::buildUnitDoneEventParam(const std::string& type) const {
  auto record = std::make_shared<events::GameEventUnitDoneParameter>(type);
  record->transition_no = transition_no;
  return record;
}

void GameFrame::onGameFrameError(const std::shared_ptr<GameEvent>& event) { handlerGameFrameError(event); }

void GameFrame::onTransition(const std::shared_ptr<GameEvent>& event) {
  auto record = event ? event->paramsAs<events::GameEventTransitionParameter>() : nullptr;
  // Other stages of a transition, and events without a record, leave the buttons as they are.
  if (!record || record->type != events::GameEventTransitionParameter::TYPE_DONE) return;
  // At once when already created, otherwise right after the creation.
  addCB(CB_TYPE_AFTER_CREATE, runtime::fn(this, &GameFrame::afterArrivingCover));
}

void GameFrame::afterArrivingCover() {
  // The buttons come back before the hook, so an override of transitionDone can still disable some
  // of them.
  if (disable_buttons_before_trans_done) enableMovieButtons(true);
  transitionDone();
}

void GameFrame::enableMovieButtons(bool v) {
  // Looks at direct children only; a movie button nested deeper in the screen keeps its state.
  for (const auto& child : children()) {
    if (auto button = std::dynamic_pointer_cast<buttons::MovieButton>(child)) button->setEnabled(v);
  }
}

// ---- kept bodies ----

void GameFrame::queryKeptBodies() {
  _replaceable_bodies.clear();
  using events::GameEventUnitMemoryParameter;
  auto query = std::make_shared<GameEventUnitMemoryParameter>(GameEventUnitMemoryParameter::TYPE_QUERY);
  // Each placeholder and its requested unit are appended together, so both lists share one index,
  // by which onMemory matches the answer.
  for (const auto& node : container->getChildrenByTypeRecursively(&body::ReplaceableBody::classInfo())) {
    auto placeholder = std::dynamic_pointer_cast<body::ReplaceableBody>(node);
    _replaceable_bodies.push_back(placeholder);
    query->requests.push_back(placeholder->unit);
  }
  // Attached before the query is thrown, since the answer may arrive while the query is still
  // being dispatched.
  listenEvent(GameEvent::UNIT_MEMORY, runtime::fn(this, &GameFrame::onMemory));
  throwEvent(GameEvent::UNIT_MEMORY, query);
}

void GameFrame::onMemory(const std::shared_ptr<GameEvent>& event) {
  using events::GameEventUnitMemoryParameter;
  auto answer = event ? event->paramsAs<GameEventUnitMemoryParameter>() : nullptr;
  // Query and answer share one event type, and the screen's own query bubbles up to the parent it
  // listens on, so the record type must tell them apart.
  if (!answer || answer->type != GameEventUnitMemoryParameter::TYPE_ANSWER) return;
  // The copy holds the placeholders and their order steady should a replacement lead to a change
  // of the member list.
  auto placeholders = _replaceable_bodies;
  // Stops at the shorter list and skips null entries: with three placeholders and an answer of one
  // body and one null, only the first is replaced.
  for (std::size_t i = 0; i < placeholders.size() && i < answer->bodies.size(); ++i) {
    if (answer->bodies[i]) answer->bodies[i]->replaceBody(placeholders[i]);
  }
}

// ---- moves and output ----

void GameFrame::goBack(uint32_t steps, bool with_transition) {
  auto record = buildUnitDoneEventParam(events::GameEventUnitDoneParameter::TYPE_BACK);
  // A count of 0 would ask for no move, so it is raised to 1; goBack(0, false) sends count 1 with
  // transition 0.
  record->count = steps < 1 ? 1 : steps;
  if (!with_transition) record->transition_no = 0;
  throwEvent(GameEvent::UNIT_DONE, record);
}

void GameFrame::goCredits() {
  throwEvent(GameEvent::UNIT_DONE, buildUnitDoneEventParam(events::GameEventUnitDoneParameter::TYPE_CREDITS));
}

// Output is not a move, so a screen can save or print repeatedly, even after it has asked to
// leave. Without a rectangle the record carries an empty one, and the choice of area is left to
// the receiver.
void GameFrame::save(const runtime::ClipPtr& clip, std::optional<runtime::Rectangle> rect) {
  using events::GameEventUnitOutputParameter;
  auto record = std::make_shared<GameEventUnitOutputParameter>(GameEventUnitOutputParameter::TYPE_SAVE);
  record->mc = clip;
  record->rect = rect;
  throwEvent(GameEvent::UNIT_OUTPUT, record);
}

void GameFrame::print(const runtime::ClipPtr& clip) {
  using events::GameEventUnitOutputParameter;
  auto record = std::make_shared<GameEventUnitOutputParameter>(GameEventUnitOutputParameter::TYPE_PRINT);
  record->mc = clip;
  throwEvent(GameEvent::UNIT_OUTPUT, record);
}

// ---- links ----

std::string GameFrame::zoneText() const { return game_zone.isNullish() ? std::string() : game_zone.toString(); }

void GameFrame::navigateFacebook() {
  auto info = global::Globals::getInfo();
  // Without game info the link is still requested, with no address, instead of the info being
  // dereferenced.
  network::OutgoingLink::address(info ? std::optional<std::string>(info->facebook_url()) : std::nullopt, zoneText(),
                        FACEBOOK_BUTTON);
}

void GameFrame::navigateMoreGames() { network::OutgoingLink::portal(zoneText(), "", zoneText(), MORE_GAMES_BUTTON); }

void GameFrame::navigateLogo() { network::OutgoingLink::portal(LOGO_NAME, "", zoneText(), LOGO_NAME); }

void GameFrame::navigateKorvelLogo() {
  auto info = global::Globals::getInfo();
  network::OutgoingLink::address(info ? std::optional<std::string>(info->korvel_studios_url()) : std::nullopt, zoneText(),
                        KORVEL_LOGO_NAME);
}

// One step back with the screen's own cover. Repeated presses need no check here because
// throwEvent drops them.
void GameFrame::clickBack() { goBack(); }
void GameFrame::clickCredits() { goCredits(); }
void GameFrame::clickFacebook() { navigateFacebook(); }
void GameFrame::clickMoreGames() { navigateMoreGames(); }
void GameFrame::clickLogo() { navigateLogo(); }
void GameFrame::clickKorvelLogo() { navigateKorvelLogo(); }

}  // namespace game_engine::units
