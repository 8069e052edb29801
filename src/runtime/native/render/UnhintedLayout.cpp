/*
 * Builds a pango layout on a cairo context with hinting turned off and the resolved font set,
 * leaving the text and paragraph settings to the caller.
 */
#include "runtime/native/render/UnhintedLayout.h"

#include "runtime/render/FontAliases.h"

namespace runtime {

PangoLayout* UnhintedLayout::create(cairo_t* cr, const std::string& family, double size, PangoWeight weight,
                                    bool italic) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
  cairo_font_options_destroy(options);
  // The font options were changed on the layout's context behind its back; this makes the layout
  // drop what it worked out under the old ones.
  pango_layout_context_changed(layout);

  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, FontAliases::resolve(family).c_str());
  // An absolute size is in user units rather than points, so the screen's resolution doesn't alter
  // it.
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_font_description_set_weight(font, weight);
  pango_font_description_set_style(font, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  return layout;
}

}  // namespace runtime
