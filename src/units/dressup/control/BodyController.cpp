/*
 * Keeps which items the body wears and in which type, and applies what follows from each choice.
 * Construction groups the body's named clips into items held in shared state; the configuration
 * calls then lay categories, defaults, exclusions, stacks, dependences and masks over them, so
 * categories must exist before anything that looks them up. A press enters at handleItem, becomes
 * an item or a colour choice inside asOneChange, and an item choice ends with the default, stack,
 * dependence and mask steps, in that order. Item and category ids count from 1 and are used as
 * vector positions plus one, with 0 meaning none.
 */
#include "units/dressup/control/BodyController.h"

#include <algorithm>
#include <functional>
#include <map>

#include "game_engine/entity/Container.h"
#include "game_engine/global/Globals.h"
#include "game_engine/items/Item.h"
#include "runtime/core/Array.h"
#include "runtime/events/Event.h"
#include "runtime/platform/PlayerWork.h"

namespace units::dressup::control {

RT_REGISTER(BodyController, "units.dressup.control")

using game_engine::entity::Container;
using runtime::ClipPtr;
using runtime::Value;
using util::CharCategory;
using util::CharCategoryPtr;
using util::CharItem;
using util::CharItemPtr;

namespace {
// Returns 0 for a name without numbers. No item has that id, so itemById answers such a name with
// null.
int32_t firstIdPart(const runtime::DisplayObject& node) {
  std::vector<int32_t> ids = Container::getIdParts(Value(node.name()));
  return ids.empty() ? 0 : ids.front();
}

bool isWorn(const CharItemPtr& item) { return item && item->visible(); }

const std::string SAVED_SUFFIX = "_saved_item";
const std::string ZONE_TAG = "zone";
const std::string BUTTON_TEXT = "button";
}  // namespace

// ---- building ----

void BodyController::construct() {
  MainController::construct();
  if (!_char) return;
  std::vector<ClipPtr> elements = findElements();
  for (const ClipPtr& element : elements) {
    // Everything is hidden before the saved state is applied further down; the other way round,
    // restored items would vanish again.
    element->setVisible(false);
    // The element itself is the target of presses, not its drawing.
    element->setMouseChildren(false);
  }
  buildItems(elements);
  // Sized from the items just built, with 0 for "in no category" until createCategories fills it.
  _item_cat.assign(shared().items.size(), 0);
  applySavedState();
}

std::vector<ClipPtr> BodyController::findElements() const {
  std::vector<ClipPtr> elements;
  for (const auto& child : _char->children()) {
    auto item = std::dynamic_pointer_cast<game_engine::items::Item>(child);
    if (item && item->name().rfind(ITEM_TAG, 0) == 0) elements.push_back(item);
  }
  return elements;
}

// Places each item at its id minus one, so the highest id sets the size. Elements of items 1 and 3
// alone give three slots with a null in the second, which is why loops over the items test each
// entry first.
void BodyController::buildItems(const std::vector<ClipPtr>& elements) {
  std::vector<int32_t> order;
  std::map<int32_t, std::vector<ClipPtr>> groups;
  for (const ClipPtr& element : elements) {
    int32_t id = firstIdPart(*element);
    if (id <= 0) continue;  // an element without an item id belongs to no item
    if (!groups.count(id)) order.push_back(id);
    groups[id].push_back(element);
  }
  std::vector<CharItemPtr>& items = shared().items;
  items.clear();
  int32_t highest = order.empty() ? 0 : *std::max_element(order.begin(), order.end());
  items.resize(static_cast<std::size_t>(highest));
  for (int32_t id : order) items[static_cast<std::size_t>(id - 1)] = std::make_shared<CharItem>(groups[id]);
}

CharItemPtr BodyController::itemById(uint32_t id) const {
  const std::vector<CharItemPtr>& items = shared().items;
  // Gives null for 0, for an id past the end and for a gap in the numbering, so callers need a
  // single test.
  return id >= 1 && id <= items.size() ? items[id - 1] : nullptr;
}

CharCategoryPtr BodyController::categoryById(uint32_t cid) const {
  if (!_category_arr || cid < 1 || cid > _category_arr->size()) return nullptr;
  return (*_category_arr)[cid - 1];
}

uint32_t BodyController::categoryOf(uint32_t item_id) const {
  return item_id >= 1 && item_id <= _item_cat.size() ? _item_cat[item_id - 1] : 0;
}

// ---- configuration ----

void BodyController::createCategories(const std::vector<IdList>& lists) {
  std::vector<CharCategoryPtr> categories;
  _item_cat.assign(shared().items.size(), 0);
  for (std::size_t c = 0; c < lists.size(); ++c) {
    auto cid = static_cast<uint32_t>(c + 1);
    std::vector<CharItemPtr> entries;
    for (uint32_t id : lists[c]) {
      CharItemPtr item = itemById(id);
      // An id the body lacks still leaves a null entry, so the entries keep the positions of the
      // configured list and readers of itemArray must test them.
      entries.push_back(item);
      if (!item) continue;
      item->cid(cid);
      _item_cat[id - 1] = cid;
    }
    categories.push_back(std::make_shared<CharCategory>(std::move(entries), cid));
  }
  _category_arr = std::move(categories);
}

// Only the first id of the list counts, and it has to be the first item of a category. With [[1,
// 2, 3], [4, 5]], a list starting with 4 gives 2, while one starting with 5 gives 0.
uint32_t BodyController::categoryStartingWith(const IdList& list) const {
  if (list.empty() || !_category_arr) return 0;
  CharItemPtr first = itemById(list.front());
  if (!first) return 0;
  for (const CharCategoryPtr& category : *_category_arr) {
    if (category->firstItem() == first) return category->cid();
  }
  return 0;
}

// The default items and their exclusions are parallel lists: entry d of one belongs to entry d of
// the other. A tuple whose item is missing is therefore still added, as null, to keep them in
// step.
void BodyController::setDefaultElements(const std::vector<DefaultTuple>& tuples) {
  _def_it.clear();
  _excl_arr.clear();
  for (const DefaultTuple& tuple : tuples) {
    CharItemPtr item = itemById(tuple.item_id);
    std::vector<CharItemPtr> exclusions;
    for (const IdList& list : tuple.categories) {
      CharCategoryPtr category = categoryById(categoryStartingWith(list));
      if (!category) continue;
      for (const CharItemPtr& entry : category->itemArray()) {
        // A default item may itself belong to an excluding category. Were it kept in its own
        // exclusions, it would hide itself whenever visible and come back at the next run of the
        // rule.
        if (entry != item) exclusions.push_back(entry);
      }
    }
    if (tuple.categories.empty() && item) item->changeVisibilityTo(true);
    _def_it.push_back(item);
    _excl_arr.push_back(std::move(exclusions));
  }
  // Shows the defaults at once, so the body starts out by the same rule that later follows each
  // item choice.
  defaultRule();
}

void BodyController::categoryExclusion(const std::vector<std::vector<IdList>>& groups) {
  _cat_pair.clear();
  for (const auto& group : groups) {
    IdList ids;
    // A list that matches no category is kept as 0, because the position in the group matters: the
    // first entry is treated differently from the rest. No chosen category has id 0, so such an
    // entry never matches.
    for (const IdList& list : group) ids.push_back(categoryStartingWith(list));
    _cat_pair.push_back(std::move(ids));
  }
}

void BodyController::itemExclusion(const IdList& ids) { _independent_item_exclusion.push_back(ids); }

// Reads just the first id of each list. The flag set here makes itemChoice put the item back to
// type 1 when it is pressed in the type it already has.
void BodyController::setItemTypeDefault(const std::vector<IdList>& lists) {
  for (const IdList& list : lists) {
    if (list.empty()) continue;
    CharItemPtr item = itemById(list.front());
    if (!item) continue;
    item->hasDefault(true);
    item->changeType();
  }
}

void BodyController::stopDrag() {
  for (const CharItemPtr& item : shared().items) {
    if (item) item->useHandCursor(false);
  }
}

// ---- play ----

void BodyController::handleItem(const std::vector<int32_t>& ids) {
  asOneChange([this, &ids] { chooseFromNumbers(ids); });
}

// The first number selects the meaning: 0 starts a colour choice of type, category and slot,
// anything above it is an item followed by its type. So [5] asks for item 5 in type 1, and [0, 2,
// 3] gives type 2 to category 3 in slot 1. A later number that is missing or negative takes its
// default.
void BodyController::chooseFromNumbers(const std::vector<int32_t>& ids) {
  if (ids.empty() || ids.front() < 0) return;
  auto at = [&ids](std::size_t i, int32_t absent) { return static_cast<uint32_t>(i < ids.size() && ids[i] >= 0 ? ids[i] : absent); };
  if (ids.front() == 0) colourChoice(at(1, 0), at(2, 0), at(3, 1));
  else itemChoice(static_cast<uint32_t>(ids.front()), at(1, 1));
}

void BodyController::itemChoice(uint32_t item_id, uint32_t type_id) {
  CharItemPtr item = itemById(item_id);
  if (!item) return;
  // Runs before the item's own state changes, and so also on the press that takes the item off.
  applyExclusionGroups(item);
  CharCategoryPtr category;
  // Stack items skip this block: they neither become the active item of their category nor trigger
  // its exclusions.
  if (_category_arr && !item->in_stack()) {
    uint32_t cid = categoryOf(item_id);
    category = categoryById(cid);
    if (category) {
      category->activeItem(item);
      applyCategoryExclusion(cid);
    }
  }
  // Pressing the type an item already has toggles it, and another type only changes the type. With
  // item 2 worn in type 1, the numbers [2, 1] take it off and [2, 3] switch it to type 3. In doll
  // creator mode a worn item stays on.
  if (type_id == item->type()) {
    if (item->visible()) {
      if (!shared().doll_creator) {
        item->changeVisibilityTo(false);
        // The item was made active above, before it was known that this press takes it off, so
        // that has to be withdrawn.
        if (category) category->activeItem(nullptr);
      }
    } else {
      item->changeVisibilityTo(true);
    }
    // Such an item is never taken off by its own button: it goes back to its default type.
    if (item->typeLength() > 0 && item->hasDefault()) {
      item->changeType(1);
      item->type(1);
    }
  } else {
    item->changeType(type_id);
    item->type(type_id);
  }
  // Set before the steps below because stackStep works on it. The default rule needs the new
  // visibility of the chosen item, and the masks come last because the steps before them can still
  // show or hide clips.
  _active_item = item;
  defaultRule();
  stackStep();
  dependenceStep(item);
  maskStep();
}

// With the group [3, 7], choosing 3 hides a worn 7, and groups that do not name 3 are left alone.
// The dependence step runs for each item hidden here, since items depending on it must go too and
// the chosen item may be in another category.
void BodyController::applyExclusionGroups(const CharItemPtr& chosen) {
  for (const IdList& group : _independent_item_exclusion) {
    IdList others = group;
    auto own = std::find(others.begin(), others.end(), chosen->iid());
    if (own == others.end()) continue;
    others.erase(own);
    for (uint32_t id : others) {
      CharItemPtr other = itemById(id);
      if (!isWorn(other)) continue;
      other->changeVisibilityTo(false);
      dependenceStep(other);
    }
  }
}

// In a pair of categories 1 and 2, a choice in 1 empties 2 and a choice in 2 empties 1. A group of
// one entry yields 0, for which categoryById returns null, so nothing is emptied.
void BodyController::applyCategoryExclusion(uint32_t category_id) {
  for (const IdList& group : _cat_pair) {
    for (std::size_t m = 0; m < group.size(); ++m) {
      if (group[m] != category_id) continue;
      uint32_t emptied = m == 0 ? (group.size() > 1 ? group[1] : 0) : group[0];
      if (CharCategoryPtr category = categoryById(emptied)) category->activeItem(nullptr);
    }
  }
}

// Colours the first worn item of the category and stops there; with nothing worn the press has no
// effect.
void BodyController::colourChoice(uint32_t type_id, uint32_t category_id, uint32_t slot) {
  CharCategoryPtr category = categoryById(category_id);
  if (!category) return;
  for (const CharItemPtr& item : category->itemArray()) {
    if (!isWorn(item)) continue;
    // In a layer stack the colour goes to the stack item chosen last.
    const CharItemPtr& coloured = item->in_stack() && _stacks.activeStackItem() ? _stacks.activeStackItem() : item;
    const auto& palettes = shared().cat_colors;
    auto palette = palettes.find(std::to_string(coloured->cid()));
    // Types count from 1 and palette entries from 0, so type 3 reads entry 2. A type outside the
    // palette, or a category without one, leaves the stored colour alone but still changes the
    // type.
    if (palette != palettes.end() && type_id >= 1 && type_id <= palette->second.size())
      coloured->type_color(palette->second[type_id - 1]);
    coloured->changeType(type_id, 0, slot);
    return;
  }
}

// A default item shows exactly while none of its exclusions is worn: with default 6 against 4 and
// 5, putting on 4 hides 6 and taking it off brings 6 back. Taking off a default item by its own
// button therefore does not last. Entries run in order, so a later default already sees what an
// earlier one became.
void BodyController::defaultRule() {
  for (std::size_t d = 0; d < _def_it.size(); ++d) {
    const CharItemPtr& item = _def_it[d];
    if (!item) continue;
    const auto& exclusions = _excl_arr[d];
    bool excluded = std::any_of(exclusions.begin(), exclusions.end(), isWorn);
    item->changeVisibilityTo(!excluded);
  }
}

void BodyController::resetCharacter() {
  asOneChange([this] { takeEverythingOff(); });
}

void BodyController::takeEverythingOff() {
  for (const CharItemPtr& item : shared().items) {
    // Visibility is read afresh for each item, as an earlier round may have hidden it already;
    // choosing a hidden item would put it on. Items in no category are not touched.
    if (!item || item->cid() == 0 || !item->visible()) continue;
    shared().doll_creator = false;
    // Choosing a worn item in its current type is the toggle that takes it off, with all the
    // follow-up steps. It works only with doll_creator off, hence the line before.
    itemChoice(item->iid(), item->type());
  }
}

// ---- undo ----

void BodyController::keepHistory(std::size_t depth) { _history = std::make_unique<DressHistory>(depth); }

DressHistory::Look BodyController::currentLook() const {
  static const std::vector<CharCategoryPtr> none;
  return DressHistory::lookOf(shared().items, _category_arr ? *_category_arr : none, _active_item);
}

void BodyController::asOneChange(const std::function<void()>& change) {
  // Every change the player asks for: the look is theirs now, and leaving the page would lose it.
  runtime::PlayerWork::setAtStake(runtime::PlayerWork::LOOK, true);
  // A change started inside another one adds no history of its own, so several choices wrapped in
  // one outer change are undone as a single step.
  if (!_history || _in_change) {
    change();
    return;
  }
  DressHistory::Look before = currentLook();
  _in_change = true;
  try {
    change();
  } catch (...) {
    // Left set, the flag would make every later change look nested, and none would reach the
    // history.
    _in_change = false;
    throw;
  }
  _in_change = false;
  // A press that leaves the look as it was costs no undo step.
  if (!(currentLook() == before)) _history->push(std::move(before));
}

// Returns false without a history or with an empty one, which tells the caller that there is
// nothing to refresh.
bool BodyController::undo() {
  if (!_history) return false;
  std::optional<DressHistory::Look> look = _history->pop();
  if (!look) return false;
  DressHistory::apply(*look);
  _active_item = look->active_item;
  // The look brings back the items; the masks depend on clip visibility and have to be worked out
  // again from it.
  maskStep();
  return true;
}

// ---- steps of the optional features ----

void BodyController::stackStep() { _stacks.stackStep(_active_item); }

// Looks at all hidden items of the category, not just the given one, because choosing an item can
// push out its neighbour. If item 9 depends on item 2, and item 3 of the same category replaces 2,
// then 9 comes off here. An item in no category has no effect.
void BodyController::dependenceStep(const CharItemPtr& item) {
  CharCategoryPtr category = categoryById(categoryOf(item->iid()));
  if (!category) return;
  for (const CharItemPtr& entry : category->itemArray()) {
    if (!entry || entry->visible()) continue;
    for (const ClipPtr& element : entry->elementArray()) {
      showHiddenButton(*element);
      takeOffDependants(*element);
    }
  }
}

// The dependence map as the last existence check read it.
void BodyController::takeOffDependants(const runtime::DisplayObject& clip) {
  DependenceMapPtr dependences = shared().dependences;
  if (!dependences) return;
  // Goes one level down: the children of a child taken off here are not followed.
  for (uint32_t child : dependences->childrenOf(static_cast<uint32_t>(std::max(0, firstIdPart(clip))))) {
    if (CharItemPtr dependant = itemById(child)) dependant->changeVisibilityTo(false);
  }
}

// Each mask is on only while its clip is visible; a name the body does not have switches the mask
// off.
void BodyController::maskStep() {
  for (const MaskCondition& condition : _mask_conditions) {
    runtime::DisplayObjectPtr clip = _char ? _char->getChildByName(condition.item) : nullptr;
    masks().setMskStatus(condition.msk, clip && clip->visible());
  }
}

// Runs during construction, before there are categories, so it sets the items directly and applies
// no exclusions. An item without a record stays hidden.
void BodyController::applySavedState() {
  const auto& saved = shared().saved_items;
  for (const CharItemPtr& item : shared().items) {
    if (!item) continue;
    auto record = saved.find(savedKey(item->iid()));
    if (record == saved.end()) continue;
    const SavedItem& r = record->second;
    item->useHandCursor(false);
    if (!r.worn) {
      item->changeVisibilityTo(false);
      continue;
    }
    item->changeVisibilityTo(true);
    auto colour_id = static_cast<uint32_t>(std::max(0, r.color_id));
    if (item->typeLength() > 0) {
      item->changeType(r.type, 1, colour_id);
    } else {
      item->changeType(r.type, 0, colour_id);
      // The record holds the item object it was saved from, and the colours are taken from that
      // one.
      if (r.item) item->changeItemColor(r.item->item_colors());
    }
  }
}

// ---- layer stacks, masks, dependences and saved state ----

void BodyController::createStack(const LayerStacks::StackDefinition& definition) { _stacks.createStack(definition); }

void BodyController::stackProcessing() {
  if (!_char) return;
  _stacks.build(_category_arr.value_or(std::vector<CharCategoryPtr>{}), shared().items, *_char,
                runtime::fn(this, &BodyController::chooseStackItem));
}

void BodyController::chooseStackItem(const Value& event) {
  auto e = event.as<runtime::Event>();
  auto* element = e ? dynamic_cast<runtime::DisplayObject*>(e->currentTarget()) : nullptr;
  if (!element) return;
  // The item is read from the clip's name, so a press on item_8_1_1 chooses item 8.
  CharItemPtr item = itemById(static_cast<uint32_t>(std::max(0, firstIdPart(*element))));
  if (!item) return;
  _active_item = item;
  stackStep();
}

void BodyController::addDependenceCondition(const DependenceConditions::Condition& condition) {
  _dependence_conditions.add(condition);
}

// Builds a new map that starts with the existing children and adds the conditions, so anyone
// holding the earlier map sees no change. Both the shared state and the global object get the new
// one before checkExistance runs.
void BodyController::processDependenceExistance() {
  auto map = std::make_shared<DependenceMap>();
  if (shared().dependences) map->children = shared().dependences->children;
  _dependence_conditions.applyTo(map->children);
  shared().dependences = map;
  game_engine::global::Globals::addObject(Value(map), DEPENDENCES_KEY, true);
  checkExistance();
}

util::MaskManager& BodyController::masks() {
  if (!_mask_manager) _mask_manager = std::make_unique<util::MaskManager>();
  return *_mask_manager;
}

void BodyController::setUpMasks(const Value& lists) {
  util::MaskManager& manager = masks();
  std::vector<runtime::DisplayObjectPtr> mask_clips;
  // Flattens lists nested to any depth and ignores values that are not display objects.
  std::function<void(const Value&)> collect = [&](const Value& v) {
    if (auto list = v.asArray()) {
      for (const Value& entry : list->items) collect(entry);
    } else if (auto clip = v.as<runtime::DisplayObject>()) {
      mask_clips.push_back(clip);
    }
  };
  collect(lists);
  for (const auto& mask : mask_clips) {
    std::vector<runtime::DisplayObjectPtr> cut;
    // The numbers in a mask's name are the items it cuts: mask_10 covers all elements of item 10,
    // and mask_3_7 those of items 3 and 7. Ids the body lacks are skipped, and the mask is
    // registered even if nothing is left to cut.
    for (int32_t id : Container::getIdParts(Value(mask->name()))) {
      CharItemPtr item = id > 0 ? itemById(static_cast<uint32_t>(id)) : nullptr;
      if (!item) continue;
      cut.insert(cut.end(), item->elementArray().begin(), item->elementArray().end());
    }
    manager.registerMask(mask, cut);
  }
}

void BodyController::addMaskItemCond(const std::string& item_name, const runtime::DisplayObjectPtr& mask) {
  _mask_conditions.push_back({item_name, mask});
}

std::string BodyController::savedKey(uint32_t item_id) { return std::to_string(item_id) + SAVED_SUFFIX; }

void BodyController::saveBodyState() {
  // Unworn items are recorded as well, so that restoring can tell "taken off" from "never saved".
  // Saving again overwrites the earlier records.
  for (const CharItemPtr& item : shared().items) {
    if (!item) continue;
    shared().saved_items[savedKey(item->iid())] = SavedItem{item->visible(), item->type(), item, item->colorId()};
  }
}

void BodyController::clearBodyState() { shared().saved_items.clear(); }

// ---- drag mode ----

void BodyController::initDraggable() {
  if (!_char) return;
  ClipPtr button_zone;
  // The zone is looked for among the character's siblings, and the first clip that fits is used.
  // Without one, button_zone is passed on as null.
  if (runtime::DisplayContainer* parent = _char->parent()) {
    for (const auto& child : parent->children()) {
      auto clip = std::dynamic_pointer_cast<runtime::Clip>(child);
      if (clip && Container::hasTag(Value(clip->name()), ZONE_TAG) && clip->name().find(BUTTON_TEXT) != std::string::npos) {
        button_zone = clip;
        break;
      }
    }
  }
  itemsCloneCreation(_char, button_zone, runtime::fn(this, &BodyController::defaultRule),
                     runtime::fn(this, &BodyController::handleClone));
}

// Does for a single element what dependenceStep does for the hidden items of a category. If the
// element belongs to a stack, the stack's active item is then chosen again from those still worn.
void BodyController::handleClone(const ClipPtr& element) {
  if (!element) return;
  showHiddenButton(*element);
  takeOffDependants(*element);
  CharItemPtr item = itemById(static_cast<uint32_t>(std::max(0, firstIdPart(*element))));
  if (item && item->in_stack()) _stacks.activateFirstWorn();
}

}  // namespace units::dressup::control
