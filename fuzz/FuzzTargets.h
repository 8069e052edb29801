#pragma once

#include <algorithm>
#include <cmath>

// What each fuzz harness does with one input, shared with the test that replays the inputs
// once found to fail (tests/fixtures/fuzz/<harness>/). Each reads the input the way the
// program reads that kind of file and must end normally: with a result or a located refusal.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/art/svg/SvgArtSource.h"
#include "runtime/art/svg/SvgImporter.h"
#include "runtime/native/render/VectorRasterizer.h"
#include "runtime/content/BitmapDecoder.h"
#include "runtime/content/ContentRules.h"
#include "runtime/content/LibraryBinder.h"
#include "runtime/content/LibraryParser.h"
#include "runtime/content/Settings.h"
#include "runtime/core/Class.h"
#include "runtime/core/Player.h"
#include "runtime/display/Stage.h"
#include "runtime/host/DesignCheck.h"
#include "runtime/host/LoaderInfo.h"
#include "runtime/host/Script.h"
#include "runtime/platform/Console.h"
#include "runtime/services/PreferencesText.h"
#include "runtime/sound/OggDecoder.h"
#include "runtime/sound/SoundData.h"
#include "runtime/sound/WavDecoder.h"

namespace fuzz {

inline std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// library.json text, parsed, checked against the files of `content_dir` (so a seed library binds
// its art and sounds), read by the content rules and, when it is clean, committed into classes.
inline void library(const uint8_t* data, size_t size, const std::string& content_dir) {
  static runtime::SvgArtSource art;
  runtime::ContentErrors errors;
  try {
    runtime::ContentSource source("library.json", text(data, size));
    runtime::LibraryDef def = runtime::LibraryParser::parse(source, errors);
    if (!errors.empty()) return;
    runtime::LibraryBinder binder(def, source, content_dir, &art);
    binder.check(errors);
    // The engine's rules read whatever the binder let through, as --check-content does.
    runtime::ContentErrors rule_errors, warnings;
    runtime::RuleContext rules(def, source, rule_errors, warnings);
    runtime::ContentRules::run(rules);
    if (errors.empty()) binder.commit();
  } catch (const runtime::ContentError&) {
  }
}

// library.json text that loads, played as the content check's isolated runs play it: the
// document from frame 1 and every start inside it (each unit of a game timeline, each frame of
// each clip where a symbol enters), here in one process, the state reset between starts. At most
// `most_starts` starts, so that one input stays quick.
inline void designCheck(const uint8_t* data, size_t size, const std::string& content_dir, std::size_t most_starts = 12) {
  static runtime::SvgArtSource art;
  static const runtime::Settings settings = [&] {
    runtime::ContentErrors ignored;
    std::string file = content_dir + "/settings.json";
    return runtime::Settings::load(file, file, ignored);
  }();
  runtime::ContentErrors errors;
  std::shared_ptr<const runtime::Timeline> timeline;
  const runtime::Class* document = nullptr;
  runtime::SoundLibrary sounds;
  double width = 0, height = 0, rate = 0;
  try {
    runtime::ContentSource source("library.json", text(data, size));
    runtime::LibraryDef def = runtime::LibraryParser::parse(source, errors);
    if (!errors.empty()) return;
    runtime::LibraryBinder binder(def, source, content_dir, &art);
    binder.check(errors);
    if (!errors.empty()) return;
    binder.commit();
    document = binder.documentClass();
    sounds = binder.sounds();
    width = def.stageWidth, height = def.stageHeight, rate = def.frameRate;
  } catch (const runtime::ContentError&) {
    return;
  }
  if (!document) return;
  if (const runtime::Class* with = document->nearestWithTimeline()) timeline = with->timeline();
  // The check installs its console sink and exit handler before it makes the stage.
  auto start = [&] {
    runtime::StagePtr stage = runtime::Stage::create(width, height, rate);
    stage->placeDocument(std::dynamic_pointer_cast<runtime::DisplayObject>(document->instantiate()));
    return stage;
  };
  runtime::DesignCheck check(start, timeline);
  std::vector<runtime::DesignCheck::Start> starts = check.starts();
  if (starts.size() > most_starts) starts.resize(most_starts);
  for (const auto& one : starts) {
    runtime::Player run;  // each start from a fresh world
    runtime::Settings::install(settings);
    runtime::SoundLibrary::install(sounds);
    runtime::LoaderInfo::setUrl("file:///fuzz/library.json");
    check.play(one);
  }
}

// preferences.json text, read as a run reads it; what it keeps must read back the same.
inline void preferences(const uint8_t* data, size_t size) {
  auto values = runtime::services::PreferencesText::parse(text(data, size));
  if (!values) return;
  std::string written = nlohmann::json(*values).dump(1);
  auto again = runtime::services::PreferencesText::parse(written);
  if (!again || *again != *values) __builtin_trap();
}

// settings.json text up to the first NUL byte; after it, "key=value" lines given as --set.
inline void settings(const uint8_t* data, size_t size) {
  std::string input = text(data, size);
  std::size_t split = input.find('\0');
  runtime::ContentErrors errors;
  runtime::Settings parsed = runtime::Settings::parse(input.substr(0, split), "settings.json", errors);
  if (split == std::string::npos) return;
  std::istringstream overrides(input.substr(split + 1));
  for (std::string line; std::getline(overrides, line);) {
    std::size_t eq = line.find('=');
    if (eq != std::string::npos) parsed.override(line.substr(0, eq), line.substr(eq + 1));
  }
}

// An SVG document, then the art of the whole page and of every element.
inline void svg(const uint8_t* data, size_t size) {
  try {
    runtime::SvgImporter importer(text(data, size), "fuzz.svg");
    importer.document();
    for (const std::string& id : importer.elementIds()) importer.element(id);
  } catch (const runtime::ArtError&) {
  }
}

// The art drawn too, shrunk to fit a small raster: filters and rows of text run on its pixels.
inline void svgDrawn(const uint8_t* data, size_t size) {
  try {
    runtime::SvgImporter importer(text(data, size), "fuzz.svg");
    auto art = importer.document();
    runtime::Rectangle box = art->inkBounds();
    if (art->empty() || !std::isfinite(box.width) || !std::isfinite(box.height)) return;
    double scale = 64 / std::max({box.width, box.height, 1.0});
    runtime::Matrix fit = runtime::Matrix::scaling(scale, scale) * runtime::Matrix::translation(-box.x, -box.y);
    runtime::VectorRasterizer::rasterize(*art, fit, {});
  } catch (const runtime::ArtError&) {
  }
}

inline void script(const uint8_t* data, size_t size) {
  runtime::Script::parse(text(data, size), "fuzz.script");
}

// A sound file decoded and brought to the mixer's format; false when it is not of that kind at all.
template <class Decoder>
bool sound(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  if (!Decoder::looksLike(bytes)) return false;
  try {
    runtime::sound::SoundData::decode(bytes, "fuzz sound");
  } catch (const runtime::sound::SoundFormatError&) {
  }
  return true;
}

struct Wav {
  static bool looksLike(const std::vector<uint8_t>& b) { return runtime::sound::WavDecoder::looksLikeWav(b); }
};
struct Ogg {
  static bool looksLike(const std::vector<uint8_t>& b) { return runtime::sound::OggDecoder::looksLikeOgg(b); }
};

inline void png(const uint8_t* data, size_t size) {
  (void)runtime::BitmapDecoder::decodePngBytes(std::vector<unsigned char>(data, data + size), "fuzz.png");
}

inline void jpeg(const uint8_t* data, size_t size) {
  (void)runtime::BitmapDecoder::decodeJpegBytes(std::vector<unsigned char>(data, data + size), "fuzz.jpg");
}

}  // namespace fuzz
