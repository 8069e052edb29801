/*
 * Holds a display node's transform, look, mask and stage link, and records changes for the
 * renderer. Setters pass through invalidate, which takes a new number from one shared counter and
 * writes it up the parent chain. Position, scale and rotation are the stored form; matrices are
 * composed from them on request and chained through the parents for stage space. The stage pointer
 * is handed down a subtree by setStageOfSubtree, which also keeps the stage's tally of masked
 * nodes in step.
 */
#include "runtime/display/DisplayObject.h"

#include <cmath>

#include "runtime/display/DisplayContainer.h"
#include "runtime/display/Stage.h"

namespace runtime {

RT_REGISTER(DisplayObject, "runtime.display")
RT_REGISTER(InteractiveObject, "runtime.display")

namespace {
// Shared by all nodes, so that a later change anywhere has a higher number than an earlier one.
uint64_t scene_revision = 0;

// Brings an angle into the range above -180 up to and including 180: 270 becomes -90, and -180
// becomes 180.
double normaliseDegrees(double r) {
  r = std::fmod(r, 360.0);
  if (r > 180) r -= 360;
  if (r <= -180) r += 360;
  return r;
}
}  // namespace

DisplayObject::~DisplayObject() {
  // The mask is held weakly; if it is already gone there is no count left to lower.
  if (auto m = mask_.lock()) --m->masking_count_;
}

uint64_t DisplayObject::sceneRevision() { return scene_revision; }

void DisplayObject::invalidate() {
  ++scene_revision;
  revision_ = scene_revision;
  invalidateSubtree();
}

void DisplayObject::invalidateSubtree() {
  // Stamps the current number without raising it, so invalidate must raise it first for the change
  // to show.
  for (DisplayObject* n = this; n; n = n->parent_) n->subtree_revision_ = scene_revision;
}

void DisplayObject::setX(double v) {
  if (v != x_) { x_ = v; invalidate(); }
}
void DisplayObject::setY(double v) {
  if (v != y_) { y_ = v; invalidate(); }
}
void DisplayObject::setPosition(double x, double y) {
  setX(x);
  setY(y);
}
void DisplayObject::setScaleX(double v) {
  if (v != scale_x_) { scale_x_ = v; invalidate(); }
}
void DisplayObject::setScaleY(double v) {
  if (v != scale_y_) { scale_y_ = v; invalidate(); }
}
void DisplayObject::setRotation(double degrees) {
  double r = normaliseDegrees(degrees);
  // Compared after normalising, so setting 360 on an unrotated node is no change.
  if (r != rotation_) { rotation_ = r; invalidate(); }
}
void DisplayObject::setAlpha(double v) {
  if (v != alpha_) { alpha_ = v; invalidate(); }
}
void DisplayObject::setVisible(bool v) {
  if (v != visible_) { visible_ = v; invalidate(); }
}
void DisplayObject::setColorTransform(const ColorTransform& ct) {
  if (!(ct == color_transform_)) { color_transform_ = ct; invalidate(); }
}
void DisplayObject::setFilters(FilterList filters) {
  filters_ = std::move(filters);
  // The lists are not compared, so setting equal filters still counts as a change.
  invalidate();
}
void DisplayObject::setMask(const std::shared_ptr<DisplayObject>& mask) {
  // Lowering the old count before raising the new one leaves it unchanged when the same mask is
  // set again.
  if (auto old = mask_.lock()) --old->masking_count_;
  mask_ = mask;
  if (mask) ++mask->masking_count_;
  // has_mask_ stays true when the mask object dies, which the weak pointer alone could not tell.
  // Clearing such a mask later therefore still takes this node off the stage's tally.
  if (has_mask_ != bool(mask) && stage_) stage_->maskedNodesChanged(mask ? 1 : -1);
  has_mask_ = bool(mask);
  invalidate();
}
void DisplayObject::setCacheAsBitmap(bool v) {
  if (v != cache_as_bitmap_) { cache_as_bitmap_ = v; invalidate(); }
}

double DisplayObject::width() const { return matrix().apply(localBounds(true)).width; }
double DisplayObject::height() const { return matrix().apply(localBounds(true)).height; }

void DisplayObject::setWidth(double w) {
  double own = localBounds(true).width;
  // The scale is set against the unscaled width: for an unrotated node 50 wide, a w of 100 gives
  // scale 2. A node without width is left alone, which avoids dividing by zero.
  if (own > 0) setScaleX(w / own);
}
void DisplayObject::setHeight(double h) {
  double own = localBounds(true).height;
  if (own > 0) setScaleY(h / own);
}

void DisplayObject::setStageOfSubtree(Stage* stage) {
  // Every node of a tree has the stage of its root: a node that has it already, has it below.
  if (stage_ == stage) return;
  Stage* old = stage_;
  stage_ = stage;
  if (has_mask_) {
    if (old) old->maskedNodesChanged(-1);
    if (stage) stage->maskedNodesChanged(1);
  }
  // Called with the new stage already set and before the children are visited, which gives the
  // parents-first order.
  stageChanged(old);
  if (DisplayContainer* c = as_container_) {
    for (const auto& child : c->children()) {
      if (child->parent_ == c) child->setStageOfSubtree(stage);
    }
  }
}

int DisplayObject::indexInParent() const { return parent_ ? parent_->getChildIndex(this) : -1; }

Matrix DisplayObject::matrix() const { return Matrix::compose(x_, y_, scale_x_, scale_y_, rotation_); }

void DisplayObject::setMatrix(const Matrix& m) {
  double sx = std::hypot(m.a, m.b);
  double sy = std::hypot(m.c, m.d);
  // Lengths from hypot are never negative, so a mirrored matrix puts its sign on the y scale. With
  // a = -1 and d = 1 the result is scale 1, -1 and rotation 180, which composes to the same
  // matrix.
  if (m.determinant() < 0) sy = -sy;
  x_ = m.tx;
  y_ = m.ty;
  scale_x_ = sx;
  scale_y_ = sy;
  rotation_ = normaliseDegrees(std::atan2(m.b, m.a) * 180.0 / M_PI);
  invalidate();
}

Matrix DisplayObject::concatenatedMatrix() const {
  Matrix m = matrix();
  // Each parent's matrix goes on the left, so a point passes through the node's own transform
  // first and the root's last.
  for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->matrix() * m;
  return m;
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
Point DisplayObject::globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }

namespace {
Rectangle boundsIn(const DisplayObject& node, const DisplayObject* target, bool with_strokes) {
  Rectangle local = node.localBounds(with_strokes);
  // Own space needs no matrix, which spares a trip through an inverse. A null target leaves the
  // result in stage space.
  if (target == &node) return local;
  Matrix to_target = node.concatenatedMatrix();
  if (target) to_target = target->concatenatedMatrix().inverted() * to_target;
  return to_target.apply(local);
}
}  // namespace

Rectangle DisplayObject::getBounds(const DisplayObject* target_space) const { return boundsIn(*this, target_space, true); }
Rectangle DisplayObject::getRect(const DisplayObject* target_space) const { return boundsIn(*this, target_space, false); }

bool DisplayObject::hitTestPoint(double stage_x, double stage_y, bool shape_flag) const {
  if (!shape_flag) return getBounds(nullptr).contains(stage_x, stage_y);
  Point local = globalToLocal({stage_x, stage_y});
  return hitTestLocal(local.x, local.y);
}

bool DisplayObject::setProperty(const std::string& name, const Value& v) {
  // Goes through the setters, so that normalising and change tracking apply here too. Names not
  // listed go on to EventDispatcher.
  if (name == "x") setX(v.toNumber());
  else if (name == "y") setY(v.toNumber());
  else if (name == "scaleX") setScaleX(v.toNumber());
  else if (name == "scaleY") setScaleY(v.toNumber());
  else if (name == "rotation") setRotation(v.toNumber());
  else if (name == "alpha") setAlpha(v.toNumber());
  else if (name == "visible") setVisible(v.truthy());
  else if (name == "width") setWidth(v.toNumber());
  else if (name == "height") setHeight(v.toNumber());
  else if (name == "name") setName(v.toString());
  else return EventDispatcher::setProperty(name, v);
  return true;
}

Value DisplayObject::getProperty(const std::string& name) const {
  if (name == "x") return x_;
  if (name == "y") return y_;
  if (name == "scaleX") return scale_x_;
  if (name == "scaleY") return scale_y_;
  if (name == "rotation") return rotation_;
  if (name == "alpha") return alpha_;
  if (name == "visible") return visible_;
  if (name == "width") return width();
  if (name == "height") return height();
  if (name == "name") return name_;
  return EventDispatcher::getProperty(name);
}

std::vector<EventDispatcher*> DisplayObject::propagationPath() const {
  std::vector<EventDispatcher*> path;
  // Nearest parent first, root last; the node itself is not in the path.
  for (DisplayContainer* p = parent_; p; p = p->parent()) path.push_back(p);
  return path;
}

}  // namespace runtime
