#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game_engine/global/Globals.h"
#include "game_engine/global/ReservedRecord.h"
#include "runtime/core/Class.h"

namespace game_engine::info {

// Which kind of build runs: on the web or on a mobile device. The platform is written once;
// any text is kept, and a text other than the two kinds makes both tests false.
class PlatformInfo : public runtime::Object, public global::ReservedRecord {
  RT_OBJECT(PlatformInfo, runtime::Object)

  const std::string& reservedKey() const override { return global::Globals::PLATFORM_INFO; }

  static inline const std::string PLATFORM_WEB = "web";
  static inline const std::string PLATFORM_MOBILE = "mobile";

  PlatformInfo() = default;

  const std::string& platform() const;
  void platform(const std::string& value);

  bool isWeb() const { return _platform == PLATFORM_WEB; }
  bool isMobile() const { return _platform == PLATFORM_MOBILE; }

 private:
  std::optional<std::string> _platform;
};

using PlatformInfoPtr = std::shared_ptr<PlatformInfo>;

}  // namespace game_engine::info
