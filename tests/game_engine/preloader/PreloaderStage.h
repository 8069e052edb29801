#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game_engine/preloader/Preloader.h"
#include "game_engine/progress_bar/BarArt.h"
#include "game_engine/progress_bar/LoadingBar.h"
#include "runtime/display/Stage.h"

// A document whose first frame holds a preloader and whose second frame holds the game, as the
// start-up document has them, on a stage at 30 frames per second.
namespace tests::preloading {

using tests::flow::TimelinePtr;

// One painted child of a preloader: a clip of `w` x `h` from its origin, on frames
// `from` to `to` of the preloader's timeline (0: to the last frame).
struct Painted {
  std::string name;
  double x, y, w, h;
  int from = 1;
  int to = 0;
};

// A preloader timeline of `frames` frames: a full-size background shape (hits on it go to the
// preloader itself), the loading bar "bar" at (400, 600) and the painted clips.
inline TimelinePtr preloaderArt(int frames, const std::vector<Painted>& clips, bool with_bar = true) {
  using tests::flow::at;
  runtime::TimelineBuilder b(frames);
  b.source(1, tests::bars::rectShape("bg", {0, 0, 1024, 768})).key(1, frames, at(1, 0));
  if (with_bar) {
    b.source(2, tests::flow::placement<game_engine::progress_bar::LoadingBar>("bar", tests::bars::barArt(true, false)))
        .key(1, frames, at(2, 1, 400, 600));
  }
  int id = 10;
  for (const Painted& p : clips) {
    b.source(id, tests::flow::placement<runtime::Clip>(p.name, tests::bars::rectArt({0, 0, p.w, p.h})))
        .key(p.from, (p.to == 0 ? frames : p.to) - p.from + 1, at(id, id, p.x, p.y));
    ++id;
  }
  return b.build();
}

struct Document {
  runtime::StagePtr stage;
  runtime::ClipPtr document;

  template <class P>
  std::shared_ptr<P> preloader() const {
    return std::dynamic_pointer_cast<P>(document->getChildByName("preloader"));
  }
  void tick(int n = 1) const {
    for (int i = 0; i < n; ++i) stage->tick();
  }
  void click(double x, double y) const {
    stage->pointerMove(x, y);
    stage->pointerDown();
    stage->pointerUp();
  }
  void press(double x, double y) const {
    stage->pointerMove(x, y);
    stage->pointerDown();
  }
};

// Frame 1: the preloader of class P with that timeline and editor-set delay; frame 2: "game".
template <class P>
Document documentWith(TimelinePtr preloader_art, double delay) {
  using tests::flow::at;
  Document d;
  d.stage = runtime::Stage::create(1024, 768, 30);
  auto timeline = runtime::TimelineBuilder(2)
                      .source(1, tests::flow::placement<P>("preloader", std::move(preloader_art), {{"delay", delay}}))
                      .key(1, 1, at(1, 1))
                      .source(2, tests::flow::placement<runtime::Clip>("game"))
                      .key(2, 1, at(2, 1))
                      .build();
  d.document = tests::flow::unbuilt<runtime::Clip>(timeline, "document");
  d.stage->placeDocument(d.document);
  return d;
}

}  // namespace tests::preloading
