/*
 * Walks a clip's tree once at construction, turning bitmap caching on for tagged clips and
 * remembering them weakly, so that they can later be uncached and removed together.
 */
#include "game_engine/util/CacheAsBitmap.h"

#include "game_engine/util/NameParts.h"

namespace game_engine::util {

CacheAsBitmap::CacheAsBitmap(runtime::Clip& entity) { walk(entity); }

void CacheAsBitmap::walk(runtime::Clip& clip) {
  std::vector<runtime::DisplayObjectPtr> kids = clip.children();
  for (const auto& child : kids) {
    if (auto c = std::dynamic_pointer_cast<runtime::Clip>(child)) walk(*c);
  }
  // The tag must be a whole part: "hero_cache" matches, "hero_cached" does not.
  if (NameParts::has(clip.name(), CACHE_TAG)) {
    clip.setCacheAsBitmap(true);
    cached_.push_back(clip.self<runtime::Clip>());
  }
}

void CacheAsBitmap::deleteAll() {
  for (const auto& weak : cached_) {
    auto clip = weak.lock();
    if (!clip || !clip->parent()) continue;
    clip->setCacheAsBitmap(false);
    clip->parent()->removeChild(clip);
  }
  cached_.clear();
}

}  // namespace game_engine::util
