#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/ComingLook.h"
#include "runtime/display/Filter.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/geom/ColorTransform.h"
#include "runtime/geom/Matrix.h"

namespace runtime {

class DisplayContainer;
class Stage;

// A node of the display tree. A parent owns its children; a child knows its parent by plain
// pointer. Rotation is in degrees; alpha from 0 to 1.
class DisplayObject : public EventDispatcher {
  RT_OBJECT(DisplayObject, EventDispatcher)

  DisplayObject() = default;
  ~DisplayObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  double x() const { return x_; }
  double y() const { return y_; }
  double scaleX() const { return scale_x_; }
  double scaleY() const { return scale_y_; }
  double rotation() const { return rotation_; }
  double alpha() const { return alpha_; }
  bool visible() const { return visible_; }
  void setX(double v);
  void setY(double v);
  void setPosition(double x, double y);
  void setScaleX(double v);
  void setScaleY(double v);
  void setRotation(double degrees);
  void setAlpha(double v);
  void setVisible(bool v);

  // Size of the bounds in the parent's coordinates; setting it changes the scale.
  double width() const;
  double height() const;
  void setWidth(double w);
  void setHeight(double h);

  const ColorTransform& colorTransform() const { return color_transform_; }
  void setColorTransform(const ColorTransform& ct);
  const FilterList& filters() const { return filters_; }
  void setFilters(FilterList filters);
  std::shared_ptr<DisplayObject> mask() const { return mask_.lock(); }
  void setMask(const std::shared_ptr<DisplayObject>& mask);
  // Whether some node uses this one as its mask: a mask is not drawn and takes no pointer input.
  bool isMask() const { return masking_count_ > 0; }
  bool cacheAsBitmap() const { return cache_as_bitmap_; }
  void setCacheAsBitmap(bool v);
  // Looks the node may soon take (see ComingLook); shared, since many nodes take the same ones.
  const std::shared_ptr<const ComingLooks>& comingLooks() const { return coming_looks_; }
  // A change is one the renderer must see: it draws coming looks ahead only for nodes it walks.
  void setComingLooks(std::shared_ptr<const ComingLooks> looks) {
    if (looks == coming_looks_) return;
    coming_looks_ = std::move(looks);
    invalidate();
  }

  DisplayContainer* parent() const { return parent_; }
  // The stage at the root of the node's tree, or null. Kept by the tree as nodes join and leave
  // it, so that asking costs no walk up the parents.
  Stage* stage() const { return stage_; }
  bool isOnStage() const { return stage_ != nullptr; }
  // The node as a container, or null: a tag set by the container, cheaper than a cast.
  const DisplayContainer* asContainer() const { return as_container_; }
  DisplayContainer* asContainer() { return as_container_; }
  // Index in the parent's child list, -1 without a parent.
  int indexInParent() const;

  // The node's own transform (scale, rotation, then position) and the one to stage space.
  Matrix matrix() const;
  void setMatrix(const Matrix& m);
  Matrix concatenatedMatrix() const;
  Point localToGlobal(Point p) const;
  Point globalToLocal(Point p) const;

  // Bounds with strokes (getBounds) and without (getRect) in the target's coordinates
  // (the node's own when target is null... pass `this` for own space, the stage for global).
  Rectangle getBounds(const DisplayObject* target_space) const;
  Rectangle getRect(const DisplayObject* target_space) const;
  // Bounds in the node's own coordinates, children included.
  virtual Rectangle localBounds(bool with_strokes) const { return {}; }
  // Exact test of a point in the node's own coordinates against what it paints.
  virtual bool hitTestLocal(double x, double y) const { return false; }
  // Test of a stage point: against the bounds, or with `shape_flag` against the painted shape.
  bool hitTestPoint(double stage_x, double stage_y, bool shape_flag = false) const;

  bool setProperty(const std::string& name, const Value& value) override;
  Value getProperty(const std::string& name) const override;
  std::vector<EventDispatcher*> propagationPath() const override;

  // Change tracking for the renderer: `revision` moves on whenever the node's own look or
  // transform changes; `subtreeRevision` also when anything below it changes.
  uint64_t revision() const { return revision_; }
  uint64_t subtreeRevision() const { return subtree_revision_; }
  static uint64_t sceneRevision();
  void invalidate();

 protected:
  friend class DisplayContainer;
  friend class Stage;
  void invalidateSubtree();
  // Told after the node's stage changed (it joined, left or changed stages), parents first.
  virtual void stageChanged(Stage* old_stage) {}

  // Gives the node and everything below it `stage` (null: no stage).
  void setStageOfSubtree(Stage* stage);

  // Whether the node has been told that it is on the stage.
  bool stage_notified_ = false;
  // Set while the node's construct() chain runs after being placed by a timeline.
  bool constructing_ = false;

 private:
  std::string name_;
  double x_ = 0, y_ = 0, scale_x_ = 1, scale_y_ = 1, rotation_ = 0, alpha_ = 1;
  bool visible_ = true;
  bool cache_as_bitmap_ = false;
  bool has_mask_ = false;
  ColorTransform color_transform_;
  FilterList filters_;
  std::shared_ptr<const ComingLooks> coming_looks_;
  std::weak_ptr<DisplayObject> mask_;
  int masking_count_ = 0;
  DisplayContainer* parent_ = nullptr;
  DisplayContainer* as_container_ = nullptr;
  Stage* stage_ = nullptr;
  uint64_t revision_ = 0;
  uint64_t subtree_revision_ = 0;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// A node that takes pointer input.
class InteractiveObject : public DisplayObject {
  RT_OBJECT(InteractiveObject, DisplayObject)

  bool mouseEnabled() const { return mouse_enabled_; }
  void setMouseEnabled(bool v) { mouse_enabled_ = v; }
  bool tabEnabled() const { return tab_enabled_; }
  void setTabEnabled(bool v) { tab_enabled_ = v; }

 private:
  bool mouse_enabled_ = true;
  bool tab_enabled_ = false;
};

}  // namespace runtime
