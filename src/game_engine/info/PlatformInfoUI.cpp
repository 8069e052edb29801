/*
 * At creation, copies the editor-set platform into the write-once record, then offers that record
 * to the global registry under PLATFORM_INFO.
 */
#include "game_engine/info/PlatformInfoUI.h"

#include "game_engine/global/Globals.h"

namespace game_engine::info {

RT_REGISTER(PlatformInfoUI, "game_engine.info")

void PlatformInfoUI::describe(runtime::ClassBuilder<PlatformInfoUI>& b) { b.field("platform", &PlatformInfoUI::platform); }

void PlatformInfoUI::init() {
  _info->platform(platform);
  loadInfo(runtime::Value(_info), global::Globals::PLATFORM_INFO);
}

}  // namespace game_engine::info
