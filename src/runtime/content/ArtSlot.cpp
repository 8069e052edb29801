/*
 * Hands one shared graphic to every shape made here, at once or when it arrives; waiting shapes
 * are held weakly, so discarded ones can die.
 */
#include "runtime/content/ArtSlot.h"

namespace runtime {

std::shared_ptr<Shape> ArtSlot::makeShape() {
  auto shape = std::make_shared<Shape>(graphic_);
  Shape::classInfo().prepare(*shape);
  if (!graphic_) waiting_.push_back(shape);
  return shape;
}

void ArtSlot::fill(std::shared_ptr<const Graphic> graphic) {
  graphic_ = std::move(graphic);
  for (const auto& weak : waiting_) {
    if (auto shape = weak.lock()) shape->setGraphic(graphic_);
  }
  waiting_.clear();
}

}  // namespace runtime
