#include "FuzzTargets.h"

// Inputs that are no OGG file at all are kept out of the corpus (-1).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::sound<fuzz::Ogg>(data, size) ? 0 : -1;
}
