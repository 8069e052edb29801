#pragma once

#include <memory>
#include <string>

#include "game_engine/FlowFixtures.h"
#include "runtime/display/Graphic.h"
#include "runtime/display/Shape.h"
#include "runtime/geom/Rectangle.h"

// Authored art for the bar tests: painted rectangles and bars holding a fill clip and,
// optionally, an editor-placed mask.
namespace tests::bars {

using tests::flow::TimelinePtr;

inline runtime::PlacementSource rectShape(const std::string& name, runtime::Rectangle r) {
  runtime::PlacementSource s;
  s.make = [r] {
    return std::static_pointer_cast<runtime::DisplayObject>(
        std::make_shared<runtime::Shape>(std::make_shared<runtime::RectGraphic>(r, 0x33CC66)));
  };
  s.name = name;
  s.description = "rect " + name;
  return s;
}

// A clip's one frame painted with one rectangle.
inline TimelinePtr rectArt(runtime::Rectangle r) {
  return runtime::TimelineBuilder(1).source(1, rectShape("", r)).key(1, 1, tests::flow::at(1, 0)).build();
}

// The fill's art is 200 x 20 from (10, 5) in its own space; the fill sits at (50, 40).
inline const runtime::Rectangle kFillArt{10, 5, 200, 20};
// The authored mask: 200 x 20 at (60, 45), over the fill.
inline const runtime::Rectangle kMaskArt{0, 0, 200, 20};
constexpr double kMaskX = 60;

inline TimelinePtr barArt(bool with_fill, bool with_mask) {
  runtime::TimelineBuilder b(1);
  if (with_fill) b.source(1, tests::flow::placement<runtime::Clip>("fill", rectArt(kFillArt))).key(1, 1, tests::flow::at(1, 0, 50, 40));
  if (with_mask) b.source(2, rectShape("n_mask", kMaskArt)).key(1, 1, tests::flow::at(2, 1, kMaskX, 45));
  return b.build();
}

}  // namespace tests::bars
