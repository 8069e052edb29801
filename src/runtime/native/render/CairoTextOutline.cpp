#include "runtime/native/render/CairoTextOutline.h"

#include <pango/pangocairo.h>

#include "runtime/render/FontAliases.h"

namespace runtime {

void CairoTextOutline::append(cairo_t* cr, const TextRun& run) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  // Outlines as designed: hinting would fit them to the pixels of one scale only.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
  cairo_font_options_destroy(options);
  pango_layout_context_changed(layout);

  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, FontAliases::resolve(run.family).c_str());
  pango_font_description_set_absolute_size(font, run.size * PANGO_SCALE);
  pango_font_description_set_weight(font, static_cast<PangoWeight>(run.weight));
  pango_font_description_set_style(font, run.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_text(layout, run.text.c_str(), static_cast<int>(run.text.size()));

  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  double width = static_cast<double>(logical.width) / PANGO_SCALE;
  double baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
  double left = run.anchor == TextAnchor::Middle ? run.x - width / 2 : run.anchor == TextAnchor::End ? run.x - width : run.x;
  cairo_move_to(cr, left, run.y - baseline);
  pango_cairo_layout_path(cr, layout);
  g_object_unref(layout);
}

}  // namespace runtime
