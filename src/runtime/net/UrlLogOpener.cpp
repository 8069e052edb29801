/*
 * Checks an address, appends it to the log when a path is set, and remembers it last, so one whose
 * log write failed is missing from opened().
 */
#include "runtime/net/UrlLogOpener.h"

#include <fstream>

namespace runtime::net {

Result<void> UrlLogOpener::open(const std::string& url) {
  if (std::string refused = refusalReason(url); !refused.empty()) return Failure{refused};
  if (!logPath_.empty()) {
    std::ofstream log(logPath_, std::ios::app);
    log << url << '\n';
    // Flushing first lets the check below see a failed write.
    log.flush();
    if (!log) return Failure{"cannot write the address log " + logPath_};
  }
  remember(url);
  return {};
}

void UrlLogOpener::remember(const std::string& url) {
  if (opened_.size() == kRemembered) opened_.erase(opened_.begin());
  opened_.push_back(url);
}

}  // namespace runtime::net
