/*
 * Runs a whole program inside the test process and then reads what it left behind in the
 * process-wide LoaderInfo, Settings and SoundLibrary, and on the stage. Each run replaces that
 * state, so results are checked before the next run starts.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "runtime/content/Settings.h"
#include "runtime/content/SoundLibrary.h"
#include "runtime/display/Stage.h"
#include "runtime/host/LoaderInfo.h"
#include "runtime/host/Program.h"

using namespace runtime;

namespace {

std::string playDir() { return std::string(TEST_FIXTURES_DIR) + "/content/play"; }

// The stage pointer is taken before the local Program goes away, so the caller can still look at
// the display tree afterwards.
int runInProcess(Options o, StagePtr* stage = nullptr) {
  std::FILE* sink = std::tmpfile();
  Program program(std::move(o), sink, sink);
  int status = program.run();
  std::fclose(sink);
  if (stage) *stage = program.stage();
  return status;
}

}  // namespace

TEST(LoaderInfo, FileUrlIsAbsoluteAndEscaped) {
  EXPECT_EQ(LoaderInfo::fileUrl("/games/dress up/library.json"), "file:///games/dress%20up/library.json");
  // The "." is dropped and "b/.." cancels out, leaving /a/c#1.json; the # becomes %23 because it
  // would otherwise begin a fragment.
  EXPECT_EQ(LoaderInfo::fileUrl("/a/./b/../c#1.json"), "file:///a/c%231.json");
  std::string relative = LoaderInfo::fileUrl("content/library.json");
  // The middle of this address depends on the working directory, so just its start and end are
  // checked.
  EXPECT_EQ(relative.rfind("file:///", 0), 0u) << relative;
  EXPECT_NE(relative.find("/content/library.json"), std::string::npos);
}

TEST(ProgramContent, PlayingInstallsHostUrlSettingsSoundsAndTheLibraryStage) {
  Options o;
  o.content_dir = playDir();
  o.frames = 1;
  o.settings = {{"volume", "0.75"}};
  StagePtr stage;
  ASSERT_EQ(runInProcess(o, &stage), 0);
  EXPECT_EQ(LoaderInfo::url(), LoaderInfo::fileUrl(playDir() + "/library.json"));
  EXPECT_DOUBLE_EQ(Settings::current().getNumber("volume"), 0.75);
  EXPECT_EQ(Settings::current().getString("portal_url"), "https://portal.example/games/");
  ASSERT_TRUE(SoundLibrary::current().find("Pop"));
  EXPECT_EQ(SoundLibrary::current().find("Pop")->file, playDir() + "/sounds/pop.wav");
  ASSERT_TRUE(stage);
  EXPECT_EQ(stage->stageWidth(), 320);
  EXPECT_EQ(stage->frameRate(), 24);
  EXPECT_EQ(stage->color(), 0x223344u);
  ASSERT_EQ(stage->numChildren(), 1);
  EXPECT_EQ(stage->getChildAt(0)->qualifiedClassName(), "PlayDoc_");

  // Same content, but a given host address now takes the place of the library's file address.
  o.host_url = "https://games.example/dressup/";
  o.settings.clear();
  ASSERT_EQ(runInProcess(o), 0);
  EXPECT_EQ(LoaderInfo::url(), "https://games.example/dressup/");
}
