#include "runtime/native/output/SaveTemporaries.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "runtime/native/TempFolder.h"
#include "runtime/native/output/FolderSaveDialog.h"

using runtime::native::output::FolderSaveDialog;
using runtime::native::output::SaveTemporaries;
using test_support::TempFolder;

namespace {

namespace fs = std::filesystem;

void age(const std::string& path, std::chrono::minutes by) { fs::last_write_time(path, fs::file_time_type::clock::now() - by); }

}  // namespace

// What killed saves left in the pictures folder goes when the next run saves there, at its start
// and at its end; a temporary another run may be writing now, and anything not of our own
// pattern, stays.
TEST(SaveTemporaries, StaleOnesOfOurOwnPatternAreRemovedAtTheStartAndTheEnd) {
  TempFolder dir;
  const auto old = std::chrono::minutes(60);
  for (const char* name : {".dressup-save-Ab12Cd", ".dressup-save-toolong", "holiday.jpg", ".dressup-save-fresh1"}) dir.write(name, "x");
  for (const char* name : {".dressup-save-Ab12Cd", ".dressup-save-toolong", "holiday.jpg"}) age(dir / name, old);
  fs::create_directory(dir / ".dressup-save-folder");
  age(dir / ".dressup-save-folder", old);
  {
    FolderSaveDialog dialog(dir.path());
    EXPECT_EQ(dir.names(), (std::set<std::string>{".dressup-save-toolong", "holiday.jpg", ".dressup-save-fresh1",
                                                  ".dressup-save-folder"}));
    dir.write(".dressup-save-Zz99Yy", "left by a run killed meanwhile");
    age(dir / ".dressup-save-Zz99Yy", old);
    age(dir / ".dressup-save-fresh1", old);
  }
  EXPECT_EQ(dir.names(), (std::set<std::string>{".dressup-save-toolong", "holiday.jpg", ".dressup-save-folder"}));
}

// A run ended by SIGTERM or SIGINT while it writes a picture takes the temporary with it, and
// still ends by that signal.
TEST(SaveTemporaries, ASignalThatEndsTheRunRemovesTheOneInFlight) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    TempFolder dir;
    const std::string in_flight = dir / ".dressup-save-Wr1t3s";
    dir.write(".dressup-save-Wr1t3s", "half a picture");
    dir.write(".dressup-save-Done00", "written and named: no longer tracked");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SaveTemporaries::untrack(SaveTemporaries::track(dir / ".dressup-save-Done00"));
      SaveTemporaries::track(in_flight);
      ::raise(signal);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(dir.names(), std::set<std::string>{".dressup-save-Done00"});
  }
}
