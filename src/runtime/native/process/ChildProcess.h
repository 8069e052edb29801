#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Result.h"

namespace runtime::native::process {

// A program run with an argument vector (posix_spawnp, never a shell), watched without
// blocking: poll() reaps it with waitpid(WNOHANG). Standard input is /dev/null; standard output
// is captured or sent to /dev/null; standard error is inherited.
class ChildProcess {
 public:
  // The running child, or why the program cannot be started (not found, not executable).
  static Result<std::unique_ptr<ChildProcess>> spawn(const std::vector<std::string>& argv, bool captureOutput);
  // Whether `program` (a path, or a name looked up in PATH) names an executable file.
  static bool exists(const std::string& program);

  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // A child still running is not killed (it may be the player's browser); it is reaped by a
  // later poll of any child process.
  ~ChildProcess();

  // True once the program has ended.
  bool poll();
  bool ended() const { return ended_; }
  // The exit status; -1 when it was ended by a signal.
  int exitCode() const { return exitCode_; }
  const std::string& output() const { return output_; }
  pid_t pid() const { return pid_; }

 private:
  ChildProcess(pid_t pid, int outFd) : pid_(pid), outFd_(outFd) {}
  void drainOutput();
  static void reapOrphans();

  pid_t pid_;
  int outFd_;
  bool ended_ = false;
  int exitCode_ = -1;
  std::string output_;
};

}  // namespace runtime::native::process
