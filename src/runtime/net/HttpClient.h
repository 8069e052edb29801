#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace runtime::net {

struct FormField {
  std::string name;
  std::string value;
};
using FormFields = std::vector<FormField>;

struct HttpTimeouts {
  long connectMs = 5000;
  long totalMs = 15000;
};

// HTTP form posts that never block a frame: postForm() only starts the request; poll(), which
// the frame loop calls every tick, moves requests on and runs their handlers there, on the
// frame thread. Exactly one of the two handlers runs for each started request. An answer with
// an HTTP status of 400 or more counts as an error.
class HttpClient {
 public:
  using RequestId = std::uint64_t;  // 0: the request could not be started
  using TextHandler = std::function<void(const std::string&)>;

  virtual ~HttpClient() = default;
  // Posts the fields form-encoded (application/x-www-form-urlencoded), in the order given.
  // onComplete gets the answer's body as text; onError a message saying what failed.
  virtual RequestId postForm(const std::string& url, const FormFields& fields, TextHandler onComplete,
                             TextHandler onError) = 0;
  virtual void poll() = 0;
  // Requests started and not yet reported.
  virtual std::size_t pending() const = 0;
};

}  // namespace runtime::net
