#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game_engine/items/ItemFunctionality.h"
#include "runtime/display/Clip.h"
#include "runtime/geom/Point.h"

namespace runtime {
class Stage;
}

namespace game_engine::items {

// Lets the player pick the item up with the pointer, move it and let it go; a release can send
// it travelling back to where the drag began. An optional activator clip starts the drag and
// stands in for the item while it rests: the item is hidden, the activator shown.
class IFDrag : public ItemFunctionality {
  RT_OBJECT(IFDrag, ItemFunctionality)

  static inline const std::string TYPE = "drag";
  static inline const std::string CB_TYPE_START = "CB_TYPE_START";
  static inline const std::string CB_TYPE_STOP = "CB_TYPE_STOP";
  static inline const std::string CB_TYPE_TO_REPOSITION = "CB_TYPE_TO_REPOSITION";
  static inline const std::string CB_TYPE_REPOSITIONED = "CB_TYPE_REPOSITIONED";
  static inline const std::string CB_TYPE_CUSTOM = "CB_TYPE_CUSTOM";
  static inline const std::string CB_TYPE_START_REPOSITION = "CB_TYPE_START_REPOSITION";
  static constexpr int DRAG_FRAME = 2;
  static constexpr int STATIC_FRAME = 1;
  static constexpr double ITEM_DIST_PER_SECOND = 1200;

  explicit IFDrag(bool reposition = true);
  ~IFDrag() override;
  void construct() override;

  bool reposition() const { return _reposition; }
  void reposition(bool v) { _reposition = v; }
  bool reposition_on_edge() const { return _reposition_on_edge; }
  void reposition_on_edge(bool v) { _reposition_on_edge = v; }
  int32_t drag_index() const { return _drag_index; }
  void drag_index(int32_t v) { _drag_index = v; }
  bool drag_center() const { return _drag_center; }
  void drag_center(bool v) { _drag_center = v; }
  bool drag_on_top() const { return _drag_on_top; }
  void drag_on_top(bool v) { _drag_on_top = v; }
  const runtime::ClipPtr& activator() const { return _activator; }
  // Through `reload`: an active functionality moves its listeners and saved state over.
  void activator(const runtime::ClipPtr& clip);

  void activate() override;
  void deActivate() override;

  bool dragging() const { return _drag; }
  bool repositioning() const { return _repositioning; }
  const std::string& memId() const { return _mem_id; }

  // Pointer and frame handlers (public because they are bound as listeners).
  void onPress();
  void onRelease();
  void onFrame();
  void showActivator();
  void hideActivator();

 protected:
  void clear() override;

 private:
  void dragEnd();
  bool shouldTravelBack(const Item& item);
  void startReturn(Item& item);
  void finishReturn();
  void restoreIndex(Item& item);
  void raise(Item& item);
  bool pointerOutside(const Item& item) const;
  runtime::Stage* stageOf(const Item& item) const;
  void bindHandlers();

  bool _drag = false;
  bool _exit = false;
  bool _reposition;
  bool _reposition_on_edge = false;
  bool _repositioning = false;
  int32_t _drag_index = -1;
  bool _drag_on_top = false;
  bool _drag_center = false;
  runtime::ClipPtr _activator;
  std::string _mem_id;
  runtime::Point _exit_point;
  runtime::Point _init_pos;

  // Made once: the release listener on the stage is weak, so this object keeps it alive.
  runtime::FunctionPtr on_press_;
  runtime::FunctionPtr on_release_;
  runtime::FunctionPtr on_frame_;
};

using IFDragPtr = std::shared_ptr<IFDrag>;

}  // namespace game_engine::items
