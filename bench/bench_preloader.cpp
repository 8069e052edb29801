// Per-tick cost of this game's preloader while it waits: the loading bar step, the title check
// and the link buttons attached again on every tick. Run: ./build/bench/bench_preloader
#include <benchmark/benchmark.h>

#include "game_engine/progress_bar/LoadingBar.h"
#include "preloaders/pipsel/PreloaderPipsel.h"
#include "runtime/display/Graphic.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/host/LoaderInfo.h"
#include "runtime/timeline/Timeline.h"

namespace {

using runtime::PlacementSource;
using runtime::PlacementState;
using runtime::TimelineBuilder;

PlacementState at(int id, double x, double y) {
  PlacementState s;
  s.id = id;
  s.depth = id;
  s.x = x;
  s.y = y;
  return s;
}

PlacementSource rect(const std::string& name, double w, double h) {
  PlacementSource s;
  s.make = [w, h] {
    return std::static_pointer_cast<runtime::DisplayObject>(
        std::make_shared<runtime::Shape>(std::make_shared<runtime::RectGraphic>(runtime::Rectangle{0, 0, w, h}, 0x3366CC)));
  };
  s.name = name;
  return s;
}

template <class T>
PlacementSource clip(const std::string& name, std::shared_ptr<const runtime::Timeline> timeline,
                     std::vector<std::pair<std::string, runtime::Value>> params = {}) {
  PlacementSource s;
  s.make = [timeline] {
    auto c = std::make_shared<T>();
    T::classInfo().prepare(*c);
    c->setTimeline(timeline);
    return std::static_pointer_cast<runtime::DisplayObject>(c);
  };
  s.name = name;
  s.params = std::move(params);
  return s;
}

std::shared_ptr<const runtime::Timeline> painted(double w, double h) {
  return TimelineBuilder(1).source(1, rect("", w, h)).key(1, 1, at(1, 0, 0)).build();
}

// A 112-frame preloader with its five links, a title, the bar and the play button; the timeline
// is stopped on frame 92, waiting for a download that never ends.
std::shared_ptr<runtime::Clip> documentWithPreloader(runtime::Stage& stage) {
  const int frames = preloaders::pipsel::PreloaderPipsel::PLAY_FRAME;
  TimelineBuilder p(frames);
  p.source(1, rect("bg", 1024, 768)).key(1, frames, at(1, 0, 0));
  auto bar = TimelineBuilder(1).source(1, clip<runtime::Clip>("fill", painted(300, 20))).key(1, 1, at(1, 0, 0)).build();
  p.source(2, clip<game_engine::progress_bar::LoadingBar>("bar", bar)).key(1, frames, at(2, 400, 600));
  int id = 3;
  for (const char* name : {"button_1", "button_2", "button_3", "button_4", "logo", "game_title", "play_button"}) {
    p.source(id, clip<runtime::Clip>(name, painted(80, 40))).key(1, frames, at(id, 100.0 * id, 20));
    ++id;
  }
  auto document_frames =
      TimelineBuilder(2)
          .source(1, clip<preloaders::pipsel::PreloaderPipsel>("preloader", p.build(), {{"delay", 3600}}))
          .key(1, 1, at(1, 0, 0))
          .build();
  auto document = std::make_shared<runtime::Clip>(document_frames);
  stage.placeDocument(document);
  return document;
}

void BM_PreloaderTick(benchmark::State& state) {
  runtime::LoaderInfo::setBytes(1, 1000000);
  auto stage = runtime::Stage::create(1024, 768, 30);
  auto document = documentWithPreloader(*stage);
  stage->pointerMove(500, 300);
  for (int i = 0; i < 100; ++i) stage->tick();  // created, attached, waiting on frame 92
  for (auto _ : state) stage->tick();
  runtime::LoaderInfo::setBytes(0, 0);
}
BENCHMARK(BM_PreloaderTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
