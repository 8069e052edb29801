/*
 * Adds glow, scaling, sound and paging to the generic buttons controller. Two weak references
 * remember the last pressed item button and the selected category button, so the next press can
 * take the glow off the old one. A page turn shrinks the buttons, changes the holder's frame, then
 * collects, arms and grows the buttons of the new frame. Pointer listeners are added and removed
 * around presses through listenToHover(). The item button list lives in shared() and is read again
 * for each scaling, while delayed work holds the controller weakly and checks it before use.
 */
#include "fclass/makeoverDressUpDoll/UpdatedButtonsControler.h"

#include "fclass/bodies/Stea2.h"
#include "game_engine/buttons/BaseButton.h"
#include "game_engine/sound/SoundManager.h"
#include "game_engine/units/Unit.h"
#include "runtime/events/Event.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/services/Services.h"

namespace fclass::makeoverDressUpDoll {

RT_REGISTER(UpdatedButtonsControler, "fclass.makeoverDressUpDoll")

using runtime::MouseEvent;
using runtime::Value;
using units::dressup::util::DressupButton;

namespace {

constexpr uint32_t WHITE = 0xFFFFFF;

runtime::tween::Tweener* tweens() { return runtime::services::Services::current().tweens.get(); }

void playPressSound() {
  game_engine::sound::SoundManager::singleton().playSound(UpdatedButtonsControler::PRESS_SOUND);
}

// The list gets its own copy of the filter, so a change to one button's glow cannot reach the
// static original or another button.
runtime::FilterList glowing(const runtime::GlowFilter& glow) {
  return {std::make_shared<runtime::GlowFilter>(glow)};
}

// The node an event is being delivered to.
runtime::DisplayObject* receiverOf(const Value& event) {
  auto e = event.as<runtime::Event>();
  if (!e) return nullptr;
  // The current target comes first because it is the node the listener was added to, while the
  // target may be a child drawn inside the button.
  return dynamic_cast<runtime::DisplayObject*>(e->currentTarget() ? e->currentTarget() : e->target());
}

// What a pointer over an item button makes of it (hoverOn), for the renderer to draw ahead.
std::shared_ptr<const runtime::ComingLooks> hoverLooks() {
  // Must stay equal to what hoverOn() sets, the same glow and the same scale on both axes, or the
  // looks announced ahead would not be the ones shown. One instance is built on first use and
  // serves all buttons.
  static const auto looks = std::make_shared<const runtime::ComingLooks>(runtime::ComingLooks{
      {glowing(UpdatedButtonsControler::hoverGlow()), UpdatedButtonsControler::HOVER_SCALE,
       UpdatedButtonsControler::HOVER_SCALE}});
  return looks;
}

}  // namespace

const runtime::GlowFilter& UpdatedButtonsControler::categoryGlow() {
  static const runtime::GlowFilter glow(WHITE, 1, 25, 15, 3, 2);
  return glow;
}
const runtime::GlowFilter& UpdatedButtonsControler::pressedGlow() {
  static const runtime::GlowFilter glow(WHITE, 1, 15, 15, 5, 5);
  return glow;
}
const runtime::GlowFilter& UpdatedButtonsControler::hoverGlow() {
  static const runtime::GlowFilter glow(WHITE, 1, 10, 10, 4, 4);
  return glow;
}

void UpdatedButtonsControler::construct() {
  // The first category glows before the generic construction arms the buttons.
  if (auto* u = unit()) {
    if (auto first = u->getChildByName(FIRST_CATEGORY)) {
      first->setFilters(glowing(categoryGlow()));
      // Remembered as if it had been pressed, so the first press on another category clears this
      // glow in callCategoryButton().
      _prev_cat = first;
    }
  }
  ButtonsController::construct();
  armPagingButtons();
}

game_engine::units::Unit* UpdatedButtonsControler::unit() const {
  if (!_holder) return nullptr;
  // Climbs from the holder's parent to the nearest Unit. The result is null without a holder or
  // when no ancestor is a Unit, and callers have to check for it.
  for (runtime::DisplayContainer* node = _holder->parent(); node; node = node->parent()) {
    if (auto* u = dynamic_cast<game_engine::units::Unit*>(node)) return u;
  }
  return nullptr;
}

void UpdatedButtonsControler::giveOneTimeClick(const std::string& paging_button, void (UpdatedButtonsControler::*page)()) {
  if (_holder) game_engine::buttons::BaseButton::setButtonNameClick(*_holder, paging_button, runtime::fn(this, page), true);
}

void UpdatedButtonsControler::armPagingButtons() {
  // Every page brings its own arrows: both are armed after any turn, each for one press, so a
  // double tap never turns two pages.
  giveOneTimeClick(NEXT_PAGE_BUTTON, &UpdatedButtonsControler::nextPage);
  giveOneTimeClick(PREV_PAGE_BUTTON, &UpdatedButtonsControler::prevPage);
}

// ---- presses ----

void UpdatedButtonsControler::buttonClicked(DressupButton& button) {
  ButtonsController::buttonClicked(button);
  button.setScaleX(PRESSED_SCALE);
  button.setScaleY(PRESSED_SCALE);
  playPressSound();
  auto previous = _prev_btn.lock();
  if (previous && previous.get() != &button) {
    // The button pressed before had lost its pointer listeners when it was pressed, so it gets
    // them back here along with losing its glow.
    listenToHover(*previous, true);
    previous->setFilters({});
  }
  // Glowing while pressed: the pointer leaving the button must not clear the glow.
  button.setFilters(glowing(pressedGlow()));
  listenToHover(button, false);
  // This undoes the two calls just above for a repeated press. Pressing A and then A again ends
  // with A unlit and listening to the pointer; pressing A and then B leaves B lit and A cleared.
  if (previous.get() == &button) {
    // A second press in a row on one button leaves it without a glow.
    listenToHover(button, true);
    button.setFilters({});
  }
  _prev_btn = button.self<runtime::DisplayObject>();
  starBurstAtCharacter();
}

void UpdatedButtonsControler::starBurstAtCharacter() {
  auto* u = unit();
  if (!u) return;
  auto character = u->getChildByName(CHARACTER);
  if (!character) return;
  // The offsets are added to the character's own position, and Stea2 cuts the fraction: a
  // character at (100, 50) gives 817.4 and 423.4, so the burst stands at (817, 423). The burst is
  // a child of the unit and removes itself when it has played.
  u->addChild(runtime::make<bodies::Stea2>(character->x() + BURST_DX, character->y() + BURST_DY));
}

void UpdatedButtonsControler::callCategoryButton(game_engine::buttons::BaseButton& button) {
  playPressSound();
  auto previous = _prev_cat.lock();
  // Pressing the selected category again keeps its glow, unlike a repeated press on an item
  // button.
  if (previous && previous.get() != &button) previous->setFilters({});
  button.setFilters(glowing(categoryGlow()));
  _prev_cat = button.self<runtime::DisplayObject>();
}

// ---- page turns ----

void UpdatedButtonsControler::beforeFrameChanged() { shrink(); }

void UpdatedButtonsControler::frameChanged() {
  ButtonsController::frameChanged();
  armPagingButtons();
  grow();
}

void UpdatedButtonsControler::nextPage() { turnPageBy(1); }
void UpdatedButtonsControler::prevPage() { turnPageBy(-1); }

void UpdatedButtonsControler::turnPageBy(int step) {
  shrink();
  auto* facility = tweens();
  if (!facility) return;
  std::weak_ptr<UpdatedButtonsControler> weak = self<UpdatedButtonsControler>();
  // The 0.3 second wait outlasts the 0.2 second shrink, so the frame changes once the old buttons
  // have reached scale 0. The order inside matters: the frame moves first, and only then can the
  // new page's buttons and arrows be found, armed and grown. The controller or its holder may be
  // gone by then, hence the check.
  facility->delayedCall(PAGING_DELAY, [weak, step] {
    auto self = weak.lock();
    if (!self || !self->_holder) return;
    if (step > 0) self->_holder->nextFrame();
    else self->_holder->prevFrame();
    self->updateButtons();
    self->armPagingButtons();
    self->grow();
  });
}

void UpdatedButtonsControler::scaleButtonsTo(double scale, double seconds) {
  // The list is collected afresh because a frame change may have replaced the buttons, and a tween
  // on the old ones would not be seen. This happens even when there is no tweener.
  shared().item_btns = holderButtons();
  auto* facility = tweens();
  if (!facility) return;
  for (const auto& button : *shared().item_btns) {
    facility->to(button, {{"scaleX", scale}, {"scaleY", scale}}, seconds, runtime::tween::Easing::Linear);
  }
}

void UpdatedButtonsControler::shrink() { scaleButtonsTo(0, SHRINK_SECONDS); }
void UpdatedButtonsControler::grow() { scaleButtonsTo(1, GROW_SECONDS); }

// ---- arming and the pointer ----

void UpdatedButtonsControler::buttonFunctionality() {
  ButtonsController::buttonFunctionality();
  if (!shared().item_btns) return;
  for (const auto& button : *shared().item_btns) {
    button->setComingLooks(hoverLooks());
    listenToHover(*button, true);
    button->addEventListener(MouseEvent::MOUSE_DOWN, runtime::fn(this, &UpdatedButtonsControler::othersQuiet));
    button->addEventListener(MouseEvent::MOUSE_UP, runtime::fn(this, &UpdatedButtonsControler::othersAwake));
  }
}

void UpdatedButtonsControler::listenToHover(runtime::DisplayObject& button, bool on) {
  // Adding and removing name the same object and method, so a removal matches what an earlier call
  // added. Callers can switch a button on or off without knowing its present state.
  auto over = runtime::fn(this, &UpdatedButtonsControler::hoverOn);
  auto out = runtime::fn(this, &UpdatedButtonsControler::hoverOff);
  // The dispatcher keeps one registration of a listener: adding again changes nothing.
  if (on) {
    button.addEventListener(MouseEvent::MOUSE_OVER, over);
    button.addEventListener(MouseEvent::MOUSE_OUT, out);
  } else {
    button.removeEventListener(MouseEvent::MOUSE_OVER, over);
    button.removeEventListener(MouseEvent::MOUSE_OUT, out);
  }
}

void UpdatedButtonsControler::hoverOn(const Value& event) {
  auto* button = receiverOf(event);
  if (!button) return;
  button->setFilters(glowing(hoverGlow()));
  button->setScaleX(HOVER_SCALE);
  button->setScaleY(HOVER_SCALE);
}

void UpdatedButtonsControler::hoverOff(const Value& event) {
  auto* button = receiverOf(event);
  if (!button) return;
  // Clears every filter on the button, whatever set it. That is why buttonClicked() takes this
  // listener off the button it has just lit.
  button->setFilters({});
  button->setScaleX(1);
  button->setScaleY(1);
}

void UpdatedButtonsControler::othersQuiet(const Value& event) {
  auto* pressed = receiverOf(event);
  if (!shared().item_btns) return;
  for (const auto& button : *shared().item_btns) {
    // Only the pressed button goes on answering the pointer. Sliding off it with the button held
    // down therefore does not light its neighbours.
    if (button.get() != pressed) listenToHover(*button, false);
  }
}

void UpdatedButtonsControler::othersAwake() {
  auto* facility = tweens();
  if (!facility) return;
  std::weak_ptr<UpdatedButtonsControler> weak = self<UpdatedButtonsControler>();
  facility->delayedCall(AWAKE_DELAY, [weak] {
    auto self = weak.lock();
    if (!self || !shared().item_btns) return;
    // The list is read when the 0.7 seconds are over, not at the release, so buttons of a page
    // turned in the meantime are covered. Adding to a button that already listens does no harm.
    for (const auto& button : *shared().item_btns) self->listenToHover(*button, true);
  });
}

}  // namespace fclass::makeoverDressUpDoll
