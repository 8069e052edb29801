// Entering a frame that places many children (a library with thousands of placements on one
// frame): the cost must grow with the count, not with its square. Run:
// taskset -c 3 ./build/bench/bench_timeline
#include <benchmark/benchmark.h>

#include "runtime/display/Clip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/timeline/Timeline.h"

namespace {

// Frame 1 empty, frame 2 with `n` shapes at increasing depths.
std::shared_ptr<const runtime::Timeline> crowdedFrame(int n) {
  runtime::TimelineBuilder b(2);
  for (int id = 1; id <= n; ++id) {
    runtime::PlacementSource source;
    source.make = [] { return std::static_pointer_cast<runtime::DisplayObject>(std::make_shared<runtime::Shape>()); };
    b.source(id, source);
    runtime::PlacementState state;
    state.id = id;
    state.depth = id;
    b.key(2, 1, state);
  }
  return b.build();
}

void BM_EnterACrowdedFrame(benchmark::State& state) {
  auto stage = runtime::Stage::create();
  auto clip = std::make_shared<runtime::Clip>(crowdedFrame(static_cast<int>(state.range(0))));
  stage->addChild(clip);
  clip->construct();
  clip->afterConstruct();
  for (auto _ : state) {
    clip->gotoAndStop(2);
    state.PauseTiming();
    clip->gotoAndStop(1);
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EnterACrowdedFrame)->RangeMultiplier(2)->Range(500, 8000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
