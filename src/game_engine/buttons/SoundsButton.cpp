/*
 * Treats the shown frame as the current setting: init copies it from the sound manager, and a
 * click inverts it and stores the new value there.
 */
#include "game_engine/buttons/SoundsButton.h"

#include "game_engine/sound/SoundManager.h"

namespace game_engine::buttons {

RT_REGISTER(SoundsButton, "game_engine.buttons")

void SoundsButton::construct() {
  BaseButton::construct();
  stop();
  setMouseChildren(true);
  addCB(CB_TYPE_CLICK, runtime::fn(this, &SoundsButton::clickSounds));
}

void SoundsButton::init() {
  BaseButton::init();
  initSounds();
}

void SoundsButton::initSounds() {
  gotoAndStop(sound::SoundManager::singleton().sounds_on() ? SOUNDS_ON_FRAME : SOUNDS_OFF_FRAME);
}

void SoundsButton::clickSounds(const runtime::Value&) {
  // Frame 1 gives false and switches the effects off; another frame switches them on.
  bool switch_on = currentFrame() != SOUNDS_ON_FRAME;
  gotoAndStop(switch_on ? SOUNDS_ON_FRAME : SOUNDS_OFF_FRAME);
  sound::SoundManager::singleton().sounds_on(switch_on);
  sound::SoundManager::singleton().rememberSwitches();
}

}  // namespace game_engine::buttons
