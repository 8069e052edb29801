#include "runtime/render/Occluders.h"

#include <algorithm>
#include <cmath>

namespace runtime {

namespace {

std::pair<int, int> longestOpaqueRun(const uint32_t* row, int width) {
  std::pair<int, int> best{0, 0};
  for (int x = 0; x < width;) {
    if ((row[x] >> 24) != 0xFF) {
      ++x;
      continue;
    }
    int start = x;
    while (x < width && (row[x] >> 24) == 0xFF) ++x;
    if (x - start > best.second - best.first) best = {start, x};
  }
  return best;
}

}  // namespace

void Occluders::reset(std::vector<Shown> occluders, const PixelRect& frame) {
  occluders_.clear();
  for (Shown& s : occluders) occluders_.push_back({std::move(s), false, {}});
  frame_ = frame;
  for (auto it = runs_.begin(); it != runs_.end();) it = it->second.raster.expired() ? runs_.erase(it) : std::next(it);
}

// Of pixels held here: every row at once.
const Occluders::Runs& Occluders::runsOf(const std::shared_ptr<const Raster>& raster) {
  auto it = runs_.find(raster.get());
  if (it != runs_.end() && it->second.raster.lock() == raster) return it->second.runs;
  KnownRuns known{raster, Runs(static_cast<size_t>(raster->height))};
  for (int y = 0; y < raster->height; ++y)
    known.runs[static_cast<size_t>(y)] =
        longestOpaqueRun(raster->pixels().data() + static_cast<size_t>(y) * raster->width, raster->width);
  KnownRuns& slot = runs_[raster.get()];
  slot = std::move(known);
  return slot.runs;
}

// Pixels the backend keeps are summed up there, a band of rows at a time: an occluder's pixels
// never cross for this.
std::pair<int, int> Occluders::runAt(const std::shared_ptr<const Raster>& raster, int y) {
  if (!raster->resident()) return raster->image()->opaqueRun(raster->width, raster->height, y);
  return runsOf(raster)[static_cast<size_t>(y)];
}

// The area, taken back to the raster's pixels (with a pixel of margin where the raster is
// filtered, which reads its neighbours), must lie in opaque runs row by row.
bool Occluders::covers(const Shown& shown, const PixelRect& area) {
  const Raster& r = *shown.raster;
  if (!shown.place.invertible()) return false;
  Rectangle box = shown.place.inverted().apply(
      Rectangle{double(area.x0), double(area.y0), double(area.x1 - area.x0), double(area.y1 - area.y0)});
  double margin = shown.exact ? 0 : 1;
  double x0 = std::floor(box.x) - margin, x1 = std::ceil(box.right()) + margin;
  double y0 = std::floor(box.y) - margin, y1 = std::ceil(box.bottom()) + margin;
  if (!(x0 >= 0 && y0 >= 0 && x1 <= r.width && y1 <= r.height)) return false;
  for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y) {
    auto [first, end] = runAt(shown.raster, y);
    if (first > x0 || end < x1) return false;
  }
  return true;
}

bool Occluders::hides(const PixelRect& area) {
  PixelRect shown = area.intersection(frame_);
  if (shown.empty()) return false;
  for (Occluder& o : occluders_)
    if (!o.passed && covers(o.shown, shown)) {
      o.hidden.push_back(shown);
      return true;
    }
  return false;
}

void Occluders::passed(const DisplayObject* node) {
  for (Occluder& o : occluders_)
    if (o.shown.node == node) o.passed = true;
}

void Occluders::forget(const DisplayObject* node) {
  for (Occluder& o : occluders_)
    if (o.shown.node == node) {
      o.passed = true;
      o.shown.raster.reset();
    }
}

}  // namespace runtime
