#pragma once

#include <string>

#include "game_engine/info/InfoUI.h"
#include "game_engine/info/PlatformInfo.h"

namespace game_engine::info {

// The component that says which kind of build runs ("web" or "mobile"); registers a
// PlatformInfo under PLATFORM_INFO.
class PlatformInfoUI : public InfoUI {
  RT_OBJECT(PlatformInfoUI, InfoUI)

  static void describe(runtime::ClassBuilder<PlatformInfoUI>& b);

  PlatformInfoUI() = default;

  // Editor-set parameter.
  std::string platform = PlatformInfo::PLATFORM_WEB;

  const PlatformInfoPtr& record() const { return _info; }

 protected:
  void init() override;

 private:
  PlatformInfoPtr _info = runtime::make<PlatformInfo>();
};

}  // namespace game_engine::info
