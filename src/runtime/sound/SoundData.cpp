/*
 * Turns sound files or raw samples into shared, read-only SoundData. load reads a whole file and
 * hands its bytes to decode, which picks a decoder by content. Decoded files and fromSamples both
 * end in fromPcm, so the channel, rate and length limits are checked in one place before an
 * instance exists.
 */
#include "runtime/sound/SoundData.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "runtime/platform/FileKind.h"
#include "runtime/sound/OggDecoder.h"

namespace runtime::sound {

namespace {

// Clamps before rounding because 1.0 scales to 32768, one more than 16 bits hold, and so becomes
// 32767. NaN would pass through std::clamp, hence its own test.
std::int16_t toSample(float v) {
  if (!(v == v)) return 0;  // NaN
  return static_cast<std::int16_t>(std::lround(std::clamp(v * 32768.0f, -32768.0f, 32767.0f)));
}

}  // namespace

void SoundData::checkFits(std::size_t frames, int rate) {
  if (rate <= 0 || rate > kMaxFileRate) throw SoundFormatError("sound has an impossible sample rate (" + std::to_string(rate) + ")");
  // At 44100 Hz the limit is 600 * 44100 = 26460000 frames, and exactly that many still pass.
  if (static_cast<double>(frames) > kMaxSeconds * rate) {
    throw SoundFormatError("sound lasts longer than " + std::to_string(static_cast<int>(kMaxSeconds / 60)) + " minutes");
  }
}

std::shared_ptr<const SoundData> SoundData::fromPcm(DecodedPcm pcm) {
  if (pcm.channels != 1 && pcm.channels != 2)
    throw SoundFormatError("sound has " + std::to_string(pcm.channels) + " channels, expected 1 or 2");
  // Dividing relies on the channel check above. A torn last frame is not counted and is then cut:
  // 7 stereo samples make 3 frames and shrink to 6 samples.
  checkFits(pcm.samples.size() / static_cast<std::size_t>(pcm.channels), pcm.rate);
  pcm.samples.resize(pcm.samples.size() - pcm.samples.size() % static_cast<std::size_t>(pcm.channels));
  pcm.samples.shrink_to_fit();
  return std::shared_ptr<const SoundData>(new SoundData(std::move(pcm)));
}

std::shared_ptr<const SoundData> SoundData::fromSamples(const std::vector<float>& interleaved, int channels,
                                                        int rate) {
  DecodedPcm pcm;
  pcm.channels = channels;
  pcm.rate = rate;
  pcm.samples.resize(interleaved.size());
  std::transform(interleaved.begin(), interleaved.end(), pcm.samples.begin(), toSample);
  return fromPcm(std::move(pcm));
}

std::shared_ptr<const SoundData> SoundData::decode(const std::vector<std::uint8_t>& bytes, const std::string& what) {
  try {
    if (OggDecoder::looksLikeOgg(bytes)) return fromPcm(OggDecoder::decode(bytes));
    if (WavDecoder::looksLikeWav(bytes)) return fromPcm(WavDecoder::decode(bytes));
    throw SoundFormatError("neither OGG Vorbis nor WAV");
  } catch (const SoundFormatError& e) {
    // Puts the source's name, the path when called from load, before the reason.
    throw SoundFormatError(what + ": " + e.what());
  }
}

std::shared_ptr<const SoundData> SoundData::load(const std::string& path) {
  // Opening a FIFO would wait for a writer, a device may never end.
  if (std::string kind = FileKind::nonRegular(path); !kind.empty()) throw SoundFormatError(path + ": is " + kind + ", not a sound file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SoundFormatError(path + ": cannot be opened");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decode(bytes, path);
}

}  // namespace runtime::sound
