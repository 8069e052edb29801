#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/content/ContentLibrary.h"
#include "runtime/core/Value.h"
#include "runtime/display/Stage.h"
#include "runtime/host/ContentWatch.h"

namespace runtime {

// `--watch`: while the game plays, a change of its content folder is checked; content without
// faults replaces the running one (a new stage, brought back to the screen that was on show),
// while a fault is shown on the running stage with its place, and the game goes on playing.
class LiveReload {
 public:
  // Starts a library on a fresh stage, as a run does (the process state reset before).
  using Start = std::function<StagePtr(const std::shared_ptr<ContentLibrary>&)>;

  // What a package knows of the screen on show: `remember` reads it from a stage, `restore`
  // brings a new stage there (called every frame until it answers true).
  struct ScreenKeeper {
    std::function<Value(Stage&)> remember;
    std::function<bool(Stage&, const Value&)> restore;
  };
  static void setScreenKeeper(ScreenKeeper keeper);
  // The keeper's answers (nullish / false without one), also for a page that reloads itself.
  static Value rememberScreen(Stage& stage);
  static bool restoreScreen(Stage& stage, const Value& screen);

  static constexpr const char* kFaultName = "content_fault";
  // Frames a new stage is given to reach the screen that was on show.
  static constexpr int kRestoreFrames = 300;

  LiveReload(std::string dir, Start start);

  // Once a frame: answers the stage to show from now on (the current one when nothing changed or
  // the change has faults).
  StagePtr poll(const StagePtr& current);
  // The same, looking at the folder now.
  StagePtr reloadIfChanged(const StagePtr& current);
  // The faults shown last ("" when the content is fine).
  const std::string& shownFault() const { return fault_; }

 private:
  StagePtr apply(const StagePtr& current);
  void continueRestore(const StagePtr& stage);
  static void showFault(Stage& stage, const std::string& text);
  static void clearFault(Stage& stage);

  std::string dir_;
  Start start_;
  ContentWatch watch_;
  std::string fault_;
  Value screen_;
  int restore_frames_left_ = 0;
};

}  // namespace runtime
