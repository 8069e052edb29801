#include "runtime/sound/SoundData.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "runtime/sound/OggDecoder.h"
#include "runtime/sound/WavDecoder.h"

namespace runtime::sound {

namespace {

// Linear interpolation between neighbouring source frames; enough for effects and music
// that were authored at common rates.
std::vector<float> toMixerFormat(const std::vector<float>& in, int channels, int rate) {
  std::size_t inFrames = in.size() / static_cast<std::size_t>(channels);
  auto sample = [&](std::size_t frame, int channel) {
    return in[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channels == 1 ? 0 : channel)];
  };
  if (rate == SoundData::kRate) {
    std::vector<float> out(inFrames * 2);
    for (std::size_t f = 0; f < inFrames; ++f) {
      out[2 * f] = sample(f, 0);
      out[2 * f + 1] = sample(f, 1);
    }
    return out;
  }
  std::size_t outFrames =
      static_cast<std::size_t>(std::llround(static_cast<double>(inFrames) * SoundData::kRate / rate));
  std::vector<float> out(outFrames * 2);
  const double step = static_cast<double>(rate) / SoundData::kRate;
  for (std::size_t f = 0; f < outFrames; ++f) {
    double pos = static_cast<double>(f) * step;
    std::size_t i = static_cast<std::size_t>(pos);
    if (i >= inFrames) i = inFrames - 1;
    std::size_t j = i + 1 < inFrames ? i + 1 : i;
    float frac = static_cast<float>(pos - static_cast<double>(i));
    for (int c = 0; c < 2; ++c) out[2 * f + static_cast<std::size_t>(c)] = sample(i, c) + (sample(j, c) - sample(i, c)) * frac;
  }
  return out;
}

}  // namespace

void SoundData::checkFits(std::size_t frames, int rate) {
  if (rate <= 0 || rate > kMaxFileRate) throw SoundFormatError("sound has an impossible sample rate (" + std::to_string(rate) + ")");
  if (static_cast<double>(frames) > kMaxSeconds * rate) {
    throw SoundFormatError("sound lasts longer than " + std::to_string(static_cast<int>(kMaxSeconds / 60)) + " minutes");
  }
}

std::shared_ptr<const SoundData> SoundData::fromSamples(const std::vector<float>& interleaved, int channels,
                                                        int rate) {
  if (channels != 1 && channels != 2)
    throw SoundFormatError("sound has " + std::to_string(channels) + " channels, expected 1 or 2");
  checkFits(interleaved.size() / static_cast<std::size_t>(channels), rate);
  return std::make_shared<const SoundData>(toMixerFormat(interleaved, channels, rate));
}

std::shared_ptr<const SoundData> SoundData::decode(const std::vector<std::uint8_t>& bytes, const std::string& what) {
  try {
    DecodedPcm pcm;
    if (OggDecoder::looksLikeOgg(bytes)) pcm = OggDecoder::decode(bytes);
    else if (WavDecoder::looksLikeWav(bytes)) pcm = WavDecoder::decode(bytes);
    else throw SoundFormatError("neither OGG Vorbis nor WAV");
    return fromSamples(pcm.samples, pcm.channels, pcm.rate);
  } catch (const SoundFormatError& e) {
    throw SoundFormatError(what + ": " + e.what());
  }
}

std::shared_ptr<const SoundData> SoundData::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SoundFormatError(path + ": cannot be opened");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decode(bytes, path);
}

}  // namespace runtime::sound
