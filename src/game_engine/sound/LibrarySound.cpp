/*
 * Keeps sound data in a table by symbol name and registers a runtime class for each symbol, whose
 * factory looks the data up when an instance is made.
 */
#include "game_engine/sound/LibrarySound.h"

#include <map>

namespace game_engine::sound {

RT_REGISTER(LibrarySound, "game_engine.sound")

namespace {

std::map<std::string, runtime::sound::SoundDataPtr>& symbolData() {
  static std::map<std::string, runtime::sound::SoundDataPtr> data;
  return data;
}

}  // namespace

runtime::Class& LibrarySound::defineSymbol(const std::string& qualified_name, runtime::sound::SoundDataPtr data) {
  // Redefining a name changes later instances only; existing ones hold their own pointer.
  symbolData()[qualified_name] = std::move(data);
  // A class once defined keeps its factory, so the factory reads the data by name.
  return runtime::Class::define(qualified_name, &LibrarySound::classInfo(), [qualified_name] {
    return std::static_pointer_cast<runtime::Object>(std::make_shared<LibrarySound>(symbolData()[qualified_name]));
  });
}

void LibrarySound::defineLibrary(const runtime::SoundLibrary& library) {
  // If a load throws, symbols defined before it remain.
  for (const auto& record : library.records()) defineSymbol(record.className, runtime::sound::SoundData::load(record.file));
}

}  // namespace game_engine::sound
