#include "runtime/web/PageDrawList.h"

#include <algorithm>
#include <cstdint>

namespace runtime::web {

PageDrawList::Known& PageDrawList::knownOf(const std::shared_ptr<const Raster>& raster) {
  auto [it, fresh] = ids_.try_emplace(raster.get());
  Known& known = it->second;
  // A raster at the address of one gone since: a new id, the old one is forgotten.
  if (!fresh && known.raster.expired()) {
    forgotten_.push_back(known.id);
    fresh = true;
  }
  if (fresh) known = {raster, next_id_++, false};
  return known;
}

bool PageDrawList::hides(const RetainedRenderer::ShownRaster& shown, const PixelRect& area) {
  if (shown.alpha < 1 || shown.rect.intersection(area) != area) return false;
  if (4 * shown.rect.intersection(frame_).area() < frame_.area()) return false;
  return opaque_.covers({nullptr, shown.raster, shown.place, !shown.filtered}, area);
}

// Only a raster with another under it in the area can spare a draw there by hiding it.
size_t PageDrawList::firstShownIn(const PixelRect& area) {
  if (!hide_covered_) return 0;
  size_t lowest = 0;
  while (lowest < shown_.size() && !shown_[lowest].rect.intersects(area)) ++lowest;
  for (size_t i = shown_.size(); i-- > lowest + 1;)
    if (hides(shown_[i], area)) return i;
  return 0;
}

// Tiles of the area, each with the first draw it shows; neighbours that show the same are merged
// along a row, then rows alike into one, so an area no cover hides stays one region.
void PageDrawList::addTiles(const PixelRect& area, std::vector<PixelRect>& regions, std::vector<size_t>& first) {
  using Run = std::pair<PixelRect, size_t>;
  std::vector<std::vector<Run>> rows;
  for (int y = area.y0; y < area.y1; y += kTile) {
    std::vector<Run> runs;
    for (int x = area.x0; x < area.x1; x += kTile) {
      PixelRect tile{x, y, std::min(area.x1, x + kTile), std::min(area.y1, y + kTile)};
      size_t f = firstShownIn(tile);
      if (!runs.empty() && runs.back().second == f) runs.back().first.x1 = tile.x1;
      else runs.push_back({tile, f});
    }
    auto alike = [&](const std::vector<Run>& above) {
      if (above.size() != runs.size()) return false;
      for (size_t k = 0; k < runs.size(); ++k)
        if (above[k].second != runs[k].second || above[k].first.x0 != runs[k].first.x0 ||
            above[k].first.x1 != runs[k].first.x1)
          return false;
      return true;
    };
    if (!rows.empty() && alike(rows.back()))
      for (Run& run : rows.back()) run.first.y1 = runs.front().first.y1;
    else
      rows.push_back(std::move(runs));
  }
  for (const auto& row : rows)
    for (const Run& run : row) {
      regions.push_back(run.first);
      first.push_back(run.second);
    }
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

void PageDrawList::packDraw(const RetainedRenderer::ShownRaster& shown, std::vector<double>& out) {
  const Raster& r = *shown.raster;
  const Matrix& m = shown.place;
  // Pixels the page keeps are drawn from there; only rasters made here cross over.
  const std::shared_ptr<const RasterImage>& image = r.image();
  double address = image ? 0 : static_cast<double>(reinterpret_cast<uintptr_t>(r.pixels().data()));
  out.insert(out.end(), {idOf(shown.raster), address, double(r.width), double(r.height), shown.alpha, m.a, m.b,
                               m.c, m.d, m.tx, m.ty, shown.filtered ? 1.0 : 0.0, image ? image->id() : 0.0});
}

double PageDrawList::packAhead(const RetainedRenderer& renderer) {
  ahead_.clear();
  renderer.shownWithin(frame_, shown_);
  double ahead = 0;
  for (const RetainedRenderer::ShownRaster& shown : shown_) {
    if (shown.raster->empty() || knownOf(shown.raster).packed) continue;
    packDraw(shown, ahead_);
    ++ahead;
  }
  shown_.clear();
  return ahead;
}

void PageDrawList::pack(const RetainedRenderer& renderer, bool hideCovered) {
  hide_covered_ = hideCovered;
  words_.assign(kHeader, 0);
  forgotten_.clear();
  const std::vector<Rectangle>& changed = renderer.changedRegions();
  PixelRect frame{0, 0, renderer.pictureWidth(), renderer.pictureHeight()};
  frame_ = frame;
  std::vector<PixelRect> areas;
  PixelRect reach;
  for (const Rectangle& r : changed) {
    PixelRect area = PixelRect{int(r.x), int(r.y), int(r.right()), int(r.bottom())}.intersection(frame);
    if (area.empty()) continue;
    areas.push_back(area);
    reach = reach.united(area);
  }
  shown_.clear();
  if (!areas.empty()) renderer.shownWithin(reach, shown_);
  opaque_.reset({}, frame);  // lets go of the opaque runs of rasters gone
  // Per region, the top-most raster that hides it: what lies under it is not drawn there.
  std::vector<PixelRect> regions;
  std::vector<size_t> firstShown;
  for (const PixelRect& area : areas) addTiles(area, regions, firstShown);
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
    if (packedIndex[i] >= 0) {
      packDraw(shown_[i], words_);
      knownOf(shown_[i].raster).packed = true;
    }
  shown_.clear();  // the rasters stay owned by the renderer alone
  if (!regions.empty()) forgetGone();
  words_[6] = packAhead(renderer);
  words_.insert(words_.end(), forgotten_.begin(), forgotten_.end());
  words_.insert(words_.end(), ahead_.begin(), ahead_.end());
  words_[0] = double(regions.size());
  words_[1] = double(draws);
  words_[2] = double(forgotten_.size());
  words_[3] = frame.x1;
  words_[4] = frame.y1;
  words_[5] = double(renderer.background() & 0xFFFFFFu);
}

}  // namespace runtime::web
