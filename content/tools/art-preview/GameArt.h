#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/art/svg/SvgImporter.h"

// The game's art files (content/art) as their README describes them: which coordinates each file
// uses, and the character's item elements ("item_<item>_1_<part>"). Shared by the art checks
// (tests/content/ArtFilesTest.cpp) and the preview sheets (ArtPreview.cpp).
class GameArt {
 public:
  // How the pieces of a file are placed: on the body, on the screen, or around their own origin
  // (so that a scale or rotation tween turns them about their centre).
  enum class Frame { Body, Screen, Centred };
  using ArtPtr = std::shared_ptr<const runtime::VectorArt>;

  explicit GameArt(std::filesystem::path dir) : dir_(std::move(dir)) {}

  static const std::map<std::string, Frame>& fileFrames();
  // The id of one part of an item ("item_3_1_2").
  static std::string element(int item, int part);

  const std::filesystem::path& dir() const { return dir_; }
  std::shared_ptr<const runtime::SvgImporter> open(const std::string& file) const;
  // Every item element of the character, by id.
  std::map<std::string, ArtPtr> itemElements() const;
  // The elements of one item, part 1 first.
  std::vector<ArtPtr> itemParts(int item) const;

 private:
  std::filesystem::path dir_;
};
