#pragma once

#include <functional>

namespace runtime {

// The request to end the program. By default it ends the process; tests install a handler
// that records the request and returns, so the caller carries on.
class ProgramExit {
 public:
  static void request(int status);
  static void setHandler(std::function<void(int)> handler);
  // Whether a request was made (and its status) since the last reset.
  static bool requested();
  static int status();
  static void reset();
};

}  // namespace runtime
