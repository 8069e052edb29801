#include <cstdio>
#include <string>

#include "game_engine/tracking/GameDistribution.h"
#include "runtime/host/Options.h"
#include "runtime/host/Program.h"
#include "runtime/native/host/NativeBackend.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = runtime::Options::parse(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "dressup: %s\n%s\n", error.c_str(), runtime::Options::usage().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(runtime::Options::helpText().c_str(), stdout);
    return 0;
  }
  game_engine::tracking::GameDistribution::setSimulateBanner(options->simulate_banner);
  runtime::Program program(std::move(*options));
  program.setBackend(std::make_shared<runtime::native::NativeBackend>());
  return program.run();
}
