/*
 * Brings the content's sounds into the sound manager in two stages. Construction defines the
 * library's sound classes, so that a subclass can make instances by name; creation then registers
 * the entries the subclass has put in `list` and applies the stored switches.
 */
#include "game_engine/sound/SoundLoader.h"

#include "game_engine/error/ErrorAbstractClass.h"
#include "game_engine/error/GameError.h"
#include "game_engine/sound/LibrarySound.h"
#include "game_engine/sound/SoundManager.h"
#include "game_engine/warnings/Warning.h"
#include "runtime/content/SoundLibrary.h"
#include "runtime/core/Array.h"

namespace game_engine::sound {

RT_REGISTER(SoundLoader, "game_engine.sound")

void SoundLoader::construct() {
  entity::Entity::construct();
  // The class is compared exactly, so only a plain SoundLoader is refused; an instance of a
  // registered subclass has its own class and goes on.
  if (&getClass() == &SoundLoader::classInfo()) {
    error::GameError::throwError(*runtime::make<error::ErrorAbstractClass>(shared_from_this()));
    return;
  }
  defineLibrarySounds();
}

void SoundLoader::defineLibrarySounds() {
  // Subclasses look the content's sounds up by class name, so they are defined first.
  try {
    LibrarySound::defineLibrary(runtime::SoundLibrary::current());
  } catch (const std::exception& e) {
    warnings::Warning::show("SoundLoader", "The content's sounds cannot be read:", std::string(e.what()));
  }
}

void SoundLoader::create() {
  entity::Entity::create();
  // Registration precedes restoring the switches because the effects switch mutes only effects
  // already registered.
  for (const auto& entry : list) registerEntry(entry);
  // The switches as the player left them last time, from the first sound on.
  SoundManager::singleton().restoreSwitches();
}

void SoundLoader::registerEntry(const runtime::Value& entry) {
  auto items = entry.asArray();
  if (!items || items->empty()) return;
  auto sound = items->at(0).as<LibrarySound>();
  if (!sound) return;
  runtime::Value volume = items->at(1);
  bool has_volume = volume.isNumber();
  auto& manager = SoundManager::singleton();
  std::string name = SoundManager::nameOf(*sound);
  // The match is by substring and case: "MenuMusic" is registered as a track but not started,
  // "Music" is both, and "Click" becomes an effect.
  if (name.find(MUSIC_NAME) != std::string::npos) {
    has_volume ? manager.addMusic(sound, volume.toNumber()) : manager.addMusic(sound);
    if (name == MUSIC_NAME) manager.setMusic(name);
  } else {
    has_volume ? manager.addSound(sound, volume.toNumber()) : manager.addSound(sound);
  }
}

}  // namespace game_engine::sound
