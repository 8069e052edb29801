#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <unordered_map>

#include "runtime/render/Raster.h"
#include "runtime/render/RasterKey.h"

namespace runtime {

// Rasters by what they were drawn from, least recently used first out once the pixels held
// pass a memory bound. An entry may name an owner: when the owner is gone the entry is stale
// (its key could be taken by a new object at the same address).
class RasterCache {
 public:
  explicit RasterCache(size_t max_bytes) : max_bytes_(max_bytes) {}

  std::shared_ptr<const Raster> find(const RasterKey& key);
  void insert(const RasterKey& key, std::shared_ptr<const Raster> raster, std::weak_ptr<const void> owner = {});
  void clear();

  size_t bytes() const { return bytes_; }
  size_t size() const { return entries_.size(); }
  size_t maxBytes() const { return max_bytes_; }
  void setMaxBytes(size_t max_bytes);

 private:
  struct Entry {
    RasterKey key;
    std::shared_ptr<const Raster> raster;
    std::weak_ptr<const void> owner;
    bool owned = false;
  };
  void evict();
  void erase(std::list<Entry>::iterator it);

  size_t max_bytes_;
  size_t bytes_ = 0;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<RasterKey, std::list<Entry>::iterator, RasterKeyHash> entries_;
};

}  // namespace runtime
