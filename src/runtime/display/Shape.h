#pragma once

#include <memory>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Graphic.h"

namespace runtime {

// A leaf that paints a graphic. It takes no pointer input itself: a hit on it targets its parent.
class Shape : public DisplayObject {
  RT_OBJECT(Shape, DisplayObject)

  Shape() = default;
  explicit Shape(std::shared_ptr<const Graphic> graphic) : graphic_(std::move(graphic)) {}

  const std::shared_ptr<const Graphic>& graphic() const { return graphic_; }
  void setGraphic(std::shared_ptr<const Graphic> g) {
    graphic_ = std::move(g);
    invalidate();
  }

  Rectangle localBounds(bool with_strokes) const override { return graphic_ ? graphic_->bounds(with_strokes) : Rectangle{}; }
  bool hitTestLocal(double x, double y) const override { return graphic_ && graphic_->hitTest(x, y); }

 private:
  std::shared_ptr<const Graphic> graphic_;
};

}  // namespace runtime
