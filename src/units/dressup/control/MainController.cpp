/*
 * Keeps item buttons, their drag copies and the parent-child rules between items in agreement
 * through the shared dress-up state. Taking an item that has a copy puts its id in hidden_btns;
 * checkHiddenButtons then hides matching buttons, and checkExistance enables the children of
 * hidden parents. Showing a button again removes the id and reverses this. In drag mode, copies
 * are made for buttons or for worn elements, and their callbacks lead back into the same hidden
 * list. Every construction clears the hidden ids, drag ids and visited pages, so drag ids must be
 * set afterwards.
 */
#include "units/dressup/control/MainController.h"

#include <algorithm>

#include "game_engine/entity/Container.h"
#include "game_engine/global/Globals.h"
#include "runtime/core/Array.h"
#include "runtime/core/Player.h"
#include "units/dressup/util/ColorReader.h"

namespace units::dressup::control {

RT_REGISTER(MainController, "units.dressup.control")

using game_engine::entity::Container;
using runtime::Value;

namespace {
const std::string TYPE_TAG = "type";


// The id part at `position` of a node's instance name, when there is one.
std::optional<int32_t> idPart(const runtime::DisplayObject& node, std::size_t position) {
  std::vector<int32_t> ids = Container::getIdParts(Value(node.name()));
  if (position >= ids.size()) return std::nullopt;
  return ids[position];
}

// Matches the text anywhere in the name. Callers use it to keep colour buttons apart, because the
// first id part of such a button is a type id that may equal an item id.
bool isColourButton(const runtime::DisplayObject& button) { return button.name().find(TYPE_TAG) != std::string::npos; }

// The wide parameter keeps an unsigned button id from wrapping: 4294967295 does not match a stored
// -1.
bool contains(const std::vector<int32_t>& list, int64_t id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}
}  // namespace

// The dressing of this run, shared by the controllers that come and go with the screens.
DressupState& MainController::shared() { return runtime::Player::current().attached<DressupState>(); }


void MainController::construct() {
  Object::construct();
  shared().resetForController();
}

void MainController::buttonClicked(util::DressupButton& button) {
  // Only a button with a copy counts as taken; an ordinary press leaves the hidden list and the
  // child items alone.
  if (!button.has_clone()) return;
  if (auto id = idPart(button, 0)) shared().hidden_btns.push_back(*id);
  checkExistance();
}

void MainController::frameChanged() {
  checkHiddenButtons();
  checkExistance();
}

// This only hides. Buttons come back through showHiddenButton or a buttons reset.
void MainController::checkHiddenButtons() {
  DressupState& s = shared();
  if (!s.item_btns) return;
  for (const auto& button : *s.item_btns) {
    if (contains(s.hidden_btns, button->bid()) && !isColourButton(*button)) button->setVisible(false);
  }
}

std::vector<util::DressupButtonPtr> MainController::registeredButtons() {
  std::vector<util::DressupButtonPtr> buttons;
  if (auto list = game_engine::global::Globals::getObject(BUTTONS_KEY).asArray()) {
    for (const Value& v : list->items) {
      if (auto button = v.as<util::DressupButton>()) buttons.push_back(button);
    }
  }
  return buttons;
}

void MainController::checkExistance() {
  DressupState& s = shared();
  // The map is read from the registry at each check and may become null, in which case no button's
  // enabled state changes here.
  s.dependences = game_engine::global::Globals::getObject(DEPENDENCES_KEY).as<DependenceMap>();
  if (!s.item_btns) s.item_btns = registeredButtons();
  if (!s.dependences) return;
  // Disabling all children first and enabling afterwards lets a child with two parents stay
  // enabled when either is hidden. With 3 mapped to [7, 8] and 3 hidden, buttons 7 and 8 end up
  // enabled.
  for (uint32_t child : s.dependences->allChildren()) setItemButtonsEnabled(child, false);
  for (int32_t hidden : s.hidden_btns) {
    // Ids of 0 or less are skipped before the cast, which would turn a negative id into a large
    // unsigned one.
    if (hidden <= 0) continue;
    for (uint32_t child : s.dependences->childrenOf(static_cast<uint32_t>(hidden))) setItemButtonsEnabled(child, true);
  }
}

void MainController::removeExistance() {
  // Works on the map already in the shared state, without reading the registry, and ignores hidden
  // parents.
  DressupState& s = shared();
  if (!s.dependences) return;
  for (uint32_t child : s.dependences->allChildren()) setItemButtonsEnabled(child, false);
}

void MainController::setItemButtonsEnabled(uint32_t item_id, bool enabled) {
  DressupState& s = shared();
  if (!s.item_btns) return;
  // The loop does not stop at the first match, so all listed buttons with this id change together.
  for (const auto& button : *s.item_btns) {
    if (button->bid() != item_id) continue;
    button->setEnabled(enabled);
    button->setMouseEnabled(enabled);
    button->setMouseChildren(enabled);
    button->setHover(true);
  }
}

// Undoes the taking of the item named by the clip's first id part. Its button is shown, its id
// leaves the hidden list and its direct children are shown; the closing check then disables those
// children unless another hidden parent lists them.
void MainController::showHiddenButton(const runtime::DisplayObject& clip) {
  DressupState& s = shared();
  std::optional<int32_t> id = idPart(clip, 0);
  if (!id) return;
  if (s.item_btns) {
    for (const auto& button : *s.item_btns) {
      if (static_cast<int64_t>(button->bid()) == *id && !isColourButton(*button)) {
        button->setVisible(true);
        break;
      }
    }
  }
  // Ids are pushed without a test for duplicates, so every equal entry has to go or the button
  // would be hidden again at the next check.
  std::erase(s.hidden_btns, *id);
  if (s.dependences && *id > 0) {
    for (uint32_t child : s.dependences->childrenOf(static_cast<uint32_t>(*id))) {
      if (s.item_btns) {
        for (const auto& button : *s.item_btns) {
          if (button->bid() == child) button->setVisible(true);
        }
      }
      // Children that can be dragged also leave the hidden list, which otherwise would hide their
      // buttons again.
      if (std::find(s.drag_btn_ids.begin(), s.drag_btn_ids.end(), child) != s.drag_btn_ids.end())
        std::erase(s.hidden_btns, static_cast<int32_t>(child));
    }
  }
  checkExistance();
}

void MainController::initializeColors(const std::vector<runtime::DisplayObjectPtr>& buttons) {
  std::vector<runtime::DisplayObjectPtr> sorted = buttons;
  // Sorting by type id makes a colour's place in its category list follow the type: buttons of
  // types 3, 1, 2 are appended as 1, 2, 3. Equal types keep their child order.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    return idPart(*a, 0).value_or(0) < idPart(*b, 0).value_or(0);
  });
  for (const auto& button : sorted) {
    // A button without a category part files its colour under "0".
    std::string category = std::to_string(idPart(*button, 1).value_or(0));
    shared().cat_colors[category].push_back(util::ColorReader::readColor(*button));
  }
}

}  // namespace units::dressup::control

// ---- drag mode ----

namespace units::dressup::control {

namespace {
const std::string COLOR_TEXT = "color";
const std::string CLONE_TEXT = "clone";
constexpr std::size_t ELEMENT_ID_POSITION = 2;

runtime::DisplayContainerPtr sharedContainer(runtime::DisplayContainer* node) {
  return node ? std::static_pointer_cast<runtime::DisplayContainer>(node->shared_from_this()) : nullptr;
}

// A name with no third id part compares as false, so it does not count as a main element.
bool hasElementIdOne(const runtime::DisplayObject& element) { return idPart(element, ELEMENT_ID_POSITION) == 1; }

// A child of a body copy takes the colour of the item's slot named by its first id part.
void takeItemColour(runtime::DisplayObject& child, util::CharItem& item) {
  // An item in its default colour clears whatever tint the copy's child carried.
  if (item.default_color()) {
    child.setColorTransform(runtime::ColorTransform{});
    return;
  }
  std::optional<int32_t> slot = idPart(child, 0);
  // The slot is a direct index from 0: id part 1 reads the second colour. A missing or
  // out-of-range slot leaves the child as it is.
  if (!slot || *slot < 0 || static_cast<std::size_t>(*slot) >= item.item_colors().size()) return;
  uint32_t colour = item.item_colors()[static_cast<std::size_t>(*slot)];
  // Colour 0 means that the slot has nothing to apply, so the child keeps its present colour.
  if (colour == 0) return;
  runtime::ColorTransform t = runtime::ColorTransform::tint(colour);
  // The tint is a fresh transform, so the child's own transparency is carried over before it
  // replaces the old one.
  t.alphaMultiplier = child.colorTransform().alphaMultiplier;
  t.alphaOffset = child.colorTransform().alphaOffset;
  child.setColorTransform(t);
}
}  // namespace

void MainController::buttonCloning(const game_engine::entity::EntityPtr& holder) {
  DressupState& s = shared();
  if (!holder || !s.item_btns) return;
  runtime::DisplayContainerPtr unit = sharedContainer(holder->parent());
  // A copy of the list keeps this loop valid even if the shared one is replaced during the calls
  // below.
  const std::vector<util::DressupButtonPtr> buttons = *s.item_btns;
  for (uint32_t id : s.drag_btn_ids) {
    for (const auto& button : buttons) {
      if (button->bid() != id || isColourButton(*button)) continue;
      auto clone = runtime::make<util::Clone>(button, unit);
      clone->dropzone(s.drop_zone);
      clone->drop_func(s.drop_func);
      clone->repo_func(runtime::fn(this, &MainController::handleCloneRepo));
      clone->cloneCreate();
      clone->setActivator(button);
      // From here on buttonFunctionality skips this button, and a press on it counts as taking the
      // item.
      button->has_clone(true);
      // A button armed before it got its copy must not also answer the press itself.
      button->setHover(true);
      _clone_arr.push_back(clone);
    }
  }
}

void MainController::cloneCreation(const game_engine::entity::EntityPtr& holder) {
  DressupState& s = shared();
  if (!holder) return;
  const int frame = holder->currentFrame();
  // The list starts as [1], so copies for page 1 come from dragButtons and not from here. A first
  // visit to page 3 makes its copies and records 3; later visits only tie the existing copies to
  // the buttons now listed.
  if (std::find(s.visited_frames.begin(), s.visited_frames.end(), frame) == s.visited_frames.end()) {
    s.visited_frames.push_back(frame);
    buttonCloning(holder);
    return;
  }
  if (!s.item_btns) return;
  for (const auto& clone : _clone_arr) {
    if (!clone->clone()) continue;
    std::optional<int32_t> id = idPart(*clone->clone(), 0);
    for (const auto& button : *s.item_btns) {
      if (!id || static_cast<int64_t>(button->bid()) != *id || isColourButton(*button)) continue;
      clone->setActivator(button);
      button->has_clone(true);
      button->setHover(true);
    }
  }
}

void MainController::itemsCloneCreation(const runtime::ClipPtr& body, const runtime::ClipPtr& drop_zone,
                                        const runtime::FunctionPtr& start_func, const runtime::FunctionPtr& drop_func) {
  DressupState& s = shared();
  if (!body) return;
  runtime::DisplayContainerPtr parent = sharedContainer(body->parent());
  // Kept for two moments: it is called after copyCloneColors and after handleCloneRepoDefault.
  _default_func = start_func;
  for (uint32_t id : s.drag_btn_ids) {
    if (id < 1 || id > s.items.size() || !s.items[id - 1]) continue;
    const util::CharItemPtr item = s.items[id - 1];
    for (const runtime::ClipPtr& element : item->elementArray()) {
      // The main element gets a copy beside the body and is hidden, leaving the copy to show in
      // its place. Other elements are copied into that main copy, so the main element must come
      // earlier in the item's element list; otherwise they find no copy to join.
      if (hasElementIdOne(*element)) {
        auto clone = runtime::make<util::Clone>(element, parent);
        clone->dropzone(drop_zone);
        clone->drag_func(runtime::fn(this, &MainController::copyCloneColors));
        clone->drop_func(drop_func);
        clone->repo_func(runtime::fn(this, &MainController::handleCloneRepo));
        clone->repo_nod_func(runtime::fn(this, &MainController::handleCloneRepoDefault));
        clone->cloneCreate();
        clone->setActivator(element);
        element->setVisible(false);
        item->has_drag(true);
        _clone_arr.push_back(clone);
        continue;
      }
      // A secondary copy travels inside every main copy of its item, behind what is there.
      for (const auto& main : _clone_arr) {
        const auto& main_copy = main->clone();
        // The list also holds copies of other items and of buttons, so both the item id and the
        // element id must match.
        if (!main_copy || idPart(*main_copy, 0) != static_cast<int32_t>(id) || !hasElementIdOne(*main_copy)) continue;
        auto secondary = runtime::make<util::Clone>(element, main_copy);
        secondary->cloneCreate();
        if (secondary->clone()) main_copy->setChildIndex(secondary->clone(), 0);
      }
    }
  }
}

void MainController::handleCloneRepo(const runtime::ClipPtr& clip) {
  if (!clip) return;
  clip->setVisible(false);
  std::vector<int32_t> ids = Container::getIdParts(Value(clip->name()));
  // Fewer than three id parts marks a button's copy: [5] or [5, 2] hides button 5, while a body
  // element's [5, 2, 1] adds nothing.
  if (ids.size() < 3 && !ids.empty()) shared().hidden_btns.push_back(ids.front());
  checkHiddenButtons();
}

void MainController::handleCloneRepoDefault(const runtime::ClipPtr& element) {
  std::optional<int32_t> id = element ? idPart(*element, 0) : std::nullopt;
  const std::vector<util::CharItemPtr>& items = shared().items;
  if (id && *id >= 1 && static_cast<std::size_t>(*id) <= items.size() && items[*id - 1]) {
    for (const runtime::ClipPtr& other : items[*id - 1]->elementArray()) {
      // Brings back the secondary elements that copyCloneColors hid; the main element is not
      // touched.
      if (!hasElementIdOne(*other)) other->setVisible(true);
    }
  }
  // Called even when the element is null or names no known item.
  if (_default_func) _default_func->call();
}

void MainController::copyCloneColors(const game_engine::items::ItemPtr& copy) {
  const std::vector<util::CharItemPtr>& items = shared().items;
  std::vector<int32_t> ids = copy ? Container::getIdParts(Value(copy->name())) : std::vector<int32_t>{};
  // At least three id parts are needed, and the first must name an existing item; otherwise only
  // the stored function runs.
  if (ids.size() > 2 && ids.front() >= 1 && static_cast<std::size_t>(ids.front()) <= items.size() &&
      items[ids.front() - 1]) {
    util::CharItem& item = *items[ids.front() - 1];
    // Only direct children are looked at. One whose name holds both texts is coloured twice with
    // the same result.
    for (const std::string& text : {COLOR_TEXT, CLONE_TEXT}) {
      for (const auto& child : copy->children()) {
        if (child->name().find(text) != std::string::npos) takeItemColour(*child, item);
      }
    }
    for (const runtime::ClipPtr& element : item.elementArray()) {
      // The body's secondary elements are hidden because their copies travel inside the main copy
      // and would otherwise appear twice.
      if (!hasElementIdOne(*element)) element->setVisible(false);
    }
  }
  if (_default_func) _default_func->call();
}

}  // namespace units::dressup::control
