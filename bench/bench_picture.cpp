// Saving the end screen's picture: one 1024 x 768 area of a cartoon scene drawn into a bitmap
// and encoded as JPEG at quality 85 through the picture output, as a press on save does; and
// the drawing alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game_engine/elements/Output.h"
#include "runtime/art/VectorArt.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/native/output/TurboJpegEncoder.h"
#include "runtime/native/render/CairoRenderer.h"
#include "runtime/services/Services.h"

namespace {

using namespace runtime;

std::vector<GradientStop> stops(uint32_t a, uint32_t b) { return {{0, Color::fromRgb(a)}, {1, Color::fromRgb(b)}}; }

ShapeItem outlined(Path p, Paint fill) {
  ShapeItem item;
  item.path = std::move(p);
  item.fill = std::move(fill);
  item.stroke = Paint::solid(Color::fromRgb(0x3A2A20));
  item.strokeStyle.width = 2.5;
  item.strokeStyle.join = LineJoin::Round;
  return item;
}

// A dressed figure of a few gradient paths with outlines, about 90 x 150 pixels.
std::shared_ptr<const VectorArt> figure(int seed) {
  uint32_t dress = 0x40A0E0 + static_cast<uint32_t>(seed * 0x1F3D5B) % 0x7F7F7F;
  std::vector<ShapeItem> items;
  Path body;
  body.moveTo(-35, 40);
  body.cubicTo(-40, 0, -20, -10, 0, -10);
  body.cubicTo(20, -10, 40, 0, 35, 40);
  body.quadTo(0, 55, -35, 40);
  body.close();
  items.push_back(outlined(body, Paint::linear(0, -10, 0, 50, stops(dress, dress / 2 & 0x7F7F7F))));
  Path head;
  head.addEllipse(0, -45, 28, 30);
  items.push_back(outlined(head, Paint::radial(-8, -55, 35, stops(0xFFE8D0, 0xE0A880))));
  Path hair;
  hair.moveTo(-30, -45);
  hair.cubicTo(-35, -90, 35, -90, 30, -45);
  hair.cubicTo(10, -70, -10, -70, -30, -45);
  hair.close();
  items.push_back(outlined(hair, Paint::linear(0, -80, 0, -45, stops(0x8B4513, 0x5A2D0C))));
  Path legs;
  legs.addRoundedRect(-25, 45, 20, 50, 8, 8);
  legs.addRoundedRect(5, 45, 20, 50, 8, 8);
  items.push_back(outlined(legs, Paint::linear(0, 45, 0, 95, stops(0x304080, 0x202850))));
  return VectorArt::make(std::move(items));
}

// Keeps nothing: the measure is the drawing and the encoding, not the disk.
class DiscardingSaveDialog : public output::SaveDialog {
 public:
  output::SaveResult save(const std::vector<std::uint8_t>& bytes, const std::string& name) override {
    last_bytes = bytes.size();
    return output::SaveResult::saved(name);
  }
  std::size_t last_bytes = 0;
};

struct EndScreen {
  StagePtr stage = Stage::create(1024, 768);
  ClipPtr screen = make<Clip>();

  EndScreen() {
    screen->addChild(std::make_shared<Shape>(std::make_shared<RectGraphic>(Rectangle{0, 0, 1024, 768}, 0xF4EEDC)));
    for (int i = 0; i < 70; ++i) {
      auto clip = make<DisplayContainer>();
      clip->addChild(std::make_shared<Shape>(figure(i % 12)));
      clip->setPosition(60 + (i % 10) * 100, 90 + (i / 10) * 100);
      if (i % 7 == 3) clip->setRotation(-12);
      screen->addChild(clip);
    }
    stage->addChild(screen);
  }
};

void BM_SavePicture1024x768(benchmark::State& state) {
  CairoRenderer::installBitmapDrawer();
  auto services = services::Services::headless();
  services.jpeg = std::make_shared<native::output::TurboJpegEncoder>();
  auto dialog = std::make_shared<DiscardingSaveDialog>();
  services.saveDialog = dialog;
  services::Services::install(std::move(services));
  EndScreen scene;
  for (auto _ : state) game_engine::elements::Output(scene.screen).save("Baby Party", Rectangle{0, 0, 1024, 768});
  state.counters["jpeg_bytes"] = static_cast<double>(dialog->last_bytes);
}
BENCHMARK(BM_SavePicture1024x768)->Unit(benchmark::kMillisecond);

void BM_DrawArea1024x768(benchmark::State& state) {
  CairoRenderer::installBitmapDrawer();
  EndScreen scene;
  for (auto _ : state) {
    auto bitmap = game_engine::elements::Output(scene.screen).drawArea(Rectangle{0, 0, 1024, 768});
    benchmark::DoNotOptimize(bitmap->pixels().data());
  }
}
BENCHMARK(BM_DrawArea1024x768)->Unit(benchmark::kMillisecond);

void BM_EncodeDrawnArea1024x768(benchmark::State& state) {
  CairoRenderer::installBitmapDrawer();
  EndScreen scene;
  auto bitmap = game_engine::elements::Output(scene.screen).drawArea(Rectangle{0, 0, 1024, 768});
  output::ImageView view{reinterpret_cast<const std::uint8_t*>(bitmap->pixels().data()), bitmap->width(),
                         bitmap->height(), bitmap->width() * 4, output::PixelLayout::Argb32Premultiplied};
  native::output::TurboJpegEncoder encoder;
  for (auto _ : state) benchmark::DoNotOptimize(encoder.encode(view, 85).bytes.data());
}
BENCHMARK(BM_EncodeDrawnArea1024x768)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
