/*
 * Ties the content's sound files to runtime classes through a table, attached to the current
 * player, of decoded data by class name. Files at hand are decoded while the library is defined;
 * one still on its way gets a symbol without data, and instances made meanwhile wait in that
 * symbol. When the file arrives, the symbol is defined again, which hands the data to the waiting
 * instances and to those made later.
 */
#include "game_engine/sound/LibrarySound.h"

#include <exception>
#include <map>
#include <vector>

#include "game_engine/warnings/Warning.h"
#include "runtime/content/ArrivingContent.h"
#include "runtime/core/Player.h"

namespace game_engine::sound {

RT_REGISTER(LibrarySound, "game_engine.sound")

namespace {

struct SymbolSound {
  runtime::sound::SoundDataPtr data;
  // While the file is on its way, the instances made so far, to be given the data once decoded.
  bool arriving = false;
  std::vector<std::weak_ptr<LibrarySound>> waiting;
};

struct SymbolSounds {
  std::map<std::string, SymbolSound> byClass;
};
std::map<std::string, SymbolSound>& symbols() { return runtime::Player::current().attached<SymbolSounds>().byClass; }

void defineWhenArrived(const std::string& class_name, const std::string& file) {
  runtime::ArrivingContent::whenArrived(file, [class_name, file] {
    try {
      LibrarySound::defineSymbol(class_name, runtime::sound::SoundData::load(file));
    } catch (const std::exception& e) {
      // Defining the symbol with no data also ends its arriving state, so `arriving` turns false
      // and the waiting list is emptied even though the load failed.
      LibrarySound::defineSymbol(class_name, nullptr);
      warnings::Warning::show("SoundLoader", "The content's sounds cannot be read:", std::string(e.what()));
    }
  });
}

// A sound that cannot be read stays silent, named once; the others play.
void defineReadable(const std::string& class_name, const std::string& file) {
  runtime::sound::SoundDataPtr data;
  try {
    data = runtime::sound::SoundData::load(file);
  } catch (const std::exception& e) {
    warnings::Warning::show("SoundLoader", "The sound " + class_name + " cannot be played:", std::string(e.what()));
  }
  LibrarySound::defineSymbol(class_name, std::move(data));
}

}  // namespace

bool LibrarySound::arriving() const {
  auto it = symbols().find(qualifiedClassName());
  return !data_ && it != symbols().end() && it->second.arriving;
}

runtime::Class& LibrarySound::defineSymbol(const std::string& qualified_name, runtime::sound::SoundDataPtr data) {
  SymbolSound& symbol = symbols()[qualified_name];
  symbol.data = std::move(data);
  symbol.arriving = false;
  // The list holds weak pointers, so waiting does not keep an instance alive; those already gone
  // are skipped.
  for (const auto& weak : symbol.waiting) {
    if (auto sound = weak.lock()) sound->setData(symbol.data);
  }
  symbol.waiting.clear();
  // A class once defined keeps its factory, so the factory reads the data by name.
  return runtime::Class::define(qualified_name, &LibrarySound::classInfo(), [qualified_name] {
    SymbolSound& s = symbols()[qualified_name];
    auto sound = std::make_shared<LibrarySound>(s.data);
    if (s.arriving) s.waiting.push_back(sound);
    return std::static_pointer_cast<runtime::Object>(sound);
  });
}

void LibrarySound::defineLibrary(const runtime::SoundLibrary& library) {
  for (const auto& record : library.records()) {
    if (!runtime::ArrivingContent::isArriving(record.file)) {
      defineReadable(record.className, record.file);
      continue;
    }
    defineSymbol(record.className, nullptr);
    // The order matters: defineSymbol resets the flag, so it is set afterwards, and the arrival
    // callback is registered last, since a callback run before this line would have its reset
    // overwritten and leave the symbol arriving for good.
    symbols()[record.className].arriving = true;
    defineWhenArrived(record.className, record.file);
  }
}

}  // namespace game_engine::sound
