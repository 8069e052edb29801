// Per-tick cost of aware entities: the frame-tick hook of each (delayed calls, then the
// frame-change check). Creation and the first ticks (creation check, first delayed calls) run
// before timing starts. Run: taskset -c 3 ./build/bench/bench_entity
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "AllocationCounter.h"
#include "game_engine/entity/Entity.h"
#include "runtime/display/Stage.h"

namespace {

struct Population {
  runtime::StagePtr stage = runtime::Stage::create();
  std::vector<std::shared_ptr<game_engine::entity::Entity>> entities;
  double heap_bytes_per_entity = 0;

  explicit Population(int n) {
    const std::size_t heap_before = mallinfo2().uordblks;
    entities.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      auto e = runtime::make<game_engine::entity::Entity>();
      stage->addChild(e);
      entities.push_back(e);
    }
    // Creation at the first tick, then ticks until nothing is due any more: a steady tick.
    for (int i = 0; i < 3; ++i) stage->tick();
    heap_bytes_per_entity = static_cast<double>(mallinfo2().uordblks - heap_before) / n;
  }
};

void reportPerEntity(benchmark::State& state, std::size_t allocations_before) {
  state.SetComplexityN(state.range(0));
  state.counters["per_entity"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_tick"] =
      static_cast<double>(bench::allocations.load() - allocations_before) / static_cast<double>(state.iterations());
}

// The frame-tick broadcast alone: what the entities cost per tick.
void BM_FrameTickBroadcast(benchmark::State& state) {
  Population population(static_cast<int>(state.range(0)));
  state.counters["heap_bytes_per_entity"] = population.heap_bytes_per_entity;
  const std::size_t allocations_before = bench::allocations.load();
  for (auto _ : state) runtime::FrameTicker::broadcast();
  reportPerEntity(state, allocations_before);
}
BENCHMARK(BM_FrameTickBroadcast)
    ->Name("FrameTickBroadcast")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// A whole stage tick (broadcast, clips advanced, pointer refreshed) with the entities on it.
void BM_StageTick(benchmark::State& state) {
  Population population(static_cast<int>(state.range(0)));
  const std::size_t allocations_before = bench::allocations.load();
  for (auto _ : state) population.stage->tick();
  reportPerEntity(state, allocations_before);
}
BENCHMARK(BM_StageTick)
    ->Name("StageTick")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
