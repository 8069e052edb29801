/*
 * Runs the built program as a child process with real command lines and judges it by its exit
 * status, its printed output and the files it leaves. A typical test writes a script into the
 * temporary folder, passes its path, and then reads back the JSON tree or the pictures that the
 * script's dump and shot lines produced. The parser tests skip the process and call Script::parse
 * directly, looking at the command list or at the reason for a refusal. Output holds standard
 * error as well, so error texts are searched for in the same string as normal prints.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <fstream>
#include <functional>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "runtime/host/ProgramRun.h"
#include "runtime/host/Script.h"

namespace {

using test_support::ProgramRun;
using test_support::runProgram;

// The spaces at both ends let this be joined to other arguments without gluing two of them
// together.
const std::string kPlay = std::string(" --content ") + TEST_FIXTURES_DIR + "/content/play ";

// A file that cannot be opened reads as an empty string, so a caller that compares two files has
// to check for emptiness itself.
std::string readAll(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::string writeTemp(const std::string& name, const std::string& text) {
  std::string path = testing::TempDir() + name;
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before a child process opens the path. An existing file of that name is overwritten.
  std::ofstream(path) << text;
  return path;
}

}  // namespace

TEST(Program, HeadlessFramesRunAndExitCleanly) {
  ProgramRun r = runProgram("--headless --frames 3" + kPlay);
  EXPECT_EQ(r.status, 0) << r.output;
}

TEST(Program, BadOptionsAndScriptLinesAreRefusedByName) {
  ProgramRun unknown = runProgram("--headless --bogus");
  EXPECT_NE(unknown.status, 0);
  EXPECT_NE(unknown.output.find("--bogus"), std::string::npos);
  ProgramRun frames = runProgram("--headless --frames many");
  EXPECT_NE(frames.status, 0);
  std::string script = writeTemp("bad.script", "wait 1\n# fine\nfrobnicate 3\n");
  ProgramRun bad = runProgram("--headless --script " + script);
  EXPECT_NE(bad.status, 0);
  EXPECT_NE(bad.output.find(":3: unknown script line 'frobnicate 3'"), std::string::npos) << bad.output;
}

TEST(Program, HeadlessRunOfAFixtureDocumentDumpsItsTree) {
  std::string out = testing::TempDir() + "tree.json";
  std::string script = writeTemp("dump.script", "wait 2\ndump " + out + "\n");
  ProgramRun r = runProgram("--headless --script " + script + kPlay);
  ASSERT_EQ(r.status, 0) << r.output;
  auto stage = nlohmann::json::parse(readAll(out));
  EXPECT_EQ(stage["class"], "runtime.display::Stage");
  // Fatal on purpose: the elements indexed next would not exist if the count were wrong.
  ASSERT_EQ(stage["children"].size(), 1u);
  const auto& doc = stage["children"][0];
  EXPECT_EQ(doc["class"], "PlayDoc_");
  // The clip starts on frame 1, and the script's "wait 2" moves it 1 to 2 to 3 before the dump.
  EXPECT_EQ(doc["currentFrame"], 3) << "two ticks reach the stopping frame";
  EXPECT_EQ(doc["totalFrames"], 3);
  ASSERT_EQ(doc["children"].size(), 3u);
  EXPECT_EQ(doc["children"][0]["name"], "ball");
  EXPECT_EQ(doc["children"][0]["class"], "PlayBall_");
  EXPECT_EQ(doc["children"][0]["x"], 50);
  EXPECT_EQ(doc["children"][1]["name"], "greeting");
  EXPECT_EQ(doc["children"][1]["text"], "Hello");
  EXPECT_EQ(doc["children"][2]["class"], "runtime.display::Bitmap");
}

TEST(Program, CheckContentExitCodes) {
  ProgramRun good = runProgram(std::string("--check-content ") + TEST_FIXTURES_DIR + "/content/play");
  EXPECT_EQ(good.status, 0) << good.output;
  // Compared whole rather than searched, so one extra warning, even on standard error, fails the
  // test.
  EXPECT_EQ(good.output, "content OK: 2 symbols\n");
  std::string bad_dir = std::string(TEST_FIXTURES_DIR) + "/content/bad/unknown_key";
  ProgramRun bad = runProgram("--check-content " + bad_dir);
  EXPECT_EQ(bad.status, 1);
  // The expected text reads file:line:column, then the path inside the document, then the fault,
  // so a change to any of those parts of the message shows up here.
  EXPECT_NE(bad.output.find(bad_dir + "/library.json:9:13: symbols.BadKey_.frames[0].placements[0].scalex: unknown key 'scalex'"),
            std::string::npos)
      << bad.output;
  EXPECT_NE(bad.output.find("content has 1 fault"), std::string::npos) << bad.output;
  ProgramRun none = runProgram("--check-content " + testing::TempDir() + "no_content_here");
  EXPECT_EQ(none.status, 1);
}

TEST(Program, BadContentOrSettingsNeverStartTheGame) {
  std::string out = testing::TempDir() + "never.json";
  // The dump file is the proof that the script ran, so one left by an earlier run has to go first.
  std::remove(out.c_str());
  std::string script = writeTemp("never.script", "dump " + out + "\n");
  ProgramRun bad = runProgram("--headless --script " + script + " --content " + TEST_FIXTURES_DIR + "/content/bad/missing_symbol");
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.output.find("unknown symbol 'NoSuchButton_'"), std::string::npos) << bad.output;
  EXPECT_NE(bad.output.find("the game does not start"), std::string::npos) << bad.output;
  EXPECT_FALSE(std::ifstream(out).good()) << "the script must not have run";

  // Content is good in the runs from here on, so a refusal can only come from the --set option:
  // first an undeclared name, then a value of the wrong kind.
  ProgramRun typo = runProgram("--headless --frames 1 --set portl_url=x" + kPlay);
  EXPECT_EQ(typo.status, 1);
  EXPECT_NE(typo.output.find("unknown setting 'portl_url'"), std::string::npos) << typo.output;
  ProgramRun kind = runProgram("--headless --frames 1 --set volume=loud" + kPlay);
  EXPECT_EQ(kind.status, 1);
  ProgramRun fine = runProgram("--headless --frames 1 --set volume=0.1 --set tracking=false" + kPlay);
  EXPECT_EQ(fine.status, 0) << fine.output;
  // The runtime's own settings need no declaration, but keep their kind.
  ProgramRun network = runProgram("--headless --frames 1 --set HEADLESS_NETWORK=true" + kPlay);
  EXPECT_EQ(network.status, 0) << network.output;
  ProgramRun network_kind = runProgram("--headless --frames 1 --set HEADLESS_NETWORK=yes" + kPlay);
  EXPECT_EQ(network_kind.status, 1);
  EXPECT_NE(network_kind.output.find("setting 'HEADLESS_NETWORK' is true or false, not 'yes'"), std::string::npos)
      << network_kind.output;
}

TEST(Script, ParsesEveryCommandAndRejectsMalformedOnes) {
  auto s = runtime::Script::parse("wait 2\nmove 1 2\ndown\nup\nclick 3 4\nclick play_button\nkey 65\ntype Mia\nshot a.png\n"
                                  "dump t.json\nleave\nquit\n",
                                  "x");
  ASSERT_TRUE(s) << s.reason();
  EXPECT_EQ(s->commands().size(), 12u);
  // Indexes count from 0 over the script lines: 4 is "click 3 4" with coordinates and 5 is "click
  // play_button", so the same verb gives another kind when a name follows it.
  EXPECT_EQ(s->commands()[5].kind, runtime::ScriptCommand::Kind::ClickName);
  EXPECT_EQ(s->commands()[7].text, "Mia");
  EXPECT_EQ(s->commands()[10].kind, runtime::ScriptCommand::Kind::Leave);
  // These cover missing and surplus arguments, negative and fractional counts, numbers too large
  // to hold, and the words nan and inf, which common number parsers accept. Each line is parsed
  // alone, so one refusal cannot hide another.
  for (const char* bad : {"wait -1", "wait x", "move 1", "down now", "leave now", "shot", "key", "key ENTER now", "wait 3e70", "wait 1e10",
                          "wait 2.5", "key 9e99", "key 6.5", "move nan 1", "move 1 inf", "click 1e999 2"}) {
    EXPECT_FALSE(runtime::Script::parse(bad, "x")) << bad;
  }
}

// A finger lifted from a touch screen: the letter tile it tapped shows its hover look no longer.
TEST(Script, LeaveTakesThePointerOffWhatItHovered) {
  const std::string dir = testing::TempDir();
  // The waits give each screen time to appear before its button is clicked. The click on key_a
  // leaves the pointer resting on the tile, so the first dump must come before "leave" and the
  // second after it.
  const std::string script = writeTemp("leave.script",
                                       "wait 120\nclick play_button\nwait 60\nclick next_button\nwait 100\nclick key_a\n"
                                       "dump " + dir + "hovered.json\nleave\ndump " + dir + "left.json\nquit\n");
  ProgramRun r = runProgram("--headless --seed 7 --script " + script + " --content " + PROJECT_ROOT_DIR + "/content --save-dir " +
                            dir + " --url-log " + dir + "leave_urls.log");
  ASSERT_EQ(r.status, 0) << r.output;
  auto frameOfTile = [](const std::string& path) {
    // Searches the tree depth first. It is a std::function because the lambda calls itself by
    // name. The result 0 stands for "not found", which works because real frames count from 1; a
    // missing tile therefore fails both checks below instead of passing one.
    std::function<long(const nlohmann::json&)> find = [&](const nlohmann::json& node) -> long {
      if (node.value("name", "") == "key_a") return node.value("currentFrame", 0L);
      for (const auto& child : node.value("children", nlohmann::json::array()))
        if (long f = find(child)) return f;
      return 0L;
    };
    return find(nlohmann::json::parse(readAll(path)));
  };
  // The two dumps differ only by the "leave" line between them, with no wait, so the change from
  // frame 2 to frame 1 comes from the pointer leaving and not from time passing.
  EXPECT_EQ(frameOfTile(dir + "hovered.json"), 2) << "the tapped tile shows its hover look while the pointer stays";
  EXPECT_EQ(frameOfTile(dir + "left.json"), 1) << "the tile is back to its normal look once the pointer has left";
}

// Keys by name or by code, with the character a window would report for them.
TEST(Script, KeysAreNamedOrGivenByCode) {
  // The key code belongs to the key and the character to what it types: "key a" gives code 65, as
  // for a capital A, with character 97, a small a. LEFT types nothing, so its character is 0.
  struct Case {
    const char* line;
    long keyCode;
    uint32_t charCode;
  } cases[] = {
      {"key ENTER", 13, 13}, {"key enter", 13, 13}, {"key 13", 13, 13}, {"key SPACE", 32, 32},
      {"key LEFT", 37, 0},   {"key 37", 37, 0},     {"key a", 65, 97},  {"key 65", 65, 97},
      {"key DELETE", 46, 127},
  };
  for (const Case& c : cases) {
    auto s = runtime::Script::parse(c.line, "x");
    ASSERT_TRUE(s) << c.line << ": " << s.reason();
    // For a key command the count field carries the key code.
    EXPECT_EQ(s->commands()[0].count, c.keyCode) << c.line;
    EXPECT_EQ(s->commands()[0].charCode, c.charCode) << c.line;
  }
  auto s = runtime::Script::parse("wait 1\nkey ENTR\n", "k.script");
  EXPECT_FALSE(s);
  const std::string& error = s.reason();
  // The second argument of parse() is the name that error messages put in front of the line
  // number.
  EXPECT_NE(error.find("k.script:2: malformed script line 'key ENTR'"), std::string::npos) << error;
  EXPECT_NE(error.find("ENTER"), std::string::npos) << "the message lists the names: " << error;
}

TEST(Program, HelpExplainsEveryOptionAndVerbAndSucceeds) {
  ProgramRun r = runProgram("--help");
  EXPECT_EQ(r.status, 0) << r.output;
  // Words such as "wait N" include the placeholder as the help prints it, so rewording a usage
  // line means changing this list as well.
  for (const char* word : {"--content", "--check-content", "--headless", "--frames", "--script", "--seed", "--save-dir",
                           "--url-log", "--browser", "--host-url", "--set", "--fullscreen", "--simulate-banner",
                           "--frame-stats", "--quit-after", "--storm", "--storm-report", "wait N", "move X Y", "leave", "click NAME", "key KEY", "type TEXT",
                           "shot FILE", "dump FILE", "quit"}) {
    EXPECT_NE(r.output.find(word), std::string::npos) << word;
  }
}

TEST(Program, ShotsAndDumpsMakeTheirFolders) {
  // The process id makes the folder name new for this run, so the program has to create the whole
  // path itself, a and b included.
  std::string dir = testing::TempDir() + "new_folders_" + std::to_string(::getpid());
  std::string script = writeTemp("folders.script", "wait 1\ndump " + dir + "/a/b/tree.json\nshot " + dir + "/c/pic.png\n");
  ProgramRun r = runProgram("--headless --script " + script + kPlay);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(std::ifstream(dir + "/a/b/tree.json").good());
  EXPECT_TRUE(std::ifstream(dir + "/c/pic.png").good());

  // A plain file sits where the dump needs a folder, so making the folder has to fail, and the run
  // must end with status 1 and the script line's number.
  std::string blocked = writeTemp("blocked_folder", "a file, not a folder");
  std::string bad = writeTemp("blocked.script", "dump " + blocked + "/tree.json\n");
  ProgramRun refused = runProgram("--headless --script " + bad + kPlay);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.output.find("script line 1: cannot make the folder"), std::string::npos) << refused.output;
}

TEST(Program, HeadlessFrameStatsRenderEveryFrameAndLeaveTheShotsAsTheyAre) {
  auto shots = [](const std::string& tag) {
    // The waits add up to 3 ticks, which is the "frames 3" expected in the statistics line. The
    // tag keeps the pictures of the two runs apart.
    return writeTemp(tag + ".script", "shot " + testing::TempDir() + tag + "1.png\nwait 2\nshot " + testing::TempDir() + tag +
                                          "2.png\nwait 1\n");
  };
  ProgramRun plain = runProgram("--headless --script " + shots("plain") + kPlay);
  ProgramRun measured = runProgram("--headless --frame-stats --script " + shots("measured") + kPlay);
  ASSERT_EQ(plain.status, 0) << plain.output;
  ASSERT_EQ(measured.status, 0) << measured.output;
  for (const char* n : {"1.png", "2.png"}) {
    std::string a = readAll(testing::TempDir() + "plain" + n), b = readAll(testing::TempDir() + "measured" + n);
    // Two missing pictures would both read as empty and compare equal, so this check gives the
    // next one its meaning.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b) << n;
  }
  // Timings differ from run to run, so only the frame count and the wording are fixed.
  const std::regex line(
      "frames 3, tick mean [0-9.]+ ms, p95 [0-9.]+ ms, max [0-9.]+ ms, render mean [0-9.]+ ms, p95 [0-9.]+ ms, "
      "max [0-9.]+ ms, worst frame [0-9.]+ ms\n");
  std::smatch found;
  EXPECT_TRUE(std::regex_search(measured.output, found, line)) << measured.output;
  // The first and last places of "frames " are the same only when it occurs once; the search above
  // has already ruled out that it is absent.
  EXPECT_EQ(measured.output.find("frames "), measured.output.rfind("frames ")) << "exactly one line";
  EXPECT_EQ(plain.output.find("tick mean"), std::string::npos);
}
