// Saving a picture of the stage: JPEG encoding of a 1024 x 768 frame, and encoding plus the
// whole-or-nothing write into a folder.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "runtime/native/output/FolderSaveDialog.h"
#include "runtime/native/output/TurboJpegEncoder.h"

namespace {

// A cartoon-like frame: a gradient sky and a few hundred soft, outlined blobs.
struct Frame {
  Frame() {
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768);
    cairo_t* cr = cairo_create(surface);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 768);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.55, 0.8, 1.0);
    cairo_pattern_add_color_stop_rgb(sky, 1, 1.0, 0.85, 0.9);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so this only gives up ours.
    cairo_pattern_destroy(sky);
    // The fixed seed makes repeated runs of one build encode the same picture, so their times and
    // sizes can be compared.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 300; ++i) {
      double x = u(random) * 1024, y = u(random) * 768, r = 8 + u(random) * 60;
      cairo_arc(cr, x, y, r, 0, 6.2832);
      cairo_set_source_rgba(cr, u(random), u(random), u(random), 0.9);
      // Keeps the circle as the current path for the outline; the stroke below then clears it, or
      // the next arc would be joined to this one by a line.
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, 3);
      cairo_set_source_rgb(cr, 0.2, 0.1, 0.1);
      cairo_stroke(cr);
    }
    cairo_destroy(cr);
    // Cairo requires pending drawing to be flushed before the pixels are read directly, as view()
    // does.
    cairo_surface_flush(surface);
  }
  ~Frame() { cairo_surface_destroy(surface); }
  // Borrows the surface's pixels, so the view is valid only while the Frame lives. The stride is
  // asked from cairo, which decides the row length.
  runtime::output::ImageView view() const {
    return {cairo_image_surface_get_data(surface), 1024, 768, cairo_image_surface_get_stride(surface),
            runtime::output::PixelLayout::Argb32Premultiplied};
  }
  // Owned by the Frame and released in its destructor, so a Frame must not be copied.
  cairo_surface_t* surface;
};

void BM_JpegEncode1024x768(benchmark::State& state) {
  Frame frame;
  runtime::native::output::TurboJpegEncoder encoder;
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto result = encoder.encode(frame.view(), static_cast<int>(state.range(0)));
    bytes = result.bytes.size();
    benchmark::DoNotOptimize(result.bytes.data());
  }
  state.counters["jpeg_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_JpegEncode1024x768)->Arg(85)->Unit(benchmark::kMillisecond);

void BM_EncodeAndSave1024x768(benchmark::State& state) {
  Frame frame;
  runtime::native::output::TurboJpegEncoder encoder;
  auto dir = std::filesystem::temp_directory_path() / "dressup-bench-save";
  // The numbering restarts at 0 whenever the benchmark function is called, so files left from an
  // earlier call are cleared first.
  std::filesystem::remove_all(dir);
  runtime::native::output::FolderSaveDialog dialog(dir.string());
  int n = 0;
  for (auto _ : state) {
    auto jpeg = encoder.encode(frame.view());
    // A new name on each pass, bench0.jpg and then bench1.jpg, so no save meets a file from an
    // earlier pass.
    auto saved = dialog.save(jpeg.bytes, "bench" + std::to_string(n++) + ".jpg");
    if (!saved.ok()) state.SkipWithError(saved.reason.c_str());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_EncodeAndSave1024x768)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
