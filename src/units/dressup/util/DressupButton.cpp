/*
 * Swaps two listeners to turn pointer events into single clicks: a press removes the press
 * listener and waits for the release, and the release puts the press listener back. construct
 * reads the id and scale from the placed button and starts the cycle through setHover.
 */
#include "units/dressup/util/DressupButton.h"

#include "game_engine/entity/Container.h"
#include "game_engine/util/Util.h"
#include "runtime/events/MouseEvent.h"

namespace units::dressup::util {

RT_REGISTER(DressupButton, "units.dressup.util")

using runtime::MouseEvent;

void DressupButton::construct() {
  Item::construct();
  gotoAndStop(1);
  std::vector<int32_t> ids = game_engine::entity::Container::getIdParts(runtime::Value(name()));
  // A name without id parts gives the id 0.
  _bid = ids.empty() ? 0 : static_cast<uint32_t>(ids.front());
  // One scale serves both axes: onRelease writes it to scaleX and scaleY.
  _btn_scale = scaleX();
  setButtonMode(true);
  game_engine::util::Util::applyBoundingBox(*this);
  setHover(true);
}

void DressupButton::setHover(bool on) {
  auto press = runtime::fn(this, &DressupButton::onPress);
  if (!on) {
    stopListening(this, MouseEvent::MOUSE_DOWN, press);
  } else if (_has_clone) {
    // construct has already called setHover(true), so after has_clone(true) it takes another such
    // call to drop the click function.
    _click_func = nullptr;
  } else {
    listenWhileVisible(this, MouseEvent::MOUSE_DOWN, press);
  }
}

void DressupButton::onPress(const runtime::Value& event) {
  stopListening(this, MouseEvent::MOUSE_DOWN, runtime::fn(this, &DressupButton::onPress));
  // Held for the call: the click function may replace itself.
  runtime::FunctionPtr click = _click_func;
  if (click) click->call({event});
  listenWhileVisible(this, MouseEvent::MOUSE_UP, runtime::fn(this, &DressupButton::onRelease));
}

void DressupButton::onRelease() {
  stopListening(this, MouseEvent::MOUSE_UP, runtime::fn(this, &DressupButton::onRelease));
  setScaleX(_btn_scale);
  setScaleY(_btn_scale);
  listenWhileVisible(this, MouseEvent::MOUSE_DOWN, runtime::fn(this, &DressupButton::onPress));
}

}  // namespace units::dressup::util
