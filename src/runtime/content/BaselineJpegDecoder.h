#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace runtime {

// Decodes baseline JPEG (Huffman, 8-bit, grey or three components) with every read, table index
// and coefficient position checked; progressive, arithmetic, 12-bit, CMYK, truncated or corrupt
// files are refused with a reason. The same code runs in every build, so a picture decodes to the
// same pixels on the desktop and in the browser.
class BaselineJpegDecoder {
 public:
  explicit BaselineJpegDecoder(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}

  // Reads the markers up to the first scan: the picture's size. False with `reason` on a fault.
  bool readHeader(std::string& reason);
  int width() const { return width_; }
  int height() const { return height_; }
  // After readHeader: opaque pixels 0xFFRRGGBB, row by row. False with `reason` on a fault.
  bool decode(std::vector<uint32_t>& pixels, std::string& reason);

 private:
  struct Huffman {
    bool defined = false;
    std::array<int, 17> maxCode{};
    std::array<int, 17> valueOffset{};
    std::array<unsigned char, 256> values{};
  };
  struct Component {
    int id = 0, h = 1, v = 1, quant = 0, dcTable = 0, acTable = 0, predictor = 0;
    int blocksWide = 0, blocksHigh = 0;
    std::vector<unsigned char> plane;
  };

  void readMarkers();
  unsigned char byteAt(std::size_t at) const;
  int segmentLength();
  void readQuantTables(std::size_t end);
  void readHuffmanTables(std::size_t end);
  void readFrame(std::size_t end);
  void readScanHeader(std::size_t end);
  void decodeScan();
  void readRestartMarker();
  void decodeBlock(Component& c, int blockX, int blockY);
  int nextBit();
  int receive(int bits);
  int decodeHuffman(const Huffman& table);
  void toPixels(std::vector<uint32_t>& pixels) const;

  const std::vector<unsigned char>& bytes_;
  std::size_t at_ = 0;
  int width_ = 0, height_ = 0, maxH_ = 1, maxV_ = 1, restartInterval_ = 0;
  bool adobeRgb_ = false, headerRead_ = false;
  std::array<std::array<int, 64>, 4> quant_{};
  std::array<bool, 4> quantDefined_{};
  std::array<Huffman, 4> dc_{}, ac_{};
  std::vector<Component> components_;
  uint32_t bitBuffer_ = 0;
  int bitCount_ = 0;
};

}  // namespace runtime
