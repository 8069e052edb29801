/*
 * Runs the built program as a child process and judges it from outside by its exit status, its
 * printed lines and a dump of its display tree. runProgram() puts the shell command together,
 * collects the output and splits it into lines. Tests that need to see inside the run write a
 * small script that waits some frames and dumps the tree to a JSON file, which is read back after
 * the program has ended. The build has to define DRESSUP_BINARY and TEST_FIXTURES_DIR, and the
 * expected texts follow the fixture documents, so the two must change together.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The program run headless on a start-up fixture document, as a player would start it.
struct ProgramRun {
  // Stays -1 unless the program exited by itself, so a crash cannot be mistaken for an exit code.
  int status = -1;
  std::vector<std::string> lines;
};

// A fixture is a folder with a library.json inside, and the program is given the folder.
std::string fixture(const std::string& name) { return std::string(TEST_FIXTURES_DIR) + "/content/startup/" + name; }

// The extra text is pasted into a shell command, so one string can carry several options separated
// by spaces.
ProgramRun runProgram(const std::string& fixture_name, const std::string& extra) {
  // Standard error is folded into the pipe, so error lines are captured in the same list whichever
  // stream they use.
  std::string cmd = std::string(DRESSUP_BINARY) + " --headless --content " + fixture(fixture_name) + " " + extra + " 2>&1";
  ProgramRun run;
  FILE* p = popen(cmd.c_str(), "r");
  std::string output;
  // A line longer than the buffer arrives in pieces that are joined again in output, so the size
  // limits no line.
  char buf[512];
  while (p && fgets(buf, sizeof buf, p)) output += buf;
  // Closing comes after reading to the end of the output. pclose() then waits for the program and
  // returns its wait status, not its exit code.
  int raw = p ? pclose(p) : -1;
  // A pipe that never opened leaves raw at -1, which does not read as a normal exit, so it ends up
  // as -1 just like a run killed by a signal.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) run.lines.push_back(line);
  return run;
}

std::string writeScript(const std::string& name, const std::string& text) {
  std::string path = testing::TempDir() + name;
  // The unnamed stream is destroyed at the end of this statement, so the text is on disk before
  // the program is started.
  std::ofstream(path) << text;
  return path;
}

nlohmann::json readJson(const std::string& path) {
  // A missing or broken dump makes the parser throw, which fails the test at this point.
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

// Folds parts such as "a/../b" into "b" without looking at the disk, to match the form the program
// prints. An absolute path begins with a slash, so the result has three slashes after "file:".
std::string fileUrlOf(const std::string& path) { return "file://" + std::filesystem::absolute(path).lexically_normal().string(); }

const std::string kMsg = "[Engine] Message: ";

TEST(StartupProgram, TheWebDocumentPrintsTheStartUpLinesInOrder) {
  ProgramRun run = runProgram("web", "--frames 2");
  EXPECT_EQ(run.status, 0);
  // Both streams are in the list, so any additional message would fail the test. The document is
  // played from disk, which is why the analytics line ends in "file:" where a web host would show
  // its domain.
  EXPECT_EQ(run.lines, (std::vector<std::string>{
                           "------------------------",
                           kMsg + "Engine document class set",
                           kMsg + "Host URL: " + fileUrlOf(fixture("web") + "/library.json"),
                           kMsg + "Game Name: Baby Dress Up",
                           kMsg + "Game Content: cobrand",
                           kMsg + "Portal: tovu",
                           kMsg + "Tracking enabled: true",
                           kMsg + "Save Name: baby_picture",
                           "[GoogleAnalytics] Message: Tracked : [ https://www.tovu.example , Baby Dress Up , file: ]",
                           "[GameDistribution] Message: Tracked : [ 0f1e2d3c4b5a , "
                           "0D9E8F7A-1B2C-4E3D-8F4A-5B6C7D8E9F02-o1 , [object Main] ]",
                           kMsg + "Tracking initialized",
                       }));
}

// The host option changes the printed address and the domain in the analytics line. Each --set
// replaces one setting by key: this document's portal has no account key of its own, so X-1
// arrives through the OTHER key.
TEST(StartupProgram, TheHostAddressAndTheSettingsComeFromTheCommandLine) {
  ProgramRun run = runProgram("web", "--frames 1 --host-url https://games.example.org/baby/index.html "
                              "--set GAME_PORTAL_TOVU=https://portal.example/ --set GD_ACCOUNT_ID_OTHER=X-1");
  EXPECT_EQ(run.status, 0);
  // The checks below index up to 9, so a shorter output has to stop the test here.
  ASSERT_GE(run.lines.size(), 10u);
  EXPECT_EQ(run.lines[2], kMsg + "Host URL: https://games.example.org/baby/index.html");
  EXPECT_EQ(run.lines[8], "[GoogleAnalytics] Message: Tracked : [ https://portal.example/ , Baby Dress Up , games.example.org ]");
  EXPECT_EQ(run.lines[9], "[GameDistribution] Message: Tracked : [ 0f1e2d3c4b5a , X-1 , [object Main] ]");
}

TEST(StartupProgram, WithoutAPlatformComponentTheProgramStopsWithTheError) {
  // Three frames are asked for, yet the output must end with the termination line, so nothing of a
  // later frame may show up.
  ProgramRun run = runProgram("no_platform", "--frames 3");
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.lines, (std::vector<std::string>{
                           "------------------------",
                           kMsg + "Engine document class set",
                           ">>> Error [Type: Design] [Code: 101] Object of type \"game_engine.main::Main\" expects a "
                           "child with type \"game_engine.info::PlatformInfoUI\" on frame 1.",
                           "Forced program termination.",
                       }));
}

// The document node of a tree dump (the stage's only child).
nlohmann::json documentOf(const nlohmann::json& dump) { return dump.at("children").at(0); }

TEST(StartupProgram, WithoutAPreloaderTheGameFrameShowsAtTheFirstTick) {
  const std::string dump = testing::TempDir() + "startup_web_dump.json";
  // One frame passes before the dump, so it shows the tree right after the first tick. The script
  // decides how long the run lasts, so no frame count is given.
  ProgramRun run = runProgram("web", "--script " + writeScript("startup_web.txt", "wait 1\ndump " + dump + "\n"));
  // Stops before reading, since a failed run could have left no dump or an old one from an earlier
  // run.
  ASSERT_EQ(run.status, 0);
  nlohmann::json document = documentOf(readJson(dump));
  EXPECT_EQ(document.at("class"), "game_engine.main::Main");
  EXPECT_EQ(document.at("currentFrame"), 2);
  ASSERT_EQ(document.at("children").size(), 1u);
  EXPECT_EQ(document.at("children").at(0).at("name"), "game");
}

TEST(StartupProgram, APreloaderKeepsTheFirstFrameAndTheComponentsLeave) {
  const std::string dump = testing::TempDir() + "startup_preloader_dump.json";
  // Waiting three frames shows that the document stays on frame 1 and is not merely late in
  // leaving it.
  ProgramRun run = runProgram("preloader", "--script " + writeScript("startup_preloader.txt", "wait 3\ndump " + dump + "\n"));
  ASSERT_EQ(run.status, 0);
  nlohmann::json document = documentOf(readJson(dump));
  // This document has a class name of its own instead of Main, and it still goes through the same
  // start-up.
  EXPECT_EQ(document.at("class"), "PreloaderMain_");
  EXPECT_EQ(document.at("currentFrame"), 1);
  ASSERT_EQ(document.at("children").size(), 1u);
  EXPECT_EQ(document.at("children").at(0).at("name"), "preloader");
  // Mobile: no tracking lines.
  for (const auto& line : run.lines) EXPECT_EQ(line.find("Tracking initialized"), std::string::npos) << line;
}

}  // namespace
