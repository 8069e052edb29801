/*
 * Starts one child process for each accepted address and watches it for a limited time. open()
 * adds a record to watched_; poll() asks each child whether it has ended, drops the records that
 * ended or passed their deadline, and hands the failed ones to lateFailure. Nothing here locks, so
 * both belong on one thread, and a late failure is noticed only if poll() keeps being called.
 */
#include "runtime/native/net/SpawnUrlOpener.h"

namespace runtime::native::net {

SpawnUrlOpener::SpawnUrlOpener(std::vector<std::string> command, std::chrono::milliseconds failureWindow)
    : command_(std::move(command)), failureWindow_(failureWindow) {
  if (command_.empty()) command_ = {"xdg-open"};
}

std::vector<std::string> SpawnUrlOpener::splitCommand(const std::string& command) {
  std::vector<std::string> words;
  std::string word;
  for (char c : command) {
    if (c == ' ' || c == '\t') {
      // The empty check swallows runs of blanks: "a  b" gives {"a", "b"}.
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

Result<void> SpawnUrlOpener::open(const std::string& url) {
  if (std::string refused = refusalReason(url); !refused.empty()) return runtime::Failure{refused};
  std::vector<std::string> argv = command_;
  argv.push_back(url);
  auto process = process::ChildProcess::spawn(argv, false);
  if (!process) return runtime::Failure{"the browser cannot be started: " + process.reason()};
  watched_.push_back(Watch{std::move(*process), url, std::chrono::steady_clock::now() + failureWindow_, acceptOpening()});
  return {};
}

bool SpawnUrlOpener::watching(uint64_t opening) const {
  for (const Watch& w : watched_)
    if (w.opening == opening) return true;
  return false;
}

void SpawnUrlOpener::poll() {
  struct Failure {
    uint64_t opening;
    std::string url, reason;
  };
  std::vector<Failure> failures;
  auto now = std::chrono::steady_clock::now();
  for (auto it = watched_.begin(); it != watched_.end();) {
    // The end is judged before the deadline, so a failure first seen by a poll() that comes late
    // is still reported.
    bool ended = it->process->poll();
    if (ended && it->process->exitCode() != 0) {
      int code = it->process->exitCode();
      failures.push_back({it->opening, it->url,
                          code < 0 ? "the browser command was killed"
                                   : "the browser command failed with status " + std::to_string(code)});
    }
    // Past the window the process is let go (it is reaped later, whenever it ends).
    if (ended || now >= it->until) it = watched_.erase(it);
    else ++it;
  }
  // Reported after the loop, because a handler that calls open() would grow watched_ and
  // invalidate the iterator.
  for (const Failure& f : failures) lateFailure(f.opening, f.url, f.reason);
}

}  // namespace runtime::native::net
