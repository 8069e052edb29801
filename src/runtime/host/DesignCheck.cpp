#include "runtime/host/DesignCheck.h"

#include <algorithm>
#include <exception>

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

}  // namespace

DesignCheck::DesignCheck(StartDocument start, std::shared_ptr<const Timeline> document_timeline)
    : start_(std::move(start)), timeline_(std::move(document_timeline)) {}

std::vector<int> DesignCheck::startFrames() const {
  std::vector<int> frames;
  if (!timeline_) return frames;
  for (int f = 2; f <= timeline_->totalFrames(); ++f) {
    const auto& placements = timeline_->frame(f).placements;
    bool enters = std::any_of(placements.begin(), placements.end(), [f](const PlacementState& p) { return p.spanStart == f; });
    if (enters) frames.push_back(f);
  }
  return frames;
}

std::string DesignCheck::describeStart(int frame) const {
  if (frame <= 1) return "the document started";
  std::string label = timeline_ ? timeline_->labelAt(frame) : "";
  return "the document sent to frame " + std::to_string(frame) + (label.empty() ? "" : " (\"" + label + "\")");
}

std::vector<std::string> DesignCheck::play(int frame) const {
  std::vector<std::string> faults;
  // A start at a later frame leaves what the document's first frame reports to the start from
  // frame 1: until it is sent there it goes on past its faults, as the engine can where the
  // program does not end.
  bool collecting = frame <= 1;
  Console::setSink([&](const std::string& line) {
    if (collecting && line.rfind(kErrorTitle, 0) == 0) faults.push_back(line);
  });
  ProgramExit::setHandler([&collecting](int status) {
    if (collecting) throw ExitRequested{status};
  });
  try {
    StagePtr stage = start_();
    for (int tick = 0; tick < kFrames; ++tick) {
      stage->tick();
      if (tick == 0 && frame > 1) {
        collecting = true;
        if (auto* document = dynamic_cast<Clip*>(stage->getChildAt(0).get())) document->gotoAndStop(frame);
      }
    }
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
  std::vector<int> frames = {1};
  for (int f : startFrames()) frames.push_back(f);
  std::vector<std::string> report;
  std::vector<std::string> seen;
  for (int frame : frames) {
    std::vector<std::string> faults =
        backend.runIsolated([this, frame] { return play(frame); }, std::chrono::seconds(kLongestIsolatedStartSeconds));
    for (const std::string& fault : faults) {
      if (std::find(seen.begin(), seen.end(), fault) != seen.end()) continue;
      seen.push_back(fault);
      report.push_back(describeStart(frame) + ": " + fault);
    }
  }
  return report;
}

}  // namespace runtime
