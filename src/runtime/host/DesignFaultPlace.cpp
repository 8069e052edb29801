/*
 * Cuts a symbol name out of an error text, looks it up in the library file and appends its
 * position, or hands the fault back unchanged when a lookup finds nothing.
 */
#include "runtime/host/DesignFaultPlace.h"

#include "runtime/content/ContentSource.h"

namespace runtime {

namespace {

const std::string kObjectOfType = "Object of type \"";

}  // namespace

std::string DesignFaultPlace::locate(const std::string& library_file, const std::string& fault) {
  std::size_t start = fault.find(kObjectOfType);
  if (start == std::string::npos) return fault;
  start += kObjectOfType.size();
  std::size_t end = fault.find('"', start);
  if (end == std::string::npos) return fault;
  // With "Game_" in quotes, start is just past the opening quote and end is on the closing one,
  // leaving Game_.
  const std::string symbol = fault.substr(start, end - start);
  try {
    ContentSource source = ContentSource::read(library_file, library_file);
    if (!source.root().contains("symbols") || !source.root()["symbols"].contains(symbol)) return fault;
    std::string path = JsonLocator::memberPath("symbols", symbol);
    ContentError place = source.errorAt(path, "");
    if (place.line() == 0) return fault;
    return fault + " (at " + library_file + ":" + std::to_string(place.line()) + ":" + std::to_string(place.column()) + ", " + path + ")";
  } catch (const ContentError&) {
    // Failing to read the library must not hide the fault being reported.
    return fault;
  }
}

}  // namespace runtime
