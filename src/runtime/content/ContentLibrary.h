#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/content/ContentError.h"
#include "runtime/content/SoundLibrary.h"
#include "runtime/core/ArtSource.h"
#include "runtime/core/Class.h"

namespace runtime {

// A loaded content library (DIR/library.json): the stage it asks for, its symbols as
// classes with their timelines, its document class and its sounds.
class ContentLibrary {
 public:
  static constexpr const char* kLibraryFile = "library.json";
  static constexpr const char* kSettingsFile = "settings.json";

  // Reads and checks the library. Classes are defined only when nothing is wrong; otherwise
  // answers null and `errors` says what is wrong (every fault found, each with its place).
  static std::shared_ptr<ContentLibrary> load(const std::string& dir, ArtSource* art, ContentErrors& errors);
  // Checks without defining anything, every sound decoded as play will; answers the number of
  // symbols read. With `warnings`, the content rules (ContentRules) are applied too: their errors
  // join `errors`.
  static int check(const std::string& dir, ArtSource* art, ContentErrors& errors, ContentErrors* warnings = nullptr);

  const std::string& directory() const { return dir_; }
  // The library file's path.
  const std::string& file() const { return file_; }
  double stageWidth() const { return stage_width_; }
  double stageHeight() const { return stage_height_; }
  double frameRate() const { return frame_rate_; }
  uint32_t backgroundColor() const { return background_; }
  const Class& documentClass() const { return *document_; }
  // The class of a symbol of this library; null when it has no such symbol.
  const Class* symbolClass(const std::string& name) const;
  const std::vector<std::string>& symbolNames() const { return symbols_; }
  const SoundLibrary& sounds() const { return sounds_; }

 private:
  std::string dir_;
  std::string file_;
  double stage_width_ = 1024, stage_height_ = 768, frame_rate_ = 30;
  uint32_t background_ = 0xFFFFFF;
  const Class* document_ = nullptr;
  std::vector<std::string> symbols_;
  std::vector<const Class*> classes_;
  SoundLibrary sounds_;
};

}  // namespace runtime
