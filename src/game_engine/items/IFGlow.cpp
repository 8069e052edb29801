/*
 * Puts a glow filter on a target chosen when the functionality is attached. In permanent mode
 * activation lights it directly; otherwise pointer over and out events switch it.
 */
#include "game_engine/items/IFGlow.h"

#include "game_engine/items/Item.h"
#include "runtime/display/Filter.h"
#include "runtime/events/MouseEvent.h"

namespace game_engine::items {

RT_REGISTER(IFGlow, "game_engine.items")

using runtime::MouseEvent;

IFGlow::IFGlow(uint32_t color, double blur, double alpha, double strength)
    : _color(color), _blur(blur), _alpha(alpha), _strength(strength) {
  _type = TYPE;
}

void IFGlow::init() {
  auto item = _item.lock();
  if (!item) return;
  runtime::DisplayObjectPtr child = item->getChildByName(GLOW_CHILD_NAME);
  // Chosen once per attachment, so a glow child added afterwards is not picked up.
  _to_glow = child ? child : runtime::DisplayObjectPtr(item);
}

void IFGlow::permanent(bool v) {
  // Going through reload clears the old mode's glow and listeners before the new mode is set up.
  reload(runtime::fn([this, v] { _permanent = v; }));
}

void IFGlow::activate() {
  ItemFunctionality::activate();
  auto item = _item.lock();
  if (!item) return;
  item->setButtonMode(true);
  if (_permanent) {
    glowOn();
    return;
  }
  item->listenWhileVisible(item.get(), MouseEvent::MOUSE_OVER, runtime::fn(this, &IFGlow::glowOn));
  item->listenWhileVisible(item.get(), MouseEvent::MOUSE_OUT, runtime::fn(this, &IFGlow::glowOff));
}

void IFGlow::deActivate() {
  ItemFunctionality::deActivate();
  auto item = _item.lock();
  if (!item) return;
  item->setButtonMode(false);
  // The glow may still be lit, by permanent mode or by a pointer resting on the item, and no later
  // event would clear it.
  glowOff();
  item->stopListening(item.get(), MouseEvent::MOUSE_OVER, runtime::fn(this, &IFGlow::glowOn));
  item->stopListening(item.get(), MouseEvent::MOUSE_OUT, runtime::fn(this, &IFGlow::glowOff));
}

void IFGlow::glowOn() {
  if (auto target = _to_glow.lock()) {
    target->setFilters({std::make_shared<runtime::GlowFilter>(_color, _alpha, _blur, _blur, _strength)});
  }
}

void IFGlow::glowOff() {
  if (auto target = _to_glow.lock()) target->setFilters({});
}

}  // namespace game_engine::items
