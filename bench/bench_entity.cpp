// Per-tick cost of aware entities: the two frame-tick handlers of each (delayed calls, then the
// frame-change check). Run: ./build/bench/bench_entity
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "game_engine/entity/Entity.h"
#include "runtime/display/Stage.h"

namespace {

std::vector<std::shared_ptr<game_engine::entity::Entity>> populate(runtime::Stage& stage, int n) {
  std::vector<std::shared_ptr<game_engine::entity::Entity>> entities;
  entities.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    auto e = runtime::make<game_engine::entity::Entity>();
    stage.addChild(e);
    entities.push_back(e);
  }
  stage.tick();  // creation; they stay aware with the default settings
  return entities;
}

// The frame-tick broadcast alone: what the entities cost per tick.
void BM_FrameTickBroadcast(benchmark::State& state) {
  auto stage = runtime::Stage::create();
  std::size_t heap_before = mallinfo2().uordblks;
  auto entities = populate(*stage, static_cast<int>(state.range(0)));
  state.counters["heap_bytes_per_entity"] =
      static_cast<double>(mallinfo2().uordblks - heap_before) / static_cast<double>(state.range(0));
  for (auto _ : state) runtime::FrameTicker::broadcast();
  state.SetComplexityN(state.range(0));
  state.counters["per_entity"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameTickBroadcast)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

// A whole stage tick (broadcast, clips advanced, pointer refreshed) with the entities on it.
void BM_StageTick(benchmark::State& state) {
  auto stage = runtime::Stage::create();
  auto entities = populate(*stage, static_cast<int>(state.range(0)));
  for (auto _ : state) stage->tick();
  state.SetComplexityN(state.range(0));
  state.counters["per_entity"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StageTick)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
