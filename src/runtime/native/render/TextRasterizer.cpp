/*
 * Lays text out with pango, measures it and draws it, either into a given cairo context or into a
 * new raster sized for it. Layout is the shared core: it turns a TextStyle and a box width into a
 * configured pango layout, from which both the metrics and the drawing position are read.
 * Rasterizing measures first on a small standing context, works out the pixel area under the
 * matrix, then paints with a second layout made for the real context.
 */
#include "runtime/native/render/TextRasterizer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "runtime/art/Color.h"
#include "runtime/native/render/CairoArtPainter.h"
#include "runtime/native/render/RasterSurface.h"
#include "runtime/native/render/UnhintedLayout.h"

namespace runtime {

namespace {

// Owns a layout made for one cairo context.
class Layout {
 public:
  Layout(cairo_t* cr, const std::string& text, const TextStyle& style, double box_width)
      : layout_(UnhintedLayout::create(cr, style.font, style.size, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL,
                                       style.italic)) {

    if (style.letterSpacing != 0) {
      PangoAttrList* attrs = pango_attr_list_new();
      // Pango counts in units of 1/1024, so a spacing of 0.5 becomes 512.
      pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(static_cast<int>(std::lround(style.letterSpacing * PANGO_SCALE))));
      pango_layout_set_attributes(layout_, attrs);
      // The layout holds its own reference to the list, so this one is released.
      pango_attr_list_unref(attrs);
    }
    pango_layout_set_spacing(layout_, static_cast<int>(std::lround(style.leading * PANGO_SCALE)));
    pango_layout_set_alignment(layout_, style.align == TextAlign::Center  ? PANGO_ALIGN_CENTER
                                        : style.align == TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                                          : PANGO_ALIGN_LEFT);
    // What is left between the two gutters: a box of 104 gives 100, and a box of 0 gives -4, which
    // turns off both wrapping here and the alignment in placement().
    double inner = box_width - 2 * TextRasterizer::kGutter;
    if (style.multiline && style.wordWrap && inner > 0) {
      pango_layout_set_width(layout_, static_cast<int>(inner * PANGO_SCALE));
      // Breaks between words, and inside a word only when it is too long for a line.
      pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_text(layout_, text.c_str(), static_cast<int>(text.size()));
    inner_width_ = inner;
    align_ = style.align;
  }
  ~Layout() { g_object_unref(layout_); }
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

  PangoLayout* get() const { return layout_; }

  TextRasterizer::Metrics metrics() const {
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout_, &ink, &logical);
    return {static_cast<double>(logical.width) / PANGO_SCALE, static_cast<double>(logical.height) / PANGO_SCALE,
            pango_layout_get_line_count(layout_)};
  }

  // Where the layout's top-left goes in the box: aligned in the box when one is given.
  Point placement() const {
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    double x = TextRasterizer::kGutter - static_cast<double>(logical.x) / PANGO_SCALE;
    double width = static_cast<double>(logical.width) / PANGO_SCALE;
    // Pango reports a width below 0 when none was set, so only text that doesn't wrap is aligned
    // by hand here. With 100 inside the gutters and text 60 wide, room is 40: Center moves it by
    // 20, Right by 40. Text wider than the box has no room and starts at the gutter.
    if (pango_layout_get_width(layout_) < 0 && inner_width_ > 0) {
      double room = std::max(0.0, inner_width_ - width);
      x += align_ == TextAlign::Center ? room / 2 : align_ == TextAlign::Right ? room : 0;
    }
    return {x, TextRasterizer::kGutter};
  }

 private:
  PangoLayout* layout_;
  double inner_width_ = 0;
  TextAlign align_ = TextAlign::Left;
};

// Draws the marked stretch of the text in its own colour (the rest keeps the source colour).
void colourMark(PangoLayout* layout, const TextStyle& style, std::size_t text_size, const ColorTransform& ct) {
  // An empty or reversed mark, or one starting past the text, leaves the layout as it was.
  if (style.markBegin >= style.markEnd || style.markBegin >= text_size) return;
  Color c = Color::fromRgb(style.markColor).transformed(ct);
  // Pango's colours are 16 bits a channel: 0 to 1 becomes 0 to 65535, clamped first since the cast
  // would wrap values outside that range.
  auto channel = [](double v) { return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); };
  PangoAttrList* old = pango_layout_get_attributes(layout);
  // Setting attributes replaces the whole list, so the existing one is copied and extended;
  // otherwise the letter spacing would be lost.
  PangoAttrList* attrs = old ? pango_attr_list_copy(old) : pango_attr_list_new();
  for (PangoAttribute* a : {pango_attr_foreground_new(channel(c.r), channel(c.g), channel(c.b)),
                            pango_attr_foreground_alpha_new(channel(c.a))}) {
    // Pango's indices are byte offsets into the UTF-8 text, not character counts.
    a->start_index = static_cast<guint>(style.markBegin);
    a->end_index = static_cast<guint>(std::min(style.markEnd, text_size));
    // The list takes ownership of the attribute, so it isn't freed here.
    pango_attr_list_insert(attrs, a);
  }
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);
}

// A context to lay text out with when nothing is being drawn yet.
cairo_t* measuringContext() {
  // Made once and kept for the whole run; a single pixel is enough, as nothing is drawn on it.
  static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  static cairo_t* cr = cairo_create(surface);
  return cr;
}

}  // namespace

TextRasterizer::Metrics TextRasterizer::measure(const std::string& text, const TextStyle& style, double box_width) {
  return Layout(measuringContext(), text, style, box_width).metrics();
}

void TextRasterizer::paint(cairo_t* cr, const std::string& text, const TextStyle& style, double box_width,
                           double box_height, const ColorTransform& ct) {
  Layout layout(cr, text, style, box_width);
  Color c = Color::fromRgb(style.color).transformed(ct);
  // A fully transparent text colour draws nothing, the marked stretch included.
  if (c.a <= 0) return;
  colourMark(layout.get(), style, text.size(), ct);
  Point at = layout.placement();
  // Keeps the clip and colour set below from leaking into the caller's context.
  cairo_save(cr);
  if (box_height > 0 && box_width > 0) {
    cairo_rectangle(cr, 0, 0, box_width, box_height);
    cairo_clip(cr);
  }
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
  cairo_move_to(cr, at.x, at.y);
  pango_cairo_show_layout(cr, layout.get());
  cairo_restore(cr);
}

Raster TextRasterizer::rasterize(const std::string& text, const TextStyle& style, double box_width, double box_height,
                                 const Matrix& m, const ColorTransform& ct) {
  Metrics size = measure(text, style, box_width);
  // Without a box, text of 50 by 20 needs 54 by 24 with its gutters. A box of 100 by 15 fixes the
  // width at 100 and cuts the height to 15.
  double w = std::max(box_width, size.width + 2 * kGutter), h = size.height + 2 * kGutter;
  if (box_height > 0 && box_width > 0) {
    w = box_width;
    h = std::min(h, box_height);
  }
  // Italic and swash glyphs can overhang their logical box: leave them room.
  double overhang = style.size * 0.25;
  Rectangle area = m.apply(Rectangle{-overhang, -overhang, w + 2 * overhang, h + 2 * overhang});
  // Rounded outwards, so that partly covered pixels at the edges are kept.
  int l = static_cast<int>(std::floor(area.x)), t = static_cast<int>(std::floor(area.y));
  int r = static_cast<int>(std::ceil(area.right())), b = static_cast<int>(std::ceil(area.bottom()));
  // An empty area, or a side over 8192 pixels, gives an empty raster.
  if (r <= l || b <= t || r - l > 8192 || b - t > 8192) return {};
  // The origin (l, t) is what RasterSurface shifts by, so `m` can be applied unchanged below.
  Raster raster(r - l, b - t, l, t);
  RasterSurface surface(raster);
  cairo_matrix_t cm = CairoArtPainter::toCairo(m);
  cairo_transform(surface.context(), &cm);
  paint(surface.context(), text, style, box_width, box_height, ct);
  return raster;
}

}  // namespace runtime
