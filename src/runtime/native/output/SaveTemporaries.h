#pragma once

#include <chrono>
#include <string>

namespace runtime::native::output {

// The hidden temporaries a save writes before the picture gets its name (".dressup-save-XXXXXX"
// in the pictures folder). A run that is killed (SIGTERM, SIGINT) removes the ones it is writing
// on its way out; what a harder end (SIGKILL, a power cut) leaves is removed by the next run
// that saves in the folder, at its start and at its end, once it is old enough to be nobody's.
class SaveTemporaries {
 public:
  static constexpr const char* kPrefix = ".dressup-save-";
  // A save writes its temporary in far less; an older one belongs to a run that is gone.
  static constexpr std::chrono::minutes kStaleAfter{5};

  // The pattern for mkstemp in `folder`.
  static std::string pattern(const std::string& folder);
  // Notes a temporary being written, so that SIGTERM or SIGINT removes it; answers its slot
  // (-1 when all are taken: it is then only removed as stale).
  static int track(const std::string& path);
  static void untrack(int slot);
  // Removes the regular files of our own pattern (the prefix and six characters) in `folder`
  // last changed at least kStaleAfter ago; answers how many.
  static int removeStale(const std::string& folder);
};

}  // namespace runtime::native::output
