/*
 * The displayed frame doubles as the button's state: init sets it from the sound manager, and a
 * click flips it and writes the result back.
 */
#include "game_engine/buttons/MusicButton.h"

#include "game_engine/sound/SoundManager.h"

namespace game_engine::buttons {

RT_REGISTER(MusicButton, "game_engine.buttons")

void MusicButton::construct() {
  BaseButton::construct();
  stop();
  setMouseChildren(true);
  addCB(CB_TYPE_CLICK, runtime::fn(this, &MusicButton::clickMusic));
}

void MusicButton::init() {
  BaseButton::init();
  initMusic();
}

void MusicButton::initMusic() {
  gotoAndStop(sound::SoundManager::singleton().music_on() ? MUSIC_ON_FRAME : MUSIC_OFF_FRAME);
}

void MusicButton::clickMusic(const runtime::Value&) {
  // Decided from the frame, not the manager: on frame 2 this is true, so the music goes on.
  bool switch_on = currentFrame() != MUSIC_ON_FRAME;
  gotoAndStop(switch_on ? MUSIC_ON_FRAME : MUSIC_OFF_FRAME);
  sound::SoundManager::singleton().music_on(switch_on);
  sound::SoundManager::singleton().rememberSwitches();
}

}  // namespace game_engine::buttons
