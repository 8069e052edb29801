#include "runtime/native/services/FilePreferenceStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "runtime/native/TempFolder.h"
#include "runtime/platform/Console.h"

namespace {

using runtime::native::services::FilePreferenceStore;

class FilePreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { runtime::Console::startCapture(); }
  void TearDown() override { runtime::Console::stopCapture(); }
  test_support::TempFolder folder;
};

TEST_F(FilePreferenceStoreTest, ChoicesOutliveTheRunInTheirFile) {
  const std::string path = folder / "game/preferences.json";
  {
    FilePreferenceStore store(path);
    EXPECT_FALSE(store.get("music_on")) << "a first run knows nothing";
    store.set("music_on", "false");
    store.set("sounds_on", "true");
  }
  FilePreferenceStore next_run(path);
  EXPECT_EQ(next_run.get("music_on"), "false");
  EXPECT_EQ(next_run.get("sounds_on"), "true");
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  EXPECT_TRUE(runtime::Console::lines().empty());
}

TEST_F(FilePreferenceStoreTest, ABrokenFileIsIgnoredWithOneLine) {
  for (const char* text : {"{\"music_on\": ", "[1, 2]", "\x01\x02 not json"}) {
    SCOPED_TRACE(text);
    runtime::Console::startCapture();
    folder.write("broken.json", text);
    FilePreferenceStore store(folder / "broken.json");
    EXPECT_FALSE(store.get("music_on"));
    ASSERT_EQ(runtime::Console::lines().size(), 1u);
    EXPECT_NE(runtime::Console::lines()[0].find("is not a preferences file"), std::string::npos);
    store.set("music_on", "false");  // and it is written over with a good one
    EXPECT_EQ(FilePreferenceStore(folder / "broken.json").get("music_on"), "false");
  }
}

TEST_F(FilePreferenceStoreTest, AnUnwritablePlaceIsReportedOnceAndTheChoiceLastsTheRun) {
  folder.write("blocker", "a file where the folder should be");
  FilePreferenceStore store(folder / "blocker/preferences.json");
  store.set("music_on", "false");
  store.set("sounds_on", "false");
  store.set("music_on", "true");
  ASSERT_EQ(runtime::Console::lines().size(), 1u);
  EXPECT_NE(runtime::Console::lines()[0].find("cannot keep the preferences"), std::string::npos);
  EXPECT_EQ(store.get("music_on"), "true");
  EXPECT_EQ(store.get("sounds_on"), "false");
}

TEST_F(FilePreferenceStoreTest, TheDefaultPlaceIsUnderTheConfigurationFolder) {
  const char* before = std::getenv("XDG_CONFIG_HOME");
  const std::string kept = before ? before : "";
  ::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
  EXPECT_EQ(FilePreferenceStore::defaultPath("baby-party"), folder / "baby-party/preferences.json");
  ::unsetenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  if (home) EXPECT_EQ(FilePreferenceStore::defaultPath("baby-party"), std::string(home) + "/.config/baby-party/preferences.json");
  ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
}

}  // namespace
