#pragma once

#include <string>
#include <vector>

#include "runtime/content/PlacementDef.h"
#include "runtime/timeline/FrameAction.h"

namespace runtime {

struct ActionDef {
  FrameAction action;
  std::string path;
};

// A keyframe of a symbol: where it starts, how long it runs, its label, actions and
// placements.
struct KeyframeDef {
  int frame = 1;
  int duration = 1;
  std::string label;
  std::vector<ActionDef> actions;
  std::vector<PlacementDef> placements;
  std::string path;
};

// A library symbol: its class, the class it extends ("" when it binds an existing C++ class
// of that name), and its frames.
struct SymbolDef {
  std::string name;
  std::string extends;
  std::vector<KeyframeDef> frames;
  int totalFrames = 1;
  std::string path;
};

}  // namespace runtime
