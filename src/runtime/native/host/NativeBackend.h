#pragma once

#include <memory>

#include "runtime/host/Backend.h"

namespace runtime {
class CairoRenderer;
}

namespace runtime::native {

// The backend of desktop and headless runs on this machine: SVG art, the cairo renderer, the
// native platform services and the SDL window.
class NativeBackend : public Backend {
 public:
  NativeBackend();
  ~NativeBackend() override;

  void prepareContent() override;
  void prepareRun(const Options& options, bool windowed, double frame_rate, const std::string& host_url) override;
  Result<void> writeShot(Stage& stage, const std::string& path) override;
  void renderFrame(Stage& stage) override;
  std::vector<std::string> runIsolated(const std::function<std::vector<std::string>()>& work,
                                       std::chrono::seconds limit) override;
  bool hasDisplay() const override;
  Result<void> runWindow(const StagePtr& stage, const std::string& title, const Options& options) override;

 private:
  std::shared_ptr<CairoRenderer> renderer_;
};

}  // namespace runtime::native
