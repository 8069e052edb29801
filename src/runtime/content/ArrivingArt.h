#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/content/ArtSlot.h"
#include "runtime/content/ContentError.h"
#include "runtime/core/ArtSource.h"

namespace runtime {

// The library's art whose files are still arriving when it loads (runtime::ArrivingContent):
// each placement's slot is filled as soon as its file is there. A fault found then (an element
// the file lacks, a file that never came) ends the game with the placement's place in the
// library, as the same fault ends the load when the file is there from the start.
class ArrivingArt {
 public:
  // `element` of the file at `path` fills `slot`; `place` is the placement's place in the library.
  void add(const std::string& path, const std::string& file, const std::string& element, std::shared_ptr<ArtSlot> slot,
           const ContentError& place);
  // Hands every file's art to its arrival; `art` must outlive the arrivals.
  void bindOnArrival(ArtSource* art);

  // One piece of art, or null with `message` saying why: the load's own wording; `reason`, when
  // given, receives the importer's own words (the same for every piece a faulty file refuses).
  static std::shared_ptr<const Graphic> read(ArtSource& art, const std::string& path, const std::string& file,
                                             const std::string& element, std::string& message,
                                             std::string* reason = nullptr);

 private:
  struct Piece {
    std::string file;
    std::string element;
    std::shared_ptr<ArtSlot> slot;
    ContentError place;
  };
  static ContentErrors bind(const std::string& path, const std::vector<Piece>& pieces, ArtSource& art);
  static void endOnFaults(const ContentErrors& faults);

  std::map<std::string, std::vector<Piece>> files_;
};

}  // namespace runtime
