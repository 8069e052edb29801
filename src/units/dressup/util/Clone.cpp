/*
 * Builds a draggable instance of the source's class and passes the events of its drag and drop on
 * to the functions its owner has set. cloneCreate reads the drop zone and checks for a drop
 * function once, so both must be set before it. After that a drag reports its start, a drop if
 * there is one, and the return; _dropped carries the drop over to the return, where it selects
 * which function is called.
 */
#include "units/dressup/util/Clone.h"

#include <cstdio>

#include "game_engine/items/ItemDropper.h"
#include "game_engine/warnings/Warning.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/Console.h"

namespace units::dressup::util {

RT_REGISTER(Clone, "units.dressup.util")

using game_engine::items::IFDrag;
using game_engine::items::IFDrop;
using game_engine::items::Item;
using game_engine::warnings::Warning;
using runtime::Value;

namespace {

runtime::DisplayContainerPtr sharedOf(runtime::DisplayContainer* node) {
  // parent() gives a raw pointer, while a weak reference can be made only from a shared one, hence
  // the detour through shared_from_this.
  return node ? std::static_pointer_cast<runtime::DisplayContainer>(node->shared_from_this()) : nullptr;
}

}  // namespace

Clone::Clone(runtime::ClipPtr source, const runtime::DisplayContainerPtr& clone_parent)
    : _mc(std::move(source)), _clone_parent(clone_parent) {
  if (_mc) _mc_parent = sharedOf(_mc->parent());
}

runtime::Point Clone::pointerIn(const runtime::DisplayObject* space) const {
  // A source that is not on a stage falls back to the current stage; with no stage at all the
  // pointer counts as (0, 0).
  runtime::Stage* stage = _mc && _mc->stage() ? _mc->stage() : runtime::Stage::current();
  runtime::Point pointer = stage ? runtime::Point{stage->mouseX(), stage->mouseY()} : runtime::Point{};
  return space ? space->globalToLocal(pointer) : pointer;
}

void Clone::cloneCreate(bool clone_visible, bool destroy_on_repos) {
  auto parent = _clone_parent.lock();
  // The clone parent is held weakly and may be gone by now; then, as with a null source, no copy
  // is made. The same holds if the source's class does not create an Item.
  if (!_mc || !parent) return;
  auto copy = std::dynamic_pointer_cast<Item>(_mc->getClass().create());
  if (!copy) return;
  _clone = copy;

  runtime::Point in_source_parent = pointerIn(_mc->parent());
  // The offset of the pointer from the source's origin. With the pointer at x 120 and the source
  // at 100 it is 20, so a pointer at 320 in the clone parent puts the copy at 300.
  _grab_point = {in_source_parent.x - _mc->x(), in_source_parent.y - _mc->y()};
  copy->setName(_mc->name() + "_clone");
  runtime::Point in_clone_parent = pointerIn(parent.get());
  copy->setPosition(in_clone_parent.x - _grab_point.x, in_clone_parent.y - _grab_point.y);
  parent->addChild(copy);
  copy->setVisible(clone_visible);

  _drag_func = runtime::make<IFDrag>(true);
  _drag_func->drag_on_top(true);
  _drag_func->reposition_on_edge(true);
  // The flag decides just whether onBack is bound; with false neither return function is called.
  if (destroy_on_repos) _drag_func->addCB(IFDrag::CB_TYPE_REPOSITIONED, Value(runtime::fn(this, &Clone::onBack)));
  _drag_func->addCB(IFDrag::CB_TYPE_START, Value(runtime::fn(this, &Clone::onDragStarted)));

  _drop_func = runtime::make<IFDrop>(Value(_dropzone), game_engine::items::ItemDropper::DROP_TOUCH);
  _drop_func->reposition(true);
  // Without a drop function onDropped is not bound, so the remove function does not run either and
  // _dropped stays false.
  if (_cb_drop_func) _drop_func->addCB(IFDrop::CB_TYPE_DROP, Value(runtime::fn(this, &Clone::onDropped)));

  copy->addFunctionality(_drag_func, false);
  copy->addFunctionality(_drop_func, false);
  copy->activateAllFunctionalities();
}

void Clone::cloneFunctionalities(bool on) {
  if (!_clone) return;
  if (on) _clone->activateAllFunctionalities();
  else _clone->deActivateAllFunctionalities();
}

void Clone::setActivator(const runtime::ClipPtr& clip) {
  // The callbacks pass _mc, so they report the new clip from here on.
  _mc = clip;
  if (_drag_func) _drag_func->activator(clip);
}

void Clone::onDragStarted() {
  if (_cb_drag_func) _cb_drag_func->call({Value(_clone)});
}

void Clone::onDropped() {
  // The drop function still sees the copy as it was; the remove function runs once it is hidden.
  // _dropped is set last, so dropped() does not yet tell of this drop inside either function.
  if (_cb_drop_func) _cb_drop_func->call({Value(_mc)});
  if (_clone) _clone->setVisible(false);
  if (_cb_remove_func) _cb_remove_func->call({Value(_mc)});
  _dropped = true;
}

// The drag functionality has already shown the activator and hidden the copy.
void Clone::onBack() {
  if (_cb_repo_func && _dropped) {
    _cb_repo_func->call({Value(_mc)});
    // Cleared after the call, so dropped() is still true inside the function and the next return
    // without a drop goes to the other one.
    _dropped = false;
  } else if (_cb_repo_nod_func) {
    _cb_repo_nod_func->call({Value(_mc)});
  }
}

void Clone::showCloneData() const {
  runtime::Console::print("");
  if (!_clone) {
    Warning::show("Clone is NULL!");
    return;
  }
  // Room enough: a 32-bit value needs at most 8 hex digits and the end mark.
  char hex[16];
  std::snprintf(hex, sizeof hex, "%x", _color);
  runtime::Console::print("//--------Clone---------//");
  runtime::Console::print("Name: " + _clone->name());
  runtime::Console::print("X Coord: " + runtime::numberToString(_clone->x()));
  runtime::Console::print("Y Coord: " + runtime::numberToString(_clone->y()));
  runtime::Console::print(std::string("Color(hex): ") + hex);
  runtime::DisplayContainer* parent = _clone->parent();
  if (parent) runtime::Console::print("Parent: " + parent->toString());
  else Warning::show("Clone parent is NULL!");
  // A copy without a parent has no grandpa either and gives both warnings.
  runtime::DisplayContainer* grandpa = parent ? parent->parent() : nullptr;
  if (grandpa) runtime::Console::print("Grandpa: " + grandpa->toString());
  else Warning::show("Clone grandpa is NULL!");
  if (runtime::Stage* stage = _clone->stage()) runtime::Console::print("Clone Stage: " + stage->toString());
  else Warning::show("Clone stage is NULL!");
}

}  // namespace units::dressup::util
