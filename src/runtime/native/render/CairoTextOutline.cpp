/*
 * Turns a run of text into path outlines and measures its width, both from the same kind of
 * unhinted pango layout, so that a measured advance agrees with what is drawn. Nothing is painted
 * here: append leaves the glyphs in the current path for the caller.
 */
#include "runtime/native/render/CairoTextOutline.h"

#include <pango/pangocairo.h>

#include "runtime/native/render/UnhintedLayout.h"

namespace runtime {

void CairoTextOutline::append(cairo_t* cr, const TextRun& run) {
  PangoLayout* layout =
      UnhintedLayout::create(cr, run.family, run.size, static_cast<PangoWeight>(run.weight), run.italic);
  pango_layout_set_text(layout, run.text.c_str(), static_cast<int>(run.text.size()));

  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  double width = static_cast<double>(logical.width) / PANGO_SCALE;
  double baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
  // The anchor says which point of the text sits at x: with x = 100 and a width of 40, Middle
  // starts at 80 and End at 60.
  double left = run.anchor == TextAnchor::Middle ? run.x - width / 2 : run.anchor == TextAnchor::End ? run.x - width : run.x;
  // Pango places a layout by its top, while run.y is the baseline.
  cairo_move_to(cr, left, run.y - baseline);
  pango_cairo_layout_path(cr, layout);
  g_object_unref(layout);
}

double CairoTextOutline::advance(cairo_t* cr, const TextRun& run) {
  PangoLayout* layout =
      UnhintedLayout::create(cr, run.family, run.size, static_cast<PangoWeight>(run.weight), run.italic);
  pango_layout_set_text(layout, run.text.c_str(), static_cast<int>(run.text.size()));
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  return static_cast<double>(logical.width) / PANGO_SCALE;
}

}  // namespace runtime
