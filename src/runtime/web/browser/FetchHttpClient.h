#pragma once

#include <map>
#include <string>
#include <vector>

#include "runtime/net/HttpClient.h"

namespace runtime::web {

// Form posts through the page's fetch. The page reports each outcome as soon as it has it;
// the handlers run from poll(), on a later frame, like every other client's.
class FetchHttpClient : public net::HttpClient {
 public:
  FetchHttpClient();
  ~FetchHttpClient() override;

  RequestId postForm(const std::string& url, const net::FormFields& fields, TextHandler onComplete,
                     TextHandler onError) override;
  void poll() override;
  std::size_t pending() const override { return waiting_.size(); }

  // The page's report on a request.
  void finished(RequestId id, bool ok, std::string text);

 private:
  struct Waiting {
    TextHandler onComplete;
    TextHandler onError;
  };
  struct Outcome {
    RequestId id;
    bool ok;
    std::string text;
  };
  RequestId next_ = 1;
  std::map<RequestId, Waiting> waiting_;
  std::vector<Outcome> outcomes_;
};

}  // namespace runtime::web
