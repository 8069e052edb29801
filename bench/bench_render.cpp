// Rendering a 1024 x 768 scene of ~70 clips of cartoon vector art (gradients, strokes, text,
// a few glows) with the retained renderer: the first frame, and frames of the loop (the stage
// ticks, then renders) with a few clips moving, with nothing changing, with everything composited
// again and with a dozen clips scaling. The real game's frames are in bench_game.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "CartoonFigure.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/native/render/CairoRenderer.h"
#include "runtime/native/render/PngWriter.h"

namespace {

using namespace runtime;

using bench::figure;

// The stage the benchmarks below render, with 70 figures in ten columns and seven rows. Rotation,
// tint, glow and label each follow a different modulus, so they fall on different clips and
// sometimes meet: clip 22 has both tint and glow, clip 31 both rotation and tint.
struct Scene {
  std::shared_ptr<Stage> stage = Stage::create(1024, 768);
  // In grid order, so a benchmark can pick its moving or scaling clips by index.
  std::vector<std::shared_ptr<DisplayContainer>> clips;

  Scene() {
    stage->setColor(0xF4EEDC);
    for (int i = 0; i < 70; ++i) {
      auto clip = make<DisplayContainer>();
      clip->addChild(std::make_shared<Shape>(figure(i % 12)));
      clip->setPosition(60 + (i % 10) * 100, 90 + (i / 10) * 100);
      if (i % 7 == 3) clip->setRotation(-12);
      if (i % 9 == 4) clip->setColorTransform(ColorTransform::tint(0xFFD0E0));
      if (i % 17 == 5) clip->setFilters({std::make_shared<GlowFilter>(0xFFCC00, 1, 10, 10, 2)});
      // The first clip of each row carries a label, seven in all.
      if (i % 10 == 0) {
        auto label = make<TextField>();
        TextFormat f;
        f.font = "VAG Rounded";
        f.size = 16;
        f.bold = true;
        f.color = 0xFFFFFF;
        label->setDefaultTextFormat(f);
        label->setBox(90, 24);
        label->setText("Item " + std::to_string(i));
        label->setPosition(-34, 8);
        clip->addChild(label);
      }
      stage->addChild(clip);
      clips.push_back(clip);
    }
  }
};

// One frame of the loop: the stage ticks (frame-tick broadcast, tweens, clips), then renders.
void frame(Scene& scene, CairoRenderer& renderer) {
  scene.stage->tick();
  renderer.render(*scene.stage);
}

void BM_FirstFrame(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    CairoRenderer renderer;
    renderer.render(*scene.stage);
    benchmark::DoNotOptimize(renderer.frame().pixels().data());
  }
  if (const char* png = std::getenv("BENCH_RENDER_PNG")) {
    CairoRenderer renderer;
    renderer.render(*scene.stage);
    PngWriter::write(renderer.frame(), png);
  }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond);

void BM_SteadyFrameFewClipsMoving(benchmark::State& state) {
  Scene scene;
  CairoRenderer renderer;
  renderer.render(*scene.stage);
  int tick = 0;
  for (auto _ : state) {
    ++tick;
    for (int i : {2, 23, 41, 66}) scene.clips[i]->setX(scene.clips[i]->x() + ((tick / 20) % 2 ? -1.5 : 1.5));
    frame(scene, renderer);
  }
  state.counters["rasterised"] = static_cast<double>(renderer.stats().artRasterized);
}
BENCHMARK(BM_SteadyFrameFewClipsMoving)->Unit(benchmark::kMillisecond);

// A frame of the loop in which nothing on the stage changes: the tick, and a render that finds
// nothing to do (the still dress-up of the real game is bench_game's DressupStill).
void BM_UnchangedFrame(benchmark::State& state) {
  Scene scene;
  CairoRenderer renderer;
  renderer.render(*scene.stage);
  for (auto _ : state) frame(scene, renderer);
  state.counters["unchanged_renders"] =
      static_cast<double>(renderer.stats().framesUnchanged) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMillisecond);

// Everything cached, the whole stage composited again: the cost floor of a busy frame.
void BM_FullCompositeFromCache(benchmark::State& state) {
  Scene scene;
  CairoRenderer renderer;
  renderer.render(*scene.stage);
  for (auto _ : state) {
    renderer.invalidateAll();
    frame(scene, renderer);
  }
}
BENCHMARK(BM_FullCompositeFromCache)->Unit(benchmark::kMillisecond);

void BM_DozenClipsScaling(benchmark::State& state) {
  Scene scene;
  CairoRenderer renderer;
  renderer.render(*scene.stage);
  int tick = 0;
  for (auto _ : state) {
    ++tick;
    double s = 1 + 0.15 * std::sin(tick * 0.1);
    for (int i = 0; i < 12; ++i) {
      scene.clips[i * 5]->setScaleX(s);
      scene.clips[i * 5]->setScaleY(s);
    }
    frame(scene, renderer);
  }
  state.counters["rasterised"] = static_cast<double>(renderer.stats().artRasterized);
  state.counters["composited_px"] = renderer.stats().changedArea / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DozenClipsScaling)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
