/*
 * Sends vector art and text to the page's canvas as flat arrays of numbers, and hands back Rasters
 * that hold an id in place of pixels. A drawing opens with dressup_raster_begin and closes with
 * kept(); the drawing calls between them name no canvas, so their order ties them to it. paintArt
 * walks the layers and gives each item to paintItem, which may come back to paintArt through
 * drawTile when a paint is a pattern. Rasters are painted into one another on the page while the
 * target is not resident, and by the base class after that.
 */
#include "runtime/web/browser/CanvasRasterBackend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "runtime/art/ArtWalk.h"
#include "runtime/render/FilterChain.h"
#include "runtime/render/FontAliases.h"
#include "runtime/render/TextRowPlacer.h"
#include "runtime/web/CanvasPaint.h"
#include "runtime/web/RgbaPixels.h"
#include "runtime/web/browser/CanvasCalls.h"
#include "runtime/web/browser/CanvasRasterImage.h"
#include "runtime/web/records/CanvasRecords.h"

namespace runtime::web {

namespace {

double alignOf(TextAlign a) { return a == TextAlign::Center ? 1 : a == TextAlign::Right ? 2 : 0; }

// Characters (as the page's strings count them, for text of the basic plane) before byte `at`.
double charactersBefore(const std::string& text, std::size_t at) {
  // A UTF-8 byte of the form 10xxxxxx continues a character and is not counted: for the bytes C3
  // A9 31 and `at` 3 the answer is 2. An `at` past the end counts the whole text.
  double count = 0;
  for (std::size_t i = 0; i < at && i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++count;
  return count;
}

using TextStyleRecord = std::array<double, records::TextStyle::length>;

// Both colours go through `ct` here because the page gets no colour transform with the text. The
// mark's ends are byte offsets in the style and leave as character counts.
TextStyleRecord textStyleRecord(const std::string& text, const TextStyle& style, const ColorTransform& ct,
                                double box_width, double box_height) {
  using R = records::TextStyle;
  Color color = Color::fromRgb(style.color).transformed(ct);
  Color mark = Color::fromRgb(style.markColor).transformed(ct);
  TextStyleRecord out{};
  out[R::size] = style.size, out[R::bold] = style.bold, out[R::italic] = style.italic;
  out[R::r] = color.r, out[R::g] = color.g, out[R::b] = color.b, out[R::a] = color.a;
  out[R::letter_spacing] = style.letterSpacing, out[R::leading] = style.leading, out[R::align] = alignOf(style.align);
  out[R::multiline] = style.multiline, out[R::word_wrap] = style.wordWrap;
  out[R::box_width] = box_width, out[R::box_height] = box_height;
  out[R::mark_begin] = charactersBefore(text, style.markBegin), out[R::mark_end] = charactersBefore(text, style.markEnd);
  out[R::mark_r] = mark.r, out[R::mark_g] = mark.g, out[R::mark_b] = mark.b, out[R::mark_a] = mark.a;
  return out;
}

std::array<double, records::Matrix::length> matrixRecord(const Matrix& m) {
  using R = records::Matrix;
  std::array<double, R::length> out{};
  out[R::a] = m.a, out[R::b] = m.b, out[R::c] = m.c, out[R::d] = m.d, out[R::tx] = m.tx, out[R::ty] = m.ty;
  return out;
}

// A vector, since the dash lengths follow the fixed fields and their number varies: dashes of 4
// and 2 make a record of R::length + 2 numbers with dash_count 2, which tells the page where to
// stop reading.
std::vector<double> strokeStyleRecord(const StrokeStyle& s) {
  using R = records::StrokeStyle;
  std::vector<double> out(R::length);
  out[R::width] = s.width, out[R::join] = static_cast<double>(s.join), out[R::cap] = static_cast<double>(s.cap);
  out[R::miter_limit] = s.miterLimit, out[R::dash_offset] = s.dashOffset;
  out[R::dash_count] = static_cast<double>(s.dashes.size());
  out.insert(out.end(), s.dashes.begin(), s.dashes.end());
  return out;
}

std::array<double, records::TextRun::length> textRunRecord(const TextRun& run, const Rectangle& box) {
  using R = records::TextRun;
  std::array<double, R::length> out{};
  out[R::size] = run.size, out[R::weight] = static_cast<double>(run.weight), out[R::italic] = run.italic;
  out[R::anchor] = static_cast<double>(run.anchor), out[R::x] = run.x, out[R::y] = run.y;
  // The box goes as two corners, unlike imagePlaceRecord, which sends a corner and a size.
  out[R::box_x0] = box.x, out[R::box_y0] = box.y, out[R::box_x1] = box.right(), out[R::box_y1] = box.bottom();
  return out;
}

std::array<double, records::ImagePlace::length> imagePlaceRecord(const Rectangle& placed, const Rectangle& shown) {
  using R = records::ImagePlace;
  std::array<double, R::length> out{};
  out[R::x] = placed.x, out[R::y] = placed.y, out[R::width] = placed.width, out[R::height] = placed.height;
  out[R::shown_x] = shown.x, out[R::shown_y] = shown.y, out[R::shown_width] = shown.width, out[R::shown_height] = shown.height;
  return out;
}

// Declared ahead because the calls form a circle: paintItem draws a pattern through drawTile,
// which runs paintArt on the tile, which calls paintItem again.
void paintItem(const ShapeItem& item, const Matrix& m, const ColorTransform& ct, const TextRun* placed = nullptr);

// Measures a run for TextRowPlacer. The family is resolved as in paintItem, so that a run is
// measured in the font it is drawn in; the box stays empty, the run having no place yet.
double textAdvance(const TextRun& run) {
  std::string family = FontAliases::resolve(run.family);
  const auto values = textRunRecord(run, Rectangle{});
  return dressup_canvas_text_advance(run.text.c_str(), family.c_str(), values.data());
}

// Items drawn in order, the runs of a row of text laid out one after another.
void paintItems(const std::vector<ShapeItem>& items, const Matrix& m, const ColorTransform& ct) {
  TextRowPlacer rows(items, textAdvance);
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i].text) {
      paintItem(items[i], m, ct);
      continue;
    }
    TextRun run = rows.placed(i);
    paintItem(items[i], m, ct, &run);
  }
}

// The filter runs here, on the layer's pixels, as on the desktop: the canvas's own filters
// would draw differently.
void filterLayer(const ArtFilter& filter, const Matrix& m, const ColorTransform& ct) {
  int size[2] = {0, 0};
  dressup_canvas_layer_size(size);
  if (size[0] <= 0 || size[1] <= 0) return;
  // The first factor is widened so that the whole product is computed in size_t; a layer of 100 by
  // 50 takes 20000 bytes.
  std::vector<uint8_t> rgba(static_cast<size_t>(size[0]) * size[1] * 4);
  dressup_canvas_layer_read(rgba.data());
  FilterImage pixels = FilterImage::fromStraightRgba(rgba.data(), size[0], size[1]);
  // The translation is dropped: the pixels already lie in place on the layer, so only the scaling
  // and turning of `m` concern the filter. The result goes into the buffer that was read, so it
  // has to keep the layer's size.
  FilterChain::apply(filter, pixels, Matrix{m.a, m.b, m.c, m.d, 0, 0}, ct).toStraightRgba(rgba.data());
  dressup_canvas_layer_write(rgba.data());
}

// Every item of the art under `m`, its layers opened and closed around them.
void paintArt(const VectorArt& art, const Matrix& m, const ColorTransform& ct) {
  TextRowPlacer rows(art.items(), textAdvance);
  // The three callbacks open a layer, draw an item and close a layer. Begin and end calls must
  // stay paired, because the page is never told which layer is meant.
  ArtWalk::walk(
      art, [](const ArtLayer&) { dressup_canvas_layer_begin(); },
      [&](const ShapeItem& item) {
        if (!item.text) return paintItem(item, m, ct);
        // The item's index is found from its address, which works only while the walk passes
        // references into art.items() itself; a copy would give a meaningless index.
        TextRun run = rows.placed(static_cast<size_t>(&item - art.items().data()));
        paintItem(item, m, ct, &run);
      },
      [&](const ArtLayer& layer) {
        // The filter comes before the mask and the clip, so whatever it spreads past the content's
        // edge is still cut by them. The opacity comes last, on the finished layer.
        if (layer.filter) filterLayer(*layer.filter, m, ct);
        if (layer.masked) {
          dressup_canvas_layer_begin();
          // The default colour transform stands in for `ct`, so that a tint of the content does
          // not change how much of it the mask lets through. The clip below does the same.
          paintItems(layer.mask, m, {});
          dressup_canvas_layer_end_as_luminance_mask();
        }
        if (layer.clipped) {
          // The clip's coverage on a layer of its own, which then masks the content's layer.
          dressup_canvas_layer_begin();
          paintItems(layer.clip, m, {});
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
  // The lengths of the transformed axes give the scale whatever the rotation: a tile 10 wide under
  // a scale of 2.5 gets 25 pixels, turned or not.
  double sx = std::hypot(toRaster.a, toRaster.b), sy = std::hypot(toRaster.c, toRaster.d);
  // At least one pixel, so that the divisions by w and h below hold, and at most kMaxTileSide: a
  // tile needing 3000 pixels is drawn at 2048 and stretched back by toUser.
  int w = static_cast<int>(std::clamp(std::ceil(tile.width * sx), 1.0, kMaxTileSide));
  int h = static_cast<int>(std::clamp(std::ceil(tile.height * sy), 1.0, kMaxTileSide));
  dressup_canvas_tile_begin(w, h);
  // Moves the tile's corner to 0,0 and scales it to fill the canvas exactly: with x 5, width 10
  // and w 25, the drawing's 5 falls on pixel 0 and its 15 on pixel 25.
  paintArt(*paint.tile, Matrix::scaling(w / tile.width, h / tile.height) * Matrix::translation(-tile.x, -tile.y), ct);
  int slot = dressup_canvas_tile_end(paint.color.a);
  // The way back, read from right to left: tile pixels to the tile's units, then to its place in
  // the pattern, then through the pattern's own transform to the item's space. The item's matrix
  // is left out, since the page gets it separately.
  Matrix toUser = paint.gradientTransform * Matrix::translation(tile.x, tile.y) * Matrix::scaling(tile.width / w, tile.height / h);
  CanvasPaint::setTile(encoded, slot, toUser);
}

void paintItem(const ShapeItem& item, const Matrix& m, const ColorTransform& ct, const TextRun* placed) {
  bool fill = item.fill && !item.fill->isInvisible();
  bool stroke = item.hasVisibleStroke() && !item.stroke->isInvisible();
  if (!fill && !stroke) return;
  // The item's own transform applies first, then `m`.
  Matrix at = m * item.transform;
  if (!at.invertible()) return;  // flattened to nothing, as on the desktop
  const auto matrix = matrixRecord(at);
  // The paints are encoded before any tile is drawn, because drawTile writes its slot and matrix
  // into the encoded numbers.
  std::vector<double> fillPaint = fill ? CanvasPaint::encode(*item.fill, ct) : std::vector<double>{};
  std::vector<double> strokePaint = stroke ? CanvasPaint::encode(*item.stroke, ct) : std::vector<double>{};
  bool tiles = false;
  if (fill && item.fill->kind == Paint::Kind::Pattern && item.fill->tile) drawTile(*item.fill, at, ct, fillPaint), tiles = true;
  if (stroke && item.stroke->kind == Paint::Kind::Pattern && item.stroke->tile)
    drawTile(*item.stroke, at, ct, strokePaint), tiles = true;
  // Lets the tiles go on whichever return is taken below, and so after the canvas call whose
  // paints point at them.
  struct TilesReleased {
    bool any;
    ~TilesReleased() {
      if (any) dressup_canvas_tiles_release();
    }
  } released{tiles};
  const std::vector<double> strokeStyle = strokeStyleRecord(item.strokeStyle);
  if (fill && item.fill->kind == Paint::Kind::Image) {
    // Straight RGBA, as the canvas takes it, through the colour transform.
    const ArtImage& image = *item.fill->image;
    Raster pixels = Raster::fromStraight(image.argb, image.width, image.height, ct);
    RgbaPixels::pixelsToRgbaInPlace(pixels);
    const auto where = imagePlaceRecord(item.fill->imageRect, item.path.bounds());
    // No encoded paint goes with an image, so the fill's alpha is multiplied into the opacity
    // here: 0.5 and 0.5 draw at 0.25. The colour transform is already in the pixels.
    dressup_canvas_image(matrix.data(), reinterpret_cast<const uint8_t*>(pixels.pixels().data()), image.width, image.height, where.data(),
                         item.opacity * item.fill->color.a);
    return;
  }
  if (item.text) {
    // A run placed in its row takes precedence over the item's own, whose position knows nothing
    // of the runs before it.
    const TextRun& run = placed ? *placed : *item.text;
    std::string family = FontAliases::resolve(run.family);
    const auto values = textRunRecord(run, item.path.bounds());
    // A missing paint is passed as an explicit null, since data() of an empty vector need not be
    // null.
    dressup_canvas_text_item(matrix.data(), run.text.c_str(), family.c_str(), values.data(), fill ? fillPaint.data() : nullptr,
                             stroke ? strokePaint.data() : nullptr, strokeStyle.data(), item.opacity);
    return;
  }
  // The casts below depend on this layout: verbs are read as bytes and points as pairs of doubles.
  // Only the verbs are counted, so they alone tell the page how many points to read.
  static_assert(sizeof(Path::Verb) == 1 && sizeof(Point) == 2 * sizeof(double));
  const std::vector<Path::Verb>& verbs = item.path.verbs();
  dressup_canvas_item(matrix.data(), reinterpret_cast<const uint8_t*>(verbs.data()), static_cast<int>(verbs.size()),
                      reinterpret_cast<const double*>(item.path.points().data()),
                      item.path.fillRule() == FillRule::EvenOdd ? 1 : 0, fill ? fillPaint.data() : nullptr,
                      stroke ? strokePaint.data() : nullptr, strokeStyle.data(), item.opacity);
}

}  // namespace

PixelRect CanvasRasterBackend::coveredPixels(const Rectangle& r) {
  const Rectangle px = paddedPixels(r);
  // Far past any raster's side, yet in int range, so that a window can still cut it down.
  constexpr double kFar = 1 << 28;
  // The negated comparisons also turn away a NaN width or height, which `<= 0` would let through
  // to the int casts.
  if (!(px.width > 0) || !(px.height > 0) || std::abs(px.x) > kFar || std::abs(px.y) > kFar || px.width > kFar ||
      px.height > kFar)
    return {};
  int x = static_cast<int>(px.x), y = static_cast<int>(px.y);
  // Each term is at most 2^28, so the sums reach 2^29 at the furthest and cannot overflow an int.
  return {x, y, x + static_cast<int>(px.width), y + static_cast<int>(px.height)};
}

bool CanvasRasterBackend::fits(const PixelRect& area) {
  return fitsMaxSide(Rectangle{0, 0, double(area.x1 - area.x0), double(area.y1 - area.y0)});
}

PixelRect CanvasRasterBackend::pixelArea(const Rectangle& r) {
  PixelRect area = coveredPixels(r);
  return fits(area) ? area : PixelRect{};
}

// The page keeps the canvas: the raster is a handle to it, read over only if ever composited here.
Raster CanvasRasterBackend::kept(const PixelRect& area) {
  // dressup_raster_keep closes the raster begun last and gives its id, so this runs once after
  // each dressup_raster_begin. The shared image releases the canvas when its last holder goes.
  auto image = std::make_shared<const CanvasRasterImage>(dressup_raster_keep());
  return Raster(area.x1 - area.x0, area.y1 - area.y0, std::move(image), area.x0, area.y0);
}

Raster CanvasRasterBackend::drawArt(const VectorArt& art, const Matrix& m, const ColorTransform& ct, const PixelRect& area) {
  // Checked before the raster is begun, so that no return leaves one open on the page.
  if (area.empty() || !fits(area)) return {};
  dressup_raster_begin(area.x1 - area.x0, area.y1 - area.y0);
  // Shifts the drawing after `m`, so that the area's corner becomes pixel 0,0: with x0 30, a point
  // that `m` takes to 42 lands on 12.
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
  // coveredPixels and not pixelArea: the size limit must be judged after the cut. Art 100000
  // pixels wide under a window 800 wide needs only 800, yet pixelArea would already have answered
  // empty.
  return drawArt(art, m, ct, coveredPixels(m.apply(art.inkBounds())).intersection(window));
}

Raster CanvasRasterBackend::rasterizeText(const std::string& text, const TextStyle& style, double box_width,
                                          double box_height, const Matrix& m, const ColorTransform& ct) {
  if (text.empty()) return {};
  const TextStyleRecord values = textStyleRecord(text, style, ct, box_width, box_height);
  std::string family = FontAliases::resolve(style.font);
  double box[2] = {0, 0};
  // The page measures the text first, because the box decides the size of the raster to begin.
  dressup_canvas_text_box(text.c_str(), family.c_str(), values.data(), box);
  PixelRect area = pixelArea(m.apply(Rectangle{0, 0, box[0], box[1]}));
  if (area.empty()) return {};
  dressup_raster_begin(area.x1 - area.x0, area.y1 - area.y0);
  Matrix at = Matrix::translation(-area.x0, -area.y0) * m;
  const auto matrix = matrixRecord(at);
  dressup_canvas_text(matrix.data(), text.c_str(), family.c_str(), values.data());
  return kept(area);
}

Raster CanvasRasterBackend::createRaster(int w, int h, int origin_x, int origin_y) {
  // Sizes no canvas is made for are left to the base class, before anything is begun on the page.
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return RasterBackend::createRaster(w, h, origin_x, origin_y);
  dressup_raster_begin(w, h);
  return kept({origin_x, origin_y, origin_x + w, origin_y + h});
}

// A target whose pixels are only on the page is painted there; once read over (or made here),
// the portable compositor paints the program's pixels.
void CanvasRasterBackend::paintAt(Raster& target, const Raster& source, int x, int y, double alpha,
                                  const PixelRect& clip) {
  if (target.resident()) return RasterBackend::paintAt(target, source, x, y, alpha, clip);
  // A shift by whole pixels needs no smoothing.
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
  // `m` leads to drawing coordinates, while the canvas starts at the target's origin: with originX
  // 20, a tx of 50 becomes 30. The clip's corners are shifted likewise below.
  Matrix at = Matrix::translation(-target.originX, -target.originY) * m;
  const double values[11] = {at.a, at.b, at.c, at.d, at.tx, at.ty, double(clip.x0 - target.originX),
                             double(clip.y0 - target.originY), double(clip.x1 - target.originX),
                             double(clip.y1 - target.originY), smooth ? 1.0 : 0.0};
  // Needs a target with an image behind it, which is why both callers turn resident targets away
  // first.
  double into = target.image()->id();
  // When both rasters are on the page only their ids cross, and no pixels are read.
  if (source.image()) {
    dressup_raster_paint_kept(into, source.image()->id(), values, alpha);
    return;
  }
  // The source is const, so the conversion in place is done on a Raster of its own.
  Raster rgba = source;
  RgbaPixels::pixelsToRgbaInPlace(rgba);
  dressup_raster_paint(into, rgba.data(), rgba.width, rgba.height, values, alpha);
}

// Reading every raster of a picture over and compositing it here took most of a save's tap; the
// page lays its canvases with drawImage instead, and only the picture crosses, once each way.
void CanvasRasterBackend::paintAllAt(Raster& target, const std::vector<Placed>& sources) {
  // With no source on the page there is nothing to spare reading, and the base class composites
  // them all.
  bool kept = std::any_of(sources.begin(), sources.end(), [](const Placed& p) { return p.raster->image() != nullptr; });
  if (!kept || target.empty()) {
    RasterBackend::paintAllAt(target, sources);
    return;
  }
  // From here until the last line the target holds RGBA bytes and not the program's pixels, so a
  // return in between would leave its colours in the wrong order.
  RgbaPixels::pixelsToRgbaInPlace(target);
  dressup_picture_begin(target.data(), target.width, target.height);
  for (const Placed& p : sources) {
    const Raster& r = *p.raster;
    if (r.empty()) continue;
    // Positions are counted from the target's corner: p.x 40 with originX 15 draws at 25.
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
