/*
 * Tests the sample game mostly from outside, as a child process whose status, output and dumps are
 * compared with what the tutorial promises. The sound test instead runs the program inside the
 * test process, because it has to ask the sound registry and the mixer afterwards. The last test
 * starts nothing: it cuts the listings out of the tutorial's text and compares them with the files
 * they name.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "game_engine/sound/SoundManager.h"
#include "runtime/host/Program.h"
#include "runtime/host/ProgramRun.h"
#include "runtime/native/host/NativeBackend.h"
#include "runtime/services/Services.h"

// The tutorial's game (templates/simple, docs/tutorial.md) passes the content check and
// plays its route headless; without its transition the check refuses it.

namespace {

namespace fs = std::filesystem;

// Read in place by the tests; the one that alters the library works on a copy.
const fs::path kSample = fs::path(PROJECT_ROOT_DIR) / "templates/simple";

using test_support::ProgramRun;

ProgramRun runIn(const fs::path& dir, const std::string& args) {
  return test_support::runCommand("cd '" + dir.string() + "' && '" + DRESSUP_BINARY + "' " + args);
}

fs::path freshFolder(const std::string& name) {
  fs::path dir = fs::path(testing::TempDir()) / (name + "_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The class of the unit the game shows in a dump.
std::string unitShown(const fs::path& dump) {
  std::ifstream in(dump);
  nlohmann::json stage = nlohmann::json::parse(in);
  // A std::function, because a lambda held in an auto variable could not call itself by name.
  std::function<std::string(const nlohmann::json&)> find = [&](const nlohmann::json& node) -> std::string {
    if (node.value("name", "") == "unit") return node.value("class", "");
    // A node without children yields an empty array here, which ends the recursion. An empty
    // answer means not found, and the search goes on with the next sibling.
    for (const auto& child : node.value("children", nlohmann::json::array()))
      if (std::string found = find(child); !found.empty()) return found;
    return "";
  };
  return find(stage);
}

}  // namespace

TEST(TutorialSample, PassesTheContentCheck) {
  ProgramRun r = runIn(kSample, "--check-content .");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("content OK"), std::string::npos) << r.output;
}

TEST(TutorialSample, PlaysFromTheTitleThroughTheCoverToTheEndAndBack) {
  fs::path dir = freshFolder("tutorial_route");
  // The content is given by its full path while the program runs in the fresh folder, so out/ is
  // made there and not in the sample.
  ProgramRun r = runIn(dir, "--headless --content '" + kSample.string() + "' --script '" + (kSample / "demo.script").string() + "'");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("Warning"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find(">>> Error"), std::string::npos) << r.output;
  EXPECT_EQ(unitShown(dir / "out/1-title.json"), "TutorialTitle_");
  EXPECT_EQ(unitShown(dir / "out/3-garden.json"), "TutorialGarden_") << "the next button led on";
  EXPECT_EQ(unitShown(dir / "out/4-end.json"), "TutorialEnd_");
  EXPECT_EQ(unitShown(dir / "out/5-garden.json"), "TutorialGarden_") << "the back button led back";
  // The size is a low bar that tells a real picture from an empty file; file_size throws if the
  // file is missing.
  for (const char* shot : {"1-title.png", "2-cover.png", "3-garden.png", "4-end.png"})
    EXPECT_GT(fs::file_size(dir / "out" / shot), 1000u) << shot;
}

TEST(TutorialSample, WithoutItsTransitionTheCheckNamesTheGameSymbol) {
  fs::path dir = freshFolder("tutorial_no_transition");
  fs::copy(kSample, dir, fs::copy_options::recursive);
  std::ifstream in(dir / "library.json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  const std::string transition = R"("symbol": "TutorialTransition_")";
  ASSERT_NE(text.find(transition), std::string::npos);
  // Swapping in a plain clip leaves the library readable, so the check gets as far as starting the
  // document and fails there.
  text.replace(text.find(transition), transition.size(), R"("symbol": "runtime.display::Clip")");
  std::ofstream(dir / "library.json") << text;

  ProgramRun r = runIn(dir, "--check-content .");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("library.json: the document started: >>> Error [Type: Design] [Code: 101] Object of type "
                          "\"TutorialGame_\" expects a child with type \"game_engine.elements::Transition\"."),
            std::string::npos)
      << r.output;
  // The single swap must be counted as one fault, with no others following from it.
  EXPECT_NE(r.output.find("content has 1 fault"), std::string::npos) << r.output;
}

// The sound loader of the document registers the library's click, and a button's click plays it.
TEST(TutorialSample, AClickOnTheNextButtonPlaysTheClickSound) {
  fs::path dir = freshFolder("tutorial_sound");
  // The script ends right after the click, so the sound has had no time to finish when the mixer
  // is asked.
  std::ofstream(dir / "click.script") << "wait 5\nclick next_button\n";
  runtime::Options options;
  options.content_dir = kSample.string();
  options.headless = true;
  options.script_file = (dir / "click.script").string();
  // Both console streams go to a temporary file that vanishes when closed, which keeps the
  // program's lines out of the test's own output.
  std::FILE* sink = std::tmpfile();
  runtime::Program program(options, sink, sink);
  program.setBackend(std::make_shared<runtime::native::NativeBackend>());
  ASSERT_EQ(program.run(), 0);
  std::fclose(sink);
  // The registry and the services outlive the run, which is why they can be asked after it.
  EXPECT_TRUE(game_engine::sound::SoundManager::singleton().isRegistered("Click"));
  auto mixer = runtime::services::Services::current().mixer;
  ASSERT_TRUE(mixer);
  EXPECT_EQ(mixer->trackedCount(), 1u) << "the click is playing";
}

TEST(TutorialSample, TheTutorialsListingsAreTheFilesAsTheyAre) {
  std::ifstream in(fs::path(PROJECT_ROOT_DIR) / "docs/tutorial.md");
  std::string doc((std::istreambuf_iterator<char>(in)), {});
  // A listing: a line "`path`:", an empty line, then a fenced block.
  const std::string fence = "```";
  int listings = 0;
  // Here at is the newline before a line that opens with a backtick, so the path begins at at + 2.
  for (std::size_t at = doc.find("\n`"); at != std::string::npos; at = doc.find("\n`", at + 1)) {
    std::size_t name_end = doc.find("`:\n\n" + fence, at + 2);
    // If the line ends before the closing mark, that mark belongs to a later listing and this line
    // is ordinary text with inline code.
    if (name_end == std::string::npos || doc.find('\n', at + 1) < name_end) continue;
    const std::string path = doc.substr(at + 2, name_end - at - 2);
    // The mark, the colon and two newlines are four characters, so the search starts at the fence
    // and skips the rest of its line, such as a language name.
    std::size_t body = doc.find('\n', name_end + 4) + 1;
    std::size_t end = doc.find("\n" + fence + "\n", body);
    ASSERT_NE(end, std::string::npos) << path;
    std::ifstream file(fs::path(PROJECT_ROOT_DIR) / path);
    std::string text((std::istreambuf_iterator<char>(file)), {});
    // The length takes in the newline before the closing fence, as it is also the last character
    // of the file: a body of "a" and a newline compares as two characters.
    EXPECT_EQ(doc.substr(body, end + 1 - body), text) << path << " differs from its listing in docs/tutorial.md";
    ++listings;
  }
  // A floor on the count keeps the test from passing when a change in the document's layout makes
  // the loop find nothing.
  EXPECT_GE(listings, 8) << "the simple game's and the outside game's files are listed";
}
