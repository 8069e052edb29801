#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace runtime {

// Fixed-size slots handed out from chunks that never move, so that state read by a walk over
// many objects lies side by side instead of inside each object's own allocation. Freed slots
// are handed out again, the most recently freed first.
template <class T, std::size_t ChunkSize = 1024>
class SlotPool {
 public:
  T* acquire() {
    if (free_.empty()) grow();
    T* slot = free_.back();
    free_.pop_back();
    *slot = T{};
    return slot;
  }
  void release(T* slot) {
    if (slot) free_.push_back(slot);
  }

 private:
  void grow() {
    chunks_.push_back(std::make_unique<T[]>(ChunkSize));
    T* chunk = chunks_.back().get();
    free_.reserve(free_.size() + ChunkSize);
    // Reversed, so that consecutive acquisitions get consecutive slots.
    for (std::size_t i = ChunkSize; i-- > 0;) free_.push_back(chunk + i);
  }

  std::vector<std::unique_ptr<T[]>> chunks_;
  std::vector<T*> free_;
};

}  // namespace runtime
