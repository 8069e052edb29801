/*
 * Hands small pieces of work to IsolatedRun::run and checks what comes back: the work's lines
 * unaltered, or one explanatory line if it crashes or overruns its time limit.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "runtime/native/process/IsolatedRun.h"

using runtime::native::process::IsolatedRun;

namespace {
int touched = 0;
}

TEST(IsolatedRun, AnswersTheLinesOfTheWorkAndKeepsItsChangesAway) {
  touched = 0;
  auto lines = IsolatedRun::run(
      [] {
        // Written in the copy's memory; only the returned lines cross back, so the caller still
        // reads 0.
        touched = 7;
        return std::vector<std::string>{"first", "two\nlines", ""};
      },
      std::chrono::seconds(10));
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "two\nlines", ""}));
  EXPECT_EQ(touched, 0) << "the work ran in a copy";
}

TEST(IsolatedRun, ACrashOrAHangIsOneLineThatSaysSo) {
  auto crashed = IsolatedRun::run(
      []() -> std::vector<std::string> {
        std::raise(SIGSEGV);
        return {"never"};
      },
      std::chrono::seconds(10));
  ASSERT_EQ(crashed.size(), 1u);
  // rfind from position 0 is a prefix test, leaving the text after the signal number open.
  EXPECT_EQ(crashed[0].rfind("it crashed (signal 11", 0), 0u) << crashed[0];

  auto started = std::chrono::steady_clock::now();
  auto hung = IsolatedRun::run(
      []() -> std::vector<std::string> {
        while (true) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      },
      std::chrono::seconds(1));
  EXPECT_EQ(hung, (std::vector<std::string>{"it did not finish within 1 s"}));
  // The work never returns by itself, so finishing within 5 s shows the 1 s limit ended it.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << "the copy was killed";
}
