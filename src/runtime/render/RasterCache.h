#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

#include "runtime/render/Raster.h"
#include "runtime/render/RasterKey.h"

namespace runtime {

// Rasters by what they were drawn from, least recently used first out once the pixels held
// pass a memory bound. Rasters used in the current or the last frame are never evicted: they
// are shown, so dropping them frees nothing and would only draw them again; nor are rasters
// held elsewhere (shown by a frame that took them over without looking them up). Rasters left unused
// for a while (a screen that was left) are let go whatever the bound. An entry may name an
// owner: when the owner is gone the entry is stale (its key could be taken by a new object at
// the same address).
class RasterCache {
 public:
  explicit RasterCache(size_t max_bytes, uint64_t idle_frames = kDefaultIdleFrames)
      : max_bytes_(max_bytes), idle_frames_(idle_frames) {}

  // About five seconds at 30 frames a second.
  static constexpr uint64_t kDefaultIdleFrames = 150;

  std::shared_ptr<const Raster> find(const RasterKey& key);
  void insert(const RasterKey& key, std::shared_ptr<const Raster> raster, std::weak_ptr<const void> owner = {});
  void clear();
  // Every cached raster lets go of what it read over from its backend (Raster::dropReadCopy).
  void dropReadCopies();
  // Starts a frame: what was not used for the idle time goes, then what is over the bound.
  // Answers the bytes let go.
  size_t nextFrame();
  // Before a raster of `bytes` is drawn: what this frame has not used and nothing but the cache
  // holds goes, least recently used first, until the new raster fits within the bound, so that
  // drawing never adds to pixels only the cache still keeps (a screen that was just left).
  size_t makeRoom(size_t bytes);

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
    uint64_t lastUsed = 0;  // the frame that last found or inserted it
  };
  size_t evict();
  size_t erase(std::list<Entry>::iterator it);

  size_t max_bytes_;
  uint64_t idle_frames_;
  size_t bytes_ = 0;
  uint64_t frame_ = 0;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<RasterKey, std::list<Entry>::iterator, RasterKeyHash> entries_;
};

}  // namespace runtime
