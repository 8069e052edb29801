#pragma once

#include <map>
#include <memory>
#include <string>

#include "runtime/net/HttpClient.h"

namespace runtime::native::net {

// Form posts over libcurl's multi interface: poll() runs curl_multi_perform, which never
// waits, and hands finished requests to their handlers. Only http and https are spoken,
// redirects included; connect and total time-outs apply to every request.
class CurlHttpClient : public runtime::net::HttpClient {
 public:
  explicit CurlHttpClient(runtime::net::HttpTimeouts timeouts = {});
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  RequestId postForm(const std::string& url, const runtime::net::FormFields& fields, TextHandler onComplete,
                     TextHandler onError) override;
  void poll() override;
  std::size_t pending() const override { return requests_.size(); }

 private:
  struct Request;
  runtime::net::HttpTimeouts timeouts_;
  void* multi_ = nullptr;  // the CURLM handle
  RequestId nextId_ = 1;
  std::map<RequestId, std::unique_ptr<Request>> requests_;
};

}  // namespace runtime::native::net
