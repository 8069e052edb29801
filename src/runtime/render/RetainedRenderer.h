#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/render/NodePainter.h"
#include "runtime/render/Occluders.h"
#include "runtime/render/PixelRect.h"
#include "runtime/render/RasterBackend.h"
#include "runtime/render/RasterCache.h"
#include "runtime/render/Renderer.h"

namespace runtime {

class BitmapData;

// The retained renderer. Every leaf (shape, text field, bitmap) and every layer (a node with
// filters, a mask or bitmap caching) is drawn into a raster once per scale, rotation, skew
// and colour transform it is shown at, and the raster is reused while those stay the same:
// a node that only moves is composited again from the same pixels, at whole-pixel positions.
// Alpha is applied when compositing, so a fade draws nothing anew. Only the stage areas
// whose rasters, positions, alpha or order changed are composited again, and a frame in
// which nothing in the tree changed costs only the check. A subtree that did not change, put
// where it was and at rest in the last frame, is not walked: its draw ops are taken over as they
// were, so a frame costs what changed rather than the size of the tree.
//
// A node whose scale, rotation or skew changes from frame to frame (a tween, a cover growing)
// is shown from the raster it had, transformed with filtering, and drawn afresh once its
// transform holds still for a frame; rasters made while a node moves stay out of the cache.
// Art drawn while it moves holds at most a stage's worth of pixels at one pixel a stage unit:
// art larger than that at its scale is drawn whole at a lower resolution, and only near the stage
// where even that would be coarser than a pixel for two stage units. Whether the raster a moving
// node has still serves is judged against the resolution it would be drawn at now, so a cover
// zooming past the stage is shown from a few small rasters, and drawn sharp once it holds still.
//
// Optional drawing is spread over frames, a stage's worth of pixels a frame: art hidden under an
// opaque cover (a screen built under a transition's cover) is drawn while it stays hidden, and
// a node that comes to rest in a busy frame is drawn afresh a frame or few later.
//
// A shown node's coming looks (a button's hover glow) are drawn ahead in frames that drew
// nothing and composited little, after one that did the same, and kept while the node is shown:
// a pointer moving onto the button then finds its look cached instead of drawing it in that
// frame. A look is drawn over such frames: its content in one, its filters in the next (and
// content the backend keeps is read over in one between them).
//
// Vector art and text reach pixels through a RasterBackend; everything else here is plain C++.
class RetainedRenderer : public Renderer {
 public:
  struct Stats {
    uint64_t artRasterized = 0;     // vector shapes drawn into a raster
    uint64_t textRasterized = 0;
    uint64_t bitmapsRasterized = 0;
    uint64_t layersRendered = 0;    // filtered, masked or cached nodes drawn into a raster
    uint64_t cacheHits = 0;
    uint64_t rastersMoved = 0;      // rasters shown transformed while their node moves
    uint64_t rastersReduced = 0;    // art drawn in motion at less than its resolution there
    uint64_t rastersDeferred = 0;   // drawings put off while what they show is hidden under a cover
    uint64_t restsPutOff = 0;       // nodes at rest shown as in motion for one more frame (busy frames)
    uint64_t framesUnchanged = 0;   // renders that found nothing to do
    uint64_t subtreesTaken = 0;     // unchanged subtrees shown from the last frame's draw ops, not walked
    uint64_t looksPrepared = 0;     // coming looks of shown nodes drawn ahead, in quiet frames
    uint64_t opsComposited = 0;     // rasters painted onto the stage image
    double changedArea = 0;         // pixels composited again
  };

  // The busiest screen of the game shows about 11-22 MB of rasters at once (a full-stage raster
  // is 3 MB). 24 MB keeps a screen and a little around it and holds the windowed route within
  // its 100 MB (99.5 MB measured; 32 MB gave 102.5). What is shown is never evicted, whatever
  // the bound, so a larger screen only keeps nothing else.
  static constexpr size_t kDefaultCacheBytes = size_t{24} << 20;

  explicit RetainedRenderer(std::shared_ptr<RasterBackend> backend, size_t cache_bytes = kDefaultCacheBytes);
  ~RetainedRenderer() override;
  RetainedRenderer(const RetainedRenderer&) = delete;
  RetainedRenderer& operator=(const RetainedRenderer&) = delete;

  void render(const Stage& stage) override;
  // Renders a still picture: every node drawn for its transform as it is now, none shown from
  // a raster of another scale (shots and saved pictures look as a frame at rest does). A node
  // still in motion is not cached.
  void renderStill(const Stage& stage);
  // The picture of the last render (empty when it keeps no frame of its own).
  const Raster& frame() const override { return frame_; }
  const std::vector<Rectangle>& changedRegions() const override { return changed_; }
  // From this renderer's rasters (drawFromRasters) unless `m` enlarges, from the vectors then.
  void drawToBitmap(BitmapData& target, const DisplayObject& source, const Matrix& m, const ColorTransform* ct,
                    bool smoothing) override;
  // Draws `source`'s subtree into the bitmap from the rasters the frames use (cached, or drawn
  // and cached as a frame would), placed at whole pixels: a picture of what is on the stage
  // without drawing its vectors again. What the next frame compares with is left as it was.
  void drawFromRasters(BitmapData& target, const DisplayObject& source, const Matrix& m, const ColorTransform* ct);

  // Pixels per stage unit of the image (a window larger than the stage shows vector art
  // drawn at its own size, not an enlarged stage image).
  void setScale(double scale);
  double scale() const { return scale_; }

  // Renders at `scale` and brings a caller's frame buffer (premultiplied ARGB32, `stride`
  // bytes a row) up to date; answers the areas of the buffer that changed.
  std::vector<Rectangle> paintInto(const Stage& stage, uint32_t* pixels, int width, int height, int stride,
                                   double scale);

  // Without a frame of its own the renderer only finds what changed: the caller composites each
  // changed region (compositeArea) into a target that keeps the rest, a page's canvas. At twice
  // the pixels a frame is 12 MB that such a caller never reads.
  void setKeepsFrame(bool keeps);
  // A raster of the last render as it is shown, for a caller that composites the picture itself
  // (a page's GPU): `place` maps the raster's pixel grid to pixels of the picture, a whole-pixel
  // translation unless `filtered` (a node in motion, read bilinear).
  struct ShownRaster {
    std::shared_ptr<const Raster> raster;
    Matrix place;
    double alpha = 1;
    bool filtered = false;
    PixelRect rect;  // the pixels of the picture it reaches
  };
  // The rasters of the last render that reach `area`, the bottom-most first.
  void shownWithin(const PixelRect& area, std::vector<ShownRaster>& out) const;
  // The stage's colour (0xFFRRGGBB) the last render filled the picture with.
  uint32_t background() const { return background_; }
  // Composites `area` (pixels of the picture) of the last render into `target`, whose origin is
  // where its top-left pixel lies in the picture.
  void compositeArea(Raster& target, const PixelRect& area);
  // Art whose raster would cover more than this many stages (at least 1) is drawn only near the
  // stage. Where memory is scarce, 1: no raster of art is then much larger than the stage.
  void setCropStages(double stages);
  int pictureWidth() const { return width_; }
  int pictureHeight() const { return height_; }

  const Stats& stats() const { return stats_; }
  void resetStats() { stats_ = {}; }
  RasterCache& cache() { return cache_; }
  RasterBackend& backend() { return *backend_; }
  // Forgets the last frame, so the next render composites the whole stage.
  void invalidateAll() { full_redraw_ = true; }

  // Draws a node into bitmap pixels through `backend`; what BitmapData::draw does once installed.
  static void drawNodeToBitmap(RasterBackend& backend, BitmapData& target, const DisplayObject& source,
                               const Matrix& m, const ColorTransform* ct);
  static void installBitmapDrawer(std::shared_ptr<RasterBackend> backend);

  // Whole-pixel position of a stage coordinate, held to a range whose sums cannot overflow.
  static int pixelPosition(double v);

 private:
  // Lets `paint` draw on the bitmap's pixels, premultiplied.
  static void paintOnto(BitmapData& target, const std::function<void(Raster&)>& paint);
  struct DrawOp {
    const DisplayObject* node = nullptr;
    std::weak_ptr<const void> alive;  // expired once the node is gone
    std::shared_ptr<const Raster> raster;
    int x = 0, y = 0;  // stage position of the raster's top-left pixel
    double alpha = 1;
    PixelRect rect;
    bool transformed = false;
    Matrix place;  // when transformed: the raster's pixel grid to stage pixels
  };
  // The raster a node shows; `linear` is the transform it was drawn under.
  struct Shown {
    std::shared_ptr<const Raster> raster;
    Matrix linear;
    bool cropped = false;  // only the part of the art near the stage
    bool forMotion = false;  // drawn as only motion draws (reduced, cropped otherwise): never a raster at rest
  };
  // How a raster is to be drawn for a node: under `linear` (the node's, or `reduced` of it for art
  // in motion), within `window` of its pixels (empty: whole).
  struct Drawing {
    Matrix linear;
    PixelRect window;
    double reduced = 1;
  };
  // What a node showed last frame, to tell a node in motion from one at rest.
  struct Motion {
    RasterKey key;       // of the node as it was
    Shown shown;
    RasterKey drawnFor;  // of what the shown raster was drawn for
    int restsPutOff = 0;  // frames it has been at rest and still shown as in motion
  };
  // What the walk saw of a node in one render: where its parent put it, its draw ops there (a
  // range of that render's list), the last render that walked its children (rather than taking
  // them as they were) and where its ops began in it, whether everything below it was at rest,
  // and what a leaf or layer showed.
  struct Visit {
    uint64_t render = 0;  // 0: never
    uint64_t walked = 0;
    size_t walkedBegin = 0;
    size_t begin = 0, end = 0;
    Matrix parent;
    ColorTransform parentColor;
    bool settled = false;
    bool hasMotion = false;
    Motion motion;
    // The shown raster once the node was not walked in a render: held by its draw op or the
    // cache if by anything (what the last render showed keeps it, as a node taken as it was).
    std::weak_ptr<const Raster> weakRaster;
  };
  // A node's visits: the one of this render and the one before it (a render that walks twice,
  // the second time reads what the first read).
  struct Memo {
    std::weak_ptr<const void> alive;
    Visit last, now;
  };
  // Ops of the last render taken over as they were: `count` of them, from `from` to `to`.
  struct Run {
    size_t from = 0, to = 0, count = 0;
  };
  struct ShownBitmap {
    std::weak_ptr<const BitmapData> data;
    uint64_t version = 0;
  };
  // Visits carried on by taking their nodes as they were, with what they were before.
  struct Taken {
    Memo* memo;
    uint64_t render;
    size_t begin, end;
  };
  // A shown node with coming looks, and where its parent put it.
  struct LookHolder {
    const DisplayObject* node = nullptr;
    Matrix parent;
    ColorTransform parentColor;
  };
  // One walk of a tree and what it works with. A frame walks in the renderer's own pass, which
  // remembers what it showed for the next frame; a still frame remembers too but shows no node
  // from a raster of another transform. A picture walks in a pass of its own that only reads
  // that memory, so nothing it does or fails to do reaches what the next frame compares with.
  struct Pass {
    enum class Kind { Frame, Still, Picture };
    explicit Pass(Kind k) : kind(k) {}
    Kind kind;
    bool still() const { return kind != Kind::Frame; }
    // Stores its visits and lets go of what the last frame showed: it becomes the last frame.
    bool remembers() const { return kind != Kind::Picture; }

    PixelRect bounds;  // the picture being drawn, in its pixels
    NodePainter::NodeSet masks;
    std::vector<DrawOp> ops;
    std::vector<ShownBitmap> bitmaps;
    std::vector<LookHolder> looks;
    Occluders occluders;
    bool reuse = false;  // may take unchanged subtrees' ops from the last frame as they were
    std::vector<Run> runs;
    std::vector<Taken> taken;
    // Things seen that keep a subtree from being taken as it was next time (moving, put off,
    // coming looks, bitmaps, masks); a subtree is at rest when this did not grow in it.
    uint64_t unsettled = 0;
    // While a leaf or layer is emitted: what it showed in the last render, and its visit now.
    Motion* before = nullptr;
    Visit* visit = nullptr;
    long drawnPixels = 0;  // pixels rasterised in this walk
  };
  static constexpr int kMostRestsPutOff = 3;
  static constexpr double kMostScaleFromRasters = 1.01;
  // Art is cropped when its raster would cover more than kDefaultCropStages stages (setCropStages):
  // to the stage and kCropMargin around it, on a grid of kCropGrid pixels.
  static constexpr double kDefaultCropStages = 2;
  static constexpr int kCropMargin = 128;
  static constexpr int kCropGrid = 128;
  // Art drawn in motion holds at most the pixels of kMotionStages stages at one pixel a stage unit
  // (what a picture at pixel ratio 1 has), and never fewer than kLeastMotionDetail pixels a stage
  // unit across: past that it is drawn at that resolution near the stage only.
  static constexpr double kMotionStages = 1;
  static constexpr double kLeastMotionDetail = 0.5;

  bool nothingChanged(const Stage& stage) const;
  void renderAs(const Stage& stage, Pass::Kind kind);
  // `expect` is the render in which the node's last visit must have been for it to count as
  // shown in the last render (0: none counts), `shift` takes op indices of that visit's render
  // to the last render's list.
  void collect(Pass& p, const DisplayObject& node, const Matrix& parent, const ColorTransform& parent_ct,
               uint64_t expect = 0, std::ptrdiff_t shift = 0);
  Memo* memoOf(const DisplayObject& node);
  Memo* shownMemo(const DisplayObject& node);
  Visit* lastVisit(const Pass& p, Memo* memo, uint64_t expect) const;
  void letGoOfUnwalked();
  bool takeAsItWas(Pass& p, const DisplayObject& node, Memo& memo, const Visit& seen, std::ptrdiff_t shift,
                   const Matrix& parent, const ColorTransform& parent_ct);
  void store(const DisplayObject& node, Memo& memo, Visit visit);
  void putBackRuns(Pass& p);
  void forgetGoneNodes();
  void emitLeaf(Pass& p, const DisplayObject& node, const Matrix& m, const ColorTransform& ct);
  void emitLayer(Pass& p, const DisplayObject& node, const Matrix& m, const ColorTransform& ct);
  void emit(Pass& p, const DisplayObject& node, const Shown& shown, const Matrix& m, double alpha);
  void emitTransformed(Pass& p, DrawOp op, const Shown& shown, const Matrix& m);
  Shown leafRaster(Pass& p, const DisplayObject& node, const Matrix& linear, const ColorTransform& ct);
  template <class Draw>
  Shown rasterFor(Pass& p, const DisplayObject& node, const RasterKey& key, std::weak_ptr<const void> owner,
                  const Matrix& m, const PixelRect& reach, uint64_t& drawn, Draw draw);
  bool movable(const Pass& p, const Shown& shown, const Matrix& m, const PixelRect& reach, const Drawing& now) const;
  Drawing restDrawing(const Pass& p, const PixelRect& reach, const Matrix& m) const;
  Drawing motionDrawing(const Pass& p, const PixelRect& reach, const Matrix& m) const;
  PixelRect restWindow(const Pass& p, const PixelRect& reach, const Matrix& m) const;
  PixelRect cropWindow(const Pass& p, const PixelRect& reach, const Matrix& m, double reduced) const;
  bool deferHidden(Pass& p, const PixelRect& reach);
  void releaseLastRaster(Pass& p, const DisplayObject& node);
  void releaseLeftNodes();
  bool restLater(const Pass& p, const Motion* before, const Matrix& linear) const;
  bool overBudget(const Pass& p, long pixels) const;
  void walk(Pass& p, const Stage& stage);
  std::vector<Occluders::Shown> occludersOfLastFrame() const;
  static Occluders::Shown shownBy(const DrawOp& op);
  bool occludersHeld(Pass& p);
  static const Motion* lastShown(const Pass& p, const RasterKey& key);
  uint64_t layerContent(const DisplayObject& node, const FilterList& filters) const;
  void prepareComingLook();
  bool quietFrame() const;
  std::vector<PixelRect> changedAreas(const Stage& stage);
  void startComingLook(const DisplayObject& node, const RasterKey& key, const FilterList& filters, const Matrix& linear,
                       const ColorTransform& ct);
  void finishComingLook();

  std::shared_ptr<RasterBackend> backend_;
  NodePainter painter_;
  RasterCache cache_;
  Raster frame_;
  bool keeps_frame_ = true;
  int width_ = 0, height_ = 0;  // of the picture, in pixels
  uint32_t background_ = 0;     // the stage's colour, opaque, as the last render filled with it
  std::vector<Rectangle> changed_;
  Stats stats_;
  Pass pass_{Pass::Kind::Frame};  // the frames' walk

  std::unordered_map<const DisplayObject*, Memo> memos_;
  uint64_t renders_ = 0;  // renders that walked the tree
  // The nodes whose visits this render and the last one stored.
  std::vector<Memo*> stored_, previously_stored_;
  NodePainter::NodeSet previous_masks_;
  std::vector<DrawOp> previous_;
  std::vector<ShownBitmap> previous_bitmaps_;
  uint64_t rendered_revision_ = 0;
  uint32_t rendered_color_ = 0;
  bool full_redraw_ = true;
  double crop_stages_ = kDefaultCropStages;
  bool settling_ = false;  // the next frame has work even if nothing changes (see render)
  long composited_pixels_ = 0;  // pixels of the frame composited again
  bool last_frame_busy_ = false;  // the last frame drew or composited much (its page may still be at work)
  // A coming look whose content was drawn in an earlier quiet frame: its filters wait for a later one.
  struct PendingLook {
    const DisplayObject* node = nullptr;
    std::weak_ptr<const void> alive;
    uint64_t revision = 0;  // the node's subtree revision its content shows
    RasterKey key;
    FilterList filters;
    Matrix linear;
    NodePainter::NodeSet masks;
    Raster content;
    bool wanted = false;  // still a look of a shown node in this frame
  };
  std::optional<PendingLook> pending_look_;
  double scale_ = 1;
  const uint32_t* painted_buffer_ = nullptr;  // the caller's buffer paintInto last filled
  int painted_width_ = 0, painted_height_ = 0;
};

}  // namespace runtime
