/*
 * Draws vector art by turning its items, paints and layers into cairo calls. paint walks the art:
 * a layer opens a cairo group, paintItem draws items into the innermost open group, and closeLayer
 * pops it, applies filter, mask, clip and opacity in that order and lays the result on what is
 * below. Paints become patterns with the colour transform already worked in, and whoever asked for
 * a pattern destroys it. What passes between the steps lives in the cairo context, so groups and
 * saves must stay balanced.
 */
#include "runtime/native/render/CairoArtPainter.h"

#include <algorithm>
#include <optional>
#include <cmath>

#include "runtime/art/ArtWalk.h"
#include "runtime/native/render/CairoTextOutline.h"
#include "runtime/render/FilterChain.h"
#include "runtime/render/TextRowPlacer.h"

namespace runtime {

namespace {

// Pad leaves the switch by break, so the final return serves it and any value outside the enum.
cairo_extend_t extendOf(GradientSpread s) {
  switch (s) {
    case GradientSpread::Reflect:
      return CAIRO_EXTEND_REFLECT;
    case GradientSpread::Repeat:
      return CAIRO_EXTEND_REPEAT;
    case GradientSpread::Pad:
      break;
  }
  return CAIRO_EXTEND_PAD;
}

cairo_line_join_t joinOf(LineJoin j) {
  return j == LineJoin::Round ? CAIRO_LINE_JOIN_ROUND : j == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL : CAIRO_LINE_JOIN_MITER;
}

cairo_line_cap_t capOf(LineCap c) {
  return c == LineCap::Round ? CAIRO_LINE_CAP_ROUND : c == LineCap::Square ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT;
}

// Pixman paints a gradient through a path's coverage mask much faster than it fills the
// path with the gradient directly, so gradient paint goes the long way round: the current
// path's coverage into an alpha group no larger than the path, then the gradient masked by it.
// The current path is kept for what follows.
void paintGradientThroughCoverage(cairo_t* cr, cairo_pattern_t* gradient, bool stroke) {
  double x0, y0, x1, y1;
  if (stroke) cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
  else cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
  // A path that covers nothing ends here, still current and untouched.
  if (x1 <= x0 || y1 <= y0) return;
  // Device-space box of the extents, so that the clip stays a plain rectangle under rotation.
  double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
  double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
  for (int i = 0; i < 4; ++i) {
    cairo_user_to_device(cr, &xs[i], &ys[i]);
    l = std::min(l, xs[i]), t = std::min(t, ys[i]), r = std::max(r, xs[i]), b = std::max(b, ys[i]);
  }
  // cairo_save does not keep the path, and the clip rectangle below needs an empty one, so the
  // path is carried in a copy.
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_matrix_t user;
  cairo_get_matrix(cr, &user);
  cairo_identity_matrix(cr);
  // Rounded outwards to whole pixels, so the clip has no soft edge. A 10 by 10 box at the origin
  // turned by 45 degrees reaches from -7.07 to 7.07 across and 0 to 14.14 down, giving a rectangle
  // from (-8, 0) of 16 by 15.
  cairo_rectangle(cr, std::floor(l), std::floor(t), std::ceil(r) - std::floor(l), std::ceil(b) - std::floor(t));
  cairo_clip(cr);
  // The copied path is in user coordinates and the gradient is placed by the current matrix, so
  // the user matrix must be back before either is used.
  cairo_set_matrix(cr, &user);
  // The group takes its size from the clip, which is what keeps the coverage no larger than the
  // path's box.
  cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
  cairo_append_path(cr, path);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  if (stroke) cairo_stroke(cr);
  else cairo_fill(cr);
  cairo_pattern_t* coverage = cairo_pop_group(cr);
  cairo_set_source(cr, gradient);
  cairo_mask(cr, coverage);
  cairo_pattern_destroy(coverage);
  cairo_restore(cr);
  // Put back after the restore, under the matrix it was copied with, so that paintItem can stroke
  // the outline it has just filled.
  cairo_append_path(cr, path);
  cairo_path_destroy(path);
}

}  // namespace

// Saves the context and goes into an item's coordinates, unless they flatten everything: drawn
// nothing, they would put cairo into an error state that stops every later drawing.
bool CairoArtPainter::savedInto(cairo_t* cr, const Matrix& transform) {
  cairo_matrix_t m = toCairo(transform), combined, current;
  cairo_get_matrix(cr, &current);
  cairo_matrix_multiply(&combined, &m, &current);
  // The inverse itself is not used, only whether it exists: a scale of 0 along one axis has none.
  // On false nothing was saved, so the caller must not restore.
  if (cairo_matrix_invert(&combined) != CAIRO_STATUS_SUCCESS) return false;
  cairo_save(cr);
  cairo_transform(cr, &m);
  return true;
}

// Adds to the current path without starting a new one. Verbs and points advance together: a move
// or line uses one point, a cubic three, a close none, so move, line, cubic, close needs five
// points.
void CairoArtPainter::appendPath(cairo_t* cr, const Path& path) {
  const auto& pts = path.points();
  size_t i = 0;
  for (Path::Verb v : path.verbs()) {
    switch (v) {
      case Path::Verb::MoveTo:
        cairo_move_to(cr, pts[i].x, pts[i].y);
        ++i;
        break;
      case Path::Verb::LineTo:
        cairo_line_to(cr, pts[i].x, pts[i].y);
        ++i;
        break;
      case Path::Verb::CubicTo:
        cairo_curve_to(cr, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, pts[i + 2].x, pts[i + 2].y);
        i += 3;
        break;
      case Path::Verb::Close:
        cairo_close_path(cr);
        break;
    }
  }
}

// The image's pixels through the colour transform, faded, stretched over its rectangle.
cairo_pattern_t* CairoArtPainter::createImagePattern(const Paint& paint, const ColorTransform& ct, double opacity) {
  const ArtImage& image = *paint.image;
  Raster pixels = Raster::fromStraight(image.argb, image.width, image.height, ct);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  double alpha = std::clamp(paint.color.a * opacity, 0.0, 1.0);
  // The data is null when the surface could not be made; the loop is then skipped.
  for (int y = 0; data && y < image.height; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < image.width; ++x) {
      uint32_t p = pixels.pixel(x, y);
      if (alpha < 1) {
        uint32_t faded = 0;
        // ARGB32 pixels are premultiplied, so a fade scales all four bytes alike: 0x80402010 at
        // alpha 0.5 becomes 0x40201008.
        for (int shift = 0; shift < 32; shift += 8)
          faded |= static_cast<uint32_t>(std::lround(((p >> shift) & 0xFF) * alpha)) << shift;
        p = faded;
      }
      row[x] = p;
    }
  }
  cairo_surface_mark_dirty(surface);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
  // The pattern holds its own reference to the surface.
  cairo_surface_destroy(surface);
  const Rectangle& r = paint.imageRect;
  if (r.width > 0 && r.height > 0) {
    cairo_matrix_t m;
    // Maps user space to image pixels, the translation acting first. An image 200 pixels wide on a
    // rectangle at x = 10 of width 50 gets scale 4, so user x = 60 reads pixel position (60 - 10)
    // * 4 = 200.
    cairo_matrix_init_scale(&m, image.width / r.width, image.height / r.height);
    cairo_matrix_translate(&m, -r.x, -r.y);
    cairo_pattern_set_matrix(pattern, &m);
  }
  // Smoothing at the rim takes the edge pixels again instead of mixing in transparency.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
  return pattern;
}

// One tile of a pattern drawn at the resolution it shows at under `cr`'s current matrix, repeated.
cairo_pattern_t* CairoArtPainter::createTilePattern(cairo_t* cr, const Paint& paint, const ColorTransform& ct,
                                                    double opacity) {
  constexpr double kMaxTileSide = 2048;
  const Rectangle& tile = paint.imageRect;
  cairo_matrix_t current;
  cairo_get_matrix(cr, &current);
  const Matrix& g = paint.gradientTransform;
  Matrix toDevice = Matrix{current.xx, current.yx, current.xy, current.yy, current.x0, current.y0} * g;
  // The device length of one pattern unit along each axis, which holds under rotation as well.
  double sx = std::hypot(toDevice.a, toDevice.b), sy = std::hypot(toDevice.c, toDevice.d);
  // A tile 10.2 wide at scale 2 needs 20.4 pixels and gets 21. The lower bound keeps a tiny tile
  // from an empty surface; above 2048 the tile is drawn coarser and stretched by the pattern
  // matrix.
  int w = static_cast<int>(std::clamp(std::ceil(tile.width * sx), 1.0, kMaxTileSide));
  int h = static_cast<int>(std::clamp(std::ceil(tile.height * sy), 1.0, kMaxTileSide));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* tcr = cairo_create(surface);
  // Scaling by the rounded size over the tile size makes the tile fill its surface exactly, so the
  // repeats meet without a gap.
  cairo_scale(tcr, w / tile.width, h / tile.height);
  cairo_translate(tcr, -tile.x, -tile.y);
  // Grouped so that the opacity fades the finished tile once; shapes overlapping inside it do not
  // show through each other.
  cairo_push_group(tcr);
  CairoArtPainter::paint(tcr, *paint.tile, ct);
  cairo_pop_group_to_source(tcr);
  cairo_paint_with_alpha(tcr, std::clamp(paint.color.a * opacity, 0.0, 1.0));
  cairo_destroy(tcr);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
  cairo_surface_destroy(surface);
  // User space to the tile's pixels: the inverse of pixels to tile to pattern to user space.
  Matrix toUser = g * Matrix::translation(tile.x, tile.y) * Matrix::scaling(tile.width / w, tile.height / h);
  // Before the pattern's own transform, pixel position 0 lands on tile.x and position w on tile.x
  // + tile.width, whatever rounding or cap chose w.
  if (toUser.invertible()) {
    cairo_matrix_t m = toCairo(toUser.inverted());
    cairo_pattern_set_matrix(pattern, &m);
  }
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  return pattern;
}

cairo_pattern_t* CairoArtPainter::createPattern(const Paint& paint, const ColorTransform& ct, double opacity) {
  if (paint.kind == Paint::Kind::Image && paint.image) return createImagePattern(paint, ct, opacity);
  // An image paint without its image falls back to its plain colour. So does a Pattern paint, as
  // there is no context here to size a tile by; paintItem calls createTilePattern when there is a
  // tile.
  if (paint.kind == Paint::Kind::Solid || paint.kind == Paint::Kind::Image || paint.kind == Paint::Kind::Pattern) {
    Color c = paint.color.transformed(ct);
    return cairo_pattern_create_rgba(c.r, c.g, c.b, c.a * opacity);
  }
  // The radial form grows from a circle of radius 0 at (fx, fy) to the circle (cx, cy, r), so
  // offset 0 sits at the focus and offset 1 on the rim.
  cairo_pattern_t* p = paint.kind == Paint::Kind::LinearGradient
                           ? cairo_pattern_create_linear(paint.x1, paint.y1, paint.x2, paint.y2)
                           : cairo_pattern_create_radial(paint.fx, paint.fy, 0, paint.cx, paint.cy, paint.r);
  for (const GradientStop& s : paint.stops) {
    Color c = s.color.transformed(ct);
    cairo_pattern_add_color_stop_rgba(p, s.offset, c.r, c.g, c.b, c.a * opacity);
  }
  cairo_pattern_set_extend(p, extendOf(paint.spread));
  // Cairo's pattern matrix maps user space to pattern space: the inverse of ours.
  if (paint.gradientTransform.invertible()) {
    cairo_matrix_t m = toCairo(paint.gradientTransform.inverted());
    cairo_pattern_set_matrix(p, &m);
  }
  return p;
}

void CairoArtPainter::paintItem(cairo_t* cr, const ShapeItem& item, const ColorTransform& ct, const TextRun* placed) {
  bool fill = item.fill && !item.fill->isInvisible();
  bool stroke = item.hasVisibleStroke() && !item.stroke->isInvisible();
  // Leaves before anything is saved or pushed, so there is nothing to undo.
  if (!fill && !stroke) return;
  if (!savedInto(cr, item.transform)) return;
  // Fill and stroke of one item are one layer: overlapping halves must not double up.
  bool layered = fill && stroke && item.opacity < 1;
  // In a layer both paints are drawn at full opacity and the group is faded once. At 0.5 each,
  // opaque paints drawn directly would cover 0.75 where the stroke overlaps the fill; the group
  // gives 0.5 throughout.
  double opacity = layered ? 1 : item.opacity;
  // Pushed after savedInto has saved, so the pop below must come before the restore.
  if (layered) cairo_push_group(cr);
  if (item.text) CairoTextOutline::append(cr, placed ? *placed : *item.text);
  else appendPath(cr, item.path);
  if (fill) {
    cairo_pattern_t* p = item.fill->kind == Paint::Kind::Pattern && item.fill->tile
                             ? createTilePattern(cr, *item.fill, ct, opacity)
                             : createPattern(*item.fill, ct, opacity);
    // cairo fixes a source to the matrix in force when it is set, so this has to follow savedInto
    // and not precede it.
    cairo_set_source(cr, p);
    cairo_set_fill_rule(cr, item.path.fillRule() == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    // Both branches keep the path, which the stroke below still needs.
    if (item.fill->isGradient()) paintGradientThroughCoverage(cr, p, false);
    else cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
  }
  if (stroke) {
    cairo_pattern_t* p = item.stroke->kind == Paint::Kind::Pattern && item.stroke->tile
                             ? createTilePattern(cr, *item.stroke, ct, opacity)
                             : createPattern(*item.stroke, ct, opacity);
    cairo_set_source(cr, p);
    // The width is in the item's own units and scales with its transform, which is in force here.
    cairo_set_line_width(cr, item.strokeStyle.width);
    cairo_set_line_join(cr, joinOf(item.strokeStyle.join));
    cairo_set_line_cap(cr, capOf(item.strokeStyle.cap));
    cairo_set_miter_limit(cr, item.strokeStyle.miterLimit);
    const std::vector<double>& dashes = item.strokeStyle.dashes;
    // An empty dash list passes a count of 0, which turns dashing off.
    cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), item.strokeStyle.dashOffset);
    if (item.stroke->isGradient()) paintGradientThroughCoverage(cr, p, true);
    else cairo_stroke_preserve(cr);
    cairo_pattern_destroy(p);
  }
  // The restore does not drop the path, and left in place it would join the next item's outline.
  cairo_new_path(cr);
  if (layered) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, item.opacity);
  }
  cairo_restore(cr);
}

// The union of the clip's outlines as coverage, faded by the layer's opacity.
cairo_pattern_t* CairoArtPainter::clipMask(cairo_t* cr, const ArtLayer& layer) {
  // Each outline is laid opaque over the others, so overlaps stay at 1 and the union results. With
  // no usable outline the mask stays empty and hides the whole layer.
  cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
  TextRowPlacer rows(layer.clip, [cr](const TextRun& run) { return CairoTextOutline::advance(cr, run); });
  for (size_t i = 0; i < layer.clip.size(); ++i) {
    const ShapeItem& item = layer.clip[i];
    std::optional<TextRun> run;
    if (item.text) run = rows.placed(i);
    if (!savedInto(cr, item.transform)) continue;
    if (run) CairoTextOutline::append(cr, *run);
    else appendPath(cr, item.path);
    cairo_set_fill_rule(cr, item.path.fillRule() == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  if (layer.opacity < 1) {
    // DEST_IN multiplies the coverage already there by the source's alpha: 1 becomes 0.4 for a
    // layer opacity of 0.4, and 0 stays 0.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
    cairo_set_source_rgba(cr, 0, 0, 0, layer.opacity);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  }
  return cairo_pop_group(cr);
}

// The layer's filter run over the group's pixels in place.
void CairoArtPainter::filterGroup(cairo_t* cr, cairo_pattern_t* group, const ArtLayer& layer, const ColorTransform& ct) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  cairo_surface_t* surface = nullptr;
  // Without a surface to work on, the group stays as drawn.
  if (cairo_pattern_get_surface(group, &surface) != CAIRO_STATUS_SUCCESS) return;
  // Mapping gives pixel access even when the group's surface is not an image in memory; the unmap
  // below carries the changes back, so it must be reached on each path from here.
  cairo_surface_t* image = cairo_surface_map_to_image(surface, nullptr);
  int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  int stride = cairo_image_surface_get_stride(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  if (data && w > 0 && h > 0 && cairo_image_surface_get_format(image) == CAIRO_FORMAT_ARGB32) {
    cairo_surface_flush(image);
    FilterImage pixels = FilterImage::fromPremultipliedArgb(data, w, h, stride);
    // The translation is left out: the filter gets only how user space is scaled, turned and
    // skewed on its way to pixels.
    Matrix toPixels{m.xx, m.yx, m.xy, m.yy, 0, 0};
    FilterChain::apply(*layer.filter, pixels, toPixels, ct).toPremultipliedArgb(data, stride);
    // cairo has to be told of pixels changed behind its back, or it may go on using what it held
    // before.
    cairo_surface_mark_dirty(image);
  }
  cairo_surface_unmap_image(surface, image);
}

// The mask's items drawn, then each pixel's alpha made its luminance (of the premultiplied
// colour: the luminance times the alpha).
cairo_pattern_t* CairoArtPainter::luminanceMask(cairo_t* cr, const ArtLayer& layer) {
  // Needs colour as well as alpha, unlike the clip's group, because the luminance is worked out
  // from it.
  cairo_push_group_with_content(cr, CAIRO_CONTENT_COLOR_ALPHA);
  TextRowPlacer rows(layer.mask, [cr](const TextRun& run) { return CairoTextOutline::advance(cr, run); });
  for (size_t i = 0; i < layer.mask.size(); ++i) {
    std::optional<TextRun> run;
    if (layer.mask[i].text) run = rows.placed(i);
    // Drawn with a default colour transform, so the one given to closeLayer does not alter the
    // mask.
    paintItem(cr, layer.mask[i], {}, run ? &*run : nullptr);
  }
  cairo_pattern_t* group = cairo_pop_group(cr);
  cairo_surface_t* surface = nullptr;
  // The group is then returned as drawn and masks by its own alpha.
  if (cairo_pattern_get_surface(group, &surface) != CAIRO_STATUS_SUCCESS) return group;
  cairo_surface_t* image = cairo_surface_map_to_image(surface, nullptr);
  unsigned char* data = cairo_image_surface_get_data(image);
  if (data && cairo_image_surface_get_format(image) == CAIRO_FORMAT_ARGB32) {
    cairo_surface_flush(image);
    int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < h; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
      for (int x = 0; x < w; ++x) {
        uint32_t p = row[x];
        // The weights add up to 1, so opaque white gives 255. Opaque green gives 0.7154 * 255 =
        // 182.4, stored as 182, and white at half alpha (0x80808080) gives 128 with no separate
        // multiplication by alpha.
        double light = 0.2125 * ((p >> 16) & 0xFF) + 0.7154 * ((p >> 8) & 0xFF) + 0.0721 * (p & 0xFF);
        // The colour bytes become 0, as cairo_mask reads only the alpha.
        row[x] = static_cast<uint32_t>(std::lround(std::min(light, 255.0))) << 24;
      }
    }
    cairo_surface_mark_dirty(image);
  }
  cairo_surface_unmap_image(surface, image);
  return group;
}

// Expects the layer's group to be the innermost one open. The filter runs first, so whatever it
// spreads outwards is still cut by the mask and the clip.
void CairoArtPainter::closeLayer(cairo_t* cr, const ArtLayer& layer, const ColorTransform& ct) {
  cairo_pattern_t* content = cairo_pop_group(cr);
  if (layer.filter) filterGroup(cr, content, layer, ct);
  if (layer.masked) {
    cairo_pattern_t* light = luminanceMask(cr, layer);
    // The masked result goes into a new group instead of straight onto the page, because clip and
    // opacity are still to come.
    cairo_push_group(cr);
    cairo_set_source(cr, content);
    cairo_mask(cr, light);
    cairo_pattern_destroy(light);
    // The old content is released before the variable takes the new group; the context keeps its
    // own reference while it is the source.
    cairo_pattern_destroy(content);
    content = cairo_pop_group(cr);
  }
  if (!layer.clipped) {
    cairo_set_source(cr, content);
    cairo_paint_with_alpha(cr, layer.opacity);
  } else {
    // clipMask has already worked in the layer's opacity, so this branch must not fade again.
    cairo_pattern_t* mask = clipMask(cr, layer);
    cairo_set_source(cr, content);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
  }
  cairo_pattern_destroy(content);
}

void CairoArtPainter::paint(cairo_t* cr, const VectorArt& art, const ColorTransform& ct) {
  // Given all the items up front, so that a run can be placed with regard to the others in its
  // row, measured in the context that draws it.
  TextRowPlacer rows(art.items(), [cr](const TextRun& run) { return CairoTextOutline::advance(cr, run); });
  ArtWalk::walk(
      art, [&](const ArtLayer&) { cairo_push_group(cr); },
      [&](const ShapeItem& item) {
        if (!item.text) return paintItem(cr, item, ct);
        // The index comes from the item's address, so the walk must hand over the elements of
        // art.items() themselves; a copy would give a meaningless index.
        TextRun run = rows.placed(static_cast<size_t>(&item - art.items().data()));
        paintItem(cr, item, ct, &run);
      },
      [&](const ArtLayer& layer) { closeLayer(cr, layer, ct); });
}

}  // namespace runtime
