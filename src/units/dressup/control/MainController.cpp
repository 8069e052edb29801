#include "units/dressup/control/MainController.h"

#include <algorithm>

#include "game_engine/entity/Container.h"
#include "game_engine/global/Globals.h"
#include "runtime/core/Array.h"
#include "units/dressup/util/ColorReader.h"

namespace units::dressup::control {

RT_REGISTER(MainController, "units.dressup.control")

using game_engine::entity::Container;
using runtime::Value;

namespace {
const std::string BUTTONS_KEY = "itm_btns";
const std::string DEPENDENCES_KEY = "btn_states";
const std::string TYPE_TAG = "type";

std::unique_ptr<DressupState>& state() {
  static std::unique_ptr<DressupState> s = std::make_unique<DressupState>();
  return s;
}

// The id part at `position` of a node's instance name, when there is one.
std::optional<int32_t> idPart(const runtime::DisplayObject& node, std::size_t position) {
  std::vector<int32_t> ids = Container::getIdParts(Value(node.name()));
  if (position >= ids.size()) return std::nullopt;
  return ids[position];
}

bool isColourButton(const runtime::DisplayObject& button) { return button.name().find(TYPE_TAG) != std::string::npos; }

bool contains(const std::vector<int32_t>& list, int64_t id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}
}  // namespace

DressupState& MainController::shared() { return *state(); }

void MainController::resetSharedState() { state() = std::make_unique<DressupState>(); }

void MainController::construct() {
  Object::construct();
  shared().resetForController();
}

void MainController::buttonClicked(util::DressupButton& button) {
  if (!button.has_clone()) return;
  if (auto id = idPart(button, 0)) shared().hidden_btns.push_back(*id);
  checkExistance();
}

void MainController::frameChanged() {
  checkHiddenButtons();
  checkExistance();
}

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
  s.dependences = game_engine::global::Globals::getObject(DEPENDENCES_KEY).as<DependenceMap>();
  if (!s.item_btns) s.item_btns = registeredButtons();
  if (!s.dependences) return;
  for (uint32_t child : s.dependences->allChildren()) setItemButtonsEnabled(child, false);
  for (int32_t hidden : s.hidden_btns) {
    if (hidden <= 0) continue;
    for (uint32_t child : s.dependences->childrenOf(static_cast<uint32_t>(hidden))) setItemButtonsEnabled(child, true);
  }
}

void MainController::removeExistance() {
  DressupState& s = shared();
  if (!s.dependences) return;
  for (uint32_t child : s.dependences->allChildren()) setItemButtonsEnabled(child, false);
}

void MainController::setItemButtonsEnabled(uint32_t item_id, bool enabled) {
  DressupState& s = shared();
  if (!s.item_btns) return;
  for (const auto& button : *s.item_btns) {
    if (button->bid() != item_id) continue;
    button->setEnabled(enabled);
    button->setMouseEnabled(enabled);
    button->setMouseChildren(enabled);
    button->setHover(true);
  }
}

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
  std::erase(s.hidden_btns, *id);
  if (s.dependences && *id > 0) {
    for (uint32_t child : s.dependences->childrenOf(static_cast<uint32_t>(*id))) {
      if (s.item_btns) {
        for (const auto& button : *s.item_btns) {
          if (button->bid() == child) button->setVisible(true);
        }
      }
      if (std::find(s.drag_btn_ids.begin(), s.drag_btn_ids.end(), child) != s.drag_btn_ids.end())
        std::erase(s.hidden_btns, static_cast<int32_t>(child));
    }
  }
  checkExistance();
}

void MainController::initializeColors(const std::vector<runtime::DisplayObjectPtr>& buttons) {
  std::vector<runtime::DisplayObjectPtr> sorted = buttons;
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    return idPart(*a, 0).value_or(0) < idPart(*b, 0).value_or(0);
  });
  for (const auto& button : sorted) {
    std::string category = std::to_string(idPart(*button, 1).value_or(0));
    shared().cat_colors[category].push_back(util::ColorReader::readColor(*button));
  }
}

}  // namespace units::dressup::control
