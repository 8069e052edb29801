/*
 * Adds up the decoded size of a library's art and answers a refusal as text, with "" for success.
 * Vector art passes its own point limit first; then both kinds go through add, the one place that
 * charges the budget.
 */
#include "runtime/content/ArtBudget.h"

#include "runtime/art/VectorArt.h"
#include "runtime/content/ContentLimits.h"

namespace runtime {

namespace {

// Rounds up, so that 1 byte reads as 1 MiB and 1048577 bytes as 2 MiB.
std::string megabytes(std::size_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MiB"; }

}  // namespace

std::size_t ArtBudget::pathPoints(const Graphic& graphic) {
  const auto* art = dynamic_cast<const VectorArt*>(&graphic);
  if (!art) return 0;
  std::size_t points = 0;
  for (const ShapeItem& item : art->items()) points += item.path.points().size();
  return points;
}

// The points themselves, once as the path and once as the flattened outline the hit test keeps.
std::size_t ArtBudget::vectorBytes(std::size_t points) { return points * 2 * sizeof(double) * 2; }

std::string ArtBudget::addVector(const std::string& what, std::size_t points) {
  if (points > ContentLimits::kMaxPathPoints) {
    return "art " + what + " has " + std::to_string(points) + " path points; a piece of art has at most " +
           std::to_string(ContentLimits::kMaxPathPoints);
  }
  // With 8-byte doubles, 1000 points are charged as 1000 * 2 * 8 * 2 = 32000 bytes.
  return add("art " + what, vectorBytes(points));
}

std::string ArtBudget::addBitmap(const std::string& what, std::size_t bytes) { return add("bitmap " + what, bytes); }

std::string ArtBudget::add(const std::string& what, std::size_t bytes) {
  // Refused art is not charged, so a smaller piece may still fit afterwards.
  if (used_ + bytes > ContentLimits::kMaxDecodedArtBytes) {
    return what + " takes " + megabytes(bytes) + " decoded, past the budget of " +
           megabytes(ContentLimits::kMaxDecodedArtBytes) + " for all the decoded art of a library (" + megabytes(used_) +
           " before it)";
  }
  used_ += bytes;
  return "";
}

}  // namespace runtime
