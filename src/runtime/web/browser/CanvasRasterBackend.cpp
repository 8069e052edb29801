#include "runtime/web/browser/CanvasRasterBackend.h"

#include <cmath>
#include <vector>

#include "runtime/render/FontAliases.h"
#include "runtime/web/CanvasPaint.h"
#include "runtime/web/RgbaPixels.h"
#include "runtime/web/browser/CanvasCalls.h"

namespace runtime::web {

namespace {

double alignOf(TextAlign a) { return a == TextAlign::Center ? 1 : a == TextAlign::Right ? 2 : 0; }

// Characters (as the page's strings count them, for text of the basic plane) before byte `at`.
double charactersBefore(const std::string& text, std::size_t at) {
  double count = 0;
  for (std::size_t i = 0; i < at && i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++count;
  return count;
}

std::vector<double> textValues(const std::string& text, const TextStyle& style, const ColorTransform& ct,
                               double box_width, double box_height) {
  Color color = Color::fromRgb(style.color).transformed(ct);
  Color mark = Color::fromRgb(style.markColor).transformed(ct);
  return {style.size,     style.bold ? 1.0 : 0.0, style.italic ? 1.0 : 0.0, color.r,
          color.g,        color.b,                color.a,                  style.letterSpacing,
          style.leading,  alignOf(style.align),   style.multiline ? 1.0 : 0.0,
          style.wordWrap ? 1.0 : 0.0, box_width,  box_height,
          charactersBefore(text, style.markBegin), charactersBefore(text, style.markEnd),
          mark.r, mark.g, mark.b, mark.a};
}

void paintItem(const ShapeItem& item, const Matrix& m, const ColorTransform& ct) {
  bool fill = item.fill && !item.fill->isInvisible();
  bool stroke = item.hasVisibleStroke() && !item.stroke->isInvisible();
  if (!fill && !stroke) return;
  Matrix at = m * item.transform;
  const double matrix[6] = {at.a, at.b, at.c, at.d, at.tx, at.ty};
  std::vector<double> fillPaint = fill ? CanvasPaint::encode(*item.fill, ct) : std::vector<double>{};
  std::vector<double> strokePaint = stroke ? CanvasPaint::encode(*item.stroke, ct) : std::vector<double>{};
  const StrokeStyle& s = item.strokeStyle;
  const double strokeStyle[4] = {s.width, static_cast<double>(s.join), static_cast<double>(s.cap), s.miterLimit};
  static_assert(sizeof(Path::Verb) == 1 && sizeof(Point) == 2 * sizeof(double));
  const std::vector<Path::Verb>& verbs = item.path.verbs();
  dressup_canvas_item(matrix, reinterpret_cast<const uint8_t*>(verbs.data()), static_cast<int>(verbs.size()),
                      reinterpret_cast<const double*>(item.path.points().data()),
                      item.path.fillRule() == FillRule::EvenOdd ? 1 : 0, fill ? fillPaint.data() : nullptr,
                      stroke ? strokePaint.data() : nullptr, strokeStyle, item.opacity);
}

}  // namespace

PixelRect CanvasRasterBackend::coveredPixels(const Rectangle& r) {
  double l = std::floor(r.x) - 1, t = std::floor(r.y) - 1;
  double w = std::ceil(r.right()) + 1 - l, h = std::ceil(r.bottom()) + 1 - t;
  // Far past any raster's side, yet in int range, so that a window can still cut it down.
  constexpr double kFar = 1 << 28;
  if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0) || std::abs(l) > kFar || std::abs(t) > kFar ||
      w > kFar || h > kFar)
    return {};
  int x = static_cast<int>(l), y = static_cast<int>(t);
  return {x, y, x + static_cast<int>(w), y + static_cast<int>(h)};
}

PixelRect CanvasRasterBackend::pixelArea(const Rectangle& r) {
  PixelRect area = coveredPixels(r);
  if (area.x1 - area.x0 > kMaxSide || area.y1 - area.y0 > kMaxSide) return {};
  return area;
}

Raster CanvasRasterBackend::readBack(const PixelRect& area) {
  Raster raster(area.x1 - area.x0, area.y1 - area.y0, area.x0, area.y0);
  dressup_raster_end(reinterpret_cast<uint8_t*>(raster.pixels.data()));
  RgbaPixels::rgbaToPixelsInPlace(raster);
  return raster;
}

Raster CanvasRasterBackend::drawArt(const VectorArt& art, const Matrix& m, const ColorTransform& ct, const PixelRect& area) {
  if (area.empty() || area.x1 - area.x0 > kMaxSide || area.y1 - area.y0 > kMaxSide) return {};
  dressup_raster_begin(area.x1 - area.x0, area.y1 - area.y0);
  Matrix toRaster = Matrix::translation(-area.x0, -area.y0) * m;
  for (const ShapeItem& item : art.items()) paintItem(item, toRaster, ct);
  return readBack(area);
}

Raster CanvasRasterBackend::rasterizeArt(const VectorArt& art, const Matrix& m, const ColorTransform& ct) {
  if (art.empty()) return {};
  return drawArt(art, m, ct, pixelArea(m.apply(art.inkBounds())));
}

// Only the window is drawn: art growing far past the stage (a transition's zoom) costs a canvas
// and a raster of the window, never of the whole art.
Raster CanvasRasterBackend::rasterizeArtWithin(const VectorArt& art, const Matrix& m, const ColorTransform& ct,
                                               const PixelRect& window) {
  if (art.empty()) return {};
  return drawArt(art, m, ct, coveredPixels(m.apply(art.inkBounds())).intersection(window));
}

Raster CanvasRasterBackend::rasterizeText(const std::string& text, const TextStyle& style, double box_width,
                                          double box_height, const Matrix& m, const ColorTransform& ct) {
  if (text.empty()) return {};
  std::vector<double> values = textValues(text, style, ct, box_width, box_height);
  std::string family = FontAliases::resolve(style.font);
  double box[2] = {0, 0};
  dressup_canvas_text_box(text.c_str(), family.c_str(), values.data(), box);
  PixelRect area = pixelArea(m.apply(Rectangle{0, 0, box[0], box[1]}));
  if (area.empty()) return {};
  dressup_raster_begin(area.x1 - area.x0, area.y1 - area.y0);
  Matrix at = Matrix::translation(-area.x0, -area.y0) * m;
  const double matrix[6] = {at.a, at.b, at.c, at.d, at.tx, at.ty};
  dressup_canvas_text(matrix, text.c_str(), family.c_str(), values.data());
  return readBack(area);
}

}  // namespace runtime::web
