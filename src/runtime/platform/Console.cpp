/*
 * Hands each line to the sink, or to standard output without one, and keeps a copy while
 * capturing.
 */
#include "runtime/platform/Console.h"

#include <cstdio>
#include "runtime/core/Player.h"

namespace runtime {

namespace {
struct ConsoleState {
  std::function<void(const std::string&)> sink;
  bool capturing = false;
  std::vector<std::string> lines;
};
ConsoleState& state() {
  return Player::current().attached<ConsoleState>();
}
}  // namespace

void Console::print(const std::string& line) {
  ConsoleState& s = state();
  // Recorded before the sink runs, so a sink that reads lines() already finds this line there.
  if (s.capturing) s.lines.push_back(line);
  if (s.sink) {
    s.sink(line);
  } else {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

void Console::setSink(std::function<void(const std::string&)> sink) { state().sink = std::move(sink); }

void Console::startCapture() {
  state().capturing = true;
  state().lines.clear();
}

// The recorded lines stay readable until the next startCapture() clears them.
void Console::stopCapture() { state().capturing = false; }

const std::vector<std::string>& Console::lines() { return state().lines; }

}  // namespace runtime
