#include "runtime/host/DesignCheck.h"

#include <algorithm>
#include <exception>

#include "runtime/core/Class.h"
#include "runtime/display/Clip.h"
#include "runtime/platform/Console.h"
#include "runtime/platform/ProgramExit.h"

namespace runtime {

namespace {

// Thrown by the exit handler: a start ends where the program would have ended.
struct ExitRequested {
  int status;
};

constexpr int kLongestIsolatedStartSeconds = 60;

// Where a placement's run of frames starts on `frame`.
bool enters(const PlacementState& p, int frame) { return p.spanStart == frame; }

const Timeline* symbolTimeline(const PlacementSource* source) {
  if (!source || !source->symbol) return nullptr;
  const Class* with = source->symbol->nearestWithTimeline();
  return with ? with->timeline().get() : nullptr;
}

std::string symbolName(const PlacementSource& source) {
  const std::string& d = source.description;
  return d.rfind("symbol ", 0) == 0 ? d.substr(7) : d;
}

// Every timeline reachable from `timeline` through symbol placements, each once.
void collectTimelines(const Timeline& timeline, int depth, std::set<const Timeline*>& seen) {
  if (depth > DesignCheck::kDeepestClip || !seen.insert(&timeline).second) return;
  for (int f = 1; f <= timeline.totalFrames(); ++f) {
    for (const PlacementState& p : timeline.frame(f).placements) {
      if (!enters(p, f)) continue;
      if (const Timeline* inner = symbolTimeline(timeline.source(p.id))) collectTimelines(*inner, depth + 1, seen);
    }
  }
}

}  // namespace

DesignCheck::DesignCheck(StartDocument start, std::shared_ptr<const Timeline> document_timeline)
    : start_(std::move(start)), timeline_(std::move(document_timeline)) {}

std::vector<DesignCheck::Start> DesignCheck::starts() const {
  std::vector<Start> out;
  out.push_back({{{1, 0, "the document", ""}}});
  if (!timeline_) return out;
  for (int f = 2; f <= timeline_->totalFrames(); ++f) {
    const auto& placements = timeline_->frame(f).placements;
    if (std::any_of(placements.begin(), placements.end(), [f](const PlacementState& p) { return enters(p, f); }))
      out.push_back({{{f, 0, "the document", timeline_->labelAt(f)}}});
  }
  std::set<const Timeline*> seen = {timeline_.get()};
  for (int f = 1; f <= timeline_->totalFrames() && out.size() < kMostStarts; ++f)
    addClipStarts(*timeline_, {{f, 0, "the document", f > 1 ? timeline_->labelAt(f) : ""}}, 1, seen, out);
  if (out.size() > kMostStarts) out.resize(kMostStarts);
  return out;
}

// The starts inside the clips that `timeline` places on the frame `way` ends at, then deeper.
void DesignCheck::addClipStarts(const Timeline& timeline, const std::vector<Move>& way, int depth,
                                std::set<const Timeline*>& seen, std::vector<Start>& out) const {
  if (depth > kDeepestClip || out.size() >= kMostStarts) return;
  int frame = way.back().frame;
  for (const PlacementState& p : timeline.frame(frame).placements) {
    if (!enters(p, frame)) continue;
    const PlacementSource* source = timeline.source(p.id);
    const Timeline* inner = symbolTimeline(source);
    // A symbol placed in many places (a button in every screen) is followed once.
    if (!inner || !seen.insert(inner).second) continue;
    std::vector<Move> to_clip = way;
    to_clip.back().placement = p.id;
    std::string name = symbolName(*source);
    for (int g = 1; g <= inner->totalFrames(); ++g) {
      const auto& placements = inner->frame(g).placements;
      bool symbol_enters = std::any_of(placements.begin(), placements.end(), [&](const PlacementState& q) {
        return enters(q, g) && inner->source(q.id) && inner->source(q.id)->symbol;
      });
      std::vector<Move> moves = to_clip;
      moves.push_back({g, 0, name, inner->labelAt(g)});
      if (g > 1 && symbol_enters) out.push_back({moves});
      if (out.size() >= kMostStarts) return;
      addClipStarts(*inner, moves, depth + 1, seen, out);
    }
  }
}

int DesignCheck::framesToPlay() const {
  if (!timeline_) return kFrames;
  std::set<const Timeline*> all;
  collectTimelines(*timeline_, 0, all);
  int longest = 0;
  for (const Timeline* t : all) longest = std::max(longest, t->totalFrames());
  return std::min(kMostFrames, longest + kFrames);
}

std::string DesignCheck::describe(const Start& start) {
  std::string text;
  for (const Move& move : start.moves) {
    if (!text.empty()) text += ", ";
    if (move.what == "the document" && move.frame <= 1 && start.moves.size() == 1) return "the document started";
    if (move.frame <= 1 && &move != &start.moves.back()) {
      text += move.what + " on frame 1";
      continue;
    }
    text += move.what + " sent to frame " + std::to_string(move.frame) + (move.label.empty() ? "" : " (\"" + move.label + "\")");
  }
  return text;
}

void DesignCheck::send(Clip& clip, const Move& move, bool is_document) {
  if (move.frame == clip.currentFrame()) return;
  // The document is sent as the game sends it; a clip inside goes on as it was going.
  if (clip.isPlaying() && !is_document) clip.gotoAndPlay(move.frame);
  else clip.gotoAndStop(move.frame);
}

std::vector<std::string> DesignCheck::play(const Start& start) const {
  std::vector<std::string> faults;
  // A start elsewhere than the document's first frame leaves what that frame reports to the start
  // from frame 1: until it is on its way it goes on past such faults, as the engine can where the
  // program does not end. A fault on the way to a clip (in a clip it passes through) belongs to
  // the shorter start that ends there: the start is given up, as what follows would be built on
  // a broken screen.
  enum class Phase { GoingOn, OnTheWay, Collecting } phase = Phase::GoingOn;
  struct GivenUp {};
  bool went_on = false;
  bool first = start.moves.size() == 1 && start.moves.front().frame <= 1;
  if (first) phase = Phase::Collecting;
  Console::setSink([&](const std::string& line) {
    if (phase == Phase::Collecting && line.rfind(kErrorTitle, 0) == 0) faults.push_back(line);
  });
  // Each start is a run of its own: a stop asked by the one before does not silence this one.
  ProgramExit::reset();
  ProgramExit::setHandler([&](int status) {
    if (phase == Phase::Collecting) throw ExitRequested{status};
    if (phase == Phase::OnTheWay) throw GivenUp{};
    went_on = true;
  });
  const int frames = framesToPlay();
  try {
    StagePtr stage = start_();
    stage->tick();
    if (!first) {
      Clip* clip = dynamic_cast<Clip*>(stage->getChildAt(0).get());
      // The way to a clip inside the document's first frame passes through what that frame built.
      bool broken_way = went_on && start.moves.size() > 1 && start.moves.front().frame <= 1;
      for (std::size_t i = 0; clip && !broken_way && i < start.moves.size(); ++i) {
        bool last = i + 1 == start.moves.size();
        phase = last ? Phase::Collecting : Phase::OnTheWay;
        // What the first frame reported was let go on: the start here is judged as a run of its own.
        ProgramExit::reset();
        send(*clip, start.moves[i], i == 0);
        if (!last) clip = dynamic_cast<Clip*>(clip->placedChild(start.moves[i].placement).get());
      }
      // Its own code took a clip on the way away: the start it leads to cannot be reached.
      if (!clip || broken_way) throw GivenUp{};
    }
    for (int tick = 1; tick < frames; ++tick) stage->tick();
  } catch (const GivenUp&) {
    faults.clear();
  } catch (const ExitRequested& exit) {
    if (faults.empty()) faults.push_back("the program was ended with status " + std::to_string(exit.status));
  } catch (const std::exception& e) {
    faults.push_back(std::string("uncaught failure: ") + e.what());
  }
  Console::setSink(nullptr);
  ProgramExit::setHandler(nullptr);
  return faults;
}

std::vector<std::string> DesignCheck::run(Backend& backend) const {
  std::vector<std::string> report;
  std::vector<std::string> seen;
  for (const Start& start : starts()) {
    std::vector<std::string> faults =
        backend.runIsolated([this, &start] { return play(start); }, std::chrono::seconds(kLongestIsolatedStartSeconds));
    for (const std::string& fault : faults) {
      if (std::find(seen.begin(), seen.end(), fault) != seen.end()) continue;
      seen.push_back(fault);
      report.push_back(describe(start) + ": " + fault);
    }
  }
  return report;
}

}  // namespace runtime
