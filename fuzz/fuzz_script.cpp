// Headless scripts: parsed line by line.
#include "FuzzInput.h"
#include "runtime/host/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  runtime::Script::parse(fuzz::text(data, size), "fuzz.script", error);
  return 0;
}
