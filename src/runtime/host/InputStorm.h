#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "runtime/display/Stage.h"

namespace runtime {

class HeadlessPlayer;

// A seeded random storm of input for soak runs: pointer moves (some far off the stage), presses
// and releases anywhere, presses of the controls the screen shows (so the storm gets past the
// title and reaches every screen), keys and typing; every named control is pressed the first
// frame it can be, from frame 1 on. The same seed gives the same storm.
class InputStorm {
 public:
  InputStorm(StagePtr stage, uint64_t seed);

  // The input of one frame: nothing, or one or a few events chosen at random.
  void act();
  // Plays `frames` frames with a storm before each; every `report_every` frames (and at the end)
  // `report` gets a line with the frame, the resident memory and the warnings so far.
  void play(HeadlessPlayer& player, long frames, long report_every, const std::function<void(const std::string&)>& report);

  // Counts a console line: warnings are reported.
  void noteConsoleLine(const std::string& line);
  long warnings() const { return warnings_; }
  // Presses a reachable control never pressed before, if there is one.
  bool pressANewControl();
  // How often each control was pressed, by its instance name.
  const std::map<std::string, long>& controlsPressed() const { return pressed_; }

  // Named nodes on the stage that take presses and that a press at their middle reaches.
  std::vector<DisplayObject*> reachableControls() const;
  // Resident memory of this process in megabytes (0 where the system does not tell).
  static double residentMegabytes();

 private:
  double uniform(double low, double high);
  uint32_t below(uint32_t n);
  void moveSomewhere();
  void pressAControl();
  void press(DisplayObject& control);
  // Frames at the start that look for new controls to press, and how often after them.
  static constexpr long kEveryFrameSweep = 300;
  static constexpr long kSweepEvery = 4;
  void pressAKey();
  void typeSomething();
  std::string reportLine(long frame) const;

  StagePtr stage_;
  std::mt19937_64 rng_;
  std::map<std::string, long> pressed_;
  long warnings_ = 0;
  std::string first_warning_;
};

}  // namespace runtime
