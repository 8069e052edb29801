#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/content/SymbolDef.h"

namespace runtime {

// A content library as read from library.json, before any class is defined.
struct LibraryDef {
  double stageWidth = 1024;
  double stageHeight = 768;
  double frameRate = 30;
  uint32_t backgroundColor = 0xFFFFFF;
  std::string document;
  std::string documentPath;
  std::map<std::string, SymbolDef> symbols;
  // False when the top level has keys it should not (a misspelt "symbols"): what it names may
  // then be missing altogether, and class names are not worth checking.
  bool topLevelRead = true;

  struct SoundDef {
    std::string className;
    std::string file;
    std::string path;
  };
  std::vector<SoundDef> sounds;
};

}  // namespace runtime
