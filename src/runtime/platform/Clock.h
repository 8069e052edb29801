#pragma once

#include <cstdint>

namespace runtime {

// The millisecond clock. Virtual in headless runs (exactly one frame per tick), real otherwise.
class Clock {
 public:
  // Milliseconds since the program started.
  static double now();
  static void useVirtualTime(bool on);
  static bool isVirtual();
  // Moves the virtual clock forward (ignored on the real clock).
  static void advance(double ms);
  // Blocks until `ms` have passed on the real clock; on the virtual clock it only advances it.
  static void sleep(double ms);
};

}  // namespace runtime
