#pragma once

#include <optional>

#include "runtime/content/ContentNode.h"
#include "runtime/content/LibraryDef.h"

namespace runtime {

// Reads library.json into a LibraryDef, checking everything that can be checked without the
// class registry or the files: keys, kinds of values, frame numbers, action targets, and
// that every keyframe of a placement shows the same thing. A fault in one symbol is recorded
// and the next symbol is read, so one pass reports what is wrong in each.
class LibraryParser {
 public:
  static LibraryDef parse(const ContentSource& source, ContentErrors& errors);

  // A parameter value: null, boolean, number, text or a list of them.
  static Value toValue(const ContentNode& node);
  // A file name that stays inside the content folder.
  static std::string relativeFile(const ContentNode& node, const std::string& file);

 private:
  static void readStage(const ContentNode& stage, LibraryDef& def);
  static SymbolDef readSymbol(const std::string& name, const ContentNode& node);
  // What stands for a symbol that cannot be read, so that the rest of the library is still
  // checked without reporting it as unknown: its name and base, without frames. None for a name
  // that is no class name.
  static std::optional<SymbolDef> standInSymbol(const std::string& name, const ContentNode& node);
  static KeyframeDef readKeyframe(const ContentNode& node, int first_free_frame);
  static ActionDef readAction(const ContentNode& node);
  static PlacementDef readPlacement(const ContentNode& node, const KeyframeDef& key);
  static void readWhatIsPlaced(const ContentNode& node, PlacementDef& p);
  static TextFieldDef readTextField(const ContentNode& node);
  static ColorTransform readColor(const ContentNode& node);
  // The width or height of a text field's box, within the content limits.
  static double boxSide(const ContentNode& node, const std::string& key, double fallback);
  // Refuses a keyframe or placement that would take its timeline past the frame limit.
  static void checkLastFrame(const ContentNode& node, int last_frame);
  static void checkActionTargets(const ContentNode& node, const SymbolDef& symbol);
  static void checkPlacementsAgree(const ContentNode& node, SymbolDef& symbol);
};

}  // namespace runtime
