#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/net/UrlOpener.h"

namespace runtime::net {

// The opener of headless runs: nothing is opened; every accepted address is appended as one
// line to the log file (`--url-log`), and the latest ones are remembered for tests to read.
class UrlLogOpener : public UrlOpener {
 public:
  // Only this many are remembered: a long headless run (the soak opens one every ~35 frames)
  // would otherwise grow without end; the log file holds them all.
  static constexpr std::size_t kRemembered = 64;

  explicit UrlLogOpener(std::string logPath = {}) : logPath_(std::move(logPath)) {}

  Result<void> open(const std::string& url) override;
  using UrlOpener::open;
  // The latest addresses accepted (at most kRemembered), oldest first.
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  void remember(const std::string& url);

  std::string logPath_;
  std::vector<std::string> opened_;
};

}  // namespace runtime::net
