/*
 * Opens the game's SVG files from one folder and gathers the character's item pieces from them. A
 * fixed table gives each file its coordinate frame; itemElements scans the Body files, and
 * itemParts looks up one item's ids in that scan.
 */
#include "GameArt.h"

#include <regex>

namespace fs = std::filesystem;

const std::map<std::string, GameArt::Frame>& GameArt::fileFrames() {
  static const std::map<std::string, Frame> frames = {
      {"character.svg", Frame::Body},   {"hair.svg", Frame::Body},        {"outfits.svg", Frame::Body},
      {"shoes.svg", Frame::Body},       {"accessories.svg", Frame::Body}, {"bags.svg", Frame::Body},
      {"screens.svg", Frame::Screen},   {"buttons.svg", Frame::Centred},  {"icons.svg", Frame::Centred},
      {"decorations.svg", Frame::Centred}, {"preloader.svg", Frame::Centred},
  };
  return frames;
}

std::string GameArt::element(int item, int part) { return "item_" + std::to_string(item) + "_1_" + std::to_string(part); }

std::shared_ptr<const runtime::SvgImporter> GameArt::open(const std::string& file) const {
  return runtime::SvgImporter::open((dir_ / file).string());
}

std::map<std::string, GameArt::ArtPtr> GameArt::itemElements() const {
  std::map<std::string, ArtPtr> found;
  std::regex name(R"(^item_\d+_1_\d+$)");
  for (const auto& [file, frame] : fileFrames()) {
    // Only Body files are scanned, and one absent from the folder is skipped.
    if (frame != Frame::Body || !fs::exists(dir_ / file)) continue;
    auto svg = open(file);
    for (const std::string& id : svg->elementIds())
      if (std::regex_match(id, name)) found[id] = svg->element(id);
  }
  return found;
}

std::vector<GameArt::ArtPtr> GameArt::itemParts(int item) const {
  auto all = itemElements();
  std::vector<ArtPtr> parts;
  // Stops at the first gap: with parts 1 and 3 present only part 1 is returned, and an unknown
  // item gives an empty list.
  for (int part = 1; all.count(element(item, part)); ++part) parts.push_back(all.at(element(item, part)));
  return parts;
}
