#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/display/Stage.h"
#include "runtime/host/Backend.h"
#include "runtime/timeline/Timeline.h"

namespace runtime {

// Starts a library's document headless, as a run would, and collects the faults the engine
// reports once it plays: design errors (a game timeline without its transition, a loading bar
// without its fill, each naming the symbol) and uncaught failures. A design error ends the
// program, so every start runs on its own (Backend::runIsolated): the document from its first
// frame, then the document sent to each later frame where a placement enters, so that screens
// behind a preloader are started too.
class DesignCheck {
 public:
  // Makes a stage of the library with its document placed (services, clock and settings
  // installed as for a headless run).
  using StartDocument = std::function<StagePtr()>;
  // Frames each start plays.
  static constexpr int kFrames = 30;
  // The engine's error lines start so.
  static constexpr const char* kErrorTitle = ">>> Error";

  DesignCheck(StartDocument start, std::shared_ptr<const Timeline> document_timeline);
  // One line per fault, each saying which start found it; the same fault is named once.
  std::vector<std::string> run(Backend& backend) const;

 private:
  // The frames of the document where a placement enters, after the first.
  std::vector<int> startFrames() const;
  // Plays the document (sent to `frame` after its first tick when above 1); answers the faults.
  std::vector<std::string> play(int frame) const;
  std::string describeStart(int frame) const;

  StartDocument start_;
  std::shared_ptr<const Timeline> timeline_;
};

}  // namespace runtime
