/*
 * Switches pointer input off for a display node and converts the stage's pointer position into a
 * node's coordinates.
 */
#include "particles/PointerInput.h"

#include "runtime/display/DisplayContainer.h"
#include "runtime/display/Stage.h"

namespace particles {

void PointerInput::off(runtime::DisplayObject& node) {
  // The two casts are independent, since a node may be both kinds; a node of neither kind is left
  // as it is.
  if (auto* interactive = dynamic_cast<runtime::InteractiveObject*>(&node)) interactive->setMouseEnabled(false);
  if (auto* container = dynamic_cast<runtime::DisplayContainer*>(&node)) container->setMouseChildren(false);
}

runtime::Point PointerInput::pointerIn(const runtime::DisplayObject& node) {
  const runtime::Stage* stage = node.stage();
  runtime::Point pointer = stage ? runtime::Point{stage->mouseX(), stage->mouseY()} : runtime::Point{0, 0};
  return node.globalToLocal(pointer);
}

}  // namespace particles
