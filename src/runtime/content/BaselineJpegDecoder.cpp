/*
 * Decodes a grey or three-component Huffman-coded JPEG with 8-bit samples into 0xAARRGGBB pixels.
 * readHeader walks the segments up to the scan, filling the tables and components; decode then
 * reads the bit stream block by block into one plane per component, and toPixels enlarges the
 * planes and converts the colours. The position at_ runs on from header to scan and is not
 * rewound, so one successful readHeader must come before decode and serves a single run. Faults
 * are thrown as JpegFault from any depth, and the two public methods turn them into false and a
 * reason.
 */
#include "runtime/content/BaselineJpegDecoder.h"

#include <algorithm>
#include <cmath>

namespace runtime {

namespace {

struct JpegFault {
  std::string reason;
};

[[noreturn]] void refuse(const std::string& reason) { throw JpegFault{reason}; }

// From a coefficient's place in the file's order to its index in the block stored row by row:
// place 2 is index 8, the start of the second row.
constexpr std::array<int, 64> kZigzag = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                         12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                         35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                         58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// cos((2x + 1) u pi / 16) scaled by C(u) / 2, for the inverse transform's rows and columns.
const std::array<std::array<float, 8>, 8>& idctBasis() {
  // Indexed by sample position, then frequency. Each of the two passes brings a factor of 1/2,
  // which makes up the 1/4 of the two-dimensional transform.
  static const auto basis = [] {
    std::array<std::array<float, 8>, 8> b{};
    for (int x = 0; x < 8; ++x)
      for (int u = 0; u < 8; ++u)
        b[x][u] = float((u == 0 ? std::sqrt(0.5) : 1.0) * 0.5 * std::cos((2 * x + 1) * u * M_PI / 16));
    return b;
  }();
  return basis;
}

// Clamped before it is rounded: a corrupt block's sums may lie far outside any integer's range.
unsigned char clampByte(float v) { return static_cast<unsigned char>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

}  // namespace

bool BaselineJpegDecoder::readHeader(std::string& reason) {
  try {
    readMarkers();
    // Set only once all the segments were read, so decode refuses to run after a failed header.
    headerRead_ = true;
    return true;
  } catch (const JpegFault& fault) {
    reason = fault.reason;
    return false;
  }
}

bool BaselineJpegDecoder::decode(std::vector<uint32_t>& pixels, std::string& reason) {
  if (!headerRead_) {
    reason = "the header was not read";
    return false;
  }
  try {
    decodeScan();
    toPixels(pixels);
    return true;
  } catch (const JpegFault& fault) {
    reason = fault.reason;
    return false;
  }
}

unsigned char BaselineJpegDecoder::byteAt(std::size_t at) const {
  if (at >= bytes_.size()) refuse("the file ends early");
  return bytes_[at];
}

// The length of the segment whose marker was just read; at_ moves past the length field.
int BaselineJpegDecoder::segmentLength() {
  // The length counts its own two bytes, hence the minimum of 2 and the subtraction: a stored 67
  // leaves 65 bytes of content.
  int length = (byteAt(at_) << 8) | byteAt(at_ + 1);
  if (length < 2 || at_ + std::size_t(length) > bytes_.size()) refuse("a segment runs past the end of the file");
  at_ += 2;
  return length - 2;
}

// From the start of the file to the first scan's data: every table the scan needs must come first.
void BaselineJpegDecoder::readMarkers() {
  if (byteAt(0) != 0xFF || byteAt(1) != 0xD8) refuse("not a JPEG file");
  at_ = 2;
  for (;;) {
    if (byteAt(at_) != 0xFF) refuse("a marker was expected at byte " + std::to_string(at_));
    while (byteAt(at_) == 0xFF) ++at_;
    // Any number of 0xFF bytes may fill the space before a marker; the first other byte is its
    // code.
    const unsigned char marker = byteAt(at_++);
    if (marker == 0xD9) refuse("the file ends before its picture");
    // Restart markers carry no length, so reading one here would swallow bytes of what follows.
    if (marker >= 0xD0 && marker <= 0xD7) continue;
    const std::size_t length = std::size_t(segmentLength());
    const std::size_t end = at_ + length;
    if (marker == 0xDB) {
      readQuantTables(end);
    } else if (marker == 0xC4) {
      readHuffmanTables(end);
    } else if (marker == 0xC0 || marker == 0xC1) {
      readFrame(end);
    } else if (marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE) {
      refuse("a progressive JPEG; save it as baseline JPEG or PNG");
    } else if ((marker >= 0xC3 && marker <= 0xCF) && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      refuse("a lossless, hierarchical or arithmetic-coded JPEG; save it as baseline JPEG or PNG");
    } else if (marker == 0xDD) {
      if (end - at_ < 2) refuse("a restart interval segment is too short");
      restartInterval_ = (byteAt(at_) << 8) | byteAt(at_ + 1);
    } else if (marker == 0xEE && end - at_ >= 12 && std::equal(bytes_.begin() + long(at_), bytes_.begin() + long(at_) + 5, "Adobe")) {
      // In this Adobe segment a transform byte of 0 says the components were stored without
      // conversion, so three of them are taken as red, green and blue.
      adobeRgb_ = byteAt(at_ + 11) == 0;
    } else if (marker == 0xDA) {
      readScanHeader(end);
      // Leaves at_ on the first byte of the coded picture data, where nextBit starts.
      at_ = end;
      return;
    }
    // Goes to the declared end, wherever a reader stopped, which also steps over segments that are
    // not handled.
    at_ = end;
  }
}

void BaselineJpegDecoder::readQuantTables(std::size_t end) {
  while (at_ < end) {
    // The high half tells the size of an entry (0 for one byte, 1 for two) and the low half the
    // table's number. One segment may hold several tables, hence the loop.
    const int precision = byteAt(at_) >> 4, id = byteAt(at_) & 15;
    ++at_;
    if (id > 3 || precision > 1) refuse("a quantization table is malformed");
    if (at_ + std::size_t(64 << precision) > end) refuse("a quantization table runs past its segment");
    for (int i = 0; i < 64; ++i) {
      int value = precision ? (byteAt(at_) << 8) | byteAt(at_ + 1) : byteAt(at_);
      at_ += std::size_t(1 + precision);
      // Stored in block order, so decodeBlock can use one index for a coefficient and its divisor.
      quant_[std::size_t(id)][std::size_t(kZigzag[std::size_t(i)])] = value;
    }
    quantDefined_[std::size_t(id)] = true;
  }
}

// Canonical codes: for each length, the largest code and where its values start.
void BaselineJpegDecoder::readHuffmanTables(std::size_t end) {
  while (at_ < end) {
    const int kind = byteAt(at_) >> 4, id = byteAt(at_) & 15;
    if (kind > 1 || id > 3) refuse("a Huffman table is malformed");
    if (at_ + 17 > end) refuse("a Huffman table runs past its segment");
    Huffman& table = kind == 0 ? dc_[std::size_t(id)] : ac_[std::size_t(id)];
    std::array<int, 17> counts{};
    int total = 0;
    for (int len = 1; len <= 16; ++len) total += counts[std::size_t(len)] = byteAt(at_ + std::size_t(len));
    at_ += 17;
    if (total > 256 || at_ + std::size_t(total) > end) refuse("a Huffman table runs past its segment");
    int code = 0, index = 0;
    for (int len = 1; len <= 16; ++len) {
      // Taken before this length's codes are counted, so that code + offset is the index of the
      // value. With two codes of length 2 and one of length 3, the latter is 100 (4), its offset
      // is 2 - 4 = -2, and it finds values[2].
      table.valueOffset[std::size_t(len)] = index - code;
      code += counts[std::size_t(len)];
      index += counts[std::size_t(len)];
      // The code is already one past the last one used, so being equal to 1 << len is a full table
      // and still allowed; length 1 holds two codes at most.
      if (code > (1 << len)) refuse("a Huffman table has more codes than fit");
      // With -1 no code compares as small enough, so decodeHuffman moves on to the next length.
      table.maxCode[std::size_t(len)] = counts[std::size_t(len)] ? code - 1 : -1;
      code <<= 1;
    }
    for (int i = 0; i < total; ++i) table.values[std::size_t(i)] = byteAt(at_ + std::size_t(i));
    at_ += std::size_t(total);
    table.defined = true;
  }
}

void BaselineJpegDecoder::readFrame(std::size_t end) {
  // Filled components are the sign that a frame was read; readScanHeader relies on the same test.
  if (!components_.empty()) refuse("more than one frame");
  if (end - at_ < 6) refuse("the frame header is too short");
  if (byteAt(at_) != 8) refuse("samples of " + std::to_string(byteAt(at_)) + " bits; only 8-bit JPEG is read");
  height_ = (byteAt(at_ + 1) << 8) | byteAt(at_ + 2);
  width_ = (byteAt(at_ + 3) << 8) | byteAt(at_ + 4);
  const int count = byteAt(at_ + 5);
  at_ += 6;
  if (width_ == 0 || height_ == 0) refuse("the picture has no width or height");
  if (count != 1 && count != 3) refuse(std::to_string(count) + " colour components; only grey and colour JPEG are read");
  if (end - at_ < std::size_t(count) * 3) refuse("the frame header is too short");
  for (int i = 0; i < count; ++i) {
    Component c;
    c.id = byteAt(at_);
    c.h = byteAt(at_ + 1) >> 4;
    c.v = byteAt(at_ + 1) & 15;
    c.quant = byteAt(at_ + 2);
    at_ += 3;
    if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4 || c.quant > 3) refuse("a component's sampling or table is malformed");
    if (count == 1) c.h = c.v = 1;  // one component: each block is its own unit
    components_.push_back(c);
  }
  for (const Component& c : components_) maxH_ = std::max(maxH_, c.h), maxV_ = std::max(maxV_, c.v);
  // The scan layout is kept to whole ratios: factors 3 and 2 along one axis are refused, since 3 %
  // 2 is 1.
  for (const Component& c : components_)
    if (maxH_ % c.h || maxV_ % c.v) refuse("a component's sampling does not divide the frame's");
}

void BaselineJpegDecoder::readScanHeader(std::size_t end) {
  if (components_.empty()) refuse("a scan comes before the frame header");
  if (end - at_ < 1) refuse("the scan header is too short");
  const std::size_t count = byteAt(at_++);
  // decodeScan reads a single scan with all the components interleaved, so a scan of just some
  // would leave planes unfilled.
  if (count != components_.size()) refuse("a scan of only some components; save it as baseline JPEG or PNG");
  // Two bytes per component and three closing ones, which are not looked at; the caller jumps to
  // the segment's end.
  if (end - at_ < count * 2 + 3) refuse("the scan header is too short");
  for (std::size_t i = 0; i < count; ++i) {
    const int id = byteAt(at_), tables = byteAt(at_ + 1);
    at_ += 2;
    auto c = std::find_if(components_.begin(), components_.end(), [&](const Component& k) { return k.id == id; });
    if (c == components_.end()) refuse("a scan names a component the frame does not have");
    c->dcTable = tables >> 4;
    c->acTable = tables & 15;
    // Tested here once, so decodeBlock can use the tables without asking again.
    if (c->dcTable > 3 || c->acTable > 3 || !dc_[std::size_t(c->dcTable)].defined || !ac_[std::size_t(c->acTable)].defined)
      refuse("a scan uses a Huffman table that is not defined");
    if (!quantDefined_[std::size_t(c->quant)]) refuse("a component uses a quantization table that is not defined");
  }
}

// Bits of the entropy-coded data; a stuffed 0xFF 0x00 is one 0xFF. Reaching a marker or the end
// of the file while bits are still needed means the data is cut short.
int BaselineJpegDecoder::nextBit() {
  if (bitCount_ == 0) {
    if (at_ >= bytes_.size()) refuse("the file ends inside the picture");
    unsigned char byte = bytes_[at_];
    if (byte == 0xFF) {
      if (byteAt(at_ + 1) != 0x00) refuse("the picture's data ends early");
      ++at_;
    }
    ++at_;
    bitBuffer_ = byte;
    bitCount_ = 8;
  }
  // Bits come highest first: the count of those left is also the shift that brings the next one
  // down.
  --bitCount_;
  return int((bitBuffer_ >> bitCount_) & 1);
}

int BaselineJpegDecoder::receive(int bits) {
  int value = 0;
  for (int i = 0; i < bits; ++i) value = (value << 1) | nextBit();
  return value;
}

int BaselineJpegDecoder::decodeHuffman(const Huffman& table) {
  int code = 0;
  for (int len = 1; len <= 16; ++len) {
    code = (code << 1) | nextBit();
    // A value above the largest code of its length can only be the beginning of a longer code, so
    // reading one more bit is right until this holds.
    if (code <= table.maxCode[std::size_t(len)]) return table.values[std::size_t(code + table.valueOffset[std::size_t(len)])];
  }
  refuse("the picture's data holds a code no table has");
}

void BaselineJpegDecoder::readRestartMarker() {
  // The bits left of the last byte are padding before the marker and must not be read as picture
  // data.
  bitCount_ = 0;
  if (byteAt(at_) != 0xFF) refuse("a restart marker is missing");
  while (byteAt(at_) == 0xFF) ++at_;
  const unsigned char marker = byteAt(at_++);
  if (marker < 0xD0 || marker > 0xD7) refuse("a restart marker is missing");
  // DC values are coded as differences, and after a restart these count from zero again.
  for (Component& c : components_) c.predictor = 0;
}

void BaselineJpegDecoder::decodeScan() {
  // Rounded up to whole units of 8 * maxH_ pixels: a width of 17 with maxH_ 2 needs (17 + 15) / 16
  // = 2 units.
  const int mcusWide = (width_ + 8 * maxH_ - 1) / (8 * maxH_);
  const int mcusHigh = (height_ + 8 * maxV_ - 1) / (8 * maxV_);
  for (Component& c : components_) {
    c.blocksWide = mcusWide * c.h;
    c.blocksHigh = mcusHigh * c.v;
    // Covers whole units, so it may be larger than the picture; blocks that overhang the right and
    // bottom edges still have a place to be written.
    c.plane.assign(std::size_t(c.blocksWide) * 8 * std::size_t(c.blocksHigh) * 8, 0);
  }
  const int total = mcusWide * mcusHigh;
  for (int mcu = 0; mcu < total; ++mcu) {
    // No marker stands before the first unit, and since the test comes ahead of a unit, none is
    // expected after the last.
    if (restartInterval_ && mcu && mcu % restartInterval_ == 0) readRestartMarker();
    const int mx = mcu % mcusWide, my = mcu / mcusWide;
    // This is the order of the blocks in the stream: component by component, each unit's blocks
    // row by row. Every block starts at the bit where the one before it stopped, so the order
    // cannot change.
    for (Component& c : components_)
      for (int by = 0; by < c.v; ++by)
        for (int bx = 0; bx < c.h; ++bx) decodeBlock(c, mx * c.h + bx, my * c.v + by);
  }
}

void BaselineJpegDecoder::decodeBlock(Component& c, int blockX, int blockY) {
  // Starts as zeros, so coefficients that are skipped or cut off by an early end need no writing.
  std::array<float, 64> coef{};
  const std::array<int, 64>& q = quant_[std::size_t(c.quant)];
  const int dcBits = decodeHuffman(dc_[std::size_t(c.dcTable)]);
  if (dcBits > 11) refuse("the picture's data is corrupt (a DC difference too large)");
  // A leading 0 bit marks a negative value: in 3 bits, 101 stays 5, while 010 becomes 2 - 8 + 1 =
  // -5. Zero bits give 0 and avoid a shift by -1.
  auto extend = [](int value, int bits) { return bits && value < (1 << (bits - 1)) ? value - (1 << bits) + 1 : value; };
  c.predictor += extend(receive(dcBits), dcBits);
  // The predictor carries over from block to block, so without a bound corrupt data could make it
  // grow without end.
  if (c.predictor < -2048 || c.predictor > 2047) refuse("the picture's data is corrupt (a DC value out of range)");
  coef[0] = float(c.predictor) * float(q[0]);
  for (int k = 1; k < 64;) {
    const int rs = decodeHuffman(ac_[std::size_t(c.acTable)]);
    // The high half counts the zeros to skip and the low half the bits of the value: 0x23 skips
    // two and reads three bits.
    const int run = rs >> 4, bits = rs & 15;
    if (bits == 0) {
      // Without value bits, a run of 15 stands for sixteen zeros, and any other ends the block.
      if (run != 15) break;
      k += 16;
      continue;
    }
    k += run;
    // Has to come before the lookup below, because a run can carry k past the 64 entries of
    // kZigzag.
    if (k > 63 || bits > 10) refuse("the picture's data is corrupt (a coefficient out of its block)");
    const std::size_t at = std::size_t(kZigzag[std::size_t(k)]);
    coef[at] = float(extend(receive(bits), bits)) * float(q[at]);
    ++k;
  }
  // Separable inverse transform: columns, then rows.
  const auto& b = idctBasis();
  // Two passes of 8 products per sample take 1024 multiplications, where the direct sum over 64
  // coefficients would take 4096.
  std::array<float, 64> columns{};
  for (int u = 0; u < 8; ++u)
    for (int y = 0; y < 8; ++y) {
      float sum = 0;
      for (int v = 0; v < 8; ++v) sum += b[std::size_t(y)][std::size_t(v)] * coef[std::size_t(v * 8 + u)];
      columns[std::size_t(y * 8 + u)] = sum;
    }
  const std::size_t stride = std::size_t(c.blocksWide) * 8;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      float sum = 0;
      for (int u = 0; u < 8; ++u) sum += b[std::size_t(x)][std::size_t(u)] * columns[std::size_t(y * 8 + u)];
      // Samples are coded around zero; adding 128 brings them back to 0..255.
      c.plane[(std::size_t(blockY) * 8 + std::size_t(y)) * stride + std::size_t(blockX) * 8 + std::size_t(x)] = clampByte(sum + 128);
    }
}

// A component sampled more coarsely than the frame is interpolated between its samples' centres
// (as libjpeg's smooth upsampling does), clamped at the edges of the area it covers.
void BaselineJpegDecoder::toPixels(std::vector<uint32_t>& pixels) const {
  pixels.assign(std::size_t(width_) * std::size_t(height_), 0);
  auto at = [](const Component& c, int x, int y) {
    return float(c.plane[std::size_t(y) * std::size_t(c.blocksWide) * 8 + std::size_t(x)]);
  };
  auto sample = [&](const Component& c, int x, int y) {
    // At full resolution a pixel falls exactly on a sample, so there is nothing to blend.
    if (c.h == maxH_ && c.v == maxV_) return at(c, x, y);
    // The last sample that belongs to the picture, leaving out the padding of the units: width 17
    // at half resolution gives (17 + 1) / 2 - 1 = 8.
    const int lastX = (width_ * c.h + maxH_ - 1) / maxH_ - 1, lastY = (height_ * c.v + maxV_ - 1) / maxV_ - 1;
    // Measured between centres: at half resolution pixel 3 lies at 3.5 / 2 - 0.5 = 1.25, so it
    // takes 3/4 of sample 1 and 1/4 of sample 2. Pixel 0 would lie at -0.25 and is clamped to
    // sample 0.
    const float fx = std::clamp((float(x) + 0.5f) * float(c.h) / float(maxH_) - 0.5f, 0.0f, float(lastX));
    const float fy = std::clamp((float(y) + 0.5f) * float(c.v) / float(maxV_) - 0.5f, 0.0f, float(lastY));
    const int x0 = int(fx), y0 = int(fy), x1 = std::min(x0 + 1, lastX), y1 = std::min(y0 + 1, lastY);
    const float ax = fx - float(x0), ay = fy - float(y0);
    const float top = at(c, x0, y0) * (1 - ax) + at(c, x1, y0) * ax;
    const float bottom = at(c, x0, y1) * (1 - ax) + at(c, x1, y1) * ax;
    return top * (1 - ay) + bottom * ay;
  };
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      uint32_t r, g, bl;
      if (components_.size() == 1) {
        r = g = bl = clampByte(sample(components_[0], x, y));
      } else if (adobeRgb_) {
        r = clampByte(sample(components_[0], x, y));
        g = clampByte(sample(components_[1], x, y));
        bl = clampByte(sample(components_[2], x, y));
      } else {
        // Both colour differences are stored around 128, which is taken off before they are
        // weighted; grey then leaves all three channels equal to the luma.
        const float luma = sample(components_[0], x, y), cb = sample(components_[1], x, y) - 128, cr = sample(components_[2], x, y) - 128;
        r = clampByte(luma + 1.402f * cr);
        g = clampByte(luma - 0.344136f * cb - 0.714136f * cr);
        bl = clampByte(luma + 1.772f * cb);
      }
      pixels[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = 0xFF000000u | (r << 16) | (g << 8) | bl;
    }
}

}  // namespace runtime
