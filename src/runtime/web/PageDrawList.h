#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/render/Occluders.h"
#include "runtime/render/RetainedRenderer.h"

namespace runtime::web {

// The last render's changed regions and the rasters that show in them, packed in one array of
// numbers for the page's GPU compositor (js/library_dressup.js hands it to page/compositor.js).
// A quiet frame packs no region, so the page draws nothing. Each raster has an id that stays
// while the raster lives; the page keeps a texture per id and uploads the pixels only for an id
// it has not got. Ids of rasters gone since the last pack are listed, so their textures go too.
//
// Rasters of the last frame never packed yet (a screen built under an opaque cover) are listed
// after the forgotten ids, in every frame until they are packed, with the words of a draw: the page
// may upload them ahead, within its budget, in frames that uploaded little, so that the frame that
// uncovers them finds their textures ready.
//
// Layout (all numbers): a header of kHeader
//   [regions, draws, forgotten, frame width, frame height, background 0xRRGGBB, ahead]
// then per region [x0, y0, x1, y1, first] (pixels of the frame, right and bottom excluded; the draws
// before `first` lie under an opaque raster that covers the region and are not drawn there; a
// changed region is packed as tiles of at most kTile pixels a side, so that a cover over most of
// the stage hides most of them, neighbours that show the same merged again), per draw
// kDrawWords: [id, pixels (byte address), width, height, alpha, a, b, c, d, tx, ty, filtered, image],
// the matrix mapping the raster's pixel grid to the frame's pixels, bottom-most draw first;
// then the forgotten ids, then the ahead rasters (kDrawWords each). A raster whose pixels the
// page keeps (`Raster::image`) names them by `image` (address 0), never reading them over;
// otherwise image is 0 and the pixels are premultiplied 0xAARRGGBB words (bytes B, G, R, A) at
// the address.
class PageDrawList {
 public:
  static constexpr int kHeader = 7;
  static constexpr int kRegionWords = 5;
  static constexpr int kDrawWords = 13;
  static constexpr int kTile = 256;

  // Packs what the renderer's last render changed. Without `hideCovered` nothing is left out under
  // an opaque raster: finding what hides what reads the opaque runs of the page's canvases, which
  // costs a page drawing on a 2D canvas more than drawing what lies under them.
  void pack(const RetainedRenderer& renderer, bool hideCovered = true);
  const std::vector<double>& words() const { return words_; }
  // The ids handed out and still alive.
  size_t liveIds() const { return ids_.size(); }
  // Whether the list has anything for the page: a region to draw, a texture to drop or a raster
  // to upload ahead.
  bool forPage() const { return words_[0] > 0 || words_[2] > 0 || words_[6] > 0; }

 private:
  struct Known {
    std::weak_ptr<const Raster> raster;
    double id = 0;
    bool packed = false;  // drawn in some frame: the page has had it
  };
  Known& knownOf(const std::shared_ptr<const Raster>& raster);
  double idOf(const std::shared_ptr<const Raster>& raster) { return knownOf(raster).id; }
  // Whether `shown` paints every pixel of `area` opaque. Only a raster over a quarter of the frame
  // is asked (as the renderer's occluders): its opaque runs are read once for both.
  bool hides(const RetainedRenderer::ShownRaster& shown, const PixelRect& area);
  // The index in shown_ of the top-most raster that hides `area` (0 when none does).
  size_t firstShownIn(const PixelRect& area);
  void addTiles(const PixelRect& area, std::vector<PixelRect>& regions, std::vector<size_t>& first);
  void forgetGone();
  void packDraw(const RetainedRenderer::ShownRaster& shown, std::vector<double>& out);
  // The rasters of the renderer's last frame never packed yet; answers how many.
  double packAhead(const RetainedRenderer& renderer);

  std::vector<double> words_;
  std::vector<RetainedRenderer::ShownRaster> shown_;
  std::vector<double> forgotten_;
  std::vector<double> ahead_;
  std::unordered_map<const Raster*, Known> ids_;
  Occluders opaque_;  // only for its opaque runs of rasters
  PixelRect frame_;
  bool hide_covered_ = true;
  double next_id_ = 1;
};

}  // namespace runtime::web
