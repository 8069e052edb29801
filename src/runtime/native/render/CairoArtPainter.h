#pragma once

#include <cairo.h>

#include "runtime/art/Paint.h"
#include "runtime/art/Path.h"
#include "runtime/art/VectorArt.h"
#include "runtime/geom/ColorTransform.h"
#include "runtime/geom/Matrix.h"
#include "runtime/render/Raster.h"

namespace runtime {

// Draws vector art with cairo. A colour transform acts on the paint colours, so a tint
// recolours a shape and keeps its shape and transparency.
class CairoArtPainter {
 public:
  // Draws in the current user space of `cr`.
  static void paint(cairo_t* cr, const VectorArt& art, const ColorTransform& ct);
  static void appendPath(cairo_t* cr, const Path& path);
  // The cairo source for a paint; the caller destroys it.
  static cairo_pattern_t* createPattern(const Paint& paint, const ColorTransform& ct, double opacity);
  static cairo_matrix_t toCairo(const Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

 private:
  static cairo_pattern_t* createTilePattern(cairo_t* cr, const Paint& paint, const ColorTransform& ct, double opacity);
  static cairo_pattern_t* createImagePattern(const Paint& paint, const ColorTransform& ct, double opacity);
  static bool savedInto(cairo_t* cr, const Matrix& transform);
  // Text is drawn as `placed` says where given (a run of a row), else where its item says.
  static void paintItem(cairo_t* cr, const ShapeItem& item, const ColorTransform& ct, const TextRun* placed = nullptr);
  // Lays a layer's group onto what lies below, faded and clipped.
  static void closeLayer(cairo_t* cr, const ArtLayer& layer, const ColorTransform& ct);
  static cairo_pattern_t* clipMask(cairo_t* cr, const ArtLayer& layer);
  static cairo_pattern_t* luminanceMask(cairo_t* cr, const ArtLayer& layer);
  static void filterGroup(cairo_t* cr, cairo_pattern_t* group, const ArtLayer& layer, const ColorTransform& ct);
};

}  // namespace runtime
