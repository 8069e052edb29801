#include "runtime/content/BitmapDecoder.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace runtime {

BitmapDataPtr BitmapDecoder::decodePng(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read '" + path + "'";
    return nullptr;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  int w = 0, h = 0, channels = 0;
  unsigned char* rgba = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!rgba) {
    error = "'" + path + "' is not a PNG image we can read (" + std::string(stbi_failure_reason()) + ")";
    return nullptr;
  }
  auto data = std::make_shared<BitmapData>(w, h, true, 0);
  BitmapData::classInfo().prepare(*data);
  std::vector<uint32_t>& px = data->pixels();
  for (std::size_t i = 0; i < px.size(); ++i) {
    const unsigned char* p = rgba + i * 4;
    px[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
  }
  stbi_image_free(rgba);
  return data;
}

}  // namespace runtime
