/*
 * Builds a complete file beside its target, then gives it the final name. writeNew() and replace()
 * share writeTemporary(), which also registers the file with SaveTemporaries under a slot;
 * UntrackOnExit frees that slot when the save returns. They differ in the naming step: writeNew()
 * looks for a free name, while replace() renames over what is there.
 */
#include "runtime/native/output/SafeFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "runtime/core/Result.h"
#include "runtime/native/output/SaveTemporaries.h"
#include "runtime/output/SafeFileName.h"

namespace runtime::native::output {

using runtime::output::SafeFileName;
using runtime::output::SaveResult;

namespace {

std::string reasonFor(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// Makes a temporary file in `folder`, writes and syncs the bytes. Answers its path, or why not
// (and nothing left behind).
runtime::Result<std::string> writeTemporary(const std::string& folder, const std::vector<std::uint8_t>& bytes, int& slot) {
  std::string pattern = SaveTemporaries::pattern(folder);
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return runtime::Failure{reasonFor("cannot create a file in " + folder, errno)};
  std::string tmp(path.data());
  // The slot is -1 when the file could not be tracked; the save goes on all the same, and
  // untrack() ignores that value.
  slot = SaveTemporaries::track(tmp);
  // mkostemp makes the file private; a saved picture gets the usual permissions.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  // write() may take fewer bytes than offered: of 10 bytes, a first write of 6 leaves 4 to send
  // from offset 6. An interrupted call is repeated, and a return of 0 counts as EIO so that the
  // loop cannot spin.
  std::size_t done = 0;
  int error = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (!error && ::fsync(fd) != 0) error = errno;
  // Closed even after an error so that the descriptor is not leaked; the first error is the one
  // reported.
  if (::close(fd) != 0 && !error) error = errno;
  if (error) {
    ::unlink(tmp.c_str());
    // Untracked only after the unlink, so the signal handler knows the file for as long as it
    // exists.
    SaveTemporaries::untrack(slot);
    return runtime::Failure{reasonFor("cannot write to " + folder, error)};
  }
  return tmp;
}

// Lets the signal handler forget a temporary once its save is over, however it ended.
struct UntrackOnExit {
  int slot;
  ~UntrackOnExit() { SaveTemporaries::untrack(slot); }
};

// Flushes the folder entry, so that the new name itself lasts through a crash. A failure is not
// reported, as the file already has its name.
void syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string folderReady(const std::string& folder) {
  std::error_code ec;
  if (folder.empty()) return "no folder to save in";
  std::filesystem::create_directories(folder, ec);
  // This check decides, not the error from create_directories: a folder that cannot be made is
  // reported here.
  if (!std::filesystem::is_directory(folder, ec)) return folder + " is not a folder";
  return {};
}

}  // namespace

SaveResult SafeFileWriter::writeNew(const std::string& folder, const std::string& name,
                                    const std::vector<std::uint8_t>& bytes) {
  if (std::string problem = folderReady(folder); !problem.empty()) return SaveResult::failed(problem);
  int slot = -1;
  runtime::Result<std::string> written = writeTemporary(folder, bytes, slot);
  if (!written) return SaveResult::failed(written.reason());
  const std::string tmp = *written;
  const UntrackOnExit untrack{slot};
  // With "a.png" and "a (2).png" taken, n = 1 and n = 2 meet EEXIST and n = 3 takes "a (3).png".
  for (int n = 1; n <= kMaxNumber; ++n) {
    std::string target = folder + "/" + (n == 1 ? name : SafeFileName::numbered(name, n));
    // link() refuses an existing name atomically, so a file that appears meanwhile is kept.
    if (::link(tmp.c_str(), target.c_str()) == 0) {
      ::unlink(tmp.c_str());
      syncFolder(folder);
      return SaveResult::saved(target);
    }
    int error = errno;
    if (error == EEXIST) continue;
    if (error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS) {
      // A file system without hard links: check, then rename (a small window, but no worse).
      struct stat st {};
      // lstat does not follow links, so a dangling symbolic link also counts as a taken name.
      if (::lstat(target.c_str(), &st) == 0) continue;
      if (::rename(tmp.c_str(), target.c_str()) == 0) {
        syncFolder(folder);
        return SaveResult::saved(target);
      }
      error = errno;
    }
    ::unlink(tmp.c_str());
    return SaveResult::failed(reasonFor("cannot name the file " + target, error));
  }
  ::unlink(tmp.c_str());
  return SaveResult::failed("every numbered name of " + name + " is taken in " + folder);
}

SaveResult SafeFileWriter::replace(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::path p(path);
  // A bare "a.png" has no parent path; "." puts the temporary file in the working directory,
  // beside the target, since rename() cannot cross file systems.
  std::string folder = p.parent_path().empty() ? "." : p.parent_path().string();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return SaveResult::failed(folder + " is not a folder");
  int slot = -1;
  runtime::Result<std::string> written = writeTemporary(folder, bytes, slot);
  if (!written) return SaveResult::failed(written.reason());
  const std::string tmp = *written;
  const UntrackOnExit untrack{slot};
  // rename() swaps the name in one step, so a reader finds either the old file or the whole new
  // one.
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int error = errno;
    ::unlink(tmp.c_str());
    return SaveResult::failed(reasonFor("cannot name the file " + path, error));
  }
  syncFolder(folder);
  return SaveResult::saved(path);
}

}  // namespace runtime::native::output
