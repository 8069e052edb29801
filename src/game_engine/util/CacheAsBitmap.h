#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Clip.h"

namespace game_engine::util {

// Switches bitmap caching on for every clip of an entity's tree tagged "cache" in its name.
class CacheAsBitmap {
 public:
  static inline const std::string CACHE_TAG = "cache";

  // Depth first: each clip's children before the clip, the given clip last.
  explicit CacheAsBitmap(runtime::Clip& entity);
  // Caching off for each remembered clip that still has a parent, which it then leaves.
  void deleteAll();
  const std::vector<std::weak_ptr<runtime::Clip>>& cached() const { return cached_; }

 private:
  void walk(runtime::Clip& clip);
  std::vector<std::weak_ptr<runtime::Clip>> cached_;
};

}  // namespace game_engine::util
