// Draws one SVG file through the engine's importer and cairo painter at the size of a reference
// picture (rsvg-convert's PNG of the same file) and says how far the two are apart.
//
//   build/svg-compare FILE.svg REFERENCE.png [ENGINE.png]
//   build/svg-compare --pictures PICTURE.png REFERENCE.png
//
// The second form judges a picture another renderer drew by the same rule. Prints one line: "pass" or "differs" with the mean difference per channel and the share of
// pixels off by more than 64 in some channel, or "refused" with the importer's message.
// Exit status: 0 pass, 1 differs, 2 refused, 3 cannot read the reference.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/art/ArtError.h"
#include "runtime/art/svg/SvgImporter.h"
#include "runtime/native/render/CairoArtPainter.h"
#include "runtime/native/render/PngWriter.h"
#include "runtime/native/render/RasterSurface.h"

using namespace runtime;

namespace {

constexpr double kMaxMeanDifference = 1.0;
constexpr double kMaxShareOff = 0.005;
constexpr int kFarOff = 64;

// The document's user space onto a width x height picture, as a viewer shows the whole file: the
// viewBox fitted and centred (xMidYMid meet) into the root's own size (the picture's when it has
// none; a viewer rounds that size up to whole pixels), or user units as pixels.
Matrix pictureTransform(const SvgImporter& svg, int picture_width, int picture_height) {
  const Rectangle& vb = svg.viewBox();
  if (vb.width <= 0 || vb.height <= 0) return {};
  double width = svg.width() > 0 ? svg.width() : picture_width;
  double height = svg.height() > 0 ? svg.height() : picture_height;
  double s = std::min(width / vb.width, height / vb.height);
  double tx = (width - vb.width * s) / 2 - vb.x * s, ty = (height - vb.height * s) / 2 - vb.y * s;
  return {s, 0, 0, s, tx, ty};
}

Raster drawnByEngine(const SvgImporter& svg, int width, int height) {
  Raster raster(width, height);
  RasterSurface surface(raster);
  cairo_matrix_t m = CairoArtPainter::toCairo(pictureTransform(svg, width, height));
  cairo_transform(surface.context(), &m);
  CairoArtPainter::paint(surface.context(), *svg.document(), {});
  return raster;
}

// A PNG read into a raster of the reference's size (an empty raster when it cannot be read).
Raster readPicture(const char* path, int width, int height) {
  Raster raster(width, height);
  cairo_surface_t* picture = cairo_image_surface_create_from_png(path);
  if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
    RasterSurface surface(raster);
    cairo_set_operator(surface.context(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(surface.context(), picture, 0, 0);
    cairo_paint(surface.context());
  }
  cairo_surface_destroy(picture);
  return raster;
}

struct Difference {
  double mean = 0;
  double shareOff = 0;
};

// Both premultiplied ARGB32, as cairo keeps them.
Difference compare(const Raster& engine, cairo_surface_t* reference) {
  cairo_surface_flush(reference);
  const unsigned char* data = cairo_image_surface_get_data(reference);
  int stride = cairo_image_surface_get_stride(reference);
  double total = 0;
  long off = 0;
  for (int y = 0; y < engine.height; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<long>(y) * stride);
    for (int x = 0; x < engine.width; ++x) {
      uint32_t a = engine.pixel(x, y), b = row[x];
      int worst = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        total += d;
        worst = std::max(worst, d);
      }
      if (worst > kFarOff) ++off;
    }
  }
  double pixels = double(engine.width) * engine.height;
  return {total / (pixels * 4), off / pixels};
}

}  // namespace

int main(int argc, char** argv) {
  bool pictures = argc > 1 && std::string(argv[1]) == "--pictures";
  if (argc < 3 || (pictures && argc < 4)) {
    std::fprintf(stderr, "usage: svg-compare FILE.svg REFERENCE.png [ENGINE.png]\n"
                         "       svg-compare --pictures PICTURE.png REFERENCE.png\n");
    return 64;
  }
  const char* reference_path = pictures ? argv[3] : argv[2];
  cairo_surface_t* reference = cairo_image_surface_create_from_png(reference_path);
  if (cairo_surface_status(reference) != CAIRO_STATUS_SUCCESS ||
      cairo_image_surface_get_format(reference) != CAIRO_FORMAT_ARGB32) {
    std::printf("no-reference\n");
    return 3;
  }
  int width = cairo_image_surface_get_width(reference), height = cairo_image_surface_get_height(reference);
  int status = 0;
  try {
    Raster drawn = pictures ? readPicture(argv[2], width, height) : Raster();
    if (!pictures) {
      SvgImporter svg = *SvgImporter::open(argv[1]);
      drawn = drawnByEngine(svg, width, height);
      if (argc > 3) PngWriter::write(drawn, argv[3]);
    }
    Difference d = compare(drawn, reference);
    bool pass = d.mean <= kMaxMeanDifference && d.shareOff <= kMaxShareOff;
    std::printf("%s mean=%.3f off=%.3f%%\n", pass ? "pass" : "differs", d.mean, d.shareOff * 100);
    status = pass ? 0 : 1;
  } catch (const ArtError& e) {
    std::printf("refused %s\n", e.what());
    status = 2;
  }
  cairo_surface_destroy(reference);
  return status;
}
