// WAV files: decoded and brought to the mixer's format, as a content sound is.
#include "FuzzInput.h"
#include "runtime/sound/SoundData.h"
#include "runtime/sound/WavDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes = fuzz::bytes(data, size);
  if (!runtime::sound::WavDecoder::looksLikeWav(bytes)) return -1;  // not worth keeping in the corpus
  try {
    runtime::sound::SoundData::decode(bytes, "fuzz.wav");
  } catch (const runtime::sound::SoundFormatError&) {
  }
  return 0;
}
