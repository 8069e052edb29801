/*
 * Gives a clip click behaviour: on a plain button a pointer release reaches handleClick, which
 * runs the callbacks held under one click type. construct sets up those callbacks; create then
 * asks for the screen zone and calls init, where derived buttons can attach their own pointer
 * rules. The static helpers let a screen hand out handlers and the one-time flag to its children
 * by name or class.
 */
#include "game_engine/buttons/BaseButton.h"

#include "game_engine/entity/Container.h"
#include "game_engine/events/ChildEvent.h"
#include "game_engine/sound/SoundLoader.h"
#include "game_engine/sound/SoundManager.h"
#include "game_engine/warnings/Warning.h"
#include "runtime/events/MouseEvent.h"

namespace game_engine::buttons {

RT_REGISTER(BaseButton, "game_engine.buttons")

void BaseButton::setDefaults() {
  entity::Entity::setDefaults();
  _click_sound = sound::SoundLoader::CLICK_NAME;
}

void BaseButton::construct() {
  entity::Entity::construct();
  cm->addTypes(CB_TYPE_CLICK);
  // Derived constructs call this one before adding their own actions, so the sound stays ahead of
  // them.
  addCB(CB_TYPE_CLICK, runtime::fn(this, &BaseButton::playClickSound));
  setButtonMode(true);
  setMouseChildren(false);
}

void BaseButton::create() {
  entity::Entity::create();
  askZone();
  aware_after_children_created(false);
  init();
}

void BaseButton::askZone() {
  // Every zoned ancestor answers, the nearest first; the last answer wins.
  auto answer = runtime::fn([this](const runtime::Value& reply) {
    if (auto param = reply.as<events::ChildEventParam>()) _zone = param->zone;
  });
  auto query = std::make_shared<events::ChildEventParam>(events::ChildEventParam::TYPE_QUERY, answer);
  dispatchEvent(std::make_shared<events::ChildEvent>(events::ChildEvent::CHILD, query));
}

void BaseButton::init() { listenWhileVisible(this, runtime::MouseEvent::MOUSE_UP, runtime::fn(this, &BaseButton::handleClick)); }

void BaseButton::handleClick(const runtime::Value& event) {
  if (!enabled()) return;
  // Disabled before the callbacks run, so a click raised from inside one of them is refused above,
  // and a callback that enables the button again has the last word.
  if (_one_time) setEnabled(false);
  cm->call(CB_TYPE_CLICK, event);
}

void BaseButton::playClickSound() { sound::SoundManager::singleton().playSound(_click_sound); }

void BaseButton::click_function(const runtime::FunctionPtr& func) {
  if (func) addCB(CB_TYPE_CLICK, func);
}

bool BaseButton::acceptSoundName(const std::string& sender, const std::string& name, const std::string& role) {
  if (sound::SoundManager::singleton().isRegistered(name)) return true;
  warnings::Warning::show(sender, "Attempted to set unregistered sound " + name + " as " + role + " sound");
  return false;
}

void BaseButton::click_sound(const std::string& name) {
  if (acceptSoundName("BaseButton", name, "click")) _click_sound = name;
}

void BaseButton::setEnabled(bool v) {
  runtime::Clip::setEnabled(v);
  setMouseEnabled(v);
  setButtonMode(v);
}

// ---- handlers by instance name ----

void BaseButton::giveClick(const runtime::DisplayObjectPtr& child, const runtime::FunctionPtr& func, bool one_time) {
  auto button = std::dynamic_pointer_cast<BaseButton>(child);
  if (!button) return;
  button->click_function(func);
  // The flag is replaced even when `func` is null, so passing false also turns off one-time mode
  // that a button set in its construct.
  button->one_time(one_time);
}

void BaseButton::setButtonNameClick(entity::Entity& parent, const std::string& name, const runtime::FunctionPtr& func,
                                    bool one_time, bool multiple) {
  if (!multiple) {
    giveClick(parent.getChildByName(name), func, one_time);
    return;
  }
  for (const auto& child : parent.container->getChildrenByName(name)) giveClick(child, func, one_time);
}

void BaseButton::setButtonTypeClick(entity::Entity& parent, const runtime::Class& type, const runtime::FunctionPtr& func,
                                    bool one_time) {
  for (const auto& child : parent.children()) {
    if (child->isInstanceOf(type)) giveClick(child, func, one_time);
  }
}

void BaseButton::removeButtonNameClick(entity::Entity& parent, const std::string& name, bool multiple) {
  // A null function adds no callback, so the call only writes false to the flag.
  setButtonNameClick(parent, name, nullptr, false, multiple);
}

// Parts count from 0. For "item_12_red" and part 1 the loop moves `start` past the first "_" to 5,
// the next "_" is at 7, and the result is "12". Part 3 runs out of delimiters and gives nullopt;
// part 0 of a name without "_" is the whole name.
std::optional<std::string> BaseButton::getNamePartFromEvent(const runtime::Event& event, int part) {
  auto* clip = dynamic_cast<runtime::Clip*>(event.target());
  if (!clip || part < 0) return std::nullopt;
  const std::string& name = clip->name();
  std::size_t start = 0;
  for (int i = 0; i < part; ++i) {
    start = name.find(NAME_DELIM, start);
    if (start == std::string::npos) return std::nullopt;
    start += NAME_DELIM.size();
  }
  std::size_t end = name.find(NAME_DELIM, start);
  return name.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace game_engine::buttons
