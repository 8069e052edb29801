/*
 * Turns pointer events into frames, hover callbacks and clicks. Each event goes through
 * handlePointer, which drops it while the button is disabled, to a handler that asks `states_`
 * whether it counts. Accepted ones change the frame and run the callbacks, and a completed press
 * goes on to the base handleClick. The frame is more than looks: a release is judged by the frame
 * shown at that moment.
 */
#include "game_engine/buttons/MovieButton.h"

#include "game_engine/sound/SoundLoader.h"
#include "game_engine/sound/SoundManager.h"
#include "runtime/display/Stage.h"
#include "runtime/events/MouseEvent.h"

namespace game_engine::buttons {

RT_REGISTER(MovieButton, "game_engine.buttons")

void MovieButton::setDefaults() {
  BaseButton::setDefaults();
  _hover_sound = sound::SoundLoader::HOVER_NAME;
}

void MovieButton::construct() {
  BaseButton::construct();
  stop();
  cm->addTypes(runtime::Value::array({CB_TYPE_ROLL_OVER, CB_TYPE_ROLL_OUT}));
  auto hover = runtime::fn(this, &MovieButton::handleHoverSound);
  addCB(CB_TYPE_ROLL_OVER, hover);
  addCB(CB_TYPE_ROLL_OUT, hover);
}

// Leaves out the base init on purpose: its listener sends every release straight to handleClick,
// which would bypass the press rule and click twice on an accepted release.
void MovieButton::init() {
  auto dispatcher = runtime::fn(this, &MovieButton::handlePointer);
  for (const auto* type : {&runtime::MouseEvent::MOUSE_DOWN, &runtime::MouseEvent::MOUSE_UP,
                           &runtime::MouseEvent::ROLL_OVER, &runtime::MouseEvent::ROLL_OUT}) {
    listenWhileVisible(this, *type, dispatcher);
  }
  testInside();
}

void MovieButton::hover_sound(const std::string& name) {
  if (acceptSoundName("MovieButton", name, "hover")) _hover_sound = name;
}

void MovieButton::setEnabled(bool v) {
  BaseButton::setEnabled(v);
  if (!v) gotoAndStop(NORMAL_FRAME);
}

void MovieButton::testInside() {
  runtime::Stage* s = stage();
  if (!s || !s->pointerInside()) return;
  if (!hitTestPoint(s->mouseX(), s->mouseY(), true)) return;
  gotoAndStop(ROLL_FRAME);
  // Set without hover callbacks or sound. A roll-over that follows is then refused as already
  // inside, while the next roll-out is accepted.
  states_.setInside(true);
}

void MovieButton::handlePointer(const runtime::Value& event) {
  if (!enabled()) return;
  auto e = event.as<runtime::MouseEvent>();
  if (!e) return;
  const std::string& type = e->type();
  if (type == runtime::MouseEvent::ROLL_OVER) handleRollOver(event);
  else if (type == runtime::MouseEvent::ROLL_OUT) handleRollOut(event);
  else if (type == runtime::MouseEvent::MOUSE_DOWN) handleMouseDown(event);
  else if (type == runtime::MouseEvent::MOUSE_UP) handleMouseUp(event);
}

runtime::Point MovieButton::localPosition(const runtime::Value& event) const {
  auto e = event.as<runtime::MouseEvent>();
  return e ? globalToLocal({e->stageX, e->stageY}) : runtime::Point{};
}

void MovieButton::handleRollOver(const runtime::Value& event) {
  if (!states_.rollOver()) return;
  gotoAndStop(ROLL_FRAME);
  if (roll_over_function) roll_over_function->call({event});
  cm->call(CB_TYPE_ROLL_OVER, event);
}

void MovieButton::handleRollOut(const runtime::Value& event) {
  auto out = states_.rollOut(localPosition(event));
  if (!out.accepted) return;
  // The click runs ahead of the roll-out callbacks, and the normal frame is set after it whatever
  // the click handlers showed.
  if (out.click) handleClick(event);
  gotoAndStop(NORMAL_FRAME);
  if (roll_out_function) roll_out_function->call({event});
  cm->call(CB_TYPE_ROLL_OUT, event);
}

void MovieButton::handleMouseDown(const runtime::Value& event) {
  states_.press(localPosition(event));
  gotoAndStop(CLICK_FRAME);
}

void MovieButton::handleMouseUp(const runtime::Value& event) {
  // The frame must be read before the next line resets it, since the pressed frame is what lets a
  // direct release through.
  if (!states_.release(currentFrame())) return;
  gotoAndStop(NORMAL_FRAME);
  // Hover is settled before the click. In the other order a one-time button, disabled and put on
  // frame 1 by handleClick, could be moved back to the hover frame here.
  testInside();
  handleClick(event);
}

void MovieButton::handleHoverSound(const runtime::Value& event) {
  auto e = event.as<runtime::Event>();
  if (!e) return;
  auto& manager = sound::SoundManager::singleton();
  if (e->type() == runtime::MouseEvent::ROLL_OVER) {
    manager.playSound(_hover_sound);
  } else if (auto hover = manager.getSound(_hover_sound)) {
    hover->stop();
  }
}

}  // namespace game_engine::buttons
