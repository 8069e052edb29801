#include "runtime/web/PageDrawList.h"

#include <algorithm>
#include <cstdint>

namespace runtime::web {

double PageDrawList::idOf(const std::shared_ptr<const Raster>& raster) {
  auto [it, fresh] = ids_.try_emplace(raster.get());
  Known& known = it->second;
  // A raster at the address of one gone since: a new id, the old one is forgotten.
  if (!fresh && known.raster.expired()) {
    forgotten_.push_back(known.id);
    fresh = true;
  }
  if (fresh) known = {raster, next_id_++};
  return known.id;
}

bool PageDrawList::hides(const RetainedRenderer::ShownRaster& shown, const PixelRect& area) {
  if (shown.alpha < 1 || shown.rect.intersection(area) != area) return false;
  return opaque_.covers({nullptr, shown.raster, shown.place, !shown.filtered}, area);
}

void PageDrawList::addTiles(const PixelRect& area, std::vector<PixelRect>& out) {
  for (int y = area.y0; y < area.y1; y += kTile)
    for (int x = area.x0; x < area.x1; x += kTile)
      out.push_back({x, y, std::min(area.x1, x + kTile), std::min(area.y1, y + kTile)});
}

void PageDrawList::forgetGone() {
  for (auto it = ids_.begin(); it != ids_.end();) {
    if (it->second.raster.expired()) {
      forgotten_.push_back(it->second.id);
      it = ids_.erase(it);
    } else {
      ++it;
    }
  }
}

void PageDrawList::packDraw(const RetainedRenderer::ShownRaster& shown) {
  const Raster& r = *shown.raster;
  const Matrix& m = shown.place;
  double address = static_cast<double>(reinterpret_cast<uintptr_t>(r.pixels.data()));
  words_.insert(words_.end(), {idOf(shown.raster), address, double(r.width), double(r.height), shown.alpha, m.a, m.b,
                               m.c, m.d, m.tx, m.ty, shown.filtered ? 1.0 : 0.0});
}

void PageDrawList::pack(const RetainedRenderer& renderer) {
  words_.assign(kHeader, 0);
  forgotten_.clear();
  const std::vector<Rectangle>& changed = renderer.changedRegions();
  PixelRect frame{0, 0, renderer.pictureWidth(), renderer.pictureHeight()};
  std::vector<PixelRect> regions;
  PixelRect reach;
  for (const Rectangle& r : changed) {
    PixelRect area = PixelRect{int(r.x), int(r.y), int(r.right()), int(r.bottom())}.intersection(frame);
    if (area.empty()) continue;
    addTiles(area, regions);
    reach = reach.united(area);
  }
  shown_.clear();
  if (!regions.empty()) renderer.shownWithin(reach, shown_);
  opaque_.reset({}, frame);  // lets go of the opaque runs of rasters gone
  // Per region, the top-most raster that hides it: what lies under it is not drawn there.
  std::vector<size_t> firstShown(regions.size(), 0);
  for (size_t k = 0; k < regions.size(); ++k)
    for (size_t i = shown_.size(); i-- > 0;)
      if (hides(shown_[i], regions[k])) {
        firstShown[k] = i;
        break;
      }
  std::vector<double> packedIndex(shown_.size(), -1);
  size_t draws = 0;
  for (size_t i = 0; i < shown_.size(); ++i) {
    bool reaches = false;
    for (size_t k = 0; k < regions.size(); ++k) reaches = reaches || (i >= firstShown[k] && shown_[i].rect.intersects(regions[k]));
    if (!reaches || shown_[i].raster->empty()) continue;
    packedIndex[i] = double(draws++);
  }
  for (size_t k = 0; k < regions.size(); ++k) {
    // The first packed draw at or above the region's first shown one.
    double first = double(draws);
    for (size_t i = firstShown[k]; i < shown_.size(); ++i)
      if (packedIndex[i] >= 0) {
        first = packedIndex[i];
        break;
      }
    const PixelRect& area = regions[k];
    words_.insert(words_.end(), {double(area.x0), double(area.y0), double(area.x1), double(area.y1), first});
  }
  for (size_t i = 0; i < shown_.size(); ++i)
    if (packedIndex[i] >= 0) packDraw(shown_[i]);
  shown_.clear();  // the rasters stay owned by the renderer alone
  if (!regions.empty()) forgetGone();
  words_.insert(words_.end(), forgotten_.begin(), forgotten_.end());
  words_[0] = double(regions.size());
  words_[1] = double(draws);
  words_[2] = double(forgotten_.size());
  words_[3] = frame.x1;
  words_[4] = frame.y1;
  words_[5] = double(renderer.background() & 0xFFFFFFu);
}

}  // namespace runtime::web
