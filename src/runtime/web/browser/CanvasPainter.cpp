/*
 * Walks a display tree and turns it into canvas calls, for a stage frame or for a drawing into a
 * bitmap. Both collect the tree's masks first, then a short-lived painter goes down from the root,
 * giving a layer to nodes below it that have filters or a mask. A stage frame also notes the
 * bitmaps it shows, in a list owned by the lasting painter, which compares their versions and the
 * scene revision before the next frame.
 */
#include "runtime/web/browser/CanvasPainter.h"

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayContainer.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/render/FontAliases.h"
#include "runtime/render/RenderContent.h"
#include "runtime/web/BitmapPixels.h"
#include "runtime/web/browser/CanvasCalls.h"
#include "runtime/web/CanvasPaint.h"

namespace runtime::web {

namespace {

// Hidden nodes are searched too, so a mask is left out of the ordinary drawing even while the node
// it masks is not visible.
void collectMasks(const DisplayObject& node, std::unordered_set<const DisplayObject*>& out) {
  if (auto m = node.mask()) out.insert(m.get());
  if (auto* c = dynamic_cast<const DisplayContainer*>(&node))
    for (const auto& child : c->children()) collectMasks(*child, out);
}

// Every painted pixel of a mask counts fully, whatever its colour or transparency.
ColorTransform coverageOnly() {
  ColorTransform t;
  t.alphaMultiplier = 0;
  t.alphaOffset = 255;
  return t;
}

// Seven numbers a glow, in filter order; paint divides the length by the same seven to get the
// count. Filters of other kinds add nothing here.
std::vector<double> glowsOf(const DisplayObject& node) {
  std::vector<double> out;
  for (const auto& f : node.filters())
    if (auto* g = dynamic_cast<const GlowFilter*>(f.get()))
      out.insert(out.end(), {static_cast<double>(g->color), g->alpha, g->blurX, g->blurY, g->strength,
                             g->inner ? 1.0 : 0.0, g->knockout ? 1.0 : 0.0});
  return out;
}

double alignOf(TextAlign a) { return a == TextAlign::Center ? 1 : a == TextAlign::Right ? 2 : 0; }

}  // namespace

CanvasPainter::NodeSet CanvasPainter::masksIn(const DisplayObject& root) {
  NodeSet out;
  collectMasks(root, out);
  return out;
}

// A bitmap that is gone counts as changed, since what the canvas shows of it can no longer be
// compared.
bool CanvasPainter::bitmapsChanged() const {
  for (const ShownBitmap& b : shown_bitmaps_) {
    auto d = b.data.lock();
    if (!d || d->version() != b.version) return true;
  }
  return false;
}

bool CanvasPainter::paintStage(const Stage& stage) {
  uint64_t revision = DisplayObject::sceneRevision();
  if (drawn_revision_ != 0 && revision == drawn_revision_ && !bitmapsChanged()) return false;
  // A frame that cannot begin leaves the revision and the bitmap list alone, so the change still
  // counts as undrawn.
  if (!dressup_canvas_begin_frame(stage.stageWidth(), stage.stageHeight(), stage.color())) return false;
  shown_bitmaps_.clear();
  // The temporary painter writes into this painter's list through the pointer, so the list is
  // cleared before and outlives it.
  CanvasPainter frame(masksIn(stage), &shown_bitmaps_);
  frame.paintContent(stage, stage.matrix(), RenderContent::colorOf(stage, ColorTransform{}));
  dressup_canvas_end_frame();
  // 0 is kept to mean that no frame stands, as invalidate sets it, so a revision of 0 is stored as
  // 1.
  drawn_revision_ = revision == 0 ? 1 : revision;
  return true;
}

// The layer holds the node's content alone, so that the glows and the mask given at the pop act on
// it and not on what was painted before. Each push needs its pop.
void CanvasPainter::paint(const DisplayObject& node, const Matrix& m, const ColorTransform& ct) {
  if (node.filters().empty() && !node.mask()) {
    paintContent(node, m, ct);
    return;
  }
  dressup_canvas_push_layer();
  paintContent(node, m, ct);
  std::shared_ptr<DisplayObject> mask = node.mask();
  if (mask) {
    dressup_canvas_begin_mask();
    // Read from the right: the mask's coordinates to the scene's, back into the node's, then to
    // where the node is drawn. With plain shifts, a mask at x 14 and a node at x 10 drawn at x 25
    // put the mask at 25 - 10 + 14 = 29.
    Matrix at = m * node.concatenatedMatrix().inverted() * mask->concatenatedMatrix();
    // Going straight to paintContent passes by the check that skips masks, and leaves out the
    // mask's own filters and mask.
    paintContent(*mask, at, coverageOnly());
  }
  std::vector<double> glows = glowsOf(node);
  dressup_canvas_pop_layer(glows.data(), static_cast<int>(glows.size() / 7), mask ? 1 : 0);
}

void CanvasPainter::paintContent(const DisplayObject& node, const Matrix& m, const ColorTransform& ct) {
  if (auto* c = dynamic_cast<const DisplayContainer*>(&node)) {
    for (const auto& child : c->children()) {
      // Masks are skipped here because paint draws them with the node they belong to; drawn as
      // children they would show as ordinary art.
      if (!child->visible() || masks_.count(child.get())) continue;
      paint(*child, m * child->matrix(), RenderContent::colorOf(*child, ct));
    }
  } else if (auto* shape = dynamic_cast<const Shape*>(&node)) {
    if (auto art = RenderContent::artOf(shape->graphic())) paintArt(*art, m, ct);
  } else if (dynamic_cast<const TextField*>(&node)) {
    paintText(node, m, ct);
  } else if (dynamic_cast<const Bitmap*>(&node)) {
    paintBitmap(node, m, ct);
  }
}

void CanvasPainter::paintArt(const VectorArt& art, const Matrix& m, const ColorTransform& ct) {
  for (const ShapeItem& item : art.items()) {
    bool fill = item.fill && !item.fill->isInvisible();
    bool stroke = item.hasVisibleStroke() && !item.stroke->isInvisible();
    if (!fill && !stroke) continue;
    Matrix at = m * item.transform;
    const double matrix[6] = {at.a, at.b, at.c, at.d, at.tx, at.ty};
    // Named vectors keep the numbers alive until the call below has read them; a null pointer
    // there tells the page that there is no fill or no stroke.
    std::vector<double> fillPaint = fill ? CanvasPaint::encode(*item.fill, ct) : std::vector<double>{};
    std::vector<double> strokePaint = stroke ? CanvasPaint::encode(*item.stroke, ct) : std::vector<double>{};
    const StrokeStyle& s = item.strokeStyle;
    const double strokeStyle[4] = {s.width, static_cast<double>(s.join), static_cast<double>(s.cap), s.miterLimit};
    // The verbs are handed over as bytes without a copy, which holds only while a verb is one byte
    // wide.
    static_assert(sizeof(Path::Verb) == 1);
    const std::vector<Path::Verb>& verbs = item.path.verbs();
    dressup_canvas_item(matrix, reinterpret_cast<const uint8_t*>(verbs.data()), static_cast<int>(verbs.size()),
                        reinterpret_cast<const double*>(item.path.points().data()),
                        item.path.fillRule() == FillRule::EvenOdd ? 1 : 0, fill ? fillPaint.data() : nullptr,
                        stroke ? strokePaint.data() : nullptr, strokeStyle, item.opacity);
  }
}

void CanvasPainter::paintText(const DisplayObject& node, const Matrix& m, const ColorTransform& ct) {
  const auto& field = static_cast<const TextField&>(node);
  if (field.text().empty()) return;
  TextStyle style = RenderContent::textStyleOf(field);
  // The colour transform is applied here, so the page gets the final colour and alpha and needs no
  // transform of its own.
  Color color = Color::fromRgb(style.color).transformed(ct);
  const double matrix[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
  // The order is a contract with the page, which gets no names, only these 14 numbers.
  const double values[14] = {style.size,     style.bold ? 1.0 : 0.0,     style.italic ? 1.0 : 0.0,
                             color.r,        color.g,                    color.b,
                             color.a,        style.letterSpacing,        style.leading,
                             alignOf(style.align), style.multiline ? 1.0 : 0.0, style.wordWrap ? 1.0 : 0.0,
                             field.boxWidth(), field.boxHeight()};
  std::string family = FontAliases::resolve(style.font);
  dressup_canvas_text(matrix, field.text().c_str(), family.c_str(), values);
}

void CanvasPainter::paintBitmap(const DisplayObject& node, const Matrix& m, const ColorTransform& ct) {
  const BitmapDataPtr& data = static_cast<const Bitmap&>(node).bitmapData();
  if (!data || data->width() == 0 || data->height() == 0) return;
  // Only a stage frame has a list to fill. The version noted is that of the pixels converted just
  // below, so a later edit makes bitmapsChanged answer true.
  if (shown_) shown_->push_back({data, data->version()});
  std::vector<uint8_t> rgba = BitmapPixels::toRgba(data->pixels(), ct);
  const double matrix[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
  dressup_canvas_bitmap(matrix, rgba.data(), data->width(), data->height(),
                        static_cast<const Bitmap&>(node).smoothing() ? 1 : 0);
}

void CanvasPainter::drawNodeToBitmap(BitmapData& target, const DisplayObject& source, const Matrix& m,
                                     const ColorTransform* ct) {
  if (target.width() == 0 || target.height() == 0) return;
  // The canvas starts from the target's present pixels, so the source is laid over them rather
  // than replacing them.
  std::vector<uint8_t> rgba = BitmapPixels::toRgba(target.pixels(), ColorTransform{});
  dressup_canvas_begin_bitmap(target.width(), target.height(), rgba.data());
  // The source is placed by `m` alone: its own matrix, filters and mask are not applied, those of
  // its descendants are.
  CanvasPainter(masksIn(source), nullptr).paintContent(source, m, ct ? *ct : ColorTransform{});
  dressup_canvas_end_bitmap(rgba.data());
  target.pixels() = BitmapPixels::fromRgba(rgba, target.transparent());
}

void CanvasPainter::installBitmapDrawer() {
  // The drawer captures nothing, so it depends on no painter staying alive; the last flag it is
  // given is ignored.
  BitmapData::setDrawer([](BitmapData& target, const DisplayObject& source, const Matrix& m, const ColorTransform* ct,
                           bool) { drawNodeToBitmap(target, source, m, ct); });
}

}  // namespace runtime::web
