#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/host/ProgramRun.h"

// The content check starts the game's document headless: design errors that only show once it
// plays are faults of the check, each naming its symbol, all of them in one run, also behind the
// preloader.

namespace {

namespace fs = std::filesystem;

// A copy of the game's content with each `from` replaced by its `to` (each must occur).
fs::path brokenCopy(const std::string& name, const std::vector<std::pair<std::string, std::string>>& edits) {
  fs::path dir = fs::path(testing::TempDir()) / (name + "_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* part : {"library.json", "settings.json", "art", "sounds"})
    fs::copy(fs::path(PROJECT_ROOT_DIR) / "content" / part, dir / part, fs::copy_options::recursive);
  std::ifstream in(dir / "library.json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  for (const auto& [from, to] : edits) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  std::ofstream(dir / "library.json") << text;
  return dir;
}

}  // namespace

TEST(DesignCheck, TheGamesOwnContentPasses) {
  auto r = test_support::runProgram("--check-content " + std::string(PROJECT_ROOT_DIR) + "/content");
  EXPECT_EQ(r.status, 0) << r.output;
}

TEST(DesignCheck, AMissingTransitionAndAFilllessLoadingBarAreBothReported) {
  fs::path dir = brokenCopy("design_faults", {{R"("symbol": "Transition_")", R"("symbol": "runtime.display::Clip")"},
                                              {R"("name": "fill")", R"("name": "filling")"},
                                              {R"("name": "n_mask")", R"("name": "masking")"}});
  auto r = test_support::runProgram("--check-content " + dir.string());
  EXPECT_EQ(r.status, 1) << r.output;
  const std::string library = (dir / "library.json").string();
  EXPECT_NE(r.output.find(library + ": the document started: >>> Error [Type: Design] [Code: 100] Object of type "
                                    "\"LoadingBar_\" expects a child named \"fill\"."),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find(library + ": the document sent to frame 2 (\"game\"): >>> Error [Type: Design] [Code: 101] "
                                    "Object of type \"Game_\" expects a child with type \"game_engine.elements::Transition\"."),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("content has 2 faults"), std::string::npos) << r.output;
}

// The screens a press leads to are built by the check too: a story and an end screen without their
// text field, each of which would end the game when the child taps next, are faults of the check.
TEST(DesignCheck, TheUnitsThatPressesLeadToAreBuiltAndPlayed) {
  const std::string field = R"("name": "textUsed")";
  fs::path dir = brokenCopy("unit_faults", {{field, R"("name": "textUnused")"}, {field, R"("name": "textGone")"}});
  auto r = test_support::runProgram("--check-content " + dir.string());
  EXPECT_EQ(r.status, 1) << r.output;
  const std::string game = (dir / "library.json").string() + ": the document sent to frame 2 (\"game\"), Game_ sent to frame ";
  EXPECT_NE(r.output.find(game + "4 (\"story\"): >>> Error [Type: Design] [Code: 100] Object of type \"Unit_Stor\" expects "
                                 "a child named \"textUsed\"."),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find(game + "6 (\"end\"): >>> Error [Type: Design] [Code: 100] Object of type \"EndScreen_\" expects "
                                 "a child named \"textUsed\"."),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("content has 2 faults"), std::string::npos) << r.output;
}

// A fault on a late frame of a long clip is found however far it lies: a clip is sent to each
// frame where a symbol enters (late_fault: a clip stopped on frame 1 that code would send on), and
// each start plays past the longest timeline (late_play: one that plays there by itself).
TEST(DesignCheck, AFaultLateInALongClipIsFound) {
  const struct {
    const char* fixture;
    const char* start;
  } cases[] = {{"late_fault", "the document on frame 1, LongIntro_ sent to frame 60"}, {"late_play", "the document started"}};
  for (const auto& c : cases) {
    const std::string dir = std::string(TEST_FIXTURES_DIR) + "/content/design/" + c.fixture;
    auto r = test_support::runProgram("--check-content " + dir);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(std::string(c.start) + ": >>> Error [Type: Design] [Code: 100] Object of type "
                                                   "\"BarWithoutFill_\" expects a child named \"fill\"."),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("content has 1 fault"), std::string::npos) << r.output;
  }
}
