#pragma once

#include <optional>
#include <string>

#include "runtime/art/Color.h"
#include "runtime/art/FillRule.h"
#include "runtime/art/StrokeStyle.h"
#include "runtime/art/TextRun.h"
#include "runtime/geom/Point.h"

namespace runtime {

// A fill or stroke as written: none, a colour, currentColor, or a paint server by id.
struct PaintValue {
  enum class Kind { None, Color, CurrentColor, Reference };
  Kind kind = Kind::None;
  Color color;
  std::string reference;  // gradient or pattern id
  std::optional<Color> fallback;
};

// Properties inherited down the tree, with the defaults of the format.
struct InheritedStyle {
  PaintValue fill{PaintValue::Kind::Color, Color{0, 0, 0, 1}, {}, {}};
  PaintValue stroke;
  Color color{0, 0, 0, 1};  // what currentColor stands for
  bool visible = true;
  std::string fontFamily = "sans-serif";
  double fontSize = 16;
  int weight = 400;
  bool italic = false;
  TextAnchor anchor = TextAnchor::Start;
  double fillOpacity = 1;
  double strokeOpacity = 1;
  StrokeStyle strokeStyle;
  FillRule fillRule = FillRule::NonZero;
  FillRule clipRule = FillRule::NonZero;
  std::string markerStart, markerMid, markerEnd;  // ids of <marker>s
};

// An element's style: what it inherits and what is its own.
struct ElementStyle {
  InheritedStyle inherited;
  double opacity = 1;  // the element's own, not inherited: a group's fades it as one layer
  bool hidden = false;
  std::string clipPath;   // the element's own: the id of the <clipPath> it shows through
  std::string filter;     // the element's own: the id of its <filter>
  std::string mask;       // the element's own: the id of its <mask>
  Point transformOrigin;  // the element's own: the point its transform turns and scales about
};

}  // namespace runtime
