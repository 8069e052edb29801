// PNG bitmaps: decoded into bitmap data, as a content bitmap is.
#include "FuzzInput.h"
#include "runtime/content/BitmapDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  runtime::BitmapDecoder::decodePngBytes(fuzz::bytes(data, size), "fuzz.png", error);
  return 0;
}
