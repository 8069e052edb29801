#include "runtime/web/PageDrawList.h"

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
    regions.push_back(area);
    reach = reach.united(area);
  }
  shown_.clear();
  if (!regions.empty()) renderer.shownWithin(reach, shown_);
  for (const PixelRect& area : regions) words_.insert(words_.end(), {double(area.x0), double(area.y0), double(area.x1), double(area.y1)});
  size_t draws = 0;
  for (const auto& shown : shown_) {
    bool reaches = false;
    for (const PixelRect& area : regions) reaches = reaches || shown.rect.intersects(area);
    if (!reaches || shown.raster->empty()) continue;
    packDraw(shown);
    ++draws;
  }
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
