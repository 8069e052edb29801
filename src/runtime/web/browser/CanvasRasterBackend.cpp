#include "runtime/web/browser/CanvasRasterBackend.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/art/ArtWalk.h"
#include "runtime/render/FontAliases.h"
#include "runtime/web/CanvasPaint.h"
#include "runtime/web/RgbaPixels.h"
#include "runtime/web/browser/CanvasCalls.h"
#include "runtime/web/browser/CanvasRasterImage.h"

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

void paintItem(const ShapeItem& item, const Matrix& m, const ColorTransform& ct);

// Every item of the art under `m`, its layers opened and closed around them.
void paintArt(const VectorArt& art, const Matrix& m, const ColorTransform& ct) {
  ArtWalk::walk(
      art, [](const ArtLayer&) { dressup_canvas_layer_begin(); }, [&](const ShapeItem& item) { paintItem(item, m, ct); },
      [&](const ArtLayer& layer) {
        if (layer.blurX > 0 || layer.blurY > 0)
          dressup_canvas_layer_blur(layer.blurX * std::hypot(m.a, m.b), layer.blurY * std::hypot(m.c, m.d));
        if (layer.masked) {
          dressup_canvas_layer_begin();
          for (const ShapeItem& item : layer.mask) paintItem(item, m, {});
          dressup_canvas_layer_end_as_luminance_mask();
        }
        if (layer.clipped) {
          // The clip's coverage on a layer of its own, which then masks the content's layer.
          dressup_canvas_layer_begin();
          for (const ShapeItem& outline : layer.clip) paintItem(outline, m, {});
          dressup_canvas_layer_end_as_mask();
        }
        dressup_canvas_layer_end(layer.opacity);
      });
}

// A pattern's tile drawn at the resolution it shows at under `at` (the item's matrix to the
// raster), into a slot of the page's; the encoded paint is pointed at it.
void drawTile(const Paint& paint, const Matrix& at, const ColorTransform& ct, std::vector<double>& encoded) {
  constexpr double kMaxTileSide = 2048;
  const Rectangle& tile = paint.imageRect;
  Matrix toRaster = at * paint.gradientTransform;
  double sx = std::hypot(toRaster.a, toRaster.b), sy = std::hypot(toRaster.c, toRaster.d);
  int w = static_cast<int>(std::clamp(std::ceil(tile.width * sx), 1.0, kMaxTileSide));
  int h = static_cast<int>(std::clamp(std::ceil(tile.height * sy), 1.0, kMaxTileSide));
  dressup_canvas_tile_begin(w, h);
  paintArt(*paint.tile, Matrix::scaling(w / tile.width, h / tile.height) * Matrix::translation(-tile.x, -tile.y), ct);
  encoded[6] = dressup_canvas_tile_end(paint.color.a);
  Matrix toUser = paint.gradientTransform * Matrix::translation(tile.x, tile.y) * Matrix::scaling(tile.width / w, tile.height / h);
  const double values[6] = {toUser.a, toUser.b, toUser.c, toUser.d, toUser.tx, toUser.ty};
  std::copy(values, values + 6, encoded.begin() + 15);
}

void paintItem(const ShapeItem& item, const Matrix& m, const ColorTransform& ct) {
  bool fill = item.fill && !item.fill->isInvisible();
  bool stroke = item.hasVisibleStroke() && !item.stroke->isInvisible();
  if (!fill && !stroke) return;
  Matrix at = m * item.transform;
  if (!at.invertible()) return;  // flattened to nothing, as on the desktop
  const double matrix[6] = {at.a, at.b, at.c, at.d, at.tx, at.ty};
  std::vector<double> fillPaint = fill ? CanvasPaint::encode(*item.fill, ct) : std::vector<double>{};
  std::vector<double> strokePaint = stroke ? CanvasPaint::encode(*item.stroke, ct) : std::vector<double>{};
  bool tiles = false;
  if (fill && item.fill->kind == Paint::Kind::Pattern && item.fill->tile) drawTile(*item.fill, at, ct, fillPaint), tiles = true;
  if (stroke && item.stroke->kind == Paint::Kind::Pattern && item.stroke->tile)
    drawTile(*item.stroke, at, ct, strokePaint), tiles = true;
  struct TilesReleased {
    bool any;
    ~TilesReleased() {
      if (any) dressup_canvas_tiles_release();
    }
  } released{tiles};
  const StrokeStyle& s = item.strokeStyle;
  std::vector<double> strokeStyle = {s.width, static_cast<double>(s.join), static_cast<double>(s.cap), s.miterLimit,
                                     s.dashOffset, static_cast<double>(s.dashes.size())};
  strokeStyle.insert(strokeStyle.end(), s.dashes.begin(), s.dashes.end());
  if (fill && item.fill->kind == Paint::Kind::Image) {
    // Straight RGBA, as the canvas takes it, through the colour transform.
    const ArtImage& image = *item.fill->image;
    Raster pixels = Raster::fromStraight(image.argb, image.width, image.height, ct);
    RgbaPixels::pixelsToRgbaInPlace(pixels);
    Rectangle shown = item.path.bounds();
    const Rectangle& placed = item.fill->imageRect;
    const double where[8] = {placed.x, placed.y, placed.width, placed.height, shown.x, shown.y, shown.width, shown.height};
    dressup_canvas_image(matrix, reinterpret_cast<const uint8_t*>(pixels.pixels().data()), image.width, image.height, where,
                         item.opacity * item.fill->color.a);
    return;
  }
  if (item.text) {
    const TextRun& run = *item.text;
    Rectangle box = item.path.bounds();
    std::string family = FontAliases::resolve(run.family);
    const double values[10] = {run.size, static_cast<double>(run.weight), run.italic ? 1.0 : 0.0, static_cast<double>(run.anchor),
                               run.x, run.y, box.x, box.y, box.right(), box.bottom()};
    dressup_canvas_text_item(matrix, run.text.c_str(), family.c_str(), values, fill ? fillPaint.data() : nullptr,
                             stroke ? strokePaint.data() : nullptr, strokeStyle.data(), item.opacity);
    return;
  }
  static_assert(sizeof(Path::Verb) == 1 && sizeof(Point) == 2 * sizeof(double));
  const std::vector<Path::Verb>& verbs = item.path.verbs();
  dressup_canvas_item(matrix, reinterpret_cast<const uint8_t*>(verbs.data()), static_cast<int>(verbs.size()),
                      reinterpret_cast<const double*>(item.path.points().data()),
                      item.path.fillRule() == FillRule::EvenOdd ? 1 : 0, fill ? fillPaint.data() : nullptr,
                      stroke ? strokePaint.data() : nullptr, strokeStyle.data(), item.opacity);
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

// The page keeps the canvas: the raster is a handle to it, read over only if ever composited here.
Raster CanvasRasterBackend::kept(const PixelRect& area) {
  auto image = std::make_shared<const CanvasRasterImage>(dressup_raster_keep());
  return Raster(area.x1 - area.x0, area.y1 - area.y0, std::move(image), area.x0, area.y0);
}

Raster CanvasRasterBackend::drawArt(const VectorArt& art, const Matrix& m, const ColorTransform& ct, const PixelRect& area) {
  if (area.empty() || area.x1 - area.x0 > kMaxSide || area.y1 - area.y0 > kMaxSide) return {};
  dressup_raster_begin(area.x1 - area.x0, area.y1 - area.y0);
  Matrix toRaster = Matrix::translation(-area.x0, -area.y0) * m;
  paintArt(art, toRaster, ct);
  return kept(area);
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
  return kept(area);
}

Raster CanvasRasterBackend::createRaster(int w, int h, int origin_x, int origin_y) {
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return RasterBackend::createRaster(w, h, origin_x, origin_y);
  dressup_raster_begin(w, h);
  return kept({origin_x, origin_y, origin_x + w, origin_y + h});
}

// A target whose pixels are only on the page is painted there; once read over (or made here),
// the portable compositor paints the program's pixels.
void CanvasRasterBackend::paintAt(Raster& target, const Raster& source, int x, int y, double alpha,
                                  const PixelRect& clip) {
  if (target.resident()) return RasterBackend::paintAt(target, source, x, y, alpha, clip);
  paintOnPage(target, source, Matrix::translation(x, y), alpha, false, clip);
}

void CanvasRasterBackend::paintTransformed(Raster& target, const Raster& source, const Matrix& m, double alpha,
                                           Sampling sampling, const PixelRect& clip) {
  if (target.resident()) return RasterBackend::paintTransformed(target, source, m, alpha, sampling, clip);
  paintOnPage(target, source, m, alpha, sampling != Sampling::Nearest, clip);
}

void CanvasRasterBackend::paintOnPage(Raster& target, const Raster& source, const Matrix& m, double alpha, bool smooth,
                                      const PixelRect& clip) {
  if (source.empty()) return;
  Matrix at = Matrix::translation(-target.originX, -target.originY) * m;
  const double values[11] = {at.a, at.b, at.c, at.d, at.tx, at.ty, double(clip.x0 - target.originX),
                             double(clip.y0 - target.originY), double(clip.x1 - target.originX),
                             double(clip.y1 - target.originY), smooth ? 1.0 : 0.0};
  double into = target.image()->id();
  if (source.image()) {
    dressup_raster_paint_kept(into, source.image()->id(), values, alpha);
    return;
  }
  Raster rgba = source;
  RgbaPixels::pixelsToRgbaInPlace(rgba);
  dressup_raster_paint(into, rgba.data(), rgba.width, rgba.height, values, alpha);
}

// Reading every raster of a picture over and compositing it here took most of a save's tap; the
// page lays its canvases with drawImage instead, and only the picture crosses, once each way.
void CanvasRasterBackend::paintAllAt(Raster& target, const std::vector<Placed>& sources) {
  bool kept = std::any_of(sources.begin(), sources.end(), [](const Placed& p) { return p.raster->image() != nullptr; });
  if (!kept || target.empty()) {
    RasterBackend::paintAllAt(target, sources);
    return;
  }
  RgbaPixels::pixelsToRgbaInPlace(target);
  dressup_picture_begin(target.data(), target.width, target.height);
  for (const Placed& p : sources) {
    const Raster& r = *p.raster;
    if (r.empty()) continue;
    int x = p.x - target.originX, y = p.y - target.originY;
    if (r.image()) {
      dressup_picture_draw_kept(r.image()->id(), x, y, p.alpha);
      continue;
    }
    Raster rgba = r;
    RgbaPixels::pixelsToRgbaInPlace(rgba);
    dressup_picture_draw(rgba.data(), rgba.width, rgba.height, x, y, p.alpha);
  }
  dressup_picture_end(target.data());
  RgbaPixels::rgbaToPixelsInPlace(target);
}

}  // namespace runtime::web
