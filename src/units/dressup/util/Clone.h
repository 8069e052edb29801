#pragma once

#include <cstdint>
#include <memory>

#include "game_engine/entity/Entity.h"
#include "game_engine/items/IFDrag.h"
#include "game_engine/items/IFDrop.h"
#include "game_engine/items/Item.h"
#include "runtime/geom/Point.h"

namespace units::dressup::util {

// Makes and answers one draggable copy of a button or element (its *source*): a new instance
// of the source's class named "<source name>_clone", put on top of the clone parent, with a
// drag that always travels back and a drop on one zone. The source stays in place as the
// copy's activator: pressing it starts the drag of the copy. The Clone itself is never shown;
// the copy lives as long as its clone parent (copies are only ever hidden).
class Clone : public game_engine::entity::Entity {
  RT_OBJECT(Clone, game_engine::entity::Entity)

  Clone(runtime::ClipPtr source, const runtime::DisplayContainerPtr& clone_parent);

  // Called with the copy when its drag starts.
  void drag_func(const runtime::FunctionPtr& f) { _cb_drag_func = f; }
  // Called with the source when the copy is released touching the drop zone; set it before
  // `cloneCreate`.
  void drop_func(const runtime::FunctionPtr& f) { _cb_drop_func = f; }
  // Called with the source right after the drop function.
  void remove_func(const runtime::FunctionPtr& f) { _cb_remove_func = f; }
  // Called with the source when the copy is back after a drop.
  void repo_func(const runtime::FunctionPtr& f) { _cb_repo_func = f; }
  // Called with the source when the copy is back without a drop.
  void repo_nod_func(const runtime::FunctionPtr& f) { _cb_repo_nod_func = f; }
  // Set before `cloneCreate`.
  void dropzone(const runtime::ClipPtr& zone) { _dropzone = zone; }
  void color(uint32_t c) { _color = c; }

  const game_engine::items::ItemPtr& clone() const { return _clone; }
  const runtime::ClipPtr& source() const { return _mc; }
  bool dropped() const { return _dropped; }

  // Makes the copy where the pointer holding the source would hold it.
  void cloneCreate(bool clone_visible = true, bool destroy_on_repos = true);
  // Switches every functionality of the copy on or off.
  void cloneFunctionalities(bool on);
  // The source becomes `clip`, which starts the copy's drags from now on.
  void setActivator(const runtime::ClipPtr& clip);
  // Prints where the copy is and what holds it.
  void showCloneData() const;

  // Answers of the copy's functionalities (public because they are bound as callbacks).
  void onDragStarted();
  void onDropped();
  void onBack();

 private:
  runtime::Point pointerIn(const runtime::DisplayObject* space) const;

  runtime::ClipPtr _mc;
  std::weak_ptr<runtime::DisplayContainer> _mc_parent;
  // Weak: the clone parent is usually the unit that owns the controller that owns this.
  std::weak_ptr<runtime::DisplayContainer> _clone_parent;
  game_engine::items::ItemPtr _clone;
  runtime::Point _grab_point;
  game_engine::items::IFDragPtr _drag_func;
  game_engine::items::IFDropPtr _drop_func;
  runtime::ClipPtr _dropzone;
  runtime::FunctionPtr _cb_drag_func;
  runtime::FunctionPtr _cb_drop_func;
  runtime::FunctionPtr _cb_remove_func;
  runtime::FunctionPtr _cb_repo_func;
  runtime::FunctionPtr _cb_repo_nod_func;
  bool _dropped = false;
  uint32_t _color = 0;
};

using ClonePtr = std::shared_ptr<Clone>;

}  // namespace units::dressup::util
