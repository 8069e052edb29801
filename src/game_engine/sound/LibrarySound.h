#pragma once

#include <string>

#include "runtime/core/Class.h"
#include "runtime/content/SoundLibrary.h"
#include "runtime/sound/SoundData.h"

namespace game_engine::sound {

// A sound of the content library: an object of the sound symbol's class (its name is the
// symbol's, "Click" or "Music") that carries the data decoded at load.
class LibrarySound : public runtime::Object {
  RT_OBJECT(LibrarySound, runtime::Object)

  LibrarySound() = default;
  explicit LibrarySound(runtime::sound::SoundDataPtr data) : data_(std::move(data)) {}

  const runtime::sound::SoundDataPtr& data() const { return data_; }
  void setData(runtime::sound::SoundDataPtr data) { data_ = std::move(data); }

  // Defines (or redefines the data of) a sound symbol: making an instance of the class gives
  // a library sound with that data.
  static runtime::Class& defineSymbol(const std::string& qualified_name, runtime::sound::SoundDataPtr data);
  // Decodes every sound of the content library once and defines its symbol. A file that cannot
  // be decoded raises SoundFormatError naming what was wrong. A file still arriving (a page
  // fetching its sounds while the preloader runs) defines its symbol without data now; its
  // instances get the data when the file has arrived (a fault then is a warning).
  static void defineLibrary(const runtime::SoundLibrary& library);

  // No data yet because the symbol's file is still arriving.
  bool arriving() const;

 private:
  runtime::sound::SoundDataPtr data_;
};

using LibrarySoundPtr = std::shared_ptr<LibrarySound>;

}  // namespace game_engine::sound
