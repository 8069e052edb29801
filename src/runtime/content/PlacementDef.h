#pragma once

#include <string>
#include <utility>
#include <vector>

#include "runtime/core/Value.h"
#include "runtime/display/TextFormat.h"
#include "runtime/timeline/Timeline.h"

namespace runtime {

// A text field as the library describes it.
struct TextFieldDef {
  TextFormat format;
  int maxChars = 0;
  std::string text;
  double width = 100;
  double height = 20;
  bool input = false;
  bool multiline = false;
  bool selectable = true;
  bool operator==(const TextFieldDef&) const = default;
};

// One keyframe of one placement as read from the library.
struct PlacementDef {
  enum class Kind { Unset, Symbol, Art, TextField, Bitmap };

  // What is placed; only the first keyframe of a placement id must say it.
  Kind kind = Kind::Unset;
  std::string symbol;       // class name (a library symbol or a registered class)
  std::string file;         // art or bitmap file, relative to the content folder
  std::string element;      // art element id ("" for the whole file)
  TextFieldDef textField;
  bool hasName = false;
  std::string name;
  bool hasParams = false;
  std::vector<std::pair<std::string, Value>> params;
  std::string paramsJson;   // the params as written, to compare keyframes

  PlacementState state;     // id, depth and look on this keyframe
  int frame = 1;            // first frame of this keyframe
  int duration = 1;
  bool tween = false;
  std::string path;         // JSON path, for messages

  // "symbol Foo", "art a.svg#b", "text field", "bitmap b.png".
  std::string describe() const;
};

}  // namespace runtime
