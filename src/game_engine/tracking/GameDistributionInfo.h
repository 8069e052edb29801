#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/core/Class.h"

namespace game_engine::tracking {

// The advert service's settings of this game: its identifier there, set once.
class GameDistributionInfo : public runtime::Object {
  RT_OBJECT(GameDistributionInfo, runtime::Object)

  static inline const std::string TAG = "gd_info";

  GameDistributionInfo() = default;

  // Empty while unset.
  const std::string& gid() const;
  bool has_gid() const { return _gid.has_value(); }
  // The first value that is not none stays.
  void gid(const runtime::Value& value);

 private:
  std::optional<std::string> _gid;
};

using GameDistributionInfoPtr = std::shared_ptr<GameDistributionInfo>;

}  // namespace game_engine::tracking
