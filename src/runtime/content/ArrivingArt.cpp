/*
 * Gathers placements of art by file and binds each file's group when that file arrives.
 * bindOnArrival hands every group to ArrivingContent, whose call reads the elements, fills their
 * slots and ends the game if any fault turned up. Every add has to come before bindOnArrival,
 * which empties the list. read uses none of this state and can be called by itself.
 */
#include "runtime/content/ArrivingArt.h"

#include "runtime/content/ArrivingContent.h"
#include "runtime/content/ArtFaultTally.h"
#include "runtime/platform/Console.h"
#include "runtime/platform/ProgramExit.h"

namespace runtime {

namespace {
ContentError at(const ContentError& place, const std::string& message) {
  return ContentError(place.file(), place.line(), place.column(), place.path(), message);
}
}  // namespace

void ArrivingArt::add(const std::string& path, const std::string& file, const std::string& element,
                      std::shared_ptr<ArtSlot> slot, const ContentError& place) {
  files_[path].push_back({file, element, std::move(slot), place});
}

void ArrivingArt::bindOnArrival(ArtSource* art) {
  for (auto& [path, pieces] : files_) {
    // The call may run at once or much later, so it owns its path and pieces and captures nothing
    // of this object, which may be gone by then. Only `art` is borrowed.
    ArrivingContent::whenArrived(path, [path = path, pieces = std::move(pieces), art] {
      ContentErrors faults = bind(path, pieces, *art);
      if (!faults.empty()) endOnFaults(faults);
    });
  }
  // What remains are emptied lists; clearing them keeps a second call from registering the same
  // paths again.
  files_.clear();
}

std::shared_ptr<const Graphic> ArrivingArt::read(ArtSource& art, const std::string& path, const std::string& file,
                                                 const std::string& element, std::string& message,
                                                 std::string* reason) {
  Result<std::shared_ptr<const Graphic>> graphic = art.load(path, element);
  if (reason) *reason = graphic.reason();
  if (!graphic) {
    message = "cannot load art '" + file + "#" + element + "': " + (graphic.reason().empty() ? "no reason given" : graphic.reason());
    return nullptr;
  }
  return *graphic;
}

ContentErrors ArrivingArt::bind(const std::string& path, const std::vector<Piece>& pieces, ArtSource& art) {
  // Arrival calls run for a file that could not be had too, so this is asked before anything is
  // loaded. The pieces are not empty: add creates a path's list only by putting a piece in it.
  std::string why = ArrivingContent::whyMissing(path);
  // One line for a file that never came, at its first placement.
  if (!why.empty()) return {at(pieces.front().place, "art file '" + pieces.front().file + "' could not be downloaded: " + why)};
  ContentErrors faults;
  ArtFaultTally tally;
  for (const Piece& piece : pieces) {
    std::string message, reason;
    if (auto graphic = read(art, path, piece.file, piece.element, message, &reason)) {
      piece.slot->fill(std::move(graphic));
    } else {
      // The message names the element and differs from piece to piece, so the tally goes by the
      // reason. The loop carries on after a fault, so all the file's faults are told together.
      tally.add(faults, at(piece.place, message), piece.file, reason);
    }
  }
  return faults;
}

// What the load prints for faulty content, then the end of the game: a page shows the last
// lines over the game.
void ArrivingArt::endOnFaults(const ContentErrors& faults) {
  for (const ContentError& fault : faults) Console::print(fault.what());
  Console::print("the content has faults; the game cannot go on");
  ProgramExit::request(1);
}

}  // namespace runtime
