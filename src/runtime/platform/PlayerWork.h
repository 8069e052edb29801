#pragma once

#include <string>

namespace runtime {

// What the player has made that ending the program would lose: a name typed, a look dressed. A
// page asks before it is left only while something is at stake; the desktop never asks.
class PlayerWork {
 public:
  static inline const std::string NAME = "name";
  static inline const std::string LOOK = "look";

  PlayerWork() = delete;

  static void setAtStake(const std::string& what, bool at_stake);
  static bool atStake();
  static void clear();
};

}  // namespace runtime
