/*
 * Turns presses on the buttons of a paged holder into number lists for a callback, and keeps the
 * shared button list in step with the page on show. Construction goes to page 1, resets the shared
 * state, then lists and arms the buttons. A category press turns the page after a delay, and the
 * listing, copying and arming run again. An item press calls the callback first and then lets
 * MainController record buttons that have a copy. The shared list must be refreshed before buttons
 * are hidden, enabled or armed, since those steps walk it.
 */
#include "units/dressup/control/ButtonsController.h"

#include "game_engine/buttons/BaseButton.h"
#include "game_engine/entity/Container.h"
#include "game_engine/global/Globals.h"
#include "game_engine/units/Unit.h"
#include "runtime/events/Event.h"
#include "runtime/services/Services.h"

namespace units::dressup::control {

RT_REGISTER(ButtonsController, "units.dressup.control")

using game_engine::entity::Container;
using runtime::Value;

namespace {
const std::string ZONE_TAG = "zone";
const std::string BODY_TEXT = "body";

// The node an event is being delivered to (its target when there is none).
runtime::EventDispatcher* receiverOf(const runtime::Event& event) {
  return event.currentTarget() ? event.currentTarget() : event.target();
}

template <class T>
std::shared_ptr<T> sharedOf(runtime::EventDispatcher* node) {
  // A null node casts to null, so an event without a receiver gives an empty pointer.
  auto* typed = dynamic_cast<T*>(node);
  return typed ? typed->template self<T>() : nullptr;
}
}  // namespace

void ButtonsController::construct() {
  MainController::construct();
  shared().item_btns = std::vector<util::DressupButtonPtr>{};
  if (!_holder) return;
  _holder->gotoAndStop(1);
  armCategoryButtons();
  // This reset empties the shared list, so the page's buttons are listed after it; registerButtons
  // then reads the list without checking that it exists.
  shared().resetForButtonsController(findBodyZone(), runtime::fn(this, &ButtonsController::handleItemButton));
  shared().item_btns = holderButtons();
  registerButtons();
  removeExistance();
  initializeColors(colourButtons());
  if (!shared().doll_creator) buttonFunctionality();
  showWornItems();
}

// The leading 0 tells a colour press from an item press: zero parts are dropped from item names,
// so an item list cannot begin with 0. Id parts 3 and 2 of a colour button give [0, 3, 2, 1], the
// slot falling back to 1.
std::vector<int32_t> ButtonsController::buttonNumbers(const std::string& name) {
  std::vector<int32_t> numbers;
  auto parts = Container::getNameParts(Value(name));
  if (!parts || parts->empty()) return numbers;
  if (parts->front() == TYPE_TAG) {
    std::vector<int32_t> ids = Container::getIdParts(Value(name));
    auto idAt = [&ids](std::size_t i, int32_t absent) { return i < ids.size() ? ids[i] : absent; };
    return {0, idAt(0, 0), idAt(1, 0), idAt(2, 1)};
  }
  for (const std::string& part : *parts) {
    int32_t v = Value(part).toInt();
    if (v != 0) numbers.push_back(v);
  }
  return numbers;
}

std::vector<util::DressupButtonPtr> ButtonsController::holderButtons() const {
  std::vector<util::DressupButtonPtr> buttons;
  for (const auto& child : _holder->children()) {
    if (auto button = std::dynamic_pointer_cast<util::DressupButton>(child)) buttons.push_back(button);
  }
  return buttons;
}

std::vector<runtime::DisplayObjectPtr> ButtonsController::colourButtons() const {
  std::vector<runtime::DisplayObjectPtr> found;
  for (const auto& child : _holder->children()) {
    if (Container::hasTag(Value(child->name()), TYPE_TAG)) found.push_back(child);
  }
  return found;
}

void ButtonsController::armCategoryButtons() {
  // Climbs to the nearest enclosing unit; a holder outside any unit gets no category buttons.
  for (runtime::DisplayContainer* node = _holder->parent(); node; node = node->parent()) {
    if (auto* unit = dynamic_cast<game_engine::units::Unit*>(node)) {
      game_engine::buttons::BaseButton::setButtonNameClick(
          *unit, CATEGORY_TAG, runtime::fn(this, &ButtonsController::handleCategoryButton), false, true);
      return;
    }
  }
}

runtime::ClipPtr ButtonsController::findBodyZone() const {
  runtime::DisplayContainer* parent = _holder->parent();
  if (!parent) return nullptr;
  for (const auto& child : parent->children()) {
    auto clip = std::dynamic_pointer_cast<runtime::Clip>(child);
    if (clip && Container::hasTag(Value(clip->name()), ZONE_TAG) && clip->name().find(BODY_TEXT) != std::string::npos)
      return clip;
  }
  return nullptr;
}

void ButtonsController::registerButtons() {
  runtime::ValueList list;
  for (const auto& button : *shared().item_btns) list.push_back(Value(button));
  // Stored only while the name is free: the first dress-up unit of the run keeps it.
  game_engine::global::Globals::addObject(Value::array(std::move(list)), BUTTONS_KEY);
}

void ButtonsController::buttonFunctionality() {
  if (!shared().item_btns) return;
  for (const auto& button : *shared().item_btns) {
    // The drop of a copy already reaches handleItemButton through drop_func, so a button with a
    // copy is not armed for presses.
    if (!button->has_clone()) button->click_func(runtime::fn(this, &ButtonsController::handleItemButton));
  }
}

void ButtonsController::handleItemButton(const Value& event_or_button) {
  util::DressupButtonPtr button = event_or_button.as<util::DressupButton>();
  if (!button) {
    if (auto event = event_or_button.as<runtime::Event>()) button = sharedOf<util::DressupButton>(receiverOf(*event));
  }
  if (!button) return;
  // Set before the callback runs, so that currentButton() already names the pressed button inside
  // it.
  _current_btn = button;
  if (_btn_click) {
    std::vector<int32_t> ids = buttonNumbers(button->name());
    runtime::ValueList numbers(ids.begin(), ids.end());
    _btn_click->call({Value::array(std::move(numbers))});
  }
  buttonClicked(*button);
}

void ButtonsController::handleCategoryButton(const Value& event) {
  auto e = event.as<runtime::Event>();
  if (!e) return;
  auto button = sharedOf<game_engine::buttons::BaseButton>(receiverOf(*e));
  if (!button) return;
  // The hook runs before the page test, so it also sees a press for the page already shown.
  callCategoryButton(*button);
  std::vector<int32_t> ids = Container::getIdParts(Value(button->name()));
  if (ids.empty() || ids.front() == _holder->currentFrame()) return;
  beforeFrameChanged();
  turnToPage(ids.front());
}

void ButtonsController::turnToPage(int page) {
  // The delayed call holds only a weak pointer, so a pending page turn does not keep the
  // controller alive and does nothing once it is gone.
  std::weak_ptr<ButtonsController> weak = self<ButtonsController>();
  runtime::services::Services::current().tweens->delayedCall(PAGE_TURN_DELAY, [weak, page] {
    auto self = weak.lock();
    if (!self) return;
    self->_holder->gotoAndStop(page);
    // The new page's buttons must be listed before frameChanged hides and disables among them.
    self->updateButtons();
    self->frameChanged();
  });
}

void ButtonsController::updateButtons() {
  shared().item_btns = holderButtons();
  // Copies come before arming, because buttonFunctionality skips the buttons marked here as having
  // one.
  cloneCreation(_holder);
  initializeColors(colourButtons());
  buttonFunctionality();
  showWornItems();
}

void ButtonsController::showWornItems() {
  if (!_holder) return;
  const auto& items = shared().items;
  for (const auto& button : holderButtons()) {
    auto mark = button->getChildByName(WORN_MARK);
    if (!mark) continue;
    std::vector<int32_t> numbers = buttonNumbers(button->name());
    int32_t id = numbers.empty() ? 0 : numbers.front();
    // Item ids count from 1, so id 5 reads items[4]. Colour buttons start with 0 and therefore
    // count as not worn, as do ids past the list and empty entries.
    bool worn = id > 0 && static_cast<std::size_t>(id) <= items.size() && items[id - 1] && items[id - 1]->visible();
    mark->setVisible(worn);
  }
}

void ButtonsController::dragButtons(const std::vector<uint32_t>& ids) {
  shared().drag_btn_ids = ids;
  buttonCloning(_holder);
  buttonFunctionality();
}

void ButtonsController::resetButtons() {
  // Forgetting the hidden ids keeps the next page turn from hiding these buttons again; whether a
  // button is enabled is left as it was.
  shared().hidden_btns.clear();
  if (!shared().item_btns) return;
  for (const auto& button : *shared().item_btns) button->setVisible(true);
}

}  // namespace units::dressup::control
