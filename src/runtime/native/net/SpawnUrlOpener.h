#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "runtime/native/process/ChildProcess.h"
#include "runtime/net/UrlOpener.h"

namespace runtime::native::net {

// Opens addresses with a browser command (default `xdg-open`), run with an argument vector:
// the command's words, then the address as one last argument. No shell sees the address.
//
// How a refusal is decided:
// - at once (open() answers false): the address is refused by UrlOpener::refusalReason, or
//   the command cannot be started (not found, not executable);
// - later (the late-failure handler, from poll()): the command ends with a failure status, or
//   is killed, within the failure window (1.5 s by default) after it started. What it does
//   after the window is not watched; a command still running then counts as a success, as
//   a browser that stays open does.
// Every started command is a numbered opening (see UrlOpener).
class SpawnUrlOpener : public runtime::net::UrlOpener {
 public:
  explicit SpawnUrlOpener(std::vector<std::string> command = {"xdg-open"},
                          std::chrono::milliseconds failureWindow = std::chrono::milliseconds(1500));
  // Splits a `--browser` value at spaces and tabs into words (no quoting, no shell).
  static std::vector<std::string> splitCommand(const std::string& command);

  Result<void> open(const std::string& url) override;
  using runtime::net::UrlOpener::open;
  void poll() override;
  bool watching(uint64_t opening) const override;
  bool watchingAny() const override { return !watched_.empty(); }
  // Commands started and still inside their failure window.
  std::size_t watched() const { return watched_.size(); }

 private:
  struct Watch {
    std::unique_ptr<process::ChildProcess> process;
    std::string url;
    std::chrono::steady_clock::time_point until;
    uint64_t opening;
  };
  std::vector<std::string> command_;
  std::chrono::milliseconds failureWindow_;
  std::vector<Watch> watched_;
};

}  // namespace runtime::native::net
