#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace runtime::native::process {

// Runs work in a forked copy of this process, so that what it changes, a crash or a hang
// cannot reach the caller; the copy sends back the lines the work answers.
class IsolatedRun {
 public:
  using Work = std::function<std::vector<std::string>()>;
  // The work's lines; when the copy crashes, ends without answering or runs past `limit` (it is
  // then killed), one line that says so.
  static std::vector<std::string> run(const Work& work, std::chrono::seconds limit);
};

}  // namespace runtime::native::process
