#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game_engine/global/EngineSettings.h"
#include "game_engine/global/Globals.h"
#include "game_engine/network/Network.h"
#include "game_engine/tracking/GA.h"
#include "game_engine/tracking/GameDistribution.h"
#include "game_engine/warnings/Messenger.h"
#include "runtime/host/LoaderInfo.h"
#include "runtime/platform/Clock.h"
#include "runtime/platform/Console.h"
#include "runtime/platform/ProgramExit.h"
#include "runtime/services/Services.h"

namespace tests::startup {

// A fresh run for every test (tests/TestRun.cpp): an empty registry, a console that is captured (and kept off
// standard output), exit requests recorded instead of ending the tests, the headless services,
// settings of the test's own choosing in front of the defaults, and no game address.
class StartupFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::Console::setSink([](const std::string&) {});
    runtime::Console::startCapture();
    runtime::ProgramExit::setHandler([this](int status) { exit_requests.push_back(status); });
    game_engine::global::EngineSettings::setSource([this](const std::string& key) -> std::optional<std::string> {
      auto it = settings.find(key);
      if (it == settings.end()) return std::nullopt;
      return it->second;
    });
  }

  const std::vector<std::string>& lines() const { return runtime::Console::lines(); }
  // The captured lines that contain `part`.
  std::vector<std::string> linesWith(const std::string& part) const {
    std::vector<std::string> found;
    for (const auto& line : lines())
      if (line.find(part) != std::string::npos) found.push_back(line);
    return found;
  }

  std::map<std::string, std::string> settings;
  std::vector<int> exit_requests;
};

}  // namespace tests::startup
