#pragma once

#include <functional>
#include <string>
#include <vector>

namespace runtime {

// The one owner of the program's process-wide state: what one run leaves behind for the next in
// the same process, and the one reset with which a test starts from the state of a fresh process.
//
// reset() puts back, in this order:
//   - the console: standard output, nothing captured;
//   - program exit: no request recorded, a request ends the process;
//   - the clock: virtual (as a fresh process starts);
//   - settings, library sounds, the game's address and loading counts, content still arriving,
//     font aliases: none;
//   - the services: the headless set;
//   - then every reset a package added with addReset, in the order added (the engine's registry
//     and singletons, the dress-up's shared state, ...).
// Left alone, by design:
//   - frame-tick listeners belong to their nodes and leave with them;
//   - the scene revision only moves on, since renderers compare it;
//   - the clip announcer is the engine's configuration, installed once at start;
//   - classes live as long as the process (objects refer to them); a library load redefines its
//     symbols, and the random source keeps its sequence unless a run seeds it.
class ProcessState {
 public:
  using Reset = std::function<void()>;

  static void reset();
  // Adds a package's reset, named for messages; answers true so that a static can hold it.
  static bool addReset(std::string name, Reset reset);
  // The names of the added resets, in the order they run.
  static std::vector<std::string> resetNames();
};

}  // namespace runtime
