#pragma once

#include <cstddef>
#include <string>

namespace runtime {

class Graphic;

// What the decoded art of one library takes, kept within ContentLimits: each piece of vector art
// within kMaxPathPoints, each bitmap within kMaxBitmapBytes (refused by the decoder before it
// decodes), all of it together within kMaxDecodedArtBytes. Past a limit, the placement that
// asks for the art is refused with a located error, in the check as in play.
class ArtBudget {
 public:
  // The points of all the outlines of a piece of vector art (0 for other graphics).
  static std::size_t pathPoints(const Graphic& graphic);
  // About what the art keeps in memory.
  static std::size_t vectorBytes(std::size_t points);

  // Empty when the art fits; otherwise why not.
  std::string addVector(const std::string& what, std::size_t points);
  std::string addBitmap(const std::string& what, std::size_t bytes);
  std::size_t used() const { return used_; }

 private:
  std::string add(const std::string& what, std::size_t bytes);
  std::size_t used_ = 0;
};

}  // namespace runtime
