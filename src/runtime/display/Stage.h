#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/display/Clip.h"
#include "runtime/display/DisplayContainer.h"

namespace runtime {

// The root of the live tree. It routes pointer and key input and runs the frame tick:
// (1) frame-tick broadcast, (2) tweens and delayed calls, (3) every playing clip on the stage
// advances one frame (parents before children), (4) network answers and sound ends (the installed
// platform services are driven here), after which the backend renders.
//
// The stage keeps the clips on it that advance (they tell it as they start and stop playing,
// join and leave), in the order of the tree, so that a tick costs what plays, not the tree.
class Stage : public DisplayContainer {
  RT_OBJECT(Stage, DisplayContainer)

  Stage();
  ~Stage() override;
  static std::shared_ptr<Stage> create(double width = 1024, double height = 768, double frame_rate = 30);
  // The stage of the running program (the last one created).
  static Stage* current();

  double stageWidth() const { return width_; }
  double stageHeight() const { return height_; }
  void setSize(double w, double h);
  double frameRate() const { return frame_rate_; }
  void setFrameRate(double fps) { frame_rate_ = fps > 0 ? fps : 30; }
  uint32_t color() const { return color_; }
  void setColor(uint32_t rgb) { color_ = rgb; invalidate(); }

  // Places the document: attached before it is constructed, notified after.
  void placeDocument(const DisplayObjectPtr& document);

  // ---- frame loop ----
  enum class TickPhase { Animation = 2, Services = 4 };
  // Work run every tick in the given phase, in the order added.
  void addTickWork(TickPhase phase, std::function<void()> work);
  void tick();
  uint64_t tickCount() const { return ticks_; }
  // The clips on the stage that advance, in no particular order.
  const std::vector<Clip*>& advancingClips() const { return advancing_; }

  // ---- bookkeeping the tree keeps current ----
  // A clip on this stage may have started or stopped advancing.
  void clipAdvancingChanged(Clip& clip);
  // A clip left this stage.
  void forgetAdvancing(Clip& clip);
  // Nodes on this stage changed places: the advancing clips are put in order again.
  void treeOrderChanged() { order_stale_ = true; }
  // How many nodes on the stage were given a mask: without any, nothing on it is a mask.
  int maskedNodes() const { return masked_nodes_; }
  void maskedNodesChanged(int by) { masked_nodes_ += by; }
  // A number that grows with every node that joins the stage.
  uint64_t noteJoin() { return ++joins_; }
  // Whether `a` comes before `b` in the tree (parents before children, back to front); both on
  // this stage.
  bool treeBefore(const DisplayObject* a, const DisplayObject* b);

  // ---- pointer ----
  double mouseX() const { return pointer_.x; }
  double mouseY() const { return pointer_.y; }
  bool pointerInside() const { return pointer_inside_; }
  void pointerMove(double x, double y);
  void pointerDown();
  void pointerUp();
  // The pointer left the window: out/roll-out for what it was over, then MOUSE_LEAVE on the stage.
  void pointerLeave();
  // Re-evaluates what lies under a still pointer (after the tree moved under it).
  void refreshPointer();
  // The node that pointer events would target at a stage point (the stage itself when nothing).
  DisplayObject* pointerTargetAt(double x, double y);
  // Whether the pointer should show a hand: over a clip in button mode with the hand cursor.
  bool wantsHandCursor() const;
  bool pointerVisible() const { return pointer_visible_; }
  void setPointerVisible(bool v) { pointer_visible_ = v; }

  // ---- keys ----
  void keyDown(uint32_t key_code, uint32_t char_code, bool shift);
  void keyUp(uint32_t key_code, uint32_t char_code, bool shift);
  bool stageFocusRect = true;
  bool tabChildrenEnabled = true;
  bool showDefaultContextMenu = true;

  // ---- drag ----
  void startDrag(const std::shared_ptr<DisplayObject>& node, bool lock_center, std::optional<Rectangle> bounds);
  void stopDrag();
  DisplayObject* dragged() const { return drag_.node.lock().get(); }

 private:
  DisplayObject* hitTarget(DisplayObject& node, const Matrix& to_stage, double x, double y, bool& hit);
  void updateHover(DisplayObject* target);
  void dispatchMouse(DisplayObject* target, const std::string& type, bool bubbles);
  void followDrag();
  void advanceClips();
  void putAdvancingInOrder();
  // A clip that started advancing while the clips are walked: advanced in this walk when it was
  // on the stage as the walk began and its turn in the tree is still to come.
  void joinWalk(Clip& clip);

  double width_ = 1024, height_ = 768, frame_rate_ = 30;
  uint32_t color_ = 0xFFFFFF;
  uint64_t ticks_ = 0;
  std::vector<std::function<void()>> animation_work_;
  std::vector<Clip*> advancing_;
  bool order_stale_ = false;
  int masked_nodes_ = 0;
  uint64_t joins_ = 0;
  // One walk over the advancing clips, as they were when it began (a tick run from inside it
  // starts one of its own).
  struct ClipWalk {
    std::vector<std::weak_ptr<Clip>> clips;
    std::size_t at = 0;
    uint64_t serial = 0;
    uint64_t joins_before = 0;
  };
  ClipWalk* walk_ = nullptr;
  uint64_t walks_ = 0;
  // The last walk's list, kept so that a steady tick allocates nothing.
  std::vector<std::weak_ptr<Clip>> spare_walk_;
  std::vector<const DisplayObject*> chain_a_, chain_b_;
  std::vector<std::function<void()>> service_work_;

  Point pointer_;
  bool pointer_inside_ = false;
  bool button_down_ = false;
  bool pointer_visible_ = true;
  std::weak_ptr<DisplayObject> hover_;
  std::weak_ptr<DisplayObject> pressed_;

  struct Drag {
    std::weak_ptr<DisplayObject> node;
    Point offset;
    std::optional<Rectangle> bounds;
  } drag_;
};

using StagePtr = std::shared_ptr<Stage>;

}  // namespace runtime
