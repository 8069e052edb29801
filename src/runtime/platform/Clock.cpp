/*
 * Tells the time from state attached to the current player: a counter moved only by advance() and
 * sleep(), or the steady clock measured from when that state was built.
 */
#include "runtime/platform/Clock.h"

#include <chrono>
#include <thread>
#include "runtime/core/Player.h"

namespace runtime {

namespace {
struct ClockState {
  bool is_virtual = true;
  double virtual_ms = 0;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
ClockState& state() {
  return Player::current().attached<ClockState>();
}
}  // namespace

double Clock::now() {
  ClockState& s = state();
  if (s.is_virtual) return s.virtual_ms;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s.start).count();
}

// Neither virtual_ms nor start changes here, so now() can jump either way at a switch.
void Clock::useVirtualTime(bool on) { state().is_virtual = on; }
bool Clock::isVirtual() { return state().is_virtual; }

void Clock::advance(double ms) {
  if (state().is_virtual) state().virtual_ms += ms;
}

void Clock::sleep(double ms) {
  if (state().is_virtual) {
    advance(ms);
    return;
  }
  std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

}  // namespace runtime
