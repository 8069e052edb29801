// Rules of a dress-up unit: its categories name items the body has, every item of the body is
// in a category, the lists of ids are lists, and its buttons carry the names it reads them by.

#include <algorithm>
#include <set>

#include "game_engine/check/Placements.h"
#include "runtime/json/JsonLocator.h"
#include "runtime/core/Array.h"
#include "runtime/core/Suggestion.h"
#include "units/dressup/ConfiguredDressup.h"
#include "units/dressup/util/DressupButton.h"

namespace units::dressup::check {

namespace {

using game_engine::check::Placements;
using runtime::JsonLocator;
using runtime::PlacementDef;
using runtime::RuleContext;
using runtime::SymbolDef;
using runtime::Value;

// A value that is no list reads as an empty one; the static list keeps the returned reference
// valid in that case. For a real list the reference points into the array, so the value has to
// outlive its use.
const runtime::ValueList& itemsOf(const Value& v) {
  static const runtime::ValueList none;
  auto list = v.asArray();
  return list ? list->items : none;
}

std::string written(const Value& value) {
  if (value.isText()) return "the text \"" + value.toString() + "\"";
  if (value.isArray()) return "a list";
  return value.toString();
}

// The item ids of a body's elements ("item_<item>_<type>_<part>").
std::set<uint32_t> bodyItems(const SymbolDef& body) {
  // Several elements make up one item: item_12_1_1 and item_12_2_1 both add 12, and the set keeps
  // it once. Children with other names are passed over.
  std::set<uint32_t> ids;
  for (const PlacementDef* p : Placements::of(body)) {
    if (!p->hasName || Placements::pattern(p->name) != "item_#_#_#") continue;
    if (auto id = Placements::wholeNumber(Placements::numberParts(p->name)[0])) ids.insert(*id);
  }
  return ids;
}

// The set is ordered, so messages list the ids ascending: 7 and 3 give "3, 7".
std::string idList(const std::set<uint32_t>& ids) {
  std::string out;
  for (uint32_t id : ids) out += (out.empty() ? "" : ", ") + std::to_string(id);
  return out;
}

// What the checks know of one placed unit. The body stays null when the unit places no character
// symbol, and the items may be empty too; the checks test for both before calling an id unknown,
// so a body without readable items does not turn each id into an error.
struct Unit {
  const PlacementDef& placement;
  const SymbolDef& symbol;
  const SymbolDef* body = nullptr;
  std::set<uint32_t> items;
};

// Checks that `value` is a list of ids or of lists of ids; calls `each` with every id and its path.
bool checkIdLists(RuleContext& context, const std::string& path, const std::string& parameter, const Value& value, bool nested,
                  const std::function<void(uint32_t, const std::string&)>& each) {
  // The result only tells whether the parameter is a list at all. Wrong entries are reported one
  // by one and skipped, and the good ones still reach the callback, so one run shows all the
  // mistakes of a parameter.
  const std::string example = nested ? "a list of lists of item ids, such as [[1, 2], [3]]" : "a list of item ids, such as [1, 2]";
  if (!value.isArray()) {
    context.error(path, "'" + parameter + "' must be " + example + ", found " + written(value));
    return false;
  }
  const runtime::ValueList& entries = itemsOf(value);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string at = JsonLocator::indexPath(path, i);
    // A bare id is wrapped in a list of one so that both forms go through the same inner loop. In
    // a nested [[1, 2], 3] the 2 is reported under index 0 and then 1, while the 3 has only index
    // 1 in its path.
    runtime::ValueList single{entries[i]};
    const runtime::ValueList& ids = nested && entries[i].isArray() ? itemsOf(entries[i]) : single;
    for (std::size_t j = 0; j < ids.size(); ++j) {
      std::string id_at = nested && entries[i].isArray() ? JsonLocator::indexPath(at, j) : at;
      std::optional<uint32_t> id = Placements::wholeNumber(ids[j]);
      if (!id) {
        context.error(id_at, "'" + parameter + "' must be " + example + ", found " + written(ids[j]));
        continue;
      }
      each(*id, id_at);
    }
  }
  return true;
}

// Compares both ways: ids in the categories against the body, then the body's items against the
// categories. The callback fills the set the second pass reads, so the order matters. With items
// 1, 2 and 3 on the body and [[1], [3]], the second pass warns about item 2.
void checkCategories(RuleContext& context, const Unit& unit) {
  const Value* categories = Placements::param(unit.placement, "categories");
  if (!categories) return;
  std::set<uint32_t> categorised;
  std::string path = Placements::paramPath(unit.placement, "categories");
  bool listed = checkIdLists(context, path, "categories", *categories, true, [&](uint32_t id, const std::string& at) {
    categorised.insert(id);
    if (unit.body && !unit.items.empty() && !unit.items.count(id)) {
      context.error(at, "item " + std::to_string(id) + " is not on the body " + unit.body->name + ", whose items are " + idList(unit.items));
    }
  });
  // If the parameter is no list, that error is enough; going on with an empty set would add a
  // warning for every item of the body.
  if (!listed || !unit.body) return;
  for (uint32_t id : unit.items) {
    if (categorised.count(id)) continue;
    const PlacementDef* element = nullptr;
    // The warning is placed at the item's first element, since an item has no single place of its
    // own in the content.
    for (const PlacementDef* p : Placements::of(*unit.body)) {
      if (!element && p->hasName && Placements::pattern(p->name) == "item_#_#_#" &&
          Placements::wholeNumber(Placements::numberParts(p->name)[0]) == id)
        element = p;
    }
    context.warning(element ? element->path : unit.body->path,
                    "item " + std::to_string(id) + " of " + unit.body->name + " is in no category of 'categories', so no button puts it on");
  }
}

// The flat lists are also compared with the body's items, while item_exclusion is checked for its
// form only: its callback ignores the ids.
void checkIdParameters(RuleContext& context, const Unit& unit) {
  for (const char* parameter : {"random_skip", "drag_items"}) {
    if (const Value* value = Placements::param(unit.placement, parameter)) {
      checkIdLists(context, Placements::paramPath(unit.placement, parameter), parameter, *value, false, [&](uint32_t id, const std::string& at) {
        if (unit.body && !unit.items.empty() && !unit.items.count(id))
          context.error(at, "item " + std::to_string(id) + " is not on the body " + unit.body->name + ", whose items are " + idList(unit.items));
      });
    }
  }
  for (const char* parameter : {"item_exclusion"}) {
    if (const Value* value = Placements::param(unit.placement, parameter))
      checkIdLists(context, Placements::paramPath(unit.placement, parameter), parameter, *value, true, [](uint32_t, const std::string&) {});
  }
}

void checkRandomButton(RuleContext& context, const Unit& unit) {
  const Value* name = Placements::param(unit.placement, "random_button");
  // An absent, empty or non-text name ends the check silently, as does a name the unit places. The
  // names gathered below serve only the suggestion in the message.
  if (!name || !name->isText() || name->toString().empty() || Placements::named(unit.symbol, name->toString())) return;
  std::vector<std::string> names;
  for (const PlacementDef* p : Placements::of(unit.symbol)) {
    if (p->hasName) names.push_back(p->name);
  }
  context.error(Placements::paramPath(unit.placement, "random_button"),
                "'random_button' names \"" + name->toString() + "\", which " + unit.symbol.name + " does not place" +
                    runtime::Suggestion::didYouMean(name->toString(), names));
}

// The names a holder's children are read by.
const std::vector<std::string>& holderNames() {
  // Each # stands for a number. The same list decides whether a name is read and which form is
  // suggested, so a form added here changes both.
  static const std::vector<std::string> names = {"item_#_#", "item_#", "type_#_#_#", "type_#_#", "type_#"};
  return names;
}

// A dress-up button with an unknown name is an error; another symbol only gets a warning, and only
// if its name comes close to a known form, because a holder may also place decoration. A readable
// item name is then checked against the body.
void checkHolder(RuleContext& context, const Unit& unit) {
  const PlacementDef* placed = Placements::named(unit.symbol, Dressup::ITEM_HOLDER_TAG);
  const SymbolDef* holder = placed && placed->kind == PlacementDef::Kind::Symbol ? context.symbol(placed->symbol) : nullptr;
  if (!holder) return;
  const auto& known = holderNames();
  for (const PlacementDef* p : Placements::of(*holder)) {
    if (!p->hasName || p->kind != PlacementDef::Kind::Symbol) continue;
    std::string pattern = Placements::pattern(p->name);
    bool read = std::find(known.begin(), known.end(), pattern) != known.end();
    bool button = context.makes(p->symbol, util::DressupButton::classInfo());
    std::string at = JsonLocator::memberPath(p->path, "name");
    auto nearest = runtime::Suggestion::nearest(pattern, known);
    // The nearest form is found by pattern and filled with the numbers of the written name, so if
    // "itm_3_1" is nearest to item_#_#, the message offers "item_3_1".
    std::string mean = nearest ? "; did you mean \"" + Placements::fill(*nearest, Placements::numberParts(p->name)) + "\"?" : "";
    if (button && !read) {
      context.error(at, "the dress-up button \"" + p->name +
                            "\" is read by its name: item_<item>_<type> for an item, type_<type>_<category>_<slot> for a colour" + mean);
    } else if (!read && nearest) {
      // Only item names start with an item id. In a type name the first number is a type, so
      // comparing it with the body's items would give false errors.
      context.warning(at, "\"" + p->name + "\" is no name the button holder reads" + mean);
    } else if (read && pattern.rfind("item", 0) == 0 && unit.body && !unit.items.empty()) {
      std::optional<uint32_t> id = Placements::wholeNumber(Placements::numberParts(p->name)[0]);
      if (id && !unit.items.count(*id))
        context.error(at, "the button \"" + p->name + "\" is for item " + std::to_string(*id) + ", which is not on the body " + unit.body->name +
                              " (items " + idList(unit.items) + ")");
    }
  }
}

void checkDressups(RuleContext& context) {
  for (const auto& [name, symbol] : context.def.symbols) {
    // Works per placement, not per symbol, because the parameters belong to the placement: one
    // unit symbol placed twice can carry two different sets.
    for (const PlacementDef* p : Placements::making(context, symbol, ConfiguredDressup::classInfo())) {
      const SymbolDef* unit_symbol = context.symbol(p->symbol);
      if (!unit_symbol) continue;
      Unit unit{*p, *unit_symbol};
      const PlacementDef* body = Placements::named(*unit_symbol, Dressup::CHARACTER_TAG);
      if (body && body->kind == PlacementDef::Kind::Symbol) unit.body = context.symbol(body->symbol);
      // Must come before the four checks, three of which compare ids with these items.
      if (unit.body) unit.items = bodyItems(*unit.body);
      checkCategories(context, unit);
      checkIdParameters(context, unit);
      checkRandomButton(context, unit);
      checkHolder(context, unit);
    }
  }
}

// checkDressups is local to this file, so constructing this static object is what makes it
// reachable for the rule runner.
const runtime::ContentRules::Registration registration("dress-up", checkDressups);

}  // namespace

}  // namespace units::dressup::check
