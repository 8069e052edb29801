#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "runtime/content/ContentError.h"

namespace runtime {

// Faults of art files told once per file and fault, however often the art is placed: at the
// first placement's place, with the count of placements that meet the same fault. A faulty file
// whose pieces are placed a hundred times is one line, not a hundred.
class ArtFaultTally {
 public:
  // `fault` is the placement's line; `reason` is what the importer said, the same for every
  // placement that meets the same fault of `file`.
  void add(ContentErrors& errors, const ContentError& fault, const std::string& file, const std::string& reason);

 private:
  struct Entry {
    std::size_t index;  // of the line in the errors
    int placements;
    ContentError first;
  };
  std::map<std::string, Entry> entries_;
};

}  // namespace runtime
