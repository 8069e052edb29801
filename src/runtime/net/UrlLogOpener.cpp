#include "runtime/net/UrlLogOpener.h"

#include <fstream>

namespace runtime::net {

bool UrlLogOpener::open(const std::string& url, std::string& reason) {
  reason = refusalReason(url);
  if (!reason.empty()) return false;
  if (!logPath_.empty()) {
    std::ofstream log(logPath_, std::ios::app);
    log << url << '\n';
    log.flush();
    if (!log) {
      reason = "cannot write the address log " + logPath_;
      return false;
    }
  }
  remember(url);
  return true;
}

void UrlLogOpener::remember(const std::string& url) {
  if (opened_.size() == kRemembered) opened_.erase(opened_.begin());
  opened_.push_back(url);
}

}  // namespace runtime::net
