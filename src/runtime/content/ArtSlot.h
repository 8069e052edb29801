#pragma once

#include <memory>
#include <vector>

#include "runtime/display/Graphic.h"
#include "runtime/display/Shape.h"

namespace runtime {

// The art one or more placements show: read when the library loads, or filled in once its file
// has arrived (a page fetches most art while its preloader runs). A shape made before then shows
// nothing and is given the art when it comes, as every shape made after.
class ArtSlot {
 public:
  explicit ArtSlot(std::shared_ptr<const Graphic> graphic = nullptr) : graphic_(std::move(graphic)) {}

  bool filled() const { return graphic_ != nullptr; }
  std::shared_ptr<Shape> makeShape();
  void fill(std::shared_ptr<const Graphic> graphic);

 private:
  std::shared_ptr<const Graphic> graphic_;
  std::vector<std::weak_ptr<Shape>> waiting_;
};

}  // namespace runtime
