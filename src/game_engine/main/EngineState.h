#pragma once

namespace game_engine::main {

// The engine's part of the process-wide state (runtime::ProcessState runs its reset): the
// registry of shared objects, the tracking and version records, the console's first-message
// flag, the settings source, the sound manager's sounds and switches, the network's game
// information and the simulated advert banner.
class EngineState {
 public:
  static void reset();
};

}  // namespace game_engine::main
