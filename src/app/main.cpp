#include <cstdio>
#include <string>

#include "runtime/display/Stage.h"
#include "runtime/host/HeadlessPlayer.h"
#include "runtime/host/Options.h"
#include "runtime/platform/Clock.h"
#include "runtime/platform/Random.h"

namespace {

int fail(const std::string& message, int status = 2) {
  std::fprintf(stderr, "dressup: %s\n", message.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = runtime::Options::parse(argc, argv, error);
  if (!options) return fail(error + "\n" + runtime::Options::usage());
  if (options->seed) runtime::Random::seed(*options->seed);

  std::optional<runtime::Script> script;
  if (!options->script_file.empty()) {
    script = runtime::Script::load(options->script_file, error);
    if (!script) return fail(error);
  }

  runtime::Clock::useVirtualTime(true);
  auto stage = runtime::Stage::create(1024, 768, 30);
  runtime::HeadlessPlayer player(stage);
  if (!player.run(script ? &*script : nullptr, options->frames, error)) return fail(error, 1);
  return 0;
}
