/*
 * Checks a store that keeps key and value choices in a JSON file, mostly by writing through one
 * store and reading through another on the same path. What the tests share is a temporary folder
 * and the captured console, whose line count shows whether a problem was reported. Unusable files,
 * unwritable places and two stores writing at once are each provoked on the real file system. The
 * last part covers where the file goes, which depends on XDG_CONFIG_HOME, so those tests change
 * the process environment and set it again at their end.
 */
#include "runtime/native/services/FilePreferenceStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "runtime/native/TempFolder.h"
#include "runtime/platform/Console.h"

namespace {

using runtime::native::services::FilePreferenceStore;

// GoogleTest builds a new fixture object for each test, so no test finds files left by another.
// Capture starts before the test body, which lets a test count the lines its stores print.
class FilePreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { runtime::Console::startCapture(); }
  void TearDown() override { runtime::Console::stopCapture(); }
  test_support::TempFolder folder;
};

TEST_F(FilePreferenceStoreTest, ChoicesOutliveTheRunInTheirFile) {
  const std::string path = folder / "game/preferences.json";
  {
    // The inner scope destroys this store before the next one opens the path, so the values read
    // afterwards can come only from the file.
    FilePreferenceStore store(path);
    EXPECT_FALSE(store.get("music_on")) << "a first run knows nothing";
    store.set("music_on", "false");
    store.set("sounds_on", "true");
  }
  FilePreferenceStore next_run(path);
  EXPECT_EQ(next_run.get("music_on"), "false");
  EXPECT_EQ(next_run.get("sounds_on"), "true");
  // The folder "game" did not exist before; the store had to create it, and must leave nothing
  // beside it.
  EXPECT_EQ(folder.names(), std::set<std::string>{"game"});
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "game"), {}), 1) << "no temporary is left";
  EXPECT_TRUE(runtime::Console::lines().empty());
}

TEST_F(FilePreferenceStoreTest, ABrokenFileIsIgnoredWithOneLine) {
  // Both this text and the next are well-formed JSON, yet they must be refused: one for a value of
  // 70000 characters, the other for arrays nested 300 deep.
  const std::string huge = "{\"music_on\": \"" + std::string(70000, 'x') + "\"}";
  const std::string deep = "{\"a\": " + std::string(300, '[') + std::string(300, ']') + "}";
  // The cases are a cut-off object, an array at the top, control bytes, the oversized and the deep
  // text, and a key given twice. The last one has no single answer for "music_on", so the whole
  // file counts as broken.
  for (const std::string& text : {std::string("{\"music_on\": "), std::string("[1, 2]"), std::string("\x01\x02 not json"), huge,
                                  deep, std::string("{\"music_on\": \"true\", \"music_on\": \"false\"}")}) {
    SCOPED_TRACE(text.substr(0, 60));
    // Capture starts anew for each text; lines left from the previous round would spoil the count
    // of one below.
    runtime::Console::startCapture();
    folder.write("broken.json", text);
    FilePreferenceStore store(folder / "broken.json");
    EXPECT_FALSE(store.get("music_on"));
    ASSERT_EQ(runtime::Console::lines().size(), 1u);
    EXPECT_NE(runtime::Console::lines()[0].find("is not a preferences file"), std::string::npos)
        << runtime::Console::lines()[0];
    store.set("music_on", "false");  // and it is written over with a good one
    // A second store does the reading, as the first would answer from what it was just told even
    // if nothing had reached the disk.
    EXPECT_EQ(FilePreferenceStore(folder / "broken.json").get("music_on"), "false");
  }
}

// Only a regular file is read: a FIFO would hang the start, a device (a link to /dev/zero) never end.
TEST_F(FilePreferenceStoreTest, WhatIsNotARegularFileIsNotReadAndLeavesOneLine) {
  ASSERT_EQ(::mkfifo((folder / "fifo.json").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder / "zero.json");
  std::filesystem::create_directory(folder / "folder.json");
  // Each message must name the kind of file found. "zero.json" is a symbolic link and still has to
  // be reported as a device, so the kind is that of the link's target.
  const struct {
    const char* name;
    const char* says;
  } cases[] = {{"fifo.json", "is a FIFO"}, {"zero.json", "is a device"}, {"folder.json", "is a directory"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runtime::Console::startCapture();
    FilePreferenceStore store(folder / c.name);
    EXPECT_FALSE(store.get("music_on"));
    ASSERT_EQ(runtime::Console::lines().size(), 1u);
    EXPECT_NE(runtime::Console::lines()[0].find(c.says), std::string::npos) << runtime::Console::lines()[0];
  }
}

// Two runs keeping their choices at once: each writes through a temporary of its own, so the
// file a reader finds is always one whole file.
TEST_F(FilePreferenceStoreTest, TwoRunsWritingAtOnceNeverLeaveAHalfFile) {
  // Two store objects on one path behave like two processes here: neither knows of the other's
  // writes except through the file.
  const std::string path = folder / "shared/preferences.json";
  FilePreferenceStore first(path), second(path);
  std::atomic<bool> done{false};
  auto writer = [&done](FilePreferenceStore& store, const std::string& key) {
    // Lengths run from 200 to 206 and then drop back, so a shorter text written in place over a
    // longer one would leave stray bytes at the end and fail to parse.
    for (int i = 0; i < 300; ++i) store.set(key, std::string(200 + i % 7, static_cast<char>('a' + i % 26)));
  };
  std::thread a(writer, std::ref(first), "music_on"), b(writer, std::ref(second), "sounds_on");
  int broken = 0;
  std::thread reader([&] {
    while (!done) {
      std::ifstream in(path);
      // Until the first write is finished there is no file to open, which is not counted as
      // broken.
      if (!in) continue;
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // accept() reports bad JSON as false without throwing. The plain int is enough because the
      // main thread reads it only after joining the reader.
      broken += !nlohmann::json::accept(text);
    }
  });
  a.join();
  b.join();
  // Set only after both writers have ended, so the reader keeps looking through all of their
  // writes.
  done = true;
  reader.join();
  EXPECT_EQ(broken, 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "shared"), {}), 1) << "no temporary is left";
}

// PREFERENCES_FOLDER names a folder inside the configuration folder, never a place of its own.
TEST_F(FilePreferenceStoreTest, ThePreferencesFolderStaysInsideTheConfigurationFolder) {
  const char* before = std::getenv("XDG_CONFIG_HOME");
  // Copied into a string at once, because a later setenv may invalidate the pointer that getenv
  // returned.
  const std::string kept = before ? before : "";
  ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  std::filesystem::create_directories(folder / "config");
  std::filesystem::create_directories(folder / "elsewhere");
  // The name "linked" looks as if it lay inside the configuration folder but resolves to
  // "elsewhere", so comparing path text alone would not catch it.
  std::filesystem::create_directory_symlink(folder / "elsewhere", folder / "config/linked");
  const struct {
    std::string given;
    // "a/../../b" climbs out after first going in: it comes down to "../b". The accepted folders
    // do not exist yet, so a missing folder is no reason to refuse.
    bool kept;
  } cases[] = {{"baby-party", true}, {"studio/baby-party", true}, {"/etc", false}, {"..", false},
               {"../elsewhere", false}, {"a/../../b", false}, {"", false}, {"linked", false}, {"linked/game", false},
               {"a\\..\\b", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    runtime::Result<std::string> path = FilePreferenceStore::confinedPath(c.given);
    EXPECT_EQ(path.ok(), c.kept) << path.reason();
    if (path) EXPECT_EQ(*path, folder / ("config/" + c.given + "/preferences.json"));
    else EXPECT_FALSE(path.reason().empty());
  }
  ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
}

TEST_F(FilePreferenceStoreTest, AnUnwritablePlaceIsReportedOnceAndTheChoiceLastsTheRun) {
  // With a regular file where a folder is needed, the write fails whatever rights the user has; a
  // read-only folder would not stop root.
  folder.write("blocker", "a file where the folder should be");
  FilePreferenceStore store(folder / "blocker/preferences.json");
  store.set("music_on", "false");
  store.set("sounds_on", "false");
  // Three failed writes must give one line in total, and the newer value must replace "false" in
  // memory.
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
  // With XDG_CONFIG_HOME unset the path falls back to ".config" in the home folder; the check is
  // left out where HOME is unset too.
  const char* home = std::getenv("HOME");
  if (home) EXPECT_EQ(FilePreferenceStore::defaultPath("baby-party"), std::string(home) + "/.config/baby-party/preferences.json");
  ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
}

}  // namespace
