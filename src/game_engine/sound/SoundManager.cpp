/*
 * Keeps registered sounds by class name in two maps, effects and music, and drives their playing
 * through ExtSound wrappers. Loaders add sounds first; plays and track changes then look them up
 * by name and ignore names not found. The two switches work by muting, so what plays keeps its
 * place, and they reach the preference store only when asked to. One instance is attached to the
 * current player.
 */
#include "game_engine/sound/SoundManager.h"

#include "game_engine/error/ErrorSingleton.h"
#include "game_engine/error/GameError.h"
#include "runtime/services/Services.h"
#include "runtime/core/Player.h"

namespace game_engine::sound {

RT_REGISTER(SoundManager, "game_engine.sound")

SoundManager::SoundManager() = default;

void SoundManager::construct() {
  util::BaseSingleton::construct();
  if (isLocked()) error::GameError::throwError(*runtime::make<error::ErrorSingleton>(shared_from_this()));
}

namespace {
struct TheSoundManager {
  std::shared_ptr<SoundManager> instance;
};
}  // namespace

SoundManager& SoundManager::singleton() { return *singletonIn(runtime::Player::current().attached<TheSoundManager>().instance); }

std::string SoundManager::nameOf(const LibrarySound& sound) { return sound.qualifiedClassName(); }

ExtSoundPtr SoundManager::wrap(const LibrarySoundPtr& sound, double volume) const {
  // A sound still arriving is kept: it plays once its data is there.
  if (!sound || (!sound->data() && !sound->arriving())) return nullptr;
  auto ext = runtime::make<ExtSound>(sound);
  // ExtSound ignores a volume outside 0 to 1, so the -1 that addMusic passes by default leaves the
  // wrapper at its initial 1.
  ext->setVolume(volume);
  return ext;
}

bool SoundManager::addSound(const LibrarySoundPtr& sound, double volume) {
  auto ext = wrap(sound, volume);
  if (!ext) return false;
  // Registering a name again replaces its wrapper; the old one stops its current playing when its
  // last holder lets go.
  effects_[nameOf(*sound)] = ext;
  return true;
}

bool SoundManager::addMusic(const LibrarySoundPtr& music, double volume) {
  auto ext = wrap(music, volume);
  if (!ext) return false;
  // Looping is set before any play, since the mixer is told to loop or play once at the start.
  ext->setLoop(true);
  music_[nameOf(*music)] = ext;
  return true;
}

ExtSoundPtr SoundManager::getSound(const std::string& name) const {
  auto it = effects_.find(name);
  return it == effects_.end() ? nullptr : it->second;
}

ExtSoundPtr SoundManager::getMusic(const std::string& name) const {
  auto it = music_.find(name);
  return it == music_.end() ? nullptr : it->second;
}

ExtSoundPtr SoundManager::currentTrack() const { return current_music_.empty() ? nullptr : getMusic(current_music_); }

void SoundManager::setMusic(const std::string& name) {
  auto track = getMusic(name);
  if (!track || name == current_music_) return;
  if (auto current = currentTrack()) current->stop();
  track->play();
  if (!music_on_) track->setMute(true);
  // The name changes last: currentTrack looks it up, and the stop above must still find the old
  // track.
  current_music_ = name;
}

void SoundManager::music_on(bool v) {
  // Only the current track is muted or unmuted here; setMusic mutes a track it starts while the
  // switch is off.
  if (auto track = currentTrack()) track->setMute(!v);
  music_on_ = v;
}

void SoundManager::sounds_on(bool v) {
  for (auto& [name, effect] : effects_) effect->setMute(!v);
  sounds_on_ = v;
}

void SoundManager::restoreSwitches() {
  auto& store = runtime::services::Services::current().preferences;
  if (!store) return;
  // Only the stored text "false" switches off; a missing value or any other text counts as on.
  music_on(store->get(MUSIC_PREFERENCE).value_or("true") != "false");
  sounds_on(store->get(SOUNDS_PREFERENCE).value_or("true") != "false");
}

void SoundManager::rememberSwitches() const {
  auto& store = runtime::services::Services::current().preferences;
  if (!store) return;
  store->set(MUSIC_PREFERENCE, music_on_ ? "true" : "false");
  store->set(SOUNDS_PREFERENCE, sounds_on_ ? "true" : "false");
}

void SoundManager::startEffect(const std::string& name, double volume, bool loop, bool overlap) {
  auto effect = getSound(name);
  if (!effect) return;
  // -1 (the default) is not a valid volume, so the play leaves the volume as it is.
  effect->play(ExtSound::Properties{volume, loop, overlap});
  // Muting follows the play because a valid volume given to it, such as 0.5, is set by the play
  // and would lift an earlier mute.
  if (!sounds_on_) effect->setMute(true);
}

void SoundManager::playSound(const std::string& name, double volume, bool overlap) {
  // Looping is passed as false rather than left out, so even an effect set to loop plays just once
  // here.
  startEffect(name, volume, false, overlap);
}

void SoundManager::loopSound(const std::string& name, double volume, bool overlap) {
  startEffect(name, volume, true, overlap);
}

void SoundManager::stopAllSounds() {
  for (auto& [name, effect] : effects_) effect->stop();
}

void SoundManager::muteSounds() {
  // Unlike sounds_on(false), this leaves the switch as it is, which is what lets unMuteSounds
  // bring the effects back.
  for (auto& [name, effect] : effects_) effect->setMute(true);
}

void SoundManager::unMuteSounds() {
  if (!sounds_on_) return;
  for (auto& [name, effect] : effects_) effect->setMute(false);
}

void SoundManager::muteMusic() {
  if (auto track = currentTrack()) track->setMute(true);
}

void SoundManager::unMuteMusic() {
  if (!music_on_) return;
  if (auto track = currentTrack()) track->setMute(false);
}

void SoundManager::clear() {
  // Emptying the maps would not silence a wrapper that a caller still holds, so everything is
  // stopped first.
  for (auto& [name, effect] : effects_) effect->stop();
  for (auto& [name, track] : music_) track->stop();
  effects_.clear();
  music_.clear();
  current_music_.clear();
  // The fields are set directly: no sounds are left to unmute, and the stored preferences stay
  // untouched.
  music_on_ = true;
  sounds_on_ = true;
}

}  // namespace game_engine::sound
