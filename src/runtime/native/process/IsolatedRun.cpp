#include "runtime/native/process/IsolatedRun.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace runtime::native::process {

namespace {

// Lines travel separated by NUL, since a line may hold line breaks.
void sendLines(int fd, const std::vector<std::string>& lines) {
  std::string data;
  for (const std::string& line : lines) data += line + '\0';
  const char* at = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, at, left);
    if (n <= 0) return;
    at += n;
    left -= static_cast<std::size_t>(n);
  }
}

std::vector<std::string> splitLines(const std::string& data) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at = data.find('\0'); at != std::string::npos; at = data.find('\0', from)) {
    lines.push_back(data.substr(from, at - from));
    from = at + 1;
  }
  return lines;
}

// Reads until the copy closes its end or the time is up; false when the time ran out.
bool readAll(int fd, std::chrono::steady_clock::time_point until, std::string& data) {
  char buffer[4096];
  while (true) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0) return false;
    if (ready == 0) continue;
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return true;
    data.append(buffer, static_cast<std::size_t>(n));
  }
}

// Whatever handlers the process installed (a sanitizer's report-and-exit, say), a crash in the
// copy ends it by its signal, so that it is reported as a crash.
void endCrashesBySignal() {
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal, SIG_DFL);
}

std::string howItEnded(int status) {
  if (WIFSIGNALED(status)) return "it crashed (signal " + std::to_string(WTERMSIG(status)) + ", " + strsignal(WTERMSIG(status)) + ")";
  return "it ended with status " + std::to_string(WEXITSTATUS(status)) + " before it answered";
}

}  // namespace

std::vector<std::string> IsolatedRun::run(const Work& work, std::chrono::seconds limit) {
  int fds[2];
  if (::pipe(fds) != 0) return {std::string("cannot isolate the run: ") + std::strerror(errno)};
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return {std::string("cannot isolate the run: ") + std::strerror(errno)};
  }
  if (pid == 0) {
    ::close(fds[0]);
    endCrashesBySignal();
    std::vector<std::string> lines = work();
    sendLines(fds[1], lines);
    // The copy must not run the parent's exit handlers nor flush its buffers twice.
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string data;
  bool finished = readAll(fds[0], std::chrono::steady_clock::now() + limit, data);
  ::close(fds[0]);
  if (!finished) ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!finished) return {"it did not finish within " + std::to_string(limit.count()) + " s"};
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return splitLines(data);
  std::vector<std::string> lines = splitLines(data);
  lines.push_back(howItEnded(status));
  return lines;
}

}  // namespace runtime::native::process
