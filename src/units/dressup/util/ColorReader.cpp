/*
 * Renders a button off screen and samples one pixel of the result as its colour.
 */
#include "units/dressup/util/ColorReader.h"

#include "runtime/display/BitmapData.h"

namespace units::dressup::util {

uint32_t ColorReader::readColor(const runtime::DisplayObject& button) {
  auto width = static_cast<int>(button.width());
  auto height = static_cast<int>(button.height());
  runtime::BitmapData bitmap(width, height, false, 0xFFFFFFFF);
  // The identity matrix puts the button's own origin on pixel (0, 0), the one read below.
  bitmap.draw(button, runtime::Matrix{});
  return bitmap.getPixel(0, 0);
}

}  // namespace units::dressup::util
