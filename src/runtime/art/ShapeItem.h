#pragma once

#include <optional>

#include "runtime/art/Paint.h"
#include "runtime/art/Path.h"
#include "runtime/art/StrokeStyle.h"
#include "runtime/art/TextRun.h"
#include "runtime/geom/Matrix.h"

namespace runtime {

// One drawn outline of a piece of vector art: its path, how it is filled and stroked, its
// opacity (fill and stroke drawn as one layer), and where it sits in the art's coordinates.
// A text item draws the outlines of its text's glyphs instead; its path is then the box the
// glyphs are sure to lie in (generous: the art model knows no fonts), for bounds and hit tests.
struct ShapeItem {
  Path path;
  std::optional<TextRun> text;
  std::optional<Paint> fill;
  std::optional<Paint> stroke;
  StrokeStyle strokeStyle;
  double opacity = 1;
  Matrix transform;

  bool hasVisibleStroke() const { return stroke && strokeStyle.width > 0; }
};

}  // namespace runtime
