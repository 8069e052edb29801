#pragma once

#include "runtime/display/DisplayObject.h"
#include "runtime/geom/Point.h"

namespace particles {

// Pointer helpers of the effects, which must never take pointer input themselves.
class PointerInput {
 public:
  PointerInput() = delete;

  // No pointer input for the node nor, for a container, its children.
  static void off(runtime::DisplayObject& node);
  // The pointer's position in the node's own coordinates (the stage origin when off stage).
  static runtime::Point pointerIn(const runtime::DisplayObject& node);
};

}  // namespace particles
