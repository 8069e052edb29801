#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/core/Result.h"

namespace runtime::net {

// Opens an address in a new browser window.
//
// open() answers at once: false when the address is refused (see refusalReason) or the
// browser cannot be started. Some failures only show a moment later (a browser command that
// starts and then gives up); an implementation that can see them reports them through the
// late-failure handler from poll(), which the frame loop calls every tick.
//
// Such an implementation numbers the openings it accepts (from 1, in order) and names the
// number in the report, so that a caller can tell which of its openings failed: the number of
// an accepted opening is lastOpening() right after open(), and watching() says whether a late
// failure of it may still come.
class UrlOpener {
 public:
  using FailureHandler = std::function<void(const std::string& url, const std::string& reason)>;
  using OpeningFailureHandler = std::function<void(uint64_t opening, const std::string& url, const std::string& reason)>;

  virtual ~UrlOpener() = default;
  // Accepted (a late failure may still be reported), or why not at once.
  virtual Result<void> open(const std::string& url) = 0;
  virtual void poll() {}
  void setLateFailureHandler(OpeningFailureHandler handler) { onLateFailure_ = std::move(handler); }
  void setLateFailureHandler(FailureHandler handler) {
    if (!handler) onLateFailure_ = nullptr;
    else onLateFailure_ = [h = std::move(handler)](uint64_t, const std::string& url, const std::string& r) { h(url, r); };
  }

  // The number of the opening accepted last; 0 when this opener numbers none.
  uint64_t lastOpening() const { return openings_; }
  // Whether a late failure of that opening may still be reported.
  virtual bool watching(uint64_t opening) const { return false; }
  // Whether a late failure of any opening may still be reported.
  virtual bool watchingAny() const { return false; }

  // Why an address may not be opened, empty when it may: only http:, https: and file:
  // addresses (scheme in any case), with no control characters (a line break would forge a
  // second line in a log, and no browser wants one).
  static std::string refusalReason(const std::string& url);

 protected:
  // Numbers an accepted opening.
  uint64_t acceptOpening() { return ++openings_; }
  void lateFailure(uint64_t opening, const std::string& url, const std::string& reason) {
    if (onLateFailure_) onLateFailure_(opening, url, reason);
  }

 private:
  OpeningFailureHandler onLateFailure_;
  uint64_t openings_ = 0;
};

}  // namespace runtime::net
