// Rendering a 1024 x 768 scene of ~70 clips of cartoon vector art (gradients, strokes, text,
// a few glows) with the retained renderer: the first frame, a steady frame with a few clips
// moving, an unchanged frame, and a frame where a dozen clips scale.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "runtime/art/VectorArt.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/native/render/CairoRenderer.h"
#include "runtime/native/render/PngWriter.h"

namespace {

using namespace runtime;

std::vector<GradientStop> stops(uint32_t a, uint32_t b) { return {{0, Color::fromRgb(a)}, {1, Color::fromRgb(b)}}; }

ShapeItem outlined(Path p, Paint fill, double stroke_width = 2.5) {
  ShapeItem item;
  item.path = std::move(p);
  item.fill = std::move(fill);
  item.stroke = Paint::solid(Color::fromRgb(0x3A2A20));
  item.strokeStyle.width = stroke_width;
  item.strokeStyle.join = LineJoin::Round;
  item.strokeStyle.cap = LineCap::Round;
  return item;
}

// A small cartoon figure of about nine paths, about 90 x 150 pixels, in the colours of `seed`.
std::shared_ptr<const VectorArt> figure(int seed) {
  uint32_t shirt = 0x40A0E0 + static_cast<uint32_t>(seed * 0x1F3D5B) % 0x7F7F7F;
  std::vector<ShapeItem> items;
  Path body;
  body.moveTo(-35, 40);
  body.cubicTo(-40, 0, -20, -10, 0, -10);
  body.cubicTo(20, -10, 40, 0, 35, 40);
  body.quadTo(0, 55, -35, 40);
  body.close();
  items.push_back(outlined(body, Paint::linear(0, -10, 0, 50, stops(shirt, shirt / 2 & 0x7F7F7F))));
  Path head;
  head.addEllipse(0, -45, 28, 30);
  Paint skin = Paint::radial(-8, -55, 35, stops(0xFFE8D0, 0xE0A880));
  items.push_back(outlined(head, skin));
  Path hair;
  hair.moveTo(-30, -45);
  hair.cubicTo(-35, -90, 35, -90, 30, -45);
  hair.cubicTo(20, -60, 10, -70, 0, -62);
  hair.cubicTo(-10, -70, -20, -60, -30, -45);
  hair.close();
  items.push_back(outlined(hair, Paint::linear(0, -80, 0, -45, stops(0x8B4513, 0x5A2D0C))));
  for (int side : {-1, 1}) {
    Path eye;
    eye.addEllipse(side * 10, -45, 5, 7);
    items.push_back(outlined(eye, Paint::solid(Color::fromRgb(0xFFFFFF)), 1.5));
    Path pupil;
    pupil.addEllipse(side * 10 + 1, -44, 2.5, 3.5);
    ShapeItem p;
    p.path = pupil;
    p.fill = Paint::solid(Color::fromRgb(0x202020));
    items.push_back(p);
  }
  Path mouth;
  mouth.moveTo(-8, -30);
  mouth.quadTo(0, -24, 8, -30);
  ShapeItem m;
  m.path = mouth;
  m.stroke = Paint::solid(Color::fromRgb(0xA03030));
  m.strokeStyle.width = 2;
  m.strokeStyle.cap = LineCap::Round;
  items.push_back(m);
  Path legs;
  legs.addRoundedRect(-25, 45, 20, 50, 8, 8);
  legs.addRoundedRect(5, 45, 20, 50, 8, 8);
  items.push_back(outlined(legs, Paint::linear(0, 45, 0, 95, stops(0x304080, 0x202850))));
  return VectorArt::make(std::move(items));
}

struct Scene {
  std::shared_ptr<Stage> stage = Stage::create(1024, 768);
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

void BM_FirstFrame(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    CairoRenderer renderer;
    renderer.render(*scene.stage);
    benchmark::DoNotOptimize(renderer.frame().pixels.data());
  }
  if (const char* png = std::getenv("BENCH_RENDER_PNG")) {
    CairoRenderer renderer;
    renderer.render(*scene.stage);
    std::string error;
    PngWriter::write(renderer.frame(), png, error);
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
    renderer.render(*scene.stage);
  }
  state.counters["rasterised"] = static_cast<double>(renderer.stats().artRasterized);
}
BENCHMARK(BM_SteadyFrameFewClipsMoving)->Unit(benchmark::kMillisecond);

void BM_UnchangedFrame(benchmark::State& state) {
  Scene scene;
  CairoRenderer renderer;
  renderer.render(*scene.stage);
  for (auto _ : state) renderer.render(*scene.stage);
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMillisecond);

// Everything cached, the whole stage composited again: the cost floor of a busy frame.
void BM_FullCompositeFromCache(benchmark::State& state) {
  Scene scene;
  CairoRenderer renderer;
  renderer.render(*scene.stage);
  for (auto _ : state) {
    renderer.invalidateAll();
    renderer.render(*scene.stage);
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
    renderer.render(*scene.stage);
  }
  state.counters["rasterised"] = static_cast<double>(renderer.stats().artRasterized);
  state.counters["composited_px"] = renderer.stats().changedArea / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DozenClipsScaling)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
