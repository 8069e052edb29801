#include "runtime/web/RgbaPixels.h"

namespace runtime::web {

namespace {
uint32_t premultiplied(uint32_t c, uint32_t a) { return (c * a + 127) / 255; }
}  // namespace

std::vector<uint8_t> RgbaPixels::fromRaster(const Raster& raster, const PixelRect& area) {
  PixelRect r = area.intersection({0, 0, raster.width, raster.height});
  if (r.empty()) return {};
  std::vector<uint8_t> out(static_cast<size_t>(r.x1 - r.x0) * (r.y1 - r.y0) * 4);
  uint8_t* q = out.data();
  for (int y = r.y0; y < r.y1; ++y) {
    for (int x = r.x0; x < r.x1; ++x, q += 4) {
      uint32_t p = raster.pixel(x, y);
      uint32_t rgb = Raster::straightRgb(p);
      q[0] = static_cast<uint8_t>(rgb >> 16);
      q[1] = static_cast<uint8_t>(rgb >> 8);
      q[2] = static_cast<uint8_t>(rgb);
      q[3] = static_cast<uint8_t>(p >> 24);
    }
  }
  return out;
}

Raster RgbaPixels::toRaster(const uint8_t* rgba, int width, int height, int origin_x, int origin_y) {
  Raster raster(width, height, origin_x, origin_y);
  for (size_t i = 0; i < raster.pixels.size(); ++i) {
    const uint8_t* p = rgba + i * 4;
    uint32_t a = p[3];
    raster.pixels[i] = (a << 24) | (premultiplied(p[0], a) << 16) | (premultiplied(p[1], a) << 8) | premultiplied(p[2], a);
  }
  return raster;
}

}  // namespace runtime::web
