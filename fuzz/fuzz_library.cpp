// Content library: library.json text parsed, checked against the real content folder's files
// (so a seed library binds its art and sounds) and, when it is clean, committed into classes.
#include <memory>

#include "FuzzInput.h"
#include "runtime/art/svg/SvgArtSource.h"
#include "runtime/content/LibraryBinder.h"
#include "runtime/content/LibraryParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static runtime::SvgArtSource art;
  static const std::string content_dir = PROJECT_ROOT_DIR "/content";
  runtime::ContentErrors errors;
  try {
    runtime::ContentSource source("library.json", fuzz::text(data, size));
    runtime::LibraryDef def = runtime::LibraryParser::parse(source, errors);
    if (!errors.empty()) return 0;
    runtime::LibraryBinder binder(def, source, content_dir, &art);
    binder.check(errors);
    if (errors.empty()) binder.commit();
  } catch (const runtime::ContentError&) {
    // refused with its place: what content faults must do
  }
  return 0;
}
