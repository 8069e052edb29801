#pragma once

#include <string>
#include <vector>

#include "runtime/net/UrlOpener.h"

namespace runtime::web {

// Opens addresses with window.open. A pop-up blocker gives no answer to wait for: the opening
// is accepted, and its failure is reported on the next poll, the way a browser that starts and
// then gives up is reported on the desktop.
class WindowUrlOpener : public net::UrlOpener {
 public:
  Result<void> open(const std::string& url) override;
  void poll() override;
  bool watching(uint64_t opening) const override;

 private:
  struct Blocked {
    uint64_t opening;
    std::string url;
  };
  std::vector<Blocked> blocked_;
};

}  // namespace runtime::web
