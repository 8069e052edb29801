#pragma once

#include "runtime/host/Backend.h"

namespace runtime::web {

// The browser's backend: SVG art through the portable importer, the page's Canvas 2D for
// drawing, Web Audio for the mixer, fetch, window.open, downloads and the print dialog for the
// services, and requestAnimationFrame for the frame loop. Under node (tests) there is no page:
// runs are headless, with the headless services.
class WebBackend : public Backend {
 public:
  void prepareContent() override;
  void prepareRun(const Options& options, bool windowed, double frame_rate, const std::string& host_url) override;
  bool hasDisplay() const override;
  // Starts the page's frame loop and returns at once: the page keeps the program alive.
  int runWindow(const StagePtr& stage, const std::string& title, const Options& options, std::string& error) override;
};

}  // namespace runtime::web
