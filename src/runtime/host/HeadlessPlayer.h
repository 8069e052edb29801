#pragma once

#include <functional>
#include <optional>
#include <string>

#include "runtime/core/Result.h"
#include "runtime/display/Stage.h"
#include "runtime/host/FrameStats.h"
#include "runtime/host/Script.h"

namespace runtime {

// Runs a stage without a window: exactly one frame of virtual time per tick, driven by a script.
class HeadlessPlayer {
 public:
  explicit HeadlessPlayer(StagePtr stage);

  using ShotWriter = std::function<Result<void>(Stage&, const std::string& path)>;
  void setShotWriter(ShotWriter writer) { shot_writer_ = std::move(writer); }
  // Renders the stage after every tick, as a window would.
  using FrameRenderer = std::function<void(Stage&)>;
  void setFrameRenderer(FrameRenderer renderer) { frame_renderer_ = std::move(renderer); }

  // One tick, then the virtual clock moves on by one frame.
  void step();
  // Runs the script to its end (or `frames` ticks, whichever comes first); without a script,
  // `frames` ticks. Fails with a message when a command fails.
  Result<void> run(const Script* script, std::optional<long> frames);
  Result<void> execute(const ScriptCommand& command);
  bool quitRequested() const { return quit_; }
  long ticksRun() const { return ticks_; }
  // The cost of every step so far: its tick with the input handled since the step before, and
  // its render (0 without a frame renderer).
  const FrameStats& frameStats() const { return stats_; }

  // The front-most visible node with that instance name.
  DisplayObject* findVisibleByName(const std::string& name) const;
  // The topmost visible node of that name under `root` (what `click NAME` presses).
  static DisplayObject* findVisibleByName(DisplayObject& root, const std::string& name);
  // Key code, character code and shift for a typed character.
  static void keyForCharacter(char c, uint32_t& key_code, uint32_t& char_code, bool& shift);

 private:
  bool waitTicks(long n);
  Result<void> executeCommand(const ScriptCommand& command);
  void clickAt(double x, double y);
  // Scripts name pictures and dumps in folders of their own; they are made on first use.
  static Result<void> makeParentFolder(const std::string& file);

  StagePtr stage_;
  ShotWriter shot_writer_;
  FrameRenderer frame_renderer_;
  FrameStats stats_;
  double input_ms_ = 0;
  std::optional<long> frame_limit_;
  long ticks_ = 0;
  bool quit_ = false;
};

}  // namespace runtime
