/*
 * Keeps a recency list, a key index into it and a running byte total. The three have to change
 * together, so single removals go through erase(). A hit in find() moves to the front of the list;
 * insert() replaces an entry of the same key, then evicts from the back.
 */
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
  return it->second->raster;
}

void RasterCache::insert(const RasterKey& key, std::shared_ptr<const Raster> raster, std::weak_ptr<const void> owner) {
  if (auto it = entries_.find(key); it != entries_.end()) erase(it->second);
  // An empty weak_ptr reports expired too, so this flag keeps find() from dropping ownerless
  // entries.
  bool owned = !owner.expired();
  bytes_ += raster ? raster->byteSize() : 0;
  order_.push_front(Entry{key, std::move(raster), std::move(owner), owned});
  entries_[key] = order_.begin();
  evict();
}

void RasterCache::erase(std::list<Entry>::iterator it) {
  bytes_ -= it->raster ? it->raster->byteSize() : 0;
  // Index first: it->key lives in the list node freed next.
  entries_.erase(it->key);
  order_.erase(it);
}

void RasterCache::evict() {
  // The newest entry stays even when it alone is over the bound: it is about to be shown.
  while (bytes_ > max_bytes_ && order_.size() > 1) erase(std::prev(order_.end()));
}

void RasterCache::setMaxBytes(size_t max_bytes) {
  max_bytes_ = max_bytes;
  evict();
}

void RasterCache::clear() {
  order_.clear();
  entries_.clear();
  bytes_ = 0;
}

}  // namespace runtime
