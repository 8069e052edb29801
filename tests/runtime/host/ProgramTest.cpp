#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "runtime/host/Script.h"

namespace {

struct ProgramRun {
  int status;
  std::string output;
};

ProgramRun runProgram(const std::string& args) {
  std::string cmd = std::string(DRESSUP_BINARY) + " " + args + " 2>&1";
  ProgramRun r{0, ""};
  FILE* p = popen(cmd.c_str(), "r");
  char buf[512];
  while (p && fgets(buf, sizeof buf, p)) r.output += buf;
  int raw = p ? pclose(p) : -1;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

std::string writeTemp(const std::string& name, const std::string& text) {
  std::string path = testing::TempDir() + name;
  std::ofstream(path) << text;
  return path;
}

}  // namespace

TEST(Program, HeadlessFramesRunAndExitCleanly) {
  ProgramRun r = runProgram("--headless --frames 3");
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

TEST(Program, DumpWritesTheTree) {
  std::string out = testing::TempDir() + "tree.json";
  std::string script = writeTemp("dump.script", "wait 1\ndump " + out + "\n");
  ProgramRun r = runProgram("--headless --script " + script);
  ASSERT_EQ(r.status, 0) << r.output;
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("\"class\": \"runtime.display::Stage\""), std::string::npos) << text;
}

TEST(Script, ParsesEveryCommandAndRejectsMalformedOnes) {
  std::string error;
  auto s = runtime::Script::parse("wait 2\nmove 1 2\ndown\nup\nclick 3 4\nclick play_button\nkey 65\ntype Mia\nshot a.png\n"
                                  "dump t.json\nquit\n",
                                  "x", error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->commands().size(), 11u);
  EXPECT_EQ(s->commands()[5].kind, runtime::ScriptCommand::Kind::ClickName);
  EXPECT_EQ(s->commands()[7].text, "Mia");
  for (const char* bad : {"wait -1", "wait x", "move 1", "down now", "shot", "key"}) {
    EXPECT_FALSE(runtime::Script::parse(bad, "x", error)) << bad;
  }
}
