#pragma once

#include <cstdint>

#include "runtime/display/DisplayObject.h"

namespace units::dressup::util {

// Reads the swatch colour of a colour button: what the button draws at its own origin.
class ColorReader {
 public:
  // Draws the button in its own coordinates (without its position, scale, rotation and colour
  // transform) into an opaque white bitmap of its width and height cut to whole pixels, and
  // answers the 0xRRGGBB of the pixel at (0, 0); white where nothing is drawn there.
  static uint32_t readColor(const runtime::DisplayObject& button);
};

}  // namespace units::dressup::util
