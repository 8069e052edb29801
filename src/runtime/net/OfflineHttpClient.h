#pragma once

#include <string>
#include <vector>

#include "runtime/net/HttpClient.h"

namespace runtime::net {

// The client of runs without network access: each post is remembered (so headless runs and
// tests can see what would have been sent) and fails at the next poll with "network access
// is off".
class OfflineHttpClient : public HttpClient {
 public:
  struct Post {
    std::string url;
    FormFields fields;
  };

  RequestId postForm(const std::string& url, const FormFields& fields, TextHandler onComplete,
                     TextHandler onError) override;
  void poll() override;
  std::size_t pending() const override { return waiting_.size(); }
  const std::vector<Post>& posts() const { return posts_; }

 private:
  std::vector<Post> posts_;
  std::vector<TextHandler> waiting_;
  RequestId nextId_ = 1;
};

}  // namespace runtime::net
