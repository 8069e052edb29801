#include "runtime/render/RasterCache.h"

namespace runtime {

std::shared_ptr<const Raster> RasterCache::find(const RasterKey& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  if (it->second->owned && it->second->owner.expired()) {
    erase(it->second);
    return nullptr;
  }
  order_.splice(order_.begin(), order_, it->second);
  it->second->lastUsed = frame_;
  return it->second->raster;
}

void RasterCache::insert(const RasterKey& key, std::shared_ptr<const Raster> raster, std::weak_ptr<const void> owner) {
  if (auto it = entries_.find(key); it != entries_.end()) erase(it->second);
  bool owned = !owner.expired();
  bytes_ += raster ? raster->byteSize() : 0;
  order_.push_front(Entry{key, std::move(raster), std::move(owner), owned, frame_});
  entries_[key] = order_.begin();
  evict();
}

size_t RasterCache::erase(std::list<Entry>::iterator it) {
  size_t freed = it->raster ? it->raster->byteSize() : 0;
  bytes_ -= freed;
  entries_.erase(it->key);
  order_.erase(it);
  return freed;
}

size_t RasterCache::evict() {
  // Least recently used last: once an entry is one shown now (in this frame or the last, whose
  // rasters this frame is still finding), all the ones before it are too. A raster held
  // elsewhere (shown by a draw op taken over as it was, unlooked for) stays: dropping it frees
  // nothing.
  size_t freed = 0;
  for (auto it = order_.end(); it != order_.begin() && bytes_ > max_bytes_;) {
    auto entry = std::prev(it);
    if (entry->lastUsed + 1 >= frame_) break;
    if (entry->raster.use_count() > 1) it = entry;
    else freed += erase(entry);
  }
  return freed;
}

size_t RasterCache::nextFrame() {
  ++frame_;
  size_t freed = 0;
  for (auto it = order_.end(); it != order_.begin();) {
    auto entry = std::prev(it);
    if (entry->lastUsed + idle_frames_ >= frame_) break;
    if (entry->raster.use_count() > 1) it = entry;
    else freed += erase(entry);
  }
  return freed + evict();
}

size_t RasterCache::makeRoom(size_t bytes) {
  size_t freed = 0;
  // Most recently used first: from the first entry used in this frame on, all are.
  for (auto it = order_.end(); it != order_.begin() && bytes_ + bytes > max_bytes_;) {
    auto entry = std::prev(it);
    if (entry->lastUsed >= frame_) break;
    if (entry->raster.use_count() > 1) it = entry;
    else freed += erase(entry);
  }
  return freed;
}

void RasterCache::setMaxBytes(size_t max_bytes) {
  max_bytes_ = max_bytes;
  evict();
}

void RasterCache::dropReadCopies() {
  for (const Entry& e : order_) e.raster->dropReadCopy();
}

void RasterCache::clear() {
  order_.clear();
  entries_.clear();
  bytes_ = 0;
}

}  // namespace runtime
