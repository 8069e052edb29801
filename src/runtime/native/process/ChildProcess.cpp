/*
 * Starts programs through posix_spawnp and follows them without blocking. spawn sets up the
 * standard streams and hands back an object that holds the pid and, when output is captured, the
 * reading end of a pipe; poll then empties that pipe and asks waitpid whether the child has ended.
 * An object destroyed before that end was seen leaves its pid in a process-wide list behind a
 * mutex, and later spawn and poll calls reap from it.
 */
#include "runtime/native/process/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>

extern char** environ;

namespace runtime::native::process {

namespace {

std::mutex& orphanMutex() {
  static std::mutex m;
  return m;
}
// Pids whose ChildProcess went away before their end was seen; touch the list only with
// orphanMutex held.
std::vector<pid_t>& orphans() {
  static std::vector<pid_t> list;
  return list;
}

// The regular-file test matters because a directory usually passes X_OK too.
bool isExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool ChildProcess::exists(const std::string& program) {
  if (program.empty()) return false;
  if (program.find('/') != std::string::npos) return isExecutableFile(program);
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t at = 0;
  // The <= lets the empty entry after a trailing colon count: "/bin:" gives "/bin", then at = 5
  // equals the size and yields "", which is searched as ".".
  while (at <= dirs.size()) {
    std::size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(at, end - at);
    if (isExecutableFile((dir.empty() ? "." : dir) + "/" + program)) return true;
    at = end + 1;
  }
  return false;
}

Result<std::unique_ptr<ChildProcess>> ChildProcess::spawn(const std::vector<std::string>& argv, bool captureOutput) {
  reapOrphans();
  if (argv.empty() || argv[0].empty()) return Failure{"no program given"};
  int pipeFds[2] = {-1, -1};
  if (captureOutput && ::pipe2(pipeFds, O_CLOEXEC) != 0)
    return Failure{std::string("cannot make a pipe: ") + std::strerror(errno)};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The copy made by dup2 lacks close-on-exec, so it survives the exec while both original pipe
  // ends close in the child.
  if (captureOutput) posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  else posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);

  // The child starts with no blocked signals and SIGPIPE at its default, whatever this
  // program set for itself.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  // glibc reports a failed exec (program missing, not executable) as the result of the call.
  int rc = ::posix_spawnp(&pid, argv[0].c_str(), &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The parent's writing end has to go, or read would never return 0 and drainOutput would never
  // see the end.
  if (captureOutput) ::close(pipeFds[1]);
  if (rc != 0) {
    if (captureOutput) ::close(pipeFds[0]);
    return Failure{argv[0] + ": " + std::strerror(rc)};
  }
  // Only the reading end stops blocking, so the child's own writes behave as usual.
  if (captureOutput) ::fcntl(pipeFds[0], F_SETFL, ::fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);
  return std::unique_ptr<ChildProcess>(new ChildProcess(pid, captureOutput ? pipeFds[0] : -1));
}

ChildProcess::~ChildProcess() {
  if (outFd_ >= 0) ::close(outFd_);
  if (!ended_) {
    std::lock_guard<std::mutex> lock(orphanMutex());
    orphans().push_back(pid_);
  }
}

void ChildProcess::drainOutput() {
  if (outFd_ < 0) return;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(outFd_, buffer, sizeof buffer);
    if (n > 0) {
      output_.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) {  // the writing end is closed
      ::close(outFd_);
      outFd_ = -1;
    }
    return;
  }
}

bool ChildProcess::poll() {
  reapOrphans();
  // Once reaped, the pid may be given to another process, so it must not be waited for again.
  if (ended_) return true;
  // Emptied while the child still runs, since a child stuck writing to a full pipe could not end.
  drainOutput();
  int status = 0;
  pid_t r = ::waitpid(pid_, &status, WNOHANG);
  if (r == 0 || (r < 0 && errno == EINTR)) return false;
  ended_ = true;
  if (r < 0) exitCode_ = 0;  // reaped elsewhere (SIGCHLD ignored): the status is unknown, not a failure
  else exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  drainOutput();  // what it wrote just before ending
  return true;
}

void ChildProcess::reapOrphans() {
  std::lock_guard<std::mutex> lock(orphanMutex());
  auto& list = orphans();
  for (auto it = list.begin(); it != list.end();) {
    int status = 0;
    pid_t r = ::waitpid(*it, &status, WNOHANG);
    // Any answer but "still running" drops the pid, an error included; erase gives the next
    // element.
    it = (r == 0) ? it + 1 : list.erase(it);
  }
}

}  // namespace runtime::native::process
