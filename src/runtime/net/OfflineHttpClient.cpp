/*
 * Records each post and queues its error handler; the next poll fails everything queued, and the
 * completion handler is dropped unused.
 */
#include "runtime/net/OfflineHttpClient.h"

namespace runtime::net {

HttpClient::RequestId OfflineHttpClient::postForm(const std::string& url, const FormFields& fields, TextHandler,
                                                  TextHandler onError) {
  posts_.push_back(Post{url, fields});
  waiting_.push_back(std::move(onError));
  return nextId_++;
}

void OfflineHttpClient::poll() {
  // Emptying the queue first lets a handler post again: that request waits for the next poll.
  std::vector<TextHandler> failing = std::move(waiting_);
  waiting_.clear();
  for (auto& onError : failing)
    if (onError) onError("network access is off");
}

}  // namespace runtime::net
