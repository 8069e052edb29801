#pragma once

#include <cstddef>

#include "runtime/json/JsonLocator.h"

namespace runtime {

// Bounds on what content may ask the program to allocate or recurse into. Each lies far above what
// real content needs (docs/content.md); past one, the content is refused with a located error, in
// the check as in play, instead of exhausting the stack or the memory.
struct ContentLimits {
  // Arrays and objects inside one another in a JSON content file.
  static constexpr int kMaxJsonDepth = JsonLocator::kMaxDepth;
  // Size of one JSON content file.
  static constexpr std::size_t kMaxJsonFileBytes = std::size_t{64} << 20;
  // Frames of one timeline.
  static constexpr int kMaxFrames = 100000;
  // Frames shown by all the placements of one timeline together (each keeps its state per frame).
  static constexpr long long kMaxPlacementFrames = 1000000;
  // Width and height of the stage and of a text field's box, in pixels.
  static constexpr int kMaxSide = 8192;
  // Font size of a text field, in pixels.
  static constexpr double kMaxFontSize = 1000;
  // Points of all the outlines of one piece of vector art (drawing time grows with them).
  static constexpr std::size_t kMaxPathPoints = 100000;
  // Bytes of one decoded bitmap (4 a pixel): 4096 x 4096.
  static constexpr std::size_t kMaxBitmapBytes = std::size_t{64} << 20;
  // Bytes of all the decoded art of a library together: bitmaps and vector outlines.
  static constexpr std::size_t kMaxDecodedArtBytes = std::size_t{512} << 20;
};

}  // namespace runtime
