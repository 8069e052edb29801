/*
 * Builds a dress-up unit from data: its fields hold ids, names and flags, which are turned into
 * calls on the body controller once the base class has set that up. The order of that setup
 * matters, with masks registered before stacks and dependences handled last. On top of this, init
 * arms the random button and dragging, and destroy can save the body's state. A list field that
 * holds no list reads as empty, which leaves its feature unconfigured.
 */
#include "units/dressup/ConfiguredDressup.h"

#include <algorithm>

#include "runtime/core/Array.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/platform/Random.h"

namespace units::dressup {

RT_REGISTER(ConfiguredDressup, "units.dressup")

using control::BodyController;
using runtime::Value;
using IdList = std::vector<uint32_t>;

namespace {

// The reference points into the array itself, so it is good only while that array lives; a value
// that is no array gives the shared empty list.
const runtime::ValueList& itemsOf(const Value& v) {
  static const runtime::ValueList none;
  auto list = v.asArray();
  return list ? list->items : none;
}

// A number is a list of one id; a list gives its numbers.
IdList idsOf(const Value& v) {
  IdList ids;
  if (v.isNumber()) {
    ids.push_back(static_cast<uint32_t>(v.toNumber()));
    return ids;
  }
  for (const Value& entry : itemsOf(v)) ids.push_back(static_cast<uint32_t>(entry.toNumber()));
  return ids;
}

// For example, [[1, 2], 5] becomes {{1, 2}, {5}}, while a bare number at the top level gives no
// lists at all.
std::vector<IdList> idListsOf(const Value& v) {
  std::vector<IdList> lists;
  for (const Value& entry : itemsOf(v)) lists.push_back(idsOf(entry));
  return lists;
}

}  // namespace

void ConfiguredDressup::describe(runtime::ClassBuilder<ConfiguredDressup>& b) {
  b.field("categories", &ConfiguredDressup::categories)
      .field("default_items", &ConfiguredDressup::default_items)
      .field("category_exclusion", &ConfiguredDressup::category_exclusion)
      .field("item_exclusion", &ConfiguredDressup::item_exclusion)
      .field("item_type_defaults", &ConfiguredDressup::item_type_defaults)
      .field("doll_creator", &ConfiguredDressup::doll_creator)
      .field("stacks", &ConfiguredDressup::stacks)
      .field("dependences", &ConfiguredDressup::dependences)
      .field("masks", &ConfiguredDressup::masks)
      .field("mask_conditions", &ConfiguredDressup::mask_conditions)
      .field("drag_items", &ConfiguredDressup::drag_items)
      .field("save_state", &ConfiguredDressup::save_state)
      .field("wait_for_cover", &ConfiguredDressup::wait_for_cover)
      .field("undo", &ConfiguredDressup::undo)
      .field("random_button", &ConfiguredDressup::random_button)
      .field("random_skip", &ConfiguredDressup::random_skip)
      .field("hand_on", &ConfiguredDressup::hand_on);
}

void ConfiguredDressup::create() {
  // Without a game around the unit no cover ever ends, so nothing would enable the buttons.
  if (!wait_for_cover) disable_buttons_before_trans_done = false;
  Dressup::create();
}

void ConfiguredDressup::initBodyController() {
  Dressup::initBodyController();
  // Everything below needs the controller, so without one the configuration is not applied.
  if (!_body_ctrl) return;
  if (undo) _body_ctrl->keepHistory();
  _body_ctrl->doll_creator(doll_creator);
  _body_ctrl->createCategories(idListsOf(categories));
  std::vector<BodyController::DefaultTuple> tuples;
  // A tuple is an item id followed by its categories: [7, [1, 2], 3] becomes id 7 with {1, 2} and
  // {3}. Empty tuples are skipped, since front() needs an element.
  for (const Value& tuple : itemsOf(default_items)) {
    const runtime::ValueList& parts = itemsOf(tuple);
    if (parts.empty()) continue;
    BodyController::DefaultTuple t{static_cast<uint32_t>(parts.front().toNumber()), {}};
    for (std::size_t i = 1; i < parts.size(); ++i) t.categories.push_back(idsOf(parts[i]));
    tuples.push_back(std::move(t));
  }
  if (!tuples.empty()) _body_ctrl->setDefaultElements(tuples);
  configureExclusions();
  // Masks first: a registered mask leaves the body, which would move the stacks' barriers.
  configureMasks();
  for (const Value& definition : itemsOf(stacks)) _body_ctrl->createStack(idListsOf(definition));
  // Runs once, after the last stack is created, and not at all when there are none; dependences
  // below follow the same pattern.
  if (!itemsOf(stacks).empty()) _body_ctrl->stackProcessing();
  for (const Value& condition : itemsOf(dependences)) _body_ctrl->addDependenceCondition(idListsOf(condition));
  if (!itemsOf(dependences).empty()) _body_ctrl->processDependenceExistance();
}

// The category groups are gathered and handed over in a single call, while each item group is a
// flat id list passed on its own.
void ConfiguredDressup::configureExclusions() {
  std::vector<std::vector<IdList>> groups;
  for (const Value& group : itemsOf(category_exclusion)) groups.push_back(idListsOf(group));
  if (!groups.empty()) _body_ctrl->categoryExclusion(groups);
  for (const Value& group : itemsOf(item_exclusion)) _body_ctrl->itemExclusion(idsOf(group));
  if (!itemsOf(item_type_defaults).empty()) _body_ctrl->setItemTypeDefault(idListsOf(item_type_defaults));
}

void ConfiguredDressup::configureMasks() {
  // Every name is looked up before any mask is registered, since registering takes the
  // authored mask off the body.
  runtime::ValueList lists;
  for (const Value& list : itemsOf(masks)) {
    runtime::ValueList clips;
    for (const Value& name : itemsOf(list)) {
      if (auto clip = maskNamed(name.toString())) clips.push_back(Value(clip));
    }
    // A list is added even when none of its names was found, so the lists after it keep their
    // positions.
    lists.push_back(Value::array(std::move(clips)));
  }
  std::vector<std::pair<std::string, runtime::DisplayObjectPtr>> conditions;
  for (const Value& condition : itemsOf(mask_conditions)) {
    const runtime::ValueList& parts = itemsOf(condition);
    if (parts.size() >= 2) conditions.emplace_back(parts[0].toString(), maskNamed(parts[1].toString()));
  }
  if (!lists.empty()) _body_ctrl->setUpMasks(Value::array(std::move(lists)));
  for (const auto& [item_name, mask] : conditions) _body_ctrl->addMaskItemCond(item_name, mask);
}

// A child of the character wins over a child of the unit with the same name.
runtime::DisplayObjectPtr ConfiguredDressup::maskNamed(const std::string& name) const {
  if (_char) {
    if (auto clip = _char->getChildByName(name)) return clip;
  }
  return getChildByName(name);
}

void ConfiguredDressup::init() {
  Dressup::init();
  armRandomButton();
  IdList drag_ids = idsOf(drag_items);
  // Dragging needs ids and both controllers; a single number in drag_items also counts, as idsOf
  // makes it a list of one.
  if (drag_ids.empty() || !_btn_ctrl || !_body_ctrl) return;
  _btn_ctrl->dragButtons(drag_ids);
  _body_ctrl->initDraggable();
}

void ConfiguredDressup::armRandomButton() {
  if (random_button.empty()) return;
  if (auto button = getChildByName(random_button)) {
    listenWhileVisible(button, runtime::MouseEvent::CLICK, runtime::fn(this, &ConfiguredDressup::randomDressing));
  }
}

// Needs the body controller, which randomDressing checks first. With category {4, 5, 6}, 5 in
// random_skip and no item for 6, only 4 is left.
IdList ConfiguredDressup::randomCandidates(const IdList& category) const {
  IdList skipped = idsOf(random_skip);
  IdList candidates;
  for (uint32_t id : category) {
    bool skip = std::find(skipped.begin(), skipped.end(), id) != skipped.end();
    if (!skip && _body_ctrl->itemById(id)) candidates.push_back(id);
  }
  return candidates;
}

void ConfiguredDressup::randomDressing() {
  if (!_body_ctrl) return;
  _body_ctrl->asOneChange([this] {
    _body_ctrl->resetCharacter();
    for (const IdList& category : idListsOf(categories)) {
      IdList candidates = randomCandidates(category);
      // A category without candidates gets no pick, as there would be no valid index to draw.
      if (candidates.empty()) continue;
      uint32_t id = candidates[runtime::Random::below(static_cast<uint32_t>(candidates.size()))];
      _body_ctrl->handleItem({static_cast<int32_t>(id), 1});
    }
  });
  // Done after the whole outfit is chosen, so the buttons and bodyChanged follow the final picks
  // and not each step.
  if (_btn_ctrl) _btn_ctrl->resetButtons();
  bodyChanged();
}

// With hand_on set, the character is passed straight to goNext and the base class's click handling
// is bypassed.
void ConfiguredDressup::clickNext() {
  if (hand_on) goNext(_char);
  else Dressup::clickNext();
}

void ConfiguredDressup::destroy() {
  // Saved before the base class's destroy runs, while the controller is still in place.
  if (save_state && _body_ctrl) _body_ctrl->saveBodyState();
  Dressup::destroy();
}

}  // namespace units::dressup
