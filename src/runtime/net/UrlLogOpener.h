#pragma once

#include <string>
#include <vector>

#include "runtime/net/UrlOpener.h"

namespace runtime::net {

// The opener of headless runs: nothing is opened; every accepted address is appended as one
// line to the log file (`--url-log`), or only remembered when there is no file.
class UrlLogOpener : public UrlOpener {
 public:
  explicit UrlLogOpener(std::string logPath = {}) : logPath_(std::move(logPath)) {}

  bool open(const std::string& url, std::string& reason) override;
  using UrlOpener::open;
  // Every address accepted so far, in order.
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::string logPath_;
  std::vector<std::string> opened_;
};

}  // namespace runtime::net
