/*
 * Opens addresses through the page and keeps the blocked ones until poll reports them as late
 * failures; a refused address fails at once.
 */
#include "runtime/web/browser/WindowUrlOpener.h"

#include "runtime/web/browser/PageCalls.h"

namespace runtime::web {

Result<void> WindowUrlOpener::open(const std::string& url) {
  if (std::string refused = refusalReason(url); !refused.empty()) return Failure{refused};
  uint64_t opening = acceptOpening();
  if (!dressup_page_open_url(url.c_str())) blocked_.push_back({opening, url});
  return {};
}

void WindowUrlOpener::poll() {
  std::vector<Blocked> blocked;
  // Swapped out first, so an opening blocked while failures are being reported waits for the next
  // poll.
  blocked.swap(blocked_);
  for (const Blocked& b : blocked) lateFailure(b.opening, b.url, "the browser blocked the new window");
}

bool WindowUrlOpener::watching(uint64_t opening) const {
  for (const Blocked& b : blocked_)
    if (b.opening == opening) return true;
  return false;
}

}  // namespace runtime::web
