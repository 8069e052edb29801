#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "runtime/display/Stage.h"
#include "runtime/host/Backend.h"
#include "runtime/timeline/Timeline.h"

namespace runtime {

class Clip;

// Starts a library's document headless, as a run would, and collects the faults the engine
// reports once it plays: design errors (a game timeline without its transition, a story without
// its text field, each naming the symbol) and uncaught failures. A design error ends the program,
// so every start runs on its own (Backend::runIsolated): the document from its first frame, the
// document sent to each later frame where a placement enters (screens behind a preloader), and
// every clip placed inside it, at any depth, sent to each frame where a symbol placement enters
// (the units of the game timeline that presses lead to, the pages of a menu, a late frame of a
// preloader). Each start then plays long enough for the longest timeline to run its frame
// scripts.
class DesignCheck {
 public:
  // Makes a stage of the library with its document placed (services, clock and settings
  // installed as for a headless run).
  using StartDocument = std::function<StagePtr()>;
  // Frames each start plays at least, beyond the longest timeline of the library.
  static constexpr int kFrames = 30;
  // Plays no start longer than this, however long a timeline is.
  static constexpr int kMostFrames = 2000;
  // Starts at most, the document's first; later ones are left out.
  static constexpr std::size_t kMostStarts = 400;
  // How deep placements inside placements are followed.
  static constexpr int kDeepestClip = 8;
  // The engine's error lines start so.
  static constexpr const char* kErrorTitle = ">>> Error";

  // One move on the way to a start: the clip reached so far sent to `frame`, then (unless it is
  // the last move) the instance of its placement `placement` taken as the next clip.
  struct Move {
    int frame = 1;
    int placement = 0;
    std::string what;  // the clip's name in messages: its symbol or "the document"
    std::string label;
  };
  struct Start {
    std::vector<Move> moves;  // the first sends the document
  };

  DesignCheck(StartDocument start, std::shared_ptr<const Timeline> document_timeline);
  // One line per fault, each saying which start found it; the same fault is named once.
  std::vector<std::string> run(Backend& backend) const;

  // Every start, in the order they run.
  std::vector<Start> starts() const;
  // Frames each start plays after it arrives.
  int framesToPlay() const;
  static std::string describe(const Start& start);
  // Plays one start here (no isolation); answers the faults.
  std::vector<std::string> play(const Start& start) const;

 private:
  void addClipStarts(const Timeline& timeline, const std::vector<Move>& way, int depth, std::set<const Timeline*>& seen,
                     std::vector<Start>& out) const;
  static void send(Clip& clip, const Move& move, bool is_document);

  StartDocument start_;
  std::shared_ptr<const Timeline> timeline_;
};

}  // namespace runtime
