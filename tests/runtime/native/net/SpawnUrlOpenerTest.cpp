/*
 * Drives the opener with small shell scripts standing in for a browser. A call to `open` either
 * refuses at once with a reason or starts the command; a command that fails after that is heard
 * only through the late failure handler, while `poll` is being called. The tests therefore set the
 * handler, open addresses, poll until nothing is watched and then look at what was heard and at
 * the files the scripts left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "runtime/native/TempFolder.h"
#include "runtime/native/net/SpawnUrlOpener.h"

using runtime::native::net::SpawnUrlOpener;
using test_support::TempFolder;
using namespace std::chrono_literals;

namespace {

// The handler keeps `this`, so the struct must stay where it is while the opener is polled; a copy
// would not receive the failures.
struct LateFailures {
  std::vector<std::pair<std::string, std::string>> heard;
  void attach(SpawnUrlOpener& opener) {
    opener.setLateFailureHandler([this](const std::string& url, const std::string& r) { heard.emplace_back(url, r); });
  }
};

// Polls as the frame loop would until the opener watches nothing more, for at most 5 s.
void pollUntilSettled(SpawnUrlOpener& opener) {
  // Running out of time is not reported here, so the expectations after the call have to notice a
  // command that never settled.
  auto deadline = std::chrono::steady_clock::now() + 5s;
  while (opener.watched() > 0 && std::chrono::steady_clock::now() < deadline) {
    opener.poll();
    std::this_thread::sleep_for(5ms);
  }
}

}  // namespace

TEST(SpawnUrlOpenerTest, RunsTheBrowserCommandWithTheAddressAsOneArgument) {
  TempFolder dir;
  // The script writes each argument on its own line in brackets, so an address split at its space
  // would show as two lines.
  std::string browser =
      dir.script("browser", "for a in \"$@\"; do echo \"[$a]\" >> '" + (dir / "args") + "'; done");
  SpawnUrlOpener opener({browser, "--new-window"});
  LateFailures late;
  late.attach(opener);
  // The space, `&`, `$(...)` and `|` would all mean something to a shell; they must arrive
  // unchanged.
  const std::string url = "https://portal.example/?utm_campaign=Baby Game&x=$(touch pwned)|titlescreen";
  auto opened = opener.open(url);
  ASSERT_TRUE(opened) << opened.reason();
  pollUntilSettled(opener);
  EXPECT_TRUE(late.heard.empty());
  EXPECT_EQ(dir.read("args"), "[--new-window]\n[" + url + "]\n");
  // The name is relative, so this looks in the test's own working directory.
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST(SpawnUrlOpenerTest, RefusalsAtOnceAndLateFailures) {
  TempFolder dir;
  // Touching `ran` before exiting with 3 lets the test tell a command that never ran from one that
  // ran and failed.
  std::string failing = dir.script("failing", "touch '" + (dir / "ran") + "'; exit 3");
  SpawnUrlOpener opener({failing});
  LateFailures late;
  late.attach(opener);
  EXPECT_FALSE(opener.open("http://a.example/\nsecond line"));
  EXPECT_FALSE(opener.open("javascript:void(0)"));
  EXPECT_FALSE(std::filesystem::exists(dir / "ran")) << "a refused address never reaches the command";

  EXPECT_TRUE(opener.open("http://a.example/")) << "started: the failure shows later";
  pollUntilSettled(opener);
  ASSERT_EQ(late.heard.size(), 1u);
  EXPECT_EQ(late.heard[0].first, "http://a.example/");
  EXPECT_NE(late.heard[0].second.find("status 3"), std::string::npos);

  // A program that does not exist is reported by `open` itself, so no handler or polling is
  // needed.
  SpawnUrlOpener missing({dir / "no-such-browser"});
  auto unstarted = missing.open("http://a.example/");
  EXPECT_FALSE(unstarted);
  EXPECT_NE(unstarted.reason().find("cannot be started"), std::string::npos) << unstarted.reason();
}

TEST(SpawnUrlOpenerTest, AFailureAfterTheWindowIsNotReported) {
  TempFolder dir;
  // The opener watches for 100 ms, while the script fails only after 400 ms.
  SpawnUrlOpener opener({dir.script("slow", "sleep 0.4; exit 1")}, 100ms);
  LateFailures late;
  late.attach(opener);
  ASSERT_TRUE(opener.open("http://a.example/"));
  opener.poll();
  EXPECT_EQ(opener.watched(), 1u);
  pollUntilSettled(opener);
  // Waits past the script's end, so the last poll would have a failure to report if the opener
  // were still listening.
  std::this_thread::sleep_for(500ms);
  opener.poll();
  EXPECT_TRUE(late.heard.empty());
}

TEST(SpawnUrlOpenerTest, SplitsABrowserOptionIntoWords) {
  EXPECT_EQ(SpawnUrlOpener::splitCommand("firefox  --new-window\t-P kid"),
            (std::vector<std::string>{"firefox", "--new-window", "-P", "kid"}));
  EXPECT_TRUE(SpawnUrlOpener::splitCommand("   ").empty());
}

TEST(SpawnUrlOpenerTest, StartedCommandsAreNumberedOpeningsAndTheirFailuresNameThem) {
  TempFolder dir;
  // Addresses ending in `fail` exit with 2; for others no pattern matches and the shell exits with
  // 0.
  SpawnUrlOpener opener({dir.script("browser", "case \"$1\" in *fail) exit 2;; esac")});
  std::vector<uint64_t> failed;
  opener.setLateFailureHandler([&](uint64_t opening, const std::string&, const std::string&) { failed.push_back(opening); });
  EXPECT_EQ(opener.lastOpening(), 0u);
  ASSERT_TRUE(opener.open("http://a.example/fail"));
  EXPECT_EQ(opener.lastOpening(), 1u);
  EXPECT_FALSE(opener.open("javascript:void(0)"));
  EXPECT_EQ(opener.lastOpening(), 1u) << "a refusal is no opening";
  ASSERT_TRUE(opener.open("http://a.example/ok"));
  ASSERT_TRUE(opener.open("http://a.example/fail"));
  EXPECT_EQ(opener.lastOpening(), 3u);
  // No poll has run since the openings, so all three count as watched even if a command has
  // already ended.
  EXPECT_TRUE(opener.watching(1) && opener.watching(2) && opener.watching(3));
  EXPECT_FALSE(opener.watching(4));
  pollUntilSettled(opener);
  std::sort(failed.begin(), failed.end());  // the two commands may end in either order
  EXPECT_EQ(failed, (std::vector<uint64_t>{1, 3}));
  EXPECT_FALSE(opener.watching(1) || opener.watching(2) || opener.watching(3));
}
