/*
 * Puts back what one run leaves in the process: the runtime's own state through a fixed list of
 * calls, then the packages' state through callbacks kept in one shared list.
 */
#include "runtime/host/ProcessState.h"

#include <utility>

#include "runtime/content/Settings.h"
#include "runtime/content/SoundLibrary.h"
#include "runtime/content/ArrivingContent.h"
#include "runtime/host/LoaderInfo.h"
#include "runtime/platform/Clock.h"
#include "runtime/platform/Console.h"
#include "runtime/platform/ProgramExit.h"
#include "runtime/render/FontAliases.h"
#include "runtime/services/Services.h"

namespace runtime {

namespace {

struct NamedReset {
  std::string name;
  ProcessState::Reset reset;
};

// The list is built on first use, so a static in another source file can call addReset during
// start-up, whatever order the statics are initialised in.
std::vector<NamedReset>& packageResets() {
  static std::vector<NamedReset> resets;
  return resets;
}

void resetRuntime() {
  Console::stopCapture();
  Console::setSink(nullptr);
  ProgramExit::setHandler(nullptr);
  ProgramExit::reset();
  Clock::useVirtualTime(true);
  Settings::install(Settings());
  SoundLibrary::install(SoundLibrary());
  LoaderInfo::setUrl("");
  LoaderInfo::setBytes(0, 0);
  ArrivingContent::reset();
  FontAliases::reset();
  services::Services::install(services::Services::headless());
}

}  // namespace

// The runtime goes first, so a package's reset already runs with the headless services, the
// virtual clock and empty settings.
void ProcessState::reset() {
  resetRuntime();
  for (const NamedReset& r : packageResets()) r.reset();
}

bool ProcessState::addReset(std::string name, Reset reset) {
  packageResets().push_back({std::move(name), std::move(reset)});
  return true;
}

std::vector<std::string> ProcessState::resetNames() {
  std::vector<std::string> names;
  for (const NamedReset& r : packageResets()) names.push_back(r.name);
  return names;
}

}  // namespace runtime
