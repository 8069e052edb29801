#pragma once

#include <memory>

#include "runtime/host/Backend.h"
#include "runtime/render/RasterBackend.h"

namespace runtime::web {

// The browser's backend: SVG art through the portable importer, the retained renderer over
// the page's Canvas 2D (CanvasRasterBackend), Web Audio for the mixer, fetch, window.open, downloads and the print dialog for the
// services, and requestAnimationFrame for the frame loop. Under node (tests) there is no page:
// runs are headless, with the headless services.
class WebBackend : public Backend {
 public:
  WebBackend();
  void prepareContent() override;
  void prepareRun(const Options& options, bool windowed, double frame_rate, const std::string& host_url) override;
  bool hasDisplay() const override;
  // Starts the page's frame loop and returns at once: the page keeps the program alive.
  Result<void> runWindow(const StagePtr& stage, const std::string& title, const Options& options) override;

 private:
  std::shared_ptr<RasterBackend> raster_backend_;
};

}  // namespace runtime::web
