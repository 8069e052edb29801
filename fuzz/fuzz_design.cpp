/*
 * Plays each input as a library through designCheck, using the project's content folder.
 */
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::designCheck(data, size, PROJECT_ROOT_DIR "/content");
  return 0;
}
