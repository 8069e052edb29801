/*
 * Tests the ways a picture reaches the disk: straight into a folder under a free name, over a file
 * the player chose, or through an external chooser program. The folder dialog and the file writer
 * answer at once, while the chooser dialog answers Pending and reports its end through a handler
 * during `poll`. Shell scripts play the chooser, and temporary folders show exactly which files
 * are left. Some tests change limits or environment variables of the whole process and put them
 * back before checking results.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "runtime/native/TempFolder.h"
#include "runtime/native/output/ChooserSaveDialog.h"
#include "runtime/native/output/FolderSaveDialog.h"
#include "runtime/native/output/SafeFileWriter.h"
#include "runtime/native/output/UserDirectories.h"

using runtime::native::output::ChooserSaveDialog;
using runtime::native::output::FolderSaveDialog;
using runtime::native::output::SafeFileWriter;
using runtime::native::output::UserDirectories;
using runtime::output::SaveResult;
using test_support::TempFolder;

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); }

// The end of the dialog's next save, heard by the handler set before that save was asked for.
class EndOfSave {
 public:
  // Create it before calling `save`, since a save reports to the handler set at that time. The
  // handler keeps `this`, so the object must outlive the polling.
  explicit EndOfSave(ChooserSaveDialog& dialog) : dialog_(dialog) {
    dialog.setFinishHandler([this](const SaveResult& r) {
      result_ = r;
      ended_ = true;
    });
  }
  // Polls until the dialog reports its end, for at most a few seconds.
  SaveResult wait() {
    // If time runs out the expectation fails and a default result is returned, so the test goes on
    // instead of hanging.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ended_ && std::chrono::steady_clock::now() < deadline) {
      dialog_.poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(ended_) << "the dialog never ended";
    return result_;
  }

 private:
  ChooserSaveDialog& dialog_;
  SaveResult result_;
  bool ended_ = false;
};

}  // namespace

TEST(FolderSaveDialogTest, SavesUnderTheReducedNameAndNeverOverwrites) {
  TempFolder dir;
  dir.write("Baby.jpg", "older picture");
  FolderSaveDialog dialog(dir.path());
  // The folder part is dropped, leaving `Baby.jpg`. That name is taken, so the picture becomes
  // `Baby (2).jpg`, and the next one `Baby (3).jpg`.
  SaveResult first = dialog.save(bytesOf("one"), "../Baby.jpg");
  ASSERT_TRUE(first.ok()) << first.reason;
  EXPECT_EQ(first.path, dir / "Baby (2).jpg");
  SaveResult second = dialog.save(bytesOf("two"), "Baby.jpg");
  EXPECT_EQ(second.path, dir / "Baby (3).jpg");
  // The leading newline and dot are stripped, so the picture does not end up as a hidden file.
  SaveResult other = dialog.save(bytesOf("three"), "\n.secret.jpg");
  EXPECT_EQ(other.path, dir / "secret.jpg");
  EXPECT_EQ(dir.read("Baby.jpg"), "older picture");
  EXPECT_EQ(dir.read("Baby (2).jpg"), "one");
  EXPECT_EQ(dir.read("Baby (3).jpg"), "two");
  EXPECT_EQ(dir.names(), (std::set<std::string>{"Baby.jpg", "Baby (2).jpg", "Baby (3).jpg", "secret.jpg"}))
      << "no temporary file is left";
}

TEST(FolderSaveDialogTest, MakesAMissingFolderAndRefusesAFileInItsPlace) {
  TempFolder dir;
  // Neither `out` nor `pictures` exists yet, so both levels have to be made.
  FolderSaveDialog nested(dir / "out/pictures");
  EXPECT_TRUE(nested.save(bytesOf("x"), "a.jpg").ok());
  EXPECT_EQ(TempFolder::readFile(dir / "out/pictures/a.jpg"), "x");
  dir.write("plain", "a file");
  SaveResult r = FolderSaveDialog(dir / "plain").save(bytesOf("x"), "a.jpg");
  EXPECT_EQ(r.status, SaveResult::Status::Failed);
  EXPECT_NE(r.reason.find("not a folder"), std::string::npos) << r.reason;
}

TEST(FolderSaveDialogTest, ABrokenOffWriteLeavesNothing) {
  // By default SIGXFSZ ends the process when a file grows past the limit. Ignored, it lets the
  // write return an error that the code can handle.
  TempFolder dir;
  // The file size limit makes the write fail half-way, as a full disk would.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  // Only the soft limit is lowered; lowering the hard one could not be undone without privileges.
  // The 1 MiB picture then breaks off at 64 KiB.
  rlimit small = old;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  SaveResult r = FolderSaveDialog(dir.path()).save(std::vector<std::uint8_t>(1 << 20, 7), "big.jpg");
  ::setrlimit(RLIMIT_FSIZE, &old);
  // The limit and the signal are restored before the checks, because both apply to the whole
  // process and would affect later tests.
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(r.status, SaveResult::Status::Failed);
  EXPECT_NE(r.reason.find("cannot write"), std::string::npos) << r.reason;
  EXPECT_TRUE(dir.names().empty());
}

TEST(FolderSaveDialogTest, AReadOnlyFolderFailsWithAReasonAndLeavesNothing) {
  TempFolder dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  // Root writes anywhere, so the save runs in a child process without root's rights.
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  // The child sends its reason through the pipe and its verdict as the exit code: 0 when the save
  // failed as expected, 1 when it did not, 3 when root's rights could not be dropped, 4 when the
  // pipe write failed. It leaves with `_exit`, so it does not run the destructor of `dir`, which
  // would delete the parent's folder.
  pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    // The group goes first: after `setuid` the process would no longer have the right to change
    // it.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    SaveResult r = FolderSaveDialog(dir.path()).save(bytesOf("x"), "a.jpg");
    std::string reason = r.reason;
    if (::write(pipeFds[1], reason.data(), reason.size()) < 0) ::_exit(4);
    ::_exit(r.status == SaveResult::Status::Failed ? 0 : 1);
  }
  ::close(pipeFds[1]);
  std::string reason;
  char buf[256];
  // The loop ends when no writer is left on the pipe, which is why the parent closed its own write
  // end first; otherwise this read would block forever.
  for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) reason.append(buf, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not fail";
  EXPECT_NE(reason.find("cannot create a file in"), std::string::npos) << reason;
  EXPECT_TRUE(dir.names().empty());
}

TEST(SafeFileWriterTest, ReplaceSwapsTheWholeFile) {
  TempFolder dir;
  dir.write("chosen.jpg", "old");
  // Unlike a folder save, this one is meant to overwrite, and no numbered copy or temporary file
  // may remain.
  SaveResult r = SafeFileWriter::replace(dir / "chosen.jpg", bytesOf("new bytes"));
  ASSERT_TRUE(r.ok()) << r.reason;
  EXPECT_EQ(dir.read("chosen.jpg"), "new bytes");
  EXPECT_EQ(dir.names().size(), 1u);
  // The missing parent folder is not created; the call reports a failure.
  EXPECT_FALSE(SafeFileWriter::replace(dir / "missing/x.jpg", bytesOf("x")).ok());
}

TEST(UserDirectoriesTest, PicturesFolderFromTheDesktopSettings) {
  struct Case {
    std::string text, expected;
  };
  // `$HOME` is replaced by the given home, comments and indentation are accepted, and escaped
  // quotes are unescaped. A relative path or a missing entry gives an empty string.
  const Case cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/kid/Bilder"},
      {"# comment\nXDG_MUSIC_DIR=\"$HOME/Music\"\n  XDG_PICTURES_DIR=\"/data/pics\"\n", "/data/pics"},
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", "/home/kid/My \"Pics\""},
      {"XDG_PICTURES_DIR=\"relative/path\"\n", ""},
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UserDirectories::picturesFromConfig(c.text, "/home/kid"), c.expected) << c.text;
}

TEST(UserDirectoriesTest, PicturesFolderFallsBackToHomePictures) {
  TempFolder home;
  // The values are copied because changing the environment may invalidate the pointers `getenv`
  // returned. `oldConfig` is used later only to tell whether the variable was set.
  std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  std::string savedConfig = oldConfig ? oldConfig : "";
  ::setenv("HOME", home.path().c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  std::string fallback = UserDirectories::pictures();
  std::filesystem::create_directories(home / ".config");
  home.write(".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
  std::string configured = UserDirectories::pictures();
  // An entry naming the home folder itself counts as no pictures folder, so the result falls back
  // to `Pictures`.
  home.write(".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/\"\n");
  std::string disabled = UserDirectories::pictures();
  ::setenv("HOME", oldHome.c_str(), 1);
  if (oldConfig) ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  // Checked after the environment is restored. The test never creates `Pictures`, so the fallback
  // does not depend on the folder existing.
  EXPECT_EQ(fallback, home / "Pictures");
  EXPECT_EQ(configured, home / "Fotos");
  EXPECT_EQ(disabled, home / "Pictures");
}

TEST(ChooserSaveDialogTest, WritesWhereThePlayerChoseAndPassesTheSafeSuggestion) {
  TempFolder dir;
  // The script records its arguments, one per line, and then prints the chosen path; the dialog
  // learns the choice from that output.
  std::string chooser = dir.script("chooser", "for a in \"$@\"; do echo \"$a\" >> '" + (dir / "args") +
                                                  "'; done\necho '" + (dir / "picked.jpg") + "'");
  ChooserSaveDialog dialog(chooser, dir.path());
  EndOfSave end(dialog);
  // The suggestion loses its folder parts but keeps the semicolon and spaces, and must reach the
  // chooser as a single argument.
  SaveResult started = dialog.save(bytesOf("jpeg bytes"), "../../Doll; rm -rf x.jpg");
  ASSERT_EQ(started.status, SaveResult::Status::Pending) << started.reason;
  bool heard_by_the_second = false;
  // Replacing the handler while the chooser is open must not redirect its end. The flag would also
  // catch the refused second save being reported here, since that refusal is only returned.
  dialog.setFinishHandler([&](const SaveResult&) { heard_by_the_second = true; });
  EXPECT_EQ(dialog.save(bytesOf("again"), "b.jpg").status, SaveResult::Status::Failed);
  SaveResult ended = end.wait();
  EXPECT_FALSE(heard_by_the_second) << "the open chooser's end goes to the caller that opened it";
  ASSERT_TRUE(ended.ok()) << ended.reason;
  EXPECT_EQ(ended.path, dir / "picked.jpg");
  EXPECT_EQ(dir.read("picked.jpg"), "jpeg bytes");
  std::string args = dir.read("args");
  EXPECT_NE(args.find("--save\n"), std::string::npos) << args;
  EXPECT_NE(args.find("--filename=" + dir.path() + "/Doll; rm -rf x.jpg\n"), std::string::npos) << args;
  EXPECT_FALSE(dialog.open());
}

TEST(ChooserSaveDialogTest, CancelWritesNothingAndAMissingChooserFails) {
  TempFolder dir;
  // Exit code 1 without a printed path counts as the player cancelling, which is kept apart from a
  // failure.
  ChooserSaveDialog dialog(dir.script("chooser", "exit 1"), dir.path());
  EndOfSave end(dialog);
  ASSERT_EQ(dialog.save(bytesOf("x"), "a.jpg").status, SaveResult::Status::Pending);
  EXPECT_EQ(end.wait().status, SaveResult::Status::Cancelled);
  // Only the script itself is in the folder, so neither a picture nor a temporary file was
  // written.
  EXPECT_EQ(dir.names(), (std::set<std::string>{"chooser"}));
  EXPECT_FALSE(ChooserSaveDialog::available(dir / "nothing-here"));
  ChooserSaveDialog missing(dir / "nothing-here", dir.path());
  // A chooser that cannot be run fails in `save` itself, with no polling needed.
  EXPECT_EQ(missing.save(bytesOf("x"), "a.jpg").status, SaveResult::Status::Failed);
}
