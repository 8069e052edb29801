#pragma once

#include <functional>
#include <string>

namespace runtime::net {

// Opens an address in a new browser window.
//
// open() answers at once: false when the address is refused (see refusalReason) or the
// browser cannot be started. Some failures only show a moment later (a browser command that
// starts and then gives up); an implementation that can see them reports them through the
// late-failure handler from poll(), which the frame loop calls every tick.
class UrlOpener {
 public:
  using FailureHandler = std::function<void(const std::string& url, const std::string& reason)>;

  virtual ~UrlOpener() = default;
  virtual bool open(const std::string& url, std::string& reason) = 0;
  bool open(const std::string& url) {
    std::string reason;
    return open(url, reason);
  }
  virtual void poll() {}
  void setLateFailureHandler(FailureHandler handler) { onLateFailure_ = std::move(handler); }

  // Why an address may not be opened, empty when it may: only http:, https: and file:
  // addresses (scheme in any case), with no control characters (a line break would forge a
  // second line in a log, and no browser wants one).
  static std::string refusalReason(const std::string& url);

 protected:
  void lateFailure(const std::string& url, const std::string& reason) {
    if (onLateFailure_) onLateFailure_(url, reason);
  }

 private:
  FailureHandler onLateFailure_;
};

}  // namespace runtime::net
