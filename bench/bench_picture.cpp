// Saving the end screen's picture: one 1024 x 768 area of a cartoon scene drawn into a bitmap
// and encoded as JPEG at quality 85 through the picture output, as a press on save does; and
// the drawing alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game_engine/elements/Output.h"
#include "CartoonFigure.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/native/output/TurboJpegEncoder.h"
#include "runtime/native/render/CairoRenderer.h"
#include "runtime/services/Services.h"

namespace {

using namespace runtime;

using bench::figure;

// Keeps nothing: the measure is the drawing and the encoding, not the disk.
class DiscardingSaveDialog : public output::SaveDialog {
 public:
  output::SaveResult save(const std::vector<std::uint8_t>& bytes, const std::string& name) override {
    last_bytes = bytes.size();
    return output::SaveResult::saved(name);
  }
  // Size of the latest JPEG, read after the timing loop for the jpeg_bytes counter.
  std::size_t last_bytes = 0;
};

// A plain background with 70 figures over it, in ten columns and seven rows. The figures hang
// under `screen` rather than directly on the stage, because `screen` is what the benchmarks hand
// to Output.
struct EndScreen {
  StagePtr stage = Stage::create(1024, 768);
  ClipPtr screen = make<Clip>();

  EndScreen() {
    screen->addChild(std::make_shared<Shape>(std::make_shared<RectGraphic>(Rectangle{0, 0, 1024, 768}, 0xF4EEDC)));
    for (int i = 0; i < 70; ++i) {
      auto clip = make<DisplayContainer>();
      clip->addChild(std::make_shared<Shape>(figure(i % 12)));
      // Integer division gives the row: figure 23 is in column 3 of row 2, at (360, 290).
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
  // Kept in a variable of its own because `services` is moved away at install, while the counter
  // still needs the dialog after the loop.
  auto dialog = std::make_shared<DiscardingSaveDialog>();
  services.saveDialog = dialog;
  services::Services::install(std::move(services));
  EndScreen scene;
  for (auto _ : state) game_engine::elements::Output(scene.screen).save("Baby Party", Rectangle{0, 0, 1024, 768});
  state.counters["jpeg_bytes"] = static_cast<double>(dialog->last_bytes);
}
BENCHMARK(BM_SavePicture1024x768)->Unit(benchmark::kMillisecond);

// The drawing share of the save above, on the same scene and area; no encoder or dialog takes
// part.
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
  // Drawn once before the loop, so only the encoding is timed.
  auto bitmap = game_engine::elements::Output(scene.screen).drawArea(Rectangle{0, 0, 1024, 768});
  // The view is built on a pointer into the bitmap's own pixels, so the bitmap has to outlive the
  // loop. The stride counts four bytes a pixel with no row padding: 1024 pixels make 4096 bytes.
  output::ImageView view{reinterpret_cast<const std::uint8_t*>(bitmap->pixels().data()), bitmap->width(),
                         bitmap->height(), bitmap->width() * 4, output::PixelLayout::Argb32Premultiplied};
  native::output::TurboJpegEncoder encoder;
  for (auto _ : state) benchmark::DoNotOptimize(encoder.encode(view, 85).bytes.data());
}
BENCHMARK(BM_EncodeDrawnArea1024x768)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
