/*
 * Runs a pointer drag from press to release and, if allowed, the tweened return to the starting
 * point. Activation hooks mouse-down, the stage's mouse-up and the frame event; a press starts the
 * drag, and both a release and a pointer leaving the stage can end it in dragEnd. That method
 * reports the stop first, then asks the callbacks about a return, whose tween finishes in
 * finishReturn. The _drag and _repositioning flags keep these phases apart. Display state changed
 * on the way is kept in Memory under this object's id, so it can be put back.
 */
#include "game_engine/items/IFDrag.h"

#include <cmath>

#include "game_engine/items/Item.h"
#include "game_engine/util/Memory.h"
#include "runtime/display/Stage.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/platform/Console.h"
#include "runtime/services/Services.h"

namespace game_engine::items {

RT_REGISTER(IFDrag, "game_engine.items")

using runtime::Event;
using runtime::MouseEvent;
using runtime::Value;
using util::Memory;

namespace {
const std::string kOldIndex = "old_index";
const std::string kActivatorButtonMode = "activator_button_mode";
const std::string kActivatorVisible = "activator_visible";
const std::string kItemVisible = "item_visible";
}  // namespace

IFDrag::IFDrag(bool reposition) : _reposition(reposition), _mem_id(Memory::registerId()) {
  _type = TYPE;
  cm->addTypes(Value::array({CB_TYPE_START, CB_TYPE_STOP, CB_TYPE_TO_REPOSITION, CB_TYPE_REPOSITIONED, CB_TYPE_CUSTOM,
                             CB_TYPE_START_REPOSITION}));
}

// The saved values live in Memory under this object's id, not in the object, so they have to be
// dropped explicitly.
IFDrag::~IFDrag() { Memory::clear(_mem_id); }

void IFDrag::construct() {
  ItemFunctionality::construct();
  bindHandlers();
  // Registered first, so the activator is back before anyone else hears of the return.
  cm->addCB(CB_TYPE_REPOSITIONED, Value(runtime::fn(this, &IFDrag::showActivator)));
}

// Creates the handlers once and returns early on later calls, so that deActivate removes the very
// function objects that activate added.
void IFDrag::bindHandlers() {
  if (on_press_) return;
  on_press_ = runtime::fn(this, &IFDrag::onPress);
  on_release_ = runtime::fn(this, &IFDrag::onRelease);
  on_frame_ = runtime::fn(this, &IFDrag::onFrame);
}

void IFDrag::activator(const runtime::ClipPtr& clip) {
  // The swap runs between deActivate and activate when active: the old clip gets its saved state
  // back before the new clip's state is recorded.
  reload(runtime::fn([this, clip] { _activator = clip; }));
}

// ---- activation ----

void IFDrag::activate() {
  ItemFunctionality::activate();
  auto item = _item.lock();
  if (!item) return;
  bindHandlers();
  if (_activator) {
    // Each state is stored before it is overridden; the other order would save the forced value,
    // and deActivate would restore that instead.
    Memory::storeValue(_mem_id, kActivatorButtonMode, Value(_activator->buttonMode()), true);
    _activator->setButtonMode(true);
    Memory::storeValue(_mem_id, kActivatorVisible, Value(_activator->visible()), true);
    _activator->setVisible(true);
    Memory::storeValue(_mem_id, kItemVisible, Value(item->visible()), true);
    item->setVisible(false);
    item->listenWhileVisible(_activator.get(), MouseEvent::MOUSE_DOWN, on_press_);
  } else {
    item->listenWhileVisible(item.get(), MouseEvent::MOUSE_DOWN, on_press_);
  }
  // Listens on the stage rather than the item, so a release is noticed even when the pointer is no
  // longer over the item.
  if (runtime::Stage* stage = item->stage()) stage->addEventListener(MouseEvent::MOUSE_UP, on_release_, false, 0, true);
  item->listenWhileVisible(item.get(), Event::ENTER_FRAME, on_frame_);
  item->setButtonMode(true);
}

void IFDrag::deActivate() {
  ItemFunctionality::deActivate();
  auto item = _item.lock();
  if (!item) return;
  bindHandlers();
  if (_activator) {
    _activator->setButtonMode(Memory::getValue(_mem_id, kActivatorButtonMode).truthy());
    _activator->setVisible(Memory::getValue(_mem_id, kActivatorVisible).truthy());
    item->setVisible(Memory::getValue(_mem_id, kItemVisible).truthy());
    item->stopListening(_activator.get(), MouseEvent::MOUSE_DOWN, on_press_);
  } else {
    item->stopListening(item.get(), MouseEvent::MOUSE_DOWN, on_press_);
  }
  if (runtime::Stage* stage = item->stage()) stage->removeEventListener(MouseEvent::MOUSE_UP, on_release_);
  item->stopListening(item.get(), Event::ENTER_FRAME, on_frame_);
  // A drag still in progress ends the same way as on a release, so the stop callbacks run here
  // too.
  dragEnd();
  item->setButtonMode(false);
}

void IFDrag::clear() { Memory::clear(_mem_id); }

// ---- the drag ----

void IFDrag::onPress() {
  // A press during the return is ignored; otherwise the starting point would be overwritten with a
  // position halfway along the path.
  if (_repositioning) return;
  auto item = _item.lock();
  if (!item || !item->parent()) return;
  hideActivator();
  item->gotoAndStop(DRAG_FRAME);
  // Recorded before the centring below, so a return leads to where the item rested and not to
  // where the pointer picked it up.
  _init_pos = {item->x(), item->y()};
  runtime::Stage* stage = stageOf(*item);
  if (_drag_center && stage) {
    // The item's position is expressed in its parent's coordinates, so the stage pointer is
    // converted to them first.
    runtime::Point p = item->parent()->globalToLocal({stage->mouseX(), stage->mouseY()});
    item->setPosition(p.x, p.y);
  }
  item->startDrag();
  if (_drag_index >= 0 || _drag_on_top) raise(*item);
  _drag = true;
  callBack(CB_TYPE_START);
}

void IFDrag::raise(Item& item) {
  runtime::DisplayContainer* parent = item.parent();
  // The index must be read before the move below, since restoreIndex uses it to put the item back
  // in its old layer.
  Memory::storeValue(_mem_id, kOldIndex, Value(item.indexInParent()), true);
  auto self_item = item.self<Item>();
  // Being on top wins over a set index: with five children the item goes to index 4, whatever
  // _drag_index holds.
  parent->setChildIndex(self_item, _drag_on_top ? parent->numChildren() - 1 : _drag_index);
}

void IFDrag::onFrame() {
  if (!_drag) return;
  auto item = _item.lock();
  if (!item || !pointerOutside(*item)) return;
  // With _reposition_on_edge the drag ends as soon as the pointer is outside, without waiting for
  // a release.
  if (_reposition_on_edge) {
    dragEnd();
    return;
  }
  // Refreshed on each frame with the pointer outside, so a release out there puts the item at the
  // position seen by the latest such frame.
  _exit_point = {item->x(), item->y()};
  _exit = true;
}

void IFDrag::onRelease() {
  if (!_drag) return;
  auto item = _item.lock();
  if (!item) return;
  if (_exit && pointerOutside(*item)) item->setPosition(_exit_point.x, _exit_point.y);
  dragEnd();
}

void IFDrag::dragEnd() {
  if (!_drag) return;
  auto item = _item.lock();
  if (!item) return;
  item->stopDrag();
  // Cleared before the callbacks, so a stop callback that leads back into dragEnd returns at the
  // guard instead of ending the drag twice.
  _drag = false;
  _exit = false;
  item->gotoAndStop(STATIC_FRAME);
  // The stop must be reported before shouldTravelBack asks its question: IFDrop tests its zones on
  // the stop and answers the question from that result.
  callBack(CB_TYPE_STOP);
  if (!shouldTravelBack(*item)) return;
  item->gotoAndStop(DRAG_FRAME);
  startReturn(*item);
}

// The cheap conditions first: the veto callbacks are asked only when nothing else forbids it.
bool IFDrag::shouldTravelBack(const Item& item) {
  if (!item.parent() || !_reposition) return false;
  // An item let go with the pointer outside stays where it is, unless _reposition_on_edge is set.
  if (pointerOutside(item) && !_reposition_on_edge) return false;
  return callBack(CB_TYPE_TO_REPOSITION);
}

// ---- the return movement ----

void IFDrag::startReturn(Item& item) {
  _repositioning = true;
  // The duration grows with the straight-line distance, which keeps the speed constant: 300 across
  // and 400 down make 500, so 500 / 1200 is about 0.42 seconds.
  double distance = std::hypot(item.x() - _init_pos.x, item.y() - _init_pos.y);
  // The tween's callback holds only a weak reference, so a pending return does not keep this
  // object alive.
  std::weak_ptr<IFDrag> weak = self<IFDrag>();
  runtime::tween::TweenOptions options;
  options.duration = distance / ITEM_DIST_PER_SECOND;
  options.onComplete = [weak] {
    if (auto drag = weak.lock()) drag->finishReturn();
  };
  runtime::services::Services::current().tweens->to(item.self<Item>(), {{"x", _init_pos.x}, {"y", _init_pos.y}},
                                                     std::move(options));
  callBack(CB_TYPE_START_REPOSITION);
}

void IFDrag::finishReturn() {
  auto item = _item.lock();
  if (item) {
    restoreIndex(*item);
    item->gotoAndStop(STATIC_FRAME);
  }
  // Cleared before the callbacks, so that they already see the return as finished and a new press
  // is accepted.
  _repositioning = false;
  callBack(CB_TYPE_REPOSITIONED);
  callBack(CB_TYPE_CUSTOM);
}

void IFDrag::restoreIndex(Item& item) {
  runtime::Console::print("restore call index");
  Value old_index = Memory::getValue(_mem_id, kOldIndex);
  // No index is stored unless a drag raised the item, and then there is no layer to restore.
  if (old_index.isNullish() || !item.parent()) return;
  item.parent()->setChildIndex(item.self<Item>(), old_index.toInt());
}

void IFDrag::showActivator() {
  auto item = _item.lock();
  if (!_activator || !item) return;
  _activator->setVisible(true);
  item->setVisible(false);
}

void IFDrag::hideActivator() {
  auto item = _item.lock();
  if (!_activator || !item) return;
  _activator->setVisible(false);
  item->setVisible(true);
}

// ---- the pointer and the stage ----

runtime::Stage* IFDrag::stageOf(const Item& item) const {
  runtime::Stage* stage = item.stage();
  // An item that is off the display has no stage of its own, so the current one stands in.
  return stage ? stage : runtime::Stage::current();
}

// A pointer that has left the window, or lies beyond an edge, is outside; one exactly on an
// edge is inside.
bool IFDrag::pointerOutside(const Item& item) const {
  runtime::Stage* stage = stageOf(item);
  // Without any stage there are no edges to compare with, so the pointer counts as inside.
  if (!stage) return false;
  if (!stage->pointerInside()) return true;
  double x = stage->mouseX(), y = stage->mouseY();
  return x < 0 || x > stage->stageWidth() || y < 0 || y > stage->stageHeight();
}

}  // namespace game_engine::items
