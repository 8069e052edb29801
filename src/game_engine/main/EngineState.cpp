/*
 * Puts the engine's process-wide state back by having each owner clear or reset its own part. The
 * runtime runs this through the registration below, so a new piece of static state needs a line in
 * the reset to be covered.
 */
#include "game_engine/main/EngineState.h"

#include "game_engine/elements/RuntimeVersion.h"
#include "game_engine/global/EngineSettings.h"
#include "game_engine/global/Globals.h"
#include "game_engine/network/Network.h"
#include "game_engine/sound/SoundManager.h"
#include "game_engine/tracking/GA.h"
#include "game_engine/tracking/GameDistribution.h"
#include "game_engine/warnings/Messenger.h"
#include "runtime/host/ProcessState.h"

namespace game_engine::main {

namespace {
// The constant exists for the side effect of its initialiser; its value is not read.
[[maybe_unused]] const bool kAdded = runtime::ProcessState::addReset("game_engine.main::EngineState", &EngineState::reset);
}

void EngineState::reset() {
  global::Globals::reset();
  tracking::GA::reset();
  tracking::GameDistribution::setSimulateBanner(false);
  elements::RuntimeVersion::reset();
  warnings::Messenger::first_message = true;
  global::EngineSettings::setSource(nullptr);
  sound::SoundManager::singleton().clear();
  network::Network::singleton()->forgetInfo();
}

}  // namespace game_engine::main
