/*
 * Starts the desktop program: a first argument equal to the new-game verb goes to NewGame with the
 * arguments after it, and otherwise the parsed options configure a Program on the native backend,
 * whose result is the exit status.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "game_engine/tracking/GameDistribution.h"
#include "runtime/host/NewGame.h"
#include "runtime/host/Options.h"
#include "runtime/host/Program.h"
#include "runtime/native/host/NativeBackend.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == runtime::NewGame::kVerb)
    return runtime::NewGame::run(std::vector<std::string>(argv + 2, argv + argc), stdout, stderr);
  auto options = runtime::Options::parse(argc, argv);
  if (!options) {
    std::fprintf(stderr, "dressup: %s\n%s\n", options.reason().c_str(), runtime::Options::usage().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(runtime::Options::helpText().c_str(), stdout);
    return 0;
  }
  // Read here because the next line moves the options into the program.
  game_engine::tracking::GameDistribution::setSimulateBanner(options->simulate_banner);
  runtime::Program program(std::move(*options));
  program.setBackend(std::make_shared<runtime::native::NativeBackend>());
  return program.run();
}
