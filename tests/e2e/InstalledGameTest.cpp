#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// The game installed with `cmake --install` into a folder of its own: the program finds its
// content relative to itself, wherever the folder is and whatever the working directory.

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace

TEST(InstalledGame, RunsFromItsOwnFolderWithItsDesktopEntryAndIcon) {
  fs::path prefix = fs::path(testing::TempDir()) / ("installed_" + std::to_string(getpid()));
  fs::remove_all(prefix);
  std::string install = "cmake --install '" + std::string(BUILD_DIR) + "' --prefix '" + prefix.string() + "' >/dev/null";
  ASSERT_EQ(std::system(install.c_str()), 0) << install;

  ASSERT_TRUE(fs::exists(prefix / "bin/dressup"));
  EXPECT_TRUE(fs::exists(prefix / "share/dressup/content/library.json"));
  EXPECT_TRUE(fs::exists(prefix / "share/dressup/content/settings.json"));
  EXPECT_FALSE(fs::exists(prefix / "share/dressup/content/tools")) << "the library's tools stay in the project";
  std::string entry = readAll(prefix / "share/applications/dressup.desktop");
  EXPECT_NE(entry.find("\nExec=dressup\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nIcon=dressup\n"), std::string::npos) << entry;
  EXPECT_TRUE(fs::exists(prefix / "share/icons/hicolor/scalable/apps/dressup.svg"));

  // Moved elsewhere, started from another folder, no --content given.
  fs::path moved = prefix.string() + "_moved";
  fs::remove_all(moved);
  fs::rename(prefix, moved);
  std::string run = "cd / && env -u DISPLAY -u WAYLAND_DISPLAY '" + (moved / "bin/dressup").string() +
                    "' --headless --frames 30 > '" + (moved / "run.log").string() + "' 2>&1";
  EXPECT_EQ(std::system(run.c_str()), 0) << readAll(moved / "run.log");
  EXPECT_NE(readAll(moved / "run.log").find("Host URL: file://" + (moved / "share/dressup/content/library.json").string()),
            std::string::npos)
      << readAll(moved / "run.log");
  fs::remove_all(moved);
}
