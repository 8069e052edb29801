#pragma once

#include <map>
#include <memory>
#include <string>

#include "game_engine/sound/ExtSound.h"
#include "game_engine/util/BaseSingleton.h"

namespace game_engine::sound {

// The one registry of the game's sounds: short effects and looping music tracks by name, the
// current music, and the two switches, which mute rather than stop.
class SoundManager : public util::BaseSingleton {
  RT_OBJECT(SoundManager, util::BaseSingleton)

  SoundManager();
  // Constructed other than through `singleton`, it reports the singleton error.
  void construct() override;

  static SoundManager& singleton();

  // Registers under the sound's class name; false when no sound is given or it has no data.
  // A volume outside 0 to 1 is ignored.
  bool addSound(const LibrarySoundPtr& sound, double volume = 1);
  // The same for a looping music track; the default -1 leaves the volume at 1.
  bool addMusic(const LibrarySoundPtr& music, double volume = -1);

  const std::string& music() const { return current_music_; }
  // Switches to a registered track other than the current one; any other name is ignored.
  void setMusic(const std::string& name);
  bool music_on() const { return music_on_; }
  void music_on(bool v);
  bool sounds_on() const { return sounds_on_; }
  void sounds_on(bool v);
  // The two switches as the player left them in an earlier run (the installed preference
  // store), each on when it was never switched.
  void restoreSwitches();
  // Keeps both switches in the preference store for the next run.
  void rememberSwitches() const;
  static inline const std::string MUSIC_PREFERENCE = "music_on";
  static inline const std::string SOUNDS_PREFERENCE = "sounds_on";

  void playSound(const std::string& name, double volume = -1, bool overlap = false);
  void loopSound(const std::string& name, double volume = -1, bool overlap = false);
  bool isRegistered(const std::string& name) const { return effects_.count(name) > 0; }
  ExtSoundPtr getSound(const std::string& name) const;
  ExtSoundPtr getMusic(const std::string& name) const;

  // Every effect stops; music goes on.
  void stopAllSounds();
  void muteSounds();
  // Only while the effects switch is on; the switch is not changed.
  void unMuteSounds();
  void muteMusic();
  // Only while the music switch is on; the switch is not changed.
  void unMuteMusic();

  // Forgets every sound and puts both switches back on (a new run of the content).
  void clear();

  // The name a sound is registered under: its class name as the runtime qualifies it.
  static std::string nameOf(const LibrarySound& sound);

 private:
  ExtSoundPtr wrap(const LibrarySoundPtr& sound, double volume) const;
  void startEffect(const std::string& name, double volume, bool loop, bool overlap);
  ExtSoundPtr currentTrack() const;

  std::map<std::string, ExtSoundPtr> effects_;
  std::map<std::string, ExtSoundPtr> music_;
  std::string current_music_;
  bool music_on_ = true;
  bool sounds_on_ = true;
};

}  // namespace game_engine::sound
