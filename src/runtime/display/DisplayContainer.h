#pragma once

#include <vector>

#include "runtime/display/DisplayObject.h"

namespace runtime {

// A node with children, back to front (index 0 is the back).
class DisplayContainer : public InteractiveObject {
  RT_OBJECT(DisplayContainer, InteractiveObject)

  DisplayContainer() { as_container_ = this; }
  // Children that outlive their container (a kept body, held elsewhere) are left without a
  // parent rather than pointing at a container that is gone.
  ~DisplayContainer() override;

  int numChildren() const { return static_cast<int>(children_.size()); }
  const std::vector<DisplayObjectPtr>& children() const { return children_; }

  // Adding a node that has a parent takes it from there first.
  DisplayObjectPtr addChild(const DisplayObjectPtr& child);
  DisplayObjectPtr addChildAt(const DisplayObjectPtr& child, int index);
  DisplayObjectPtr removeChild(const DisplayObjectPtr& child);
  DisplayObjectPtr removeChild(DisplayObject* child);
  DisplayObjectPtr removeChildAt(int index);
  void removeChildren();
  DisplayObjectPtr getChildAt(int index) const;
  // The first child with that instance name, or null.
  DisplayObjectPtr getChildByName(const std::string& name) const;
  int getChildIndex(const DisplayObject* child) const;
  void setChildIndex(const DisplayObjectPtr& child, int index);
  void swapChildren(const DisplayObjectPtr& a, const DisplayObjectPtr& b);
  // Whether the node is this container or lies below it.
  bool contains(const DisplayObject* node) const;

  bool mouseChildren() const { return mouse_children_; }
  void setMouseChildren(bool v) { mouse_children_ = v; }

  Rectangle localBounds(bool with_strokes) const override;
  bool hitTestLocal(double x, double y) const override;

  // Every node below this container that paints at the stage point, back to front: the leaves
  // (shapes, bitmaps, text fields) whose painted area holds the point, exactly as drawn. Hidden
  // subtrees and what a mask cuts away are not there; pointer flags play no part.
  std::vector<DisplayObjectPtr> getObjectsUnderPoint(Point stage_point) const;

  // Attaches a child that is about to be constructed: it can reach its parent and the stage,
  // but hears no added notices until `finishPlacing`.
  void attachForConstruction(const DisplayObjectPtr& child, int index);
  // Sends the added notices that `attachForConstruction` held back.
  void finishPlacing(const DisplayObjectPtr& child);

  // Tells every node of the subtree, parent first, that it is on the stage / leaving it.
  static void notifyAddedToStage(DisplayObject& node);
  static void notifyRemovedFromStage(DisplayObject& node);

 private:
  void insertChild(const DisplayObjectPtr& child, int index);
  // Takes the child out; `keep_stage` leaves its stage as it is, for a caller that places it
  // again at once (moving within a stage then costs no walk of the child's subtree).
  DisplayObjectPtr detachChildAt(int index, bool keep_stage);
  void collectUnderPoint(const Matrix& to_stage, Point stage_point, std::vector<DisplayObjectPtr>& found) const;
  bool anyAncestorConstructing() const;

  std::vector<DisplayObjectPtr> children_;
  bool mouse_children_ = true;
};

using DisplayContainerPtr = std::shared_ptr<DisplayContainer>;

}  // namespace runtime
