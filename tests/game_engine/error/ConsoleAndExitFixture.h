#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/platform/Clock.h"
#include "runtime/platform/Console.h"
#include "runtime/platform/ProgramExit.h"

namespace tests::error {

// Every test plays a run of its own (tests/TestRun.cpp); this one
// captures the console (kept off standard output) and records requests to end the program
// instead of ending the test run.
class ConsoleAndExitFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::Console::setSink([](const std::string&) {});
    runtime::Console::startCapture();
    runtime::ProgramExit::setHandler([this](int status) { exit_requests.push_back(status); });
  }
  const std::vector<std::string>& lines() const { return runtime::Console::lines(); }

  std::vector<int> exit_requests;
};

}  // namespace tests::error
