/*
 * Keeps a container's ordered child list and moves nodes in and out of the tree. An add runs
 * through insertChild, which links list, parent and stage, and then finishPlacing, which sends the
 * notices; a removal runs through detachChildAt, which sends its notices while the child is still
 * linked. Being on a stage and having been told so are separate states: the stage pointer is set
 * for a whole subtree at insertion, the notified flag only as each node is told. Listeners run
 * between these steps and may change the tree, so parents and positions are checked again after a
 * dispatch.
 */
#include "runtime/display/DisplayContainer.h"

#include <algorithm>

#include "runtime/display/Stage.h"

namespace runtime {

RT_REGISTER(DisplayContainer, "runtime.display")

namespace {
// The stage a node is on once it has no parent: itself if it is one.
Stage* stageOfRoot(DisplayObject& node) { return dynamic_cast<Stage*>(&node); }
}  // namespace

DisplayContainer::~DisplayContainer() {
  for (const auto& child : children_) {
    // The parent pointer is cleared first, so that the child counts as a root when its new stage
    // is worked out: itself if it is a Stage, otherwise null. No events are sent.
    if (!child || child->parent_ != this) continue;
    child->parent_ = nullptr;
    child->setStageOfSubtree(stageOfRoot(*child));
  }
}

// Links the child without sending any added notice; that is left to finishPlacing. Null and cycles
// are not checked here, so the caller must have ruled them out.
void DisplayContainer::insertChild(const DisplayObjectPtr& child, int index) {
  Stage* had = child->stage_;
  if (DisplayContainer* old = child->parent_) {
    int at = old->getChildIndex(child.get());
    // Keeping the stage through the detach lets a move within one stage end at the early return of
    // setStageOfSubtree. The removal events are still sent.
    if (at >= 0) old->detachChildAt(at, true);
    else had = nullptr;
  }
  // Clamped only after the detach, whose listeners may have changed this list. With 3 children an
  // index of 9 becomes 3, the front.
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, child);
  child->parent_ = this;
  // A move within one stage never reaches stageChanged, so the stage is told of the new order
  // here.
  if (had && had == stage_) had->treeOrderChanged();
  child->setStageOfSubtree(stage_);
  // Done once the child is linked, so that the change also marks its new ancestors.
  child->invalidate();
}

DisplayObjectPtr DisplayContainer::addChild(const DisplayObjectPtr& child) { return addChildAt(child, numChildren()); }

DisplayObjectPtr DisplayContainer::addChildAt(const DisplayObjectPtr& child, int index) {
  if (!child || child.get() == this) return child;
  // Refuses an ancestor of this container, which would close a loop in the tree; the child is
  // handed back unadded.
  if (auto* c = child->asContainer(); c && c->contains(this)) return child;
  if (child->parent_ == this) {
    // A child already here is only reordered, without events. addChild passes the count, so with 3
    // children index 3 becomes 2, the last slot.
    setChildIndex(child, std::min(index, numChildren() - 1));
    return child;
  }
  insertChild(child, index);
  finishPlacing(child);
  return child;
}

void DisplayContainer::attachForConstruction(const DisplayObjectPtr& child, int index) {
  insertChild(child, index);
  // Set after insertChild, because detaching from an old parent clears this flag.
  child->constructing_ = true;
}

bool DisplayContainer::anyAncestorConstructing() const {
  for (const DisplayObject* n = this; n; n = n->parent()) {
    if (n->constructing_) return true;
  }
  return false;
}

void DisplayContainer::finishPlacing(const DisplayObjectPtr& child) {
  child->constructing_ = false;
  if (child->parent_ != this) return;
  child->dispatchEvent(std::make_shared<Event>(Event::ADDED, true));
  // ADDED listeners may have moved the child, hence the second parent check. If this container has
  // not been told yet, or construction is under way above, the child is reached later by the walk
  // from there.
  if (child->parent_ == this && isOnStage() && stage_notified_ && !anyAncestorConstructing()) notifyAddedToStage(*child);
}

void DisplayContainer::notifyAddedToStage(DisplayObject& node) {
  ObjectPtr keep = node.shared_from_this();
  if (!node.stage_notified_) {
    // Set before the dispatch, so that a nested walk started by a listener cannot tell the node
    // twice.
    node.stage_notified_ = true;
    node.dispatchEvent(std::make_shared<Event>(Event::ADDED_TO_STAGE));
  }
  if (auto* c = node.asContainer()) {
    // A copy, since listeners may change the list during the loop; each child's parent is checked
    // again before it is told.
    std::vector<DisplayObjectPtr> kids = c->children_;
    for (const auto& k : kids) {
      if (k->parent_ == c && node.stage_notified_ && !k->constructing_) notifyAddedToStage(*k);
    }
  }
}

void DisplayContainer::notifyRemovedFromStage(DisplayObject& node) {
  ObjectPtr keep = node.shared_from_this();
  if (node.stage_notified_) {
    node.dispatchEvent(std::make_shared<Event>(Event::REMOVED_FROM_STAGE));
    // Cleared after the dispatch: during REMOVED_FROM_STAGE the node still counts as notified.
    node.stage_notified_ = false;
  }
  if (auto* c = node.asContainer()) {
    std::vector<DisplayObjectPtr> kids = c->children_;
    for (const auto& k : kids) {
      if (k->stage_notified_) notifyRemovedFromStage(*k);
    }
  }
}

DisplayObjectPtr DisplayContainer::removeChild(const DisplayObjectPtr& child) { return removeChild(child.get()); }

DisplayObjectPtr DisplayContainer::removeChild(DisplayObject* child) {
  int index = getChildIndex(child);
  return index < 0 ? nullptr : removeChildAt(index);
}

DisplayObjectPtr DisplayContainer::removeChildAt(int index) { return detachChildAt(index, false); }

DisplayObjectPtr DisplayContainer::detachChildAt(int index, bool keep_stage) {
  if (index < 0 || index >= numChildren()) return nullptr;
  DisplayObjectPtr child = children_[static_cast<std::size_t>(index)];
  // Sent while the child is still in the list, so that the event can bubble through its parents.
  child->dispatchEvent(std::make_shared<Event>(Event::REMOVED, true));
  if (child->stage_notified_) notifyRemovedFromStage(*child);
  // Searched again, because a listener may have shifted the child or already removed it.
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) {
    children_.erase(it);
    child->parent_ = nullptr;
    child->constructing_ = false;
    if (!keep_stage) child->setStageOfSubtree(stageOfRoot(*child));
    invalidate();
  }
  return child;
}

void DisplayContainer::removeChildren() {
  while (!children_.empty()) removeChildAt(numChildren() - 1);
}

DisplayObjectPtr DisplayContainer::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

DisplayObjectPtr DisplayContainer::getChildByName(const std::string& name) const {
  for (const auto& c : children_) {
    if (c->name() == name) return c;
  }
  return nullptr;
}

int DisplayContainer::getChildIndex(const DisplayObject* child) const {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == child) return static_cast<int>(i);
  }
  return -1;
}

void DisplayContainer::setChildIndex(const DisplayObjectPtr& child, int index) {
  int current = getChildIndex(child.get());
  if (current < 0) return;
  // The index is the position after the move: in [A, B, C], moving A to 2 gives [B, C, A].
  index = std::clamp(index, 0, numChildren() - 1);
  if (index == current) return;
  children_.erase(children_.begin() + current);
  children_.insert(children_.begin() + index, child);
  if (stage_) stage_->treeOrderChanged();
  child->invalidate();
}

void DisplayContainer::swapChildren(const DisplayObjectPtr& a, const DisplayObjectPtr& b) {
  int ia = getChildIndex(a.get()), ib = getChildIndex(b.get());
  if (ia < 0 || ib < 0) return;
  std::swap(children_[static_cast<std::size_t>(ia)], children_[static_cast<std::size_t>(ib)]);
  if (stage_) stage_->treeOrderChanged();
  invalidate();
}

bool DisplayContainer::contains(const DisplayObject* node) const {
  for (const DisplayObject* n = node; n; n = n->parent()) {
    if (n == this) return true;
  }
  return false;
}

Rectangle DisplayContainer::localBounds(bool with_strokes) const {
  Rectangle r;
  // Each child's box is carried into this container's coordinates before joining. Hidden children
  // count too.
  for (const auto& c : children_) r = r.united(c->matrix().apply(c->localBounds(with_strokes)));
  return r;
}

bool DisplayContainer::hitTestLocal(double x, double y) const {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    const DisplayObject& c = **it;
    if (!c.visible()) continue;
    Point p = c.matrix().inverted().apply(Point{x, y});
    if (c.hitTestLocal(p.x, p.y)) return true;
  }
  return false;
}

std::vector<DisplayObjectPtr> DisplayContainer::getObjectsUnderPoint(Point stage_point) const {
  std::vector<DisplayObjectPtr> found;
  collectUnderPoint(concatenatedMatrix(), stage_point, found);
  return found;
}

void DisplayContainer::collectUnderPoint(const Matrix& to_stage, Point stage_point,
                                         std::vector<DisplayObjectPtr>& found) const {
  for (const auto& child : children_) {
    if (!child->visible()) continue;
    if (auto mask = child->mask()) {
      // The mask may sit elsewhere in the tree, so the point goes through the mask's own chain of
      // transforms.
      Point in_mask = mask->globalToLocal(stage_point);
      if (!mask->hitTestLocal(in_mask.x, in_mask.y)) continue;
    }
    Matrix child_to_stage = to_stage * child->matrix();
    if (auto* container = child->asContainer()) {
      container->collectUnderPoint(child_to_stage, stage_point, found);
      continue;
    }
    Point local = child_to_stage.inverted().apply(stage_point);
    if (child->hitTestLocal(local.x, local.y)) found.push_back(child);
  }
}

}  // namespace runtime
