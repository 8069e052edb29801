/*
 * Runs a program over the play fixture and checks the byte counts that LoaderInfo holds
 * statically, then sets those counts by hand. The counts outlive a program, so each test sets them
 * first and depends on no earlier one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "runtime/host/LoaderInfo.h"
#include "runtime/host/Program.h"

using namespace runtime;

namespace {

std::string playLibrary() { return std::string(TEST_FIXTURES_DIR) + "/content/play/library.json"; }

}  // namespace

TEST(LoaderBytes, APlayedLibraryHasArrivedWhole) {
  LoaderInfo::setBytes(0, 0);
  Options o;
  o.content_dir = std::string(TEST_FIXTURES_DIR) + "/content/play";
  o.frames = 1;
  std::FILE* sink = std::tmpfile();
  Program program(std::move(o), sink, sink);
  ASSERT_EQ(program.run(), 0);
  std::fclose(sink);
  auto size = static_cast<uint64_t>(std::filesystem::file_size(playLibrary()));
  // An empty library would match the cleared counts of 0 and prove nothing.
  EXPECT_GT(size, 0u);
  EXPECT_EQ(LoaderInfo::bytesTotal(), size);
  EXPECT_EQ(LoaderInfo::bytesLoaded(), size);
}

TEST(LoaderBytes, CountsCanBeSetToPlayASlowDownload) {
  LoaderInfo::setBytes(512, 2048);
  EXPECT_EQ(LoaderInfo::bytesLoaded(), 512u);
  EXPECT_EQ(LoaderInfo::bytesTotal(), 2048u);
  LoaderInfo::setBytes(0, 0);
  EXPECT_EQ(LoaderInfo::bytesTotal(), 0u);
}
