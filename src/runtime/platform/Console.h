#pragma once

#include <functional>
#include <string>
#include <vector>

namespace runtime {

// The debug console: one line per message. Tests capture it.
class Console {
 public:
  static void print(const std::string& line);
  // Sends lines to `sink` instead of standard output (null restores standard output).
  static void setSink(std::function<void(const std::string&)> sink);
  // Starts recording lines (they still reach the sink); `lines()` gives what was recorded.
  static void startCapture();
  static void stopCapture();
  static const std::vector<std::string>& lines();
};

}  // namespace runtime
