#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/Result.h"
#include "runtime/display/Stage.h"
#include "runtime/host/Options.h"

namespace runtime {

// What the program needs of the machine it runs on: platform services, pictures of the stage and
// a window. The native backend provides them; without one a run is headless and has no pictures.
class Backend {
 public:
  virtual ~Backend() = default;
  // Installs what reading the content needs (the art importer). Runs before the library loads.
  virtual void prepareContent() {}
  // Installs the platform services and the renderer for a run at this frame rate.
  virtual void prepareRun(const Options& options, bool windowed, double frame_rate, const std::string& host_url) {}
  // Writes a PNG picture of the stage (the script's `shot`).
  virtual Result<void> writeShot(Stage& stage, const std::string& path) { return Failure{"no renderer is available"}; }
  // Renders a frame of the stage as a window would show it (headless runs that measure frames).
  virtual void renderFrame(Stage& stage) {}
  // Runs `work` so that whatever it does to the program's state (or a crash, or a hang past
  // `limit`) cannot reach the caller, and answers its lines. Without isolation it runs here.
  virtual std::vector<std::string> runIsolated(const std::function<std::vector<std::string>()>& work,
                                               std::chrono::seconds limit) {
    return work();
  }
  // Whether a window can be opened here.
  virtual bool hasDisplay() const { return false; }
  // Plays the stage in a window until it is closed (or the options' time is up), then lets what
  // is still on its way finish (Services::settle); answers the exit status. A browser's page
  // starts its frame loop and answers at once. Why not, when no window could be opened.
  virtual Result<void> runWindow(const StagePtr& stage, const std::string& title, const Options& options) {
    return Failure{"no display backend"};
  }
  // Asked once a frame of a window's run for the stage to show from then on (`--watch`).
  void setFrameHook(std::function<StagePtr()> hook) { frame_hook_ = std::move(hook); }

 protected:
  std::function<StagePtr()> frame_hook_;
};

}  // namespace runtime
