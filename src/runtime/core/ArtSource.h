#pragma once

#include <memory>
#include <string>

#include "runtime/core/Result.h"

namespace runtime {

class Graphic;

// Where the content loader gets vector art from: a file (full path) and the id of an element
// in it ("" for the whole file). The native SVG importer implements it; the browser build
// reads imported packs instead. Answers why not when the art cannot be had.
class ArtSource {
 public:
  virtual ~ArtSource() = default;
  virtual Result<std::shared_ptr<const Graphic>> load(const std::string& file, const std::string& element_id) = 0;

  // The art source of the program, installed by the backend that has one (null when none).
  static ArtSource* installed();
  static void install(std::shared_ptr<ArtSource> source);
};

}  // namespace runtime
