// How a frame's cost grows with the size of the scene: a stage of N small items (a clip holding
// a dot of vector art), in rows of 100 under row clips or flat on the stage (the second
// argument, 1), rendered by the retained renderer. A
// frame is the loop's: the stage ticks, then renders. Still: nothing changes. Few moving: four
// items move a pixel. Reparenting: two items change rows. The cost of a frame should follow what
// changed, not N. Run: taskset -c 3 ./build/bench/bench_scene
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "runtime/art/VectorArt.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/native/render/CairoRenderer.h"

namespace {

using namespace runtime;

std::shared_ptr<const VectorArt> dot(int seed) {
  ShapeItem item;
  item.path.addEllipse(0, 0, 3, 3);
  item.fill = Paint::solid(Color::fromRgb(0x305080 + static_cast<uint32_t>(seed) * 0x0B1D27 % 0x7F7F7F));
  return std::make_shared<const VectorArt>(std::vector<ShapeItem>{item});
}

struct Crowd {
  StagePtr stage = Stage::create(1024, 768);
  std::vector<ClipPtr> rows;
  std::vector<ClipPtr> items;

  Crowd(int n, bool flat) {
    std::vector<std::shared_ptr<const VectorArt>> arts;
    for (int i = 0; i < 12; ++i) arts.push_back(dot(i));
    // Rows of 100 items 10 units apart; as many rows as fit, then over again slightly shifted.
    const int row_count = (n + 99) / 100;
    for (int r = 0; r < row_count; ++r) {
      auto row = make<Clip>();
      row->setPosition(8 + (r / 75) * 3, 5 + (r % 75) * 10);
      stage->addChild(row);
      rows.push_back(row);
    }
    for (int i = 0; i < n; ++i) {
      auto item = make<Clip>();
      item->addChild(std::make_shared<Shape>(arts[static_cast<std::size_t>(i % 12)]));
      item->setX((i % 100) * 10);
      auto& row = rows[static_cast<std::size_t>(i / 100)];
      if (flat) {
        item->setPosition(item->x() + row->x(), row->y());
        stage->addChild(item);
      } else {
        row->addChild(item);
      }
      items.push_back(item);
    }
  }
};

struct Loop {
  Crowd crowd;
  CairoRenderer renderer;
  std::size_t allocations_before = 0;

  explicit Loop(const benchmark::State& state) : crowd(static_cast<int>(state.range(0)), state.range(1) != 0) {
    // A few frames to settle: everything drawn, cached and at rest.
    for (int i = 0; i < 3; ++i) frame();
    renderer.resetStats();
    allocations_before = bench::allocations.load();
  }
  void frame() {
    crowd.stage->tick();
    renderer.render(*crowd.stage);
  }
  void report(benchmark::State& state) {
    state.counters["nodes"] = static_cast<double>(state.range(0));
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations.load() - allocations_before) / static_cast<double>(state.iterations());
    state.counters["rasterised_per_frame"] =
        static_cast<double>(renderer.stats().artRasterized) / static_cast<double>(state.iterations());
  }
};

void BM_StillFrame(benchmark::State& state) {
  Loop loop(state);
  for (auto _ : state) loop.frame();
  loop.report(state);
}
BENCHMARK(BM_StillFrame)->Name("SceneStillFrame")->ArgsProduct({{1000, 10000}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_FewMoving(benchmark::State& state) {
  Loop loop(state);
  const int n = static_cast<int>(state.range(0));
  int tick = 0;
  for (auto _ : state) {
    ++tick;
    double step = (tick / 20) % 2 ? -1 : 1;
    for (int i : {n / 7, n / 3, n / 2, n - 5}) {
      auto& item = loop.crowd.items[static_cast<std::size_t>(i)];
      item->setY(item->y() + step);
    }
    loop.frame();
  }
  loop.report(state);
}
BENCHMARK(BM_FewMoving)->Name("SceneFewMoving")->ArgsProduct({{1000, 10000}, {0, 1}})->Unit(benchmark::kMicrosecond);

// Two items taken from their row into another one and back, in turns.
void BM_Reparenting(benchmark::State& state) {
  Loop loop(state);
  const int n = static_cast<int>(state.range(0));
  auto& rows = loop.crowd.rows;
  ClipPtr a = loop.crowd.items[static_cast<std::size_t>(n / 4)], b = loop.crowd.items[static_cast<std::size_t>(n / 2)];
  ClipPtr home_a = rows[static_cast<std::size_t>(n / 4 / 100)], home_b = rows[static_cast<std::size_t>(n / 2 / 100)];
  bool away = false;
  for (auto _ : state) {
    away = !away;
    (away ? home_b : home_a)->addChild(a);
    (away ? home_a : home_b)->addChild(b);
    loop.frame();
  }
  loop.report(state);
}
BENCHMARK(BM_Reparenting)->Name("SceneReparenting")->Args({1000, 0})->Args({10000, 0})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
