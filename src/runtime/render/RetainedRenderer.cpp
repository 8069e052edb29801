#include "runtime/render/RetainedRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>

#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayContainer.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/render/Compositor.h"
#include "runtime/render/RenderContent.h"

namespace runtime {

namespace {

// Changed areas closer than this are composited as one (fewer, larger paints are cheaper).
constexpr int kMergeSlack = 16;
// Past this share of the stage, one full composite is cheaper than many partial ones.
constexpr double kFullShare = 0.6;
// Pixel positions are held within this distance of the stage origin: far beyond any stage and
// raster size, and far enough from the int range that adding a raster's size cannot overflow.
constexpr double kFarPixel = double(1 << 28);

Matrix linearPart(const Matrix& m) { return {m.a, m.b, m.c, m.d, 0, 0}; }

// The pixels of a rectangle, where their count may pass the range of a long (32 bits in wasm).
double pixelsIn(const PixelRect& r) { return r.empty() ? 0 : double(r.x1 - r.x0) * double(r.y1 - r.y0); }

int pixelSize(double stage_units, double scale) { return static_cast<int>(std::lround(stage_units * scale)); }

// Alpha goes to compositing where the colour transform allows it, so fading reuses rasters.
void splitAlpha(const ColorTransform& ct, ColorTransform& raster_ct, double& alpha) {
  raster_ct = ct;
  alpha = 1;
  if (ct.alphaOffset == 0) {
    alpha = std::clamp(ct.alphaMultiplier, 0.0, 1.0);
    raster_ct.alphaMultiplier = 1;
  }
}

bool needsLayer(const DisplayObject& node) {
  return !node.filters().empty() || node.mask() || node.cacheAsBitmap();
}

uint64_t leafContent(const DisplayObject& node) {
  if (auto* shape = dynamic_cast<const Shape*>(&node)) {
    auto art = RenderContent::artOf(shape->graphic());
    return art ? art->serial() : 0;
  }
  if (auto* text = dynamic_cast<const TextField*>(&node)) return RenderContent::textHash(*text);
  if (auto* bitmap = dynamic_cast<const Bitmap*>(&node)) {
    const BitmapDataPtr& d = bitmap->bitmapData();
    return RasterKey::mix(reinterpret_cast<uintptr_t>(d.get()), d ? d->version() : 0) ^ (bitmap->smoothing() ? 1 : 0);
  }
  return 0;
}

}  // namespace

RetainedRenderer::RetainedRenderer(std::shared_ptr<RasterBackend> backend, size_t cache_bytes)
    : backend_(std::move(backend)), painter_(*backend_), cache_(cache_bytes) {}

RetainedRenderer::~RetainedRenderer() = default;

int RetainedRenderer::pixelPosition(double v) {
  if (std::isnan(v)) return static_cast<int>(kFarPixel);
  return static_cast<int>(std::lround(std::clamp(v, -kFarPixel, kFarPixel)));
}

// ---- walking the tree

// A node whose subtree did not change since the last render, put where it was then and at rest
// then, shows the same draw ops: they are taken over as they were, and nothing below it is
// walked. Otherwise the node is walked and what it shows now is noted for the next render.
void RetainedRenderer::collect(Pass& p, const DisplayObject& node, const Matrix& parent,
                               const ColorTransform& parent_ct, uint64_t expect, std::ptrdiff_t shift) {
  if (!node.visible() || p.masks.count(&node)) return;
  Memo* memo = p.remembers() ? memoOf(node) : shownMemo(node);
  Visit* seen = lastVisit(p, memo, expect);
  if (seen && p.reuse && takeAsItWas(p, node, *memo, *seen, shift, parent, parent_ct)) return;
  Visit now;
  now.parent = parent;
  now.parentColor = parent_ct;
  now.begin = now.walkedBegin = p.ops.size();
  const uint64_t unsettled = p.unsettled;
  if (p.still()) ++p.unsettled;
  Matrix m = parent * node.matrix();
  ColorTransform ct = RenderContent::colorOf(node, parent_ct);
  if (ct.alphaMultiplier > 0 || ct.alphaOffset > 0) {
    if (node.comingLooks() && !p.still()) {
      p.looks.push_back({&node, parent, parent_ct});
      ++p.unsettled;
    }
    p.before = seen && seen->hasMotion ? &seen->motion : nullptr;
    p.visit = &now;
    if (needsLayer(node)) {
      emitLayer(p, node, m, ct);
    } else if (auto* c = node.asContainer()) {
      const uint64_t child_expect = seen ? seen->walked : 0;
      const std::ptrdiff_t child_shift =
          seen ? static_cast<std::ptrdiff_t>(seen->begin) + shift - static_cast<std::ptrdiff_t>(seen->walkedBegin) : 0;
      for (const auto& child : c->children()) collect(p, *child, m, ct, child_expect, child_shift);
    } else {
      emitLeaf(p, node, m, ct);
    }
    p.before = nullptr;
    p.visit = nullptr;
  }
  now.end = p.ops.size();
  now.walked = renders_;
  now.settled = p.unsettled == unsettled;
  if (memo && p.remembers()) store(node, *memo, std::move(now));
}

RetainedRenderer::Memo* RetainedRenderer::memoOf(const DisplayObject& node) {
  auto [it, fresh] = memos_.try_emplace(&node);
  Memo& memo = it->second;
  // A node made at the address of one that is gone starts afresh.
  if (fresh || memo.alive.expired()) {
    memo = Memo{};
    memo.alive = node.weak_from_this();
  }
  return &memo;
}

// The node's visit in the last render, or null: a visit counts when it was made in the render
// `expect` names (the last one, or the last that walked a parent since taken as it was).
RetainedRenderer::Visit* RetainedRenderer::lastVisit(const Pass& p, Memo* memo, uint64_t expect) const {
  if (!memo) return nullptr;
  // A picture drawn between renders reads what the last render showed.
  Visit& seen = memo->now.render == renders_ && p.remembers() ? memo->last : memo->now;
  if (seen.render == 0 || (seen.render != expect && (p.remembers() || seen.render != renders_))) return nullptr;
  if (seen.hasMotion && !seen.motion.shown.raster) seen.motion.shown.raster = seen.weakRaster.lock();
  return &seen;
}

// The visits of the last render that this one did not store (nodes hidden, gone, or below a node
// taken as it was) hold their rasters no more, and this render's earlier visits are let go.
void RetainedRenderer::letGoOfUnwalked() {
  for (Memo* memo : previously_stored_) {
    if (memo->now.render == renders_) continue;
    Visit& v = memo->now;
    if (v.motion.shown.raster) v.weakRaster = std::move(v.motion.shown.raster);
    v.motion.shown.raster.reset();
  }
  for (Memo* memo : stored_) memo->last = {};
  previously_stored_.swap(stored_);
  stored_.clear();
  // Memos are let go only here, between the lists' uses.
  if (renders_ % 64 == 0) forgetGoneNodes();
}

RetainedRenderer::Memo* RetainedRenderer::shownMemo(const DisplayObject& node) {
  auto it = memos_.find(&node);
  return it == memos_.end() || it->second.alive.expired() ? nullptr : &it->second;
}

bool RetainedRenderer::takeAsItWas(Pass& p, const DisplayObject& node, Memo& memo, const Visit& seen, std::ptrdiff_t shift,
                                   const Matrix& parent, const ColorTransform& parent_ct) {
  if (!seen.settled || node.subtreeRevision() > rendered_revision_ || !(seen.parent == parent) ||
      !(seen.parentColor == parent_ct))
    return false;
  const std::ptrdiff_t from = static_cast<std::ptrdiff_t>(seen.begin) + shift;
  const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(seen.end - seen.begin);
  if (from < 0 || from + count > static_cast<std::ptrdiff_t>(previous_.size())) return false;
  for (std::ptrdiff_t i = from; i < from + count; ++i)
    if (!previous_[static_cast<size_t>(i)].raster) return false;  // let go since (its node left or is drawn anew)
  const size_t begin = p.ops.size();
  ++stats_.subtreesTaken;
  if (count > 0) {
    if (!p.runs.empty() && p.runs.back().from + p.runs.back().count == static_cast<size_t>(from) &&
        p.runs.back().to + p.runs.back().count == begin)
      p.runs.back().count += static_cast<size_t>(count);
    else
      p.runs.push_back({static_cast<size_t>(from), begin, static_cast<size_t>(count)});
    for (std::ptrdiff_t i = from; i < from + count; ++i) {
      DrawOp& op = previous_[static_cast<size_t>(i)];
      p.occluders.passed(op.node);
      p.ops.push_back(std::move(op));
    }
  }
  // The visit is carried on in place (a second walk of this render puts it back): the same
  // place and state, at this render's ops; its raster is held by its draw op from here on.
  if (memo.now.render == renders_) memo.now = std::move(memo.last);
  p.taken.push_back({&memo, memo.now.render, memo.now.begin, memo.now.end});
  memo.now.render = renders_;
  memo.now.begin = begin;
  memo.now.end = begin + static_cast<size_t>(count);
  if (memo.now.motion.shown.raster) memo.now.weakRaster = std::move(memo.now.motion.shown.raster);
  memo.now.motion.shown.raster.reset();
  return true;
}

void RetainedRenderer::store(const DisplayObject& node, Memo& memo, Visit visit) {
  if (memo.now.render != renders_) {
    memo.last = std::move(memo.now);
    stored_.push_back(&memo);
  }
  memo.now = std::move(visit);
  memo.now.render = renders_;
}

// A second walk of the same render starts from the last render's list as it was.
void RetainedRenderer::putBackRuns(Pass& p) {
  for (const Run& run : p.runs)
    for (size_t k = 0; k < run.count; ++k) previous_[run.from + k] = std::move(p.ops[run.to + k]);
  p.runs.clear();
  for (const Taken& t : p.taken) {
    t.memo->now.render = t.render;
    t.memo->now.begin = t.begin;
    t.memo->now.end = t.end;
  }
  p.taken.clear();
}

void RetainedRenderer::forgetGoneNodes() {
  for (auto it = memos_.begin(); it != memos_.end();) it = it->second.alive.expired() ? memos_.erase(it) : std::next(it);
}

namespace {

// How far a raster may be scaled while its node moves before it is drawn again at the node's
// scale: enlarging blurs quickly, shrinking by half still filters cleanly.
constexpr double kMostEnlarged = 2.0;
constexpr double kMostShrunk = 0.5;

bool sameLinear(const RasterKey& a, const RasterKey& b) { return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d; }

bool sameContent(const RasterKey& a, const RasterKey& b) {
  return a.kind == b.kind && a.content == b.content && a.color == b.color;
}

// Whether a raster drawn under `drawn` still looks right when shown under `now`.
bool closeInScale(const Matrix& drawn, const Matrix& now) {
  double before = std::fabs(drawn.determinant()), after = std::fabs(now.determinant());
  if (!(before > 0) || !(after > 0)) return false;
  double ratio = std::sqrt(after / before);
  return ratio <= kMostEnlarged && ratio >= kMostShrunk;
}

}  // namespace

const RetainedRenderer::Motion* RetainedRenderer::lastShown(const Pass& p, const RasterKey& key) {
  if (!p.before || !sameContent(p.before->key, key)) return nullptr;
  return p.before;
}

// A node at rest shows the cached raster for its transform, drawn now if there is none. A node
// whose transform changed since the last frame shows the raster it had, moved by the change,
// as long as its resolution has not gone far from the one it would be drawn at now (art in
// motion: motionDrawing); what is drawn for it in motion stays out of the cache. The first frame
// it holds still, it is drawn (and cached) again. Pictures and still frames draw every node at
// its own resolution.
template <class Draw>
RetainedRenderer::Shown RetainedRenderer::rasterFor(Pass& p, const DisplayObject& node, const RasterKey& key,
                                                    std::weak_ptr<const void> owner, const Matrix& m,
                                                    const PixelRect& reach, uint64_t& drawn, Draw draw) {
  Matrix linear = linearPart(m);
  const Motion* before = lastShown(p, key);
  bool moving = before && !sameLinear(before->key, key);
  if (moving) ++p.unsettled;
  const bool composited = moving && !p.still();  // shown from what it has, or drawn for motion
  const Drawing drawing = composited ? motionDrawing(p, reach, m) : restDrawing(p, reach, m);
  Shown shown;
  RasterKey drawnFor = key;
  int restsPutOff = 0;
  if (auto raster = cache_.find(key)) {
    ++stats_.cacheHits;
    shown = {raster, linear, key.part != 0};  // a part: a cropped raster
  } else if (before && !moving && before->drawnFor == key && before->shown.raster && !before->shown.forMotion) {
    // Drawn for this very transform while it moved: it is the raster at rest.
    shown = before->shown;
    cache_.insert(key, shown.raster, std::move(owner));
  } else if (composited && movable(p, before->shown, m, reach, drawing)) {
    ++stats_.rastersMoved;
    shown = before->shown;
    drawnFor = before->drawnFor;
  } else if (!moving && restLater(p, before, linear)) {
    ++stats_.restsPutOff;
    ++p.unsettled;
    shown = before->shown;
    drawnFor = before->drawnFor;
    restsPutOff = before->restsPutOff + 1;
  } else if (!moving && deferHidden(p, reach)) {
    ++stats_.rastersDeferred;
    ++p.unsettled;
    return {};
  } else {
    releaseLastRaster(p, node);
    const double pixels = drawing.window.empty() ? pixelsIn(reach) * drawing.reduced * drawing.reduced
                                                 : pixelsIn(drawing.window);
    cache_.makeRoom(static_cast<size_t>(pixels) * sizeof(uint32_t));
    const bool forMotion = composited && (drawing.reduced < 1 || !(drawing.window == restWindow(p, reach, m)));
    shown = {std::make_shared<const Raster>(draw(drawing)), drawing.linear, !drawing.window.empty(), forMotion};
    ++drawn;
    if (drawing.reduced < 1) ++stats_.rastersReduced;
    p.drawnPixels += shown.raster->width * long(shown.raster->height);
    if (!moving) cache_.insert(key, shown.raster, std::move(owner));
  }
  if (p.visit) {
    p.visit->motion = {key, shown, drawnFor, restsPutOff};
    p.visit->hasMotion = true;
  }
  return shown;
}

// The raster a node showed in the last frame is let go before the one that replaces it is
// drawn, so the two never take memory at once (a zooming cover's rasters are the size of the
// stage). The last frame's draw op keeps no pixels: it is compared as changed. Not while a
// picture is drawn: the next frame still compares with the last one.
void RetainedRenderer::releaseLastRaster(Pass& p, const DisplayObject& node) {
  if (!p.remembers() || !p.before || !p.before->shown.raster) return;
  p.before->shown.raster.reset();
  if (auto memo = memos_.find(&node); memo != memos_.end()) {
    memo->second.now.weakRaster.reset();
    memo->second.last.weakRaster.reset();
  }
  for (DrawOp& op : previous_)
    if (op.node == &node) op.raster.reset();
  p.occluders.forget(&node);
}

// The last frame's rasters of nodes that have since left the stage (a screen that was left) are
// held by nothing but the cache from here on, so that it can let them go before anything new is
// drawn. Their draw ops are compared as changed.
void RetainedRenderer::releaseLeftNodes() {
  for (DrawOp& op : previous_) {
    if (!op.raster || (!op.alive.expired() && op.node->isOnStage())) continue;
    op.raster.reset();
    if (auto it = memos_.find(op.node); it != memos_.end()) {
      it->second.now.motion.shown.raster.reset();
      it->second.now.weakRaster.reset();
    }
  }
}

// Whether the raster a node had still serves now that its transform changed: its resolution is
// close to the one it would be drawn at now (`now`), and a raster of part of the art still
// reaches over what of the art is on the stage.
bool RetainedRenderer::movable(const Pass& p, const Shown& shown, const Matrix& m, const PixelRect& reach,
                               const Drawing& now) const {
  if (!shown.raster || !closeInScale(shown.linear, now.linear)) return false;
  if (!shown.cropped) return true;
  const Raster& r = *shown.raster;
  Rectangle placed = (m * shown.linear.inverted() * Matrix::translation(r.originX, r.originY))
                         .apply(Rectangle{0, 0, double(r.width), double(r.height)});
  PixelRect needed = reach.intersection(p.bounds);
  return placed.x <= needed.x0 && placed.y <= needed.y0 && placed.right() >= needed.x1 && placed.bottom() >= needed.y1;
}

// A node at rest (or in a picture) is drawn at its own resolution, cropped past crop_stages_.
RetainedRenderer::Drawing RetainedRenderer::restDrawing(const Pass& p, const PixelRect& reach, const Matrix& m) const {
  return {linearPart(m), restWindow(p, reach, m), 1};
}

PixelRect RetainedRenderer::restWindow(const Pass& p, const PixelRect& reach, const Matrix& m) const {
  if (pixelsIn(reach) <= crop_stages_ * pixelsIn(p.bounds)) return {};
  return cropWindow(p, reach, m, 1);
}

// Art in motion is drawn with at most kMotionStages stages' worth of pixels at one pixel a stage
// unit: at pixel ratio 3 a cover grown past the stage would be 8-9 megapixels each time it is
// drawn (160-250 ms on a slow tablet), a stage at ratio 1 is under a megapixel. Larger art is
// drawn whole at a lower resolution, shown enlarged and filtered while it moves; where that would
// give less than kLeastMotionDetail pixels a stage unit, it is drawn at that resolution near the
// stage only. What else moves (text, bitmaps, layers: no reach known ahead) is drawn as at rest.
RetainedRenderer::Drawing RetainedRenderer::motionDrawing(const Pass& p, const PixelRect& reach, const Matrix& m) const {
  Drawing d{linearPart(m), {}, 1};
  if (reach.empty()) return d;
  const double most = kMotionStages * pixelsIn(p.bounds) / (scale_ * scale_);
  const double least = std::min(1.0, kLeastMotionDetail / scale_);
  const double fits = std::sqrt(most / pixelsIn(reach));  // the share of its resolution that holds `most` pixels
  d.reduced = std::clamp(fits, least, 1.0);
  d.linear = Matrix::scaling(d.reduced, d.reduced) * d.linear;
  if (fits < d.reduced) d.window = cropWindow(p, reach, m, d.reduced);
  return d;
}

// Art whose raster would be much larger than the stage (a cover grown past it) is drawn only
// near the stage: in a window around it (its raster drawn at `reduced` of its resolution), snapped
// to a coarse grid in the raster's coordinates so that small moves keep the same window. Empty:
// the whole art.
PixelRect RetainedRenderer::cropWindow(const Pass& p, const PixelRect& reach, const Matrix& m, double reduced) const {
  int dx = pixelPosition(m.tx), dy = pixelPosition(m.ty);
  // Pixels of the picture to the raster's: from the art's origin, at `reduced` of the size.
  auto toRaster = [&](const PixelRect& r) {
    auto low = [&](int v, int from) { return pixelPosition(std::floor((v - double(from)) * reduced)); };
    auto high = [&](int v, int from) { return pixelPosition(std::ceil((v - double(from)) * reduced)); };
    return PixelRect{low(r.x0, dx), low(r.y0, dy), high(r.x1, dx), high(r.y1, dy)};
  };
  PixelRect near = toRaster(p.bounds).grown(kCropMargin);
  PixelRect art = toRaster(reach);
  auto down = [](int v) { return v >= 0 ? v / kCropGrid * kCropGrid : -((-v + kCropGrid - 1) / kCropGrid) * kCropGrid; };
  auto up = [&](int v) { return -down(-v); };
  PixelRect window = PixelRect{down(near.x0), down(near.y0), up(near.x1), up(near.y1)}.intersection(art);
  // A window that holds all of the art crops nothing.
  return pixelsIn(window) < pixelsIn(art) ? window : PixelRect{};
}

void RetainedRenderer::setCropStages(double stages) { crop_stages_ = std::max(stages, 1.0); }

bool RetainedRenderer::overBudget(const Pass& p, long pixels) const {
  return !p.still() && p.drawnPixels > 0 && p.drawnPixels + pixels > long(width_) * height_;
}

// A node that just came to rest is drawn afresh for its transform, unless the frame has drawn
// a stage's worth of pixels already: it is then shown as in motion for up to a few more frames.
bool RetainedRenderer::restLater(const Pass& p, const Motion* before, const Matrix& linear) const {
  if (!before || !before->shown.raster || before->shown.linear == linear || before->restsPutOff >= kMostRestsPutOff)
    return false;
  double grown = std::fabs(linear.determinant() / before->shown.linear.determinant());
  return overBudget(p, static_cast<long>(double(before->shown.raster->width) * before->shown.raster->height * grown));
}

// Hidden art is drawn while the frame has drawn less than a stage's worth of pixels, and put off
// after that.
bool RetainedRenderer::deferHidden(Pass& p, const PixelRect& reach) {
  return !reach.empty() && p.occluders.hides(reach) && overBudget(p, reach.area());
}

void RetainedRenderer::emit(Pass& p, const DisplayObject& node, const Shown& shown, const Matrix& m, double alpha) {
  p.occluders.passed(&node);
  const std::shared_ptr<const Raster>& raster = shown.raster;
  if (!raster || raster->empty() || alpha <= 0) return;
  DrawOp op;
  op.node = &node;
  op.alive = node.weak_from_this();
  op.alpha = alpha;
  if (!(shown.linear == linearPart(m))) {
    emitTransformed(p, std::move(op), shown, m);
    return;
  }
  op.x = pixelPosition(m.tx) + raster->originX;
  op.y = pixelPosition(m.ty) + raster->originY;
  op.rect = {op.x, op.y, op.x + raster->width, op.y + raster->height};
  // What lies wholly outside the picture is neither composited nor compared.
  if (!op.rect.intersects(p.bounds)) return;
  op.raster = raster;
  p.ops.push_back(std::move(op));
}

void RetainedRenderer::emitTransformed(Pass& p, DrawOp op, const Shown& shown, const Matrix& m) {
  const Raster& raster = *shown.raster;
  // Raster pixels to the drawing's coordinates, back to the node's own, then as shown now.
  op.place = m * shown.linear.inverted() * Matrix::translation(raster.originX, raster.originY);
  Rectangle r = op.place.apply(Rectangle{0, 0, double(raster.width), double(raster.height)});
  // A pixel of room: filtering spreads an edge over it.
  op.rect = {pixelPosition(std::floor(r.x)) - 1, pixelPosition(std::floor(r.y)) - 1,
             pixelPosition(std::ceil(r.right())) + 1, pixelPosition(std::ceil(r.bottom())) + 1};
  ++p.unsettled;
  if (!op.rect.intersects(p.bounds)) return;
  op.transformed = true;
  op.raster = shown.raster;
  p.ops.push_back(std::move(op));
}

RetainedRenderer::Shown RetainedRenderer::leafRaster(Pass& p, const DisplayObject& node, const Matrix& m,
                                                     const ColorTransform& rct) {
  Matrix lin = linearPart(m);
  if (auto* shape = dynamic_cast<const Shape*>(&node)) {
    auto art = RenderContent::artOf(shape->graphic());
    if (!art || art->empty()) return {};
    Rectangle ink = m.apply(art->inkBounds());
    // Where the raster will lie, with room for the smoothing pixel and the rounding of its place.
    PixelRect reach{pixelPosition(std::floor(ink.x)) - 2, pixelPosition(std::floor(ink.y)) - 2,
                    pixelPosition(std::ceil(ink.right())) + 2, pixelPosition(std::ceil(ink.bottom())) + 2};
    PixelRect window = restWindow(p, reach, m);
    RasterKey key = RasterKey::of(RasterKey::Kind::Art, art->serial(), lin, rct);
    if (!window.empty())
      for (int v : {window.x0, window.y0, window.x1, window.y1}) key.part = RasterKey::mix(key.part, static_cast<uint64_t>(v));
    return rasterFor(p, node, key, {}, m, reach, stats_.artRasterized, [&](const Drawing& d) {
      return d.window.empty() ? backend_->rasterizeArt(*art, d.linear, rct)
                              : backend_->rasterizeArtWithin(*art, d.linear, rct, d.window);
    });
  }
  if (auto* text = dynamic_cast<const TextField*>(&node)) {
    if (text->text().empty()) return {};
    return rasterFor(p, node, RasterKey::of(RasterKey::Kind::Text, RenderContent::textHash(*text), lin, rct), {}, m,
                     {}, stats_.textRasterized, [&](const Drawing& d) {
                       return backend_->rasterizeText(text->text(), RenderContent::textStyleOf(*text),
                                                      text->boxWidth(), text->boxHeight(), d.linear, rct);
                     });
  }
  if (auto* bitmap = dynamic_cast<const Bitmap*>(&node)) {
    const BitmapDataPtr& data = bitmap->bitmapData();
    if (!data) return {};
    p.bitmaps.push_back({data, data->version()});
    ++p.unsettled;
    return rasterFor(p, node, RasterKey::of(RasterKey::Kind::Bitmap, leafContent(node), lin, rct),
                     std::weak_ptr<const void>(data), m, {}, stats_.bitmapsRasterized,
                     [&](const Drawing& d) { return painter_.renderLayer(node, d.linear, rct, p.masks); });
  }
  return {};
}

void RetainedRenderer::emitLeaf(Pass& p, const DisplayObject& node, const Matrix& m, const ColorTransform& ct) {
  ColorTransform rct;
  double alpha;
  splitAlpha(ct, rct, alpha);
  emit(p, node, leafRaster(p, node, m, rct), m, alpha);
}

// Names everything a layer's pixels depend on apart from its transform: its own content or
// its children as they are now, its filters and its mask's place relative to it.
uint64_t RetainedRenderer::layerContent(const DisplayObject& node, const FilterList& filters) const {
  uint64_t h = RasterKey::mix(reinterpret_cast<uintptr_t>(&node), RenderContent::filtersHash(filters));
  if (auto* c = node.asContainer()) {
    for (const auto& child : c->children())
      h = RasterKey::mix(RasterKey::mix(h, reinterpret_cast<uintptr_t>(child.get())), child->subtreeRevision());
  } else {
    h = RasterKey::mix(h, leafContent(node));
  }
  if (auto mask = node.mask()) {
    Matrix at = NodePainter::maskMatrix(node, *mask, Matrix{});
    h = RasterKey::mix(RasterKey::mix(h, reinterpret_cast<uintptr_t>(mask.get())), mask->subtreeRevision());
    for (double v : {at.a, at.b, at.c, at.d, at.tx, at.ty}) h = RasterKey::mixDouble(h, v);
  }
  return h;
}

void RetainedRenderer::emitLayer(Pass& p, const DisplayObject& node, const Matrix& m, const ColorTransform& ct) {
  ColorTransform rct;
  double alpha;
  splitAlpha(ct, rct, alpha);
  Matrix lin = linearPart(m);
  if (auto* bitmap = dynamic_cast<const Bitmap*>(&node); bitmap && bitmap->bitmapData()) {
    p.bitmaps.push_back({bitmap->bitmapData(), bitmap->bitmapData()->version()});
    ++p.unsettled;
  }
  // The layer's pixels follow its mask, which can change without this subtree changing.
  if (node.mask()) ++p.unsettled;
  RasterKey key = RasterKey::of(RasterKey::Kind::Layer, layerContent(node, node.filters()), lin, rct);
  emit(p, node,
       rasterFor(p, node, key, node.weak_from_this(), m, {}, stats_.layersRendered,
                 [&](const Drawing& d) { return painter_.renderLayer(node, d.linear, rct, p.masks); }),
       m, alpha);
}

// ---- what changed

bool RetainedRenderer::nothingChanged(const Stage& stage) const {
  if (full_redraw_ || settling_ || DisplayObject::sceneRevision() != rendered_revision_) return false;
  if (width_ != pixelSize(stage.stageWidth(), scale_) || height_ != pixelSize(stage.stageHeight(), scale_)) return false;
  for (const ShownBitmap& b : previous_bitmaps_) {
    auto d = b.data.lock();
    if (!d || d->version() != b.version) return false;
  }
  return true;
}

std::vector<PixelRect> RetainedRenderer::changedAreas(const Stage& stage) {
  const Pass& p = pass_;
  PixelRect whole{0, 0, width_, height_};
  if (full_redraw_ || stage.color() != rendered_color_) return {whole};

  // Ops taken over as they were match the ones they came from: only where a run of them starts
  // can what lies under them have changed.
  std::vector<bool> matched(previous_.size(), false);
  std::vector<size_t> taken(p.ops.size(), SIZE_MAX);
  for (const Run& run : p.runs)
    for (size_t k = 0; k < run.count; ++k) {
      matched[run.from + k] = true;
      taken[run.to + k] = run.from + k;
    }
  std::unordered_map<const DisplayObject*, size_t> before;
  for (size_t i = 0; i < previous_.size(); ++i)
    if (!matched[i]) before.emplace(previous_[i].node, i);
  std::vector<PixelRect> areas;

  for (size_t i = 0; i < p.ops.size(); ++i) {
    const DrawOp& op = p.ops[i];
    if (size_t j = taken[i]; j != SIZE_MAX) {
      if (i > 0 && taken[i - 1] == j - 1) continue;
      const DisplayObject* predecessor = i > 0 ? p.ops[i - 1].node : nullptr;
      const DisplayObject* oldPredecessor = j > 0 ? previous_[j - 1].node : nullptr;
      if (predecessor != oldPredecessor) {
        areas.push_back(previous_[j].rect);
        areas.push_back(op.rect);
      }
      continue;
    }
    auto it = before.find(op.node);
    if (it == before.end()) {
      areas.push_back(op.rect);
      continue;
    }
    size_t j = it->second;
    matched[j] = true;
    const DrawOp& old = previous_[j];
    const DisplayObject* predecessor = i > 0 ? p.ops[i - 1].node : nullptr;
    const DisplayObject* oldPredecessor = j > 0 ? previous_[j - 1].node : nullptr;
    if (old.raster != op.raster || old.x != op.x || old.y != op.y || old.alpha != op.alpha ||
        old.transformed != op.transformed || !(old.place == op.place) || predecessor != oldPredecessor) {
      areas.push_back(old.rect);
      areas.push_back(op.rect);
    }
  }
  for (size_t j = 0; j < previous_.size(); ++j)
    if (!matched[j]) areas.push_back(previous_[j].rect);

  // Clip to the stage, then merge what overlaps or nearly touches.
  std::vector<PixelRect> merged;
  for (const PixelRect& r : areas)
    if (PixelRect clipped = r.intersection(whole); !clipped.empty()) merged.push_back(clipped);
  for (bool again = true; again;) {
    again = false;
    for (size_t i = 0; i < merged.size() && !again; ++i)
      for (size_t j = i + 1; j < merged.size(); ++j) {
        if (merged[i].grown(kMergeSlack).intersects(merged[j])) {
          merged[i] = merged[i].united(merged[j]);
          merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(j));
          again = true;
          break;
        }
      }
  }
  long total = 0;
  for (const PixelRect& r : merged) total += r.area();
  if (static_cast<double>(total) > kFullShare * static_cast<double>(whole.area())) return {whole};
  return merged;
}

// ---- compositing

void RetainedRenderer::compositeArea(Raster& target, const PixelRect& area) {
  Compositor::fill(target, area, background_);
  for (const DrawOp& op : previous_) {
    if (!op.rect.intersects(area)) continue;
    if (op.transformed) backend_->paintTransformed(target, *op.raster, op.place, op.alpha, Sampling::Bilinear, area);
    else backend_->paintAt(target, *op.raster, op.x, op.y, op.alpha, area);
    ++stats_.opsComposited;
  }
  stats_.changedArea += static_cast<double>(area.area());
}

void RetainedRenderer::shownWithin(const PixelRect& area, std::vector<ShownRaster>& out) const {
  for (const DrawOp& op : previous_) {
    if (!op.raster || !op.rect.intersects(area)) continue;
    Matrix place = op.transformed ? op.place : Matrix::translation(op.x, op.y);
    out.push_back({op.raster, place, op.alpha, op.transformed, op.rect});
  }
}

void RetainedRenderer::render(const Stage& stage) { renderAs(stage, Pass::Kind::Frame); }

void RetainedRenderer::renderStill(const Stage& stage) { renderAs(stage, Pass::Kind::Still); }

void RetainedRenderer::renderAs(const Stage& stage, Pass::Kind kind) {
  if (nothingChanged(stage)) {
    changed_.clear();
    ++stats_.framesUnchanged;
    return;
  }
  int w = pixelSize(stage.stageWidth(), scale_), h = pixelSize(stage.stageHeight(), scale_);
  if (width_ != w || height_ != h) {
    width_ = w;
    height_ = h;
    frame_ = keeps_frame_ ? Raster(w, h) : Raster();
    full_redraw_ = true;
  }
  Pass& p = pass_;
  p.kind = kind;
  p.bounds = {0, 0, width_, height_};
  cache_.nextFrame();
  ++renders_;
  previous_masks_.swap(p.masks);
  p.masks = stage.maskedNodes() > 0 ? NodePainter::masksIn(stage) : NodePainter::NodeSet{};
  // What is shown as it was needs the same picture, the same masks and the frame's rasters.
  p.reuse = !full_redraw_ && !p.still() && p.masks == previous_masks_;
  releaseLeftNodes();
  if (p.still()) p.occluders.clear();
  else p.occluders.reset(occludersOfLastFrame(), p.bounds);
  uint64_t putOff = stats_.rastersDeferred + stats_.restsPutOff;
  walk(p, stage);
  if (!occludersHeld(p)) {
    // A cover that moved or went shows what was put off under it: draw it all now.
    p.occluders.clear();
    putBackRuns(p);
    walk(p, stage);
  }

  std::vector<PixelRect> areas = changedAreas(stage);
  changed_.clear();
  composited_pixels_ = 0;
  for (const PixelRect& r : areas) {
    changed_.push_back({double(r.x0), double(r.y0), double(r.x1 - r.x0), double(r.y1 - r.y0)});
    composited_pixels_ += r.area();
  }

  previous_.swap(p.ops);
  background_ = 0xFF000000u | (stage.color() & 0xFFFFFFu);
  if (keeps_frame_)
    for (const PixelRect& area : areas) compositeArea(frame_, area);
  const bool quiet = quietFrame();
  if (!p.still() && quiet && !last_frame_busy_) prepareComingLook();
  if (!p.still()) last_frame_busy_ = !quiet;
  previous_bitmaps_.swap(p.bitmaps);
  p.runs.clear();
  letGoOfUnwalked();
  // Rasters shown transformed are drawn for their transform, and what was put off is drawn on,
  // in the next frame even when nothing changes.
  settling_ = stats_.rastersDeferred + stats_.restsPutOff != putOff ||
              std::any_of(previous_.begin(), previous_.end(), [](const DrawOp& op) { return op.transformed; });
  rendered_revision_ = DisplayObject::sceneRevision();
  rendered_color_ = stage.color();
  full_redraw_ = false;
}

void RetainedRenderer::walk(Pass& p, const Stage& stage) {
  p.drawnPixels = 0;
  p.looks.clear();
  p.ops.clear();
  p.bitmaps.clear();
  p.runs.clear();
  p.taken.clear();
  // The stage is the root: its own transform and colour are where the tree starts; it is walked
  // in every render, so its children count as shown in the last one if they were then.
  Matrix root = Matrix::scaling(scale_, scale_) * stage.matrix();
  for (const auto& child : stage.children()) collect(p, *child, root, stage.colorTransform(), renders_ - 1, 0);
}

// A frame that drew nothing and composited less than a quarter of the picture: it has room for
// half of a coming look (a button's hover glow at three pixels a point: 2-4 ms of a slow tablet's
// script) unless it follows a busy frame, whose page may still be at work on what it drew.
bool RetainedRenderer::quietFrame() const {
  return pass_.drawnPixels == 0 && 4 * composited_pixels_ < long(width_) * height_;
}

// Looks at the coming looks of the shown nodes: a look whose content the last quiet frame drew is
// finished (if its node is shown as it was then), otherwise the first look not cached yet has
// its content drawn, as the node would be drawn with it: the same key and pixels as in the frame
// it takes the look. Looks found cached count as used, so they stay while their nodes are shown.
// A node changed since the last frame waits: what it shows now may change again (a button
// growing in), its look would be drawn for nothing.
void RetainedRenderer::prepareComingLook() {
  const Pass& p = pass_;
  struct First {
    const DisplayObject* node = nullptr;
    RasterKey key;
    const FilterList* filters = nullptr;
    Matrix linear;
    ColorTransform ct;
  } first;
  if (pending_look_) pending_look_->wanted = false;
  for (const LookHolder& holder : p.looks) {
    const DisplayObject& node = *holder.node;
    if (node.subtreeRevision() > rendered_revision_) continue;
    ColorTransform rct;
    double alpha;
    splitAlpha(RenderContent::colorOf(node, holder.parentColor), rct, alpha);
    for (const ComingLook& look : *node.comingLooks()) {
      Matrix lin = linearPart(holder.parent * Matrix::compose(node.x(), node.y(), look.scaleX, look.scaleY, node.rotation()));
      RasterKey key = RasterKey::of(RasterKey::Kind::Layer, layerContent(node, look.filters), lin, rct);
      if (cache_.find(key)) continue;
      if (pending_look_ && pending_look_->key == key && pending_look_->node == &node) pending_look_->wanted = true;
      if (!first.node) first = {&node, key, &look.filters, lin, rct};
    }
  }
  if (pending_look_) return finishComingLook();
  if (first.node) startComingLook(*first.node, first.key, *first.filters, first.linear, first.ct);
}

void RetainedRenderer::startComingLook(const DisplayObject& node, const RasterKey& key, const FilterList& filters,
                                       const Matrix& linear, const ColorTransform& ct) {
  pending_look_ = PendingLook{&node, node.weak_from_this(), node.subtreeRevision(), key, filters, linear, pass_.masks,
                              painter_.layerContent(node, filters, linear, ct, pass_.masks)};
}

// The filters of the look begun in an earlier quiet frame, unless its node has gone, changed or
// left the shown looks, or the masks changed since. Content the backend keeps (a canvas on the
// page) is read over in a frame of its own first: on a slow tablet that is a third of the glow's
// time.
void RetainedRenderer::finishComingLook() {
  PendingLook& look = *pending_look_;
  std::shared_ptr<const void> alive = look.alive.lock();
  if (!alive || !look.wanted || look.node->subtreeRevision() != look.revision || look.masks != pass_.masks) {
    pending_look_.reset();
    return;
  }
  if (!look.content.resident()) {
    std::as_const(look.content).pixels();
    return;
  }
  Raster done = painter_.finishLayer(std::move(look.content), *look.node, look.filters, look.linear, look.masks);
  cache_.insert(look.key, std::make_shared<const Raster>(std::move(done)), look.node->weak_from_this());
  ++stats_.looksPrepared;
  pending_look_.reset();
}

// Opaque rasters of the last frame, each over a quarter of the frame or more, the top-most first:
// a cover over everything is the one most likely to be there again.
std::vector<Occluders::Shown> RetainedRenderer::occludersOfLastFrame() const {
  std::vector<Occluders::Shown> out;
  PixelRect whole{0, 0, width_, height_};
  for (auto it = previous_.rbegin(); it != previous_.rend(); ++it)
    if (it->raster && it->alpha >= 1 && 4 * it->rect.intersection(whole).area() >= whole.area())
      out.push_back(shownBy(*it));
  return out;
}

Occluders::Shown RetainedRenderer::shownBy(const DrawOp& op) {
  if (op.transformed) return {op.node, op.raster, op.place, false};
  return {op.node, op.raster, Matrix::translation(op.x, op.y), true};
}

// Whether every occluder something was put off under still hides it as drawn in this frame.
bool RetainedRenderer::occludersHeld(Pass& p) {
  return p.occluders.held([&p](const DisplayObject* node) {
    for (const DrawOp& op : p.ops)
      if (op.node == node && op.alpha >= 1) return shownBy(op);
    return Occluders::Shown{};
  });
}

void RetainedRenderer::setKeepsFrame(bool keeps) {
  if (keeps == keeps_frame_) return;
  keeps_frame_ = keeps;
  frame_ = keeps ? Raster(width_, height_) : Raster();
  full_redraw_ = true;
}

void RetainedRenderer::setScale(double scale) {
  if (!(scale > 0) || scale == scale_) return;
  scale_ = scale;
  full_redraw_ = true;
}

std::vector<Rectangle> RetainedRenderer::paintInto(const Stage& stage, uint32_t* pixels, int width, int height,
                                                   int stride, double scale) {
  setScale(scale);
  render(stage);
  int w = std::min(width, frame_.width), h = std::min(height, frame_.height);  // empty without a frame of its own
  bool inSync = pixels == painted_buffer_ && width == painted_width_ && height == painted_height_;
  std::vector<Rectangle> areas = inSync ? changed_ : std::vector<Rectangle>{{0, 0, double(w), double(h)}};
  for (const Rectangle& r : areas) {
    int x0 = std::max(0, static_cast<int>(r.x)), y0 = std::max(0, static_cast<int>(r.y));
    int x1 = std::min(w, static_cast<int>(r.right())), y1 = std::min(h, static_cast<int>(r.bottom()));
    for (int y = y0; y < y1; ++y)
      std::copy(frame_.pixels().begin() + static_cast<std::ptrdiff_t>(y) * frame_.width + x0,
                frame_.pixels().begin() + static_cast<std::ptrdiff_t>(y) * frame_.width + x1,
                reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * stride) + x0);
  }
  painted_buffer_ = pixels;
  painted_width_ = width;
  painted_height_ = height;
  return areas;
}

// ---- drawing into bitmaps

void RetainedRenderer::drawNodeToBitmap(RasterBackend& backend, BitmapData& target, const DisplayObject& source,
                                        const Matrix& m, const ColorTransform* ct) {
  paintOnto(target, [&](Raster& pixels) {
    NodePainter(backend).paintContent(pixels, source, m, ct ? *ct : ColorTransform{}, NodePainter::masksIn(source));
  });
}

void RetainedRenderer::paintOnto(BitmapData& target, const std::function<void(Raster&)>& paint) {
  if (target.width() == 0 || target.height() == 0) return;
  if (target.transparent()) {
    Raster pixels = Raster::fromStraight(target.pixels(), target.width(), target.height());
    paint(pixels);
    target.pixels() = pixels.toStraight();
    return;
  }
  // Opaque pixels read the same premultiplied or straight, and drawing over them mostly keeps
  // them opaque: the bitmap's own pixels are drawn on, and only a pixel that a mask or a blend
  // made see-through is turned straight before it is made opaque again.
  Raster pixels;
  pixels.width = target.width();
  pixels.height = target.height();
  pixels.pixels() = std::move(target.pixels());
  for (uint32_t& p : pixels.pixels()) p |= 0xFF000000u;
  paint(pixels);
  for (uint32_t& p : pixels.pixels())
    if (p < 0xFF000000u) p = 0xFF000000u | Raster::straightRgb(p);
  target.pixels() = std::move(pixels.pixels());
}

void RetainedRenderer::drawFromRasters(BitmapData& target, const DisplayObject& source, const Matrix& m,
                                       const ColorTransform* ct) {
  // A pass of its own: the frame's pass and memory stay as they were, whatever happens here.
  Pass picture(Pass::Kind::Picture);
  picture.masks = NodePainter::masksIn(source);
  picture.bounds = {0, 0, target.width(), target.height()};
  ColorTransform root = ct ? *ct : ColorTransform{};
  if (auto* c = dynamic_cast<const DisplayContainer*>(&source)) {
    for (const auto& child : c->children()) collect(picture, *child, m, root);
  } else {
    emitLeaf(picture, source, m, root);
  }

  std::vector<RasterBackend::Placed> placed;
  placed.reserve(picture.ops.size());
  for (const DrawOp& op : picture.ops) placed.push_back({op.raster.get(), op.x, op.y, op.alpha});
  // A fresh opaque picture (a save's) may stay where the backend composed it, never read over.
  std::optional<uint32_t> fill = target.untouchedFill();
  if (fill && !target.transparent()) {
    if (auto kept = backend_->keptPicture(target.width(), target.height(), *fill, placed)) {
      target.keepElsewhere(std::move(kept));
      return;
    }
  }
  paintOnto(target, [&](Raster& pixels) { backend_->paintAllAt(pixels, placed); });
}

void RetainedRenderer::drawToBitmap(BitmapData& target, const DisplayObject& source, const Matrix& m,
                                    const ColorTransform* ct, bool) {
  // Enlarged drawings (a page for the printer) would fill the cache with rasters of a scale the
  // stage never shows: they are drawn from the vectors.
  if (std::fabs(m.determinant()) <= kMostScaleFromRasters * kMostScaleFromRasters) drawFromRasters(target, source, m, ct);
  else drawNodeToBitmap(*backend_, target, source, m, ct);
}

void RetainedRenderer::installBitmapDrawer(std::shared_ptr<RasterBackend> backend) {
  BitmapData::setDrawer([backend = std::move(backend)](BitmapData& target, const DisplayObject& source,
                                                       const Matrix& m, const ColorTransform* ct, bool) {
    drawNodeToBitmap(*backend, target, source, m, ct);
  });
}

}  // namespace runtime
