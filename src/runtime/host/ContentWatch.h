#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace runtime {

// Notices that a content folder changed: a file added, removed, rewritten or touched. It looks
// at most once a `period`, at every file's path, size and time of change.
class ContentWatch {
 public:
  explicit ContentWatch(std::string dir, std::chrono::milliseconds period = std::chrono::milliseconds(300));
  // True once for each change seen since the last call that said true.
  bool changed();
  // Looks now, whatever the period.
  bool changedNow();

 private:
  uint64_t signature() const;

  std::string dir_;
  std::chrono::milliseconds period_;
  std::chrono::steady_clock::time_point last_look_;
  uint64_t signature_;
};

}  // namespace runtime
