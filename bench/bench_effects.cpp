// Per-frame cost of the pointer effects: a mouse trail following a moving pointer (its moves
// are tweens restarted every frame), a particle burst in flight, and the item buttons' glows.
// Run: ./build/bench/bench_effects
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "particles/MouseTrail.h"
#include "particles/Particle.h"
#include "particles/ParticleEmitter.h"
#include "runtime/display/Shape.h"
#include "runtime/render/GlowEffect.h"
#include "runtime/display/Stage.h"
#include "runtime/services/Services.h"

namespace {

const runtime::Class& pieceClass() {
  static runtime::Class& c = runtime::Class::define("bench.effects::Piece", &runtime::Clip::classInfo(), [] {
    return std::static_pointer_cast<runtime::Object>(std::make_shared<runtime::Clip>());
  });
  return c;
}

// One frame of a trail of N pieces (lag 2, moves over 3 frames) with the pointer moving.
void BM_MouseTrailFrame(benchmark::State& state) {
  runtime::services::Services::install(runtime::services::Services::headless());
  auto stage = runtime::Stage::create();
  auto trail = runtime::make<particles::MouseTrail>();
  trail->class_name = pieceClass().qualifiedName();
  trail->clones_number = static_cast<double>(state.range(0));
  trail->delay = 2;
  trail->_speed = 3;
  stage->addChild(trail);
  stage->tick();
  double x = 0;
  for (auto _ : state) {
    x = x > 1000 ? 0 : x + 7;
    stage->pointerMove(x, 300);
    stage->tick();
  }
  state.counters["per_piece"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MouseTrailFrame)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

// One frame of a burst of N particles in flight (relaunched whenever it has ended).
void BM_ParticleBurstFrame(benchmark::State& state) {
  runtime::services::Services::install(runtime::services::Services::headless());
  auto stage = runtime::Stage::create();
  auto screen = runtime::make<runtime::Clip>();
  auto surface = runtime::make<runtime::Clip>();
  surface->setName("glitzMask");
  surface->addChild(std::make_shared<runtime::Shape>(
      std::make_shared<runtime::RectGraphic>(runtime::Rectangle{0, 0, 1024, 768}, 0x000000)));
  screen->addChild(surface);
  auto emitter = runtime::make<particles::ParticleEmitter>();
  emitter->particleNumber = static_cast<int32_t>(state.range(0));
  emitter->particleName = "particle";
  auto model = runtime::make<particles::Particle>();
  model->setName("particle");
  emitter->addChild(model);
  screen->addChild(emitter);
  stage->addChild(screen);
  stage->tick();
  stage->pointerMove(500, 300);
  for (auto _ : state) {
    if (!emitter->stepping()) emitter->burst();
    stage->tick();
  }
  state.counters["per_particle"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticleBurstFrame)->Arg(20)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// An item button's layer at `side` pixels: an opaque rounded square with antialiased corners,
// in a margin of transparent pixels (the padding and the art's own empty border).
runtime::Raster buttonLayer(int side) {
  runtime::Raster r(side, side);
  const double margin = side * 0.08, corner = side * 0.2, lo = margin + corner, hi = side - margin - corner;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      double px = x + 0.5, py = y + 0.5;
      double dx = std::max({lo - px, 0.0, px - hi}), dy = std::max({lo - py, 0.0, py - hi});
      double cover = std::clamp(corner - std::hypot(dx, dy) + 0.5, 0.0, 1.0);
      auto a = static_cast<uint32_t>(std::lround(cover * 255));
      r.pixels()[static_cast<size_t>(y) * side + x] = (a << 24) | ((a * 230 / 255) << 16) | ((a * 120 / 255) << 8) | (a * 60 / 255);
    }
  return r;
}

// The buttons' glows (hover, pressed, category) on a layer of a button at pixel ratio 1 (110
// pixels) and 3 (330: the hover look drawn ahead on a tablet).
void BM_ButtonGlow(benchmark::State& state) {
  const runtime::GlowStyle styles[] = {{0xFFFFFF, 1, 10, 10, 4, 4, false, false},
                                       {0xFFFFFF, 1, 15, 15, 5, 5, false, false},
                                       {0xFFFFFF, 1, 25, 15, 3, 2, false, false}};
  const runtime::GlowStyle& style = styles[state.range(1)];
  runtime::Raster layer = buttonLayer(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(runtime::GlowEffect::apply(layer, style));
  state.SetLabel(state.range(1) == 0 ? "hover" : state.range(1) == 1 ? "pressed" : "category");
}
BENCHMARK(BM_ButtonGlow)->ArgsProduct({{110, 330}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
