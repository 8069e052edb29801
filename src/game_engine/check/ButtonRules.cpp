// Rules of buttons: a movie button needs its pressed frame, a smart button's class and its
// instance name should say the same, and a unit's standard names are spelt as the engine reads them.

#include <map>

#include "game_engine/buttons/BackButton.h"
#include "game_engine/buttons/CreditsButton.h"
#include "game_engine/buttons/MovieButton.h"
#include "game_engine/buttons/MovieButtonStates.h"
#include "game_engine/buttons/NextButton.h"
#include "game_engine/buttons/ReplayButton.h"
#include "game_engine/buttons/SaveButton.h"
#include "game_engine/check/Placements.h"
#include "game_engine/units/GameFrame.h"
#include "runtime/json/JsonLocator.h"
#include "runtime/core/Suggestion.h"

namespace game_engine::check {

namespace {

using runtime::PlacementDef;
using runtime::RuleContext;
using runtime::SymbolDef;

// Walks library symbols, not placements, so a movie button that is too short is reported once
// however often it is placed.
void checkPressedFrame(RuleContext& context) {
  for (const SymbolDef* s : Placements::symbolsMaking(context, buttons::MovieButton::classInfo())) {
    if (s->totalFrames >= buttons::MovieButtonStates::CLICK_FRAME) continue;
    context.error(s->path, "the movie button " + s->name + " has " + std::to_string(s->totalFrames) + " frame" +
                               (s->totalFrames == 1 ? "" : "s") +
                               ", so a press never becomes a click: it needs frame 1 \"normal\", 2 \"hover\" and 3 \"pressed\"");
  }
}

struct SmartName {
  const runtime::Class* cls;
  std::string name;
};

// Built on the first call and kept for the whole run, so the pointers that checkClassAgainstName
// takes into it stay valid and can be compared to tell entries apart.
const std::vector<SmartName>& smartNames() {
  static const std::vector<SmartName> names = {
      {&buttons::NextButton::classInfo(), "next_button"},       {&buttons::BackButton::classInfo(), "back_button"},
      {&buttons::ReplayButton::classInfo(), "replay_button"},   {&buttons::CreditsButton::classInfo(), "credits_button"},
      {&buttons::SaveButton::classInfo(), "save_button"},
  };
  return names;
}

// A smart button acts by its class; named as another one, it does what its class says.
void checkClassAgainstName(RuleContext& context) {
  for (const auto& [name, symbol] : context.def.symbols) {
    for (const PlacementDef* p : Placements::of(symbol)) {
      // Only a named placement of a symbol can contradict itself: without a name there is nothing
      // to hold against the class.
      if (!p->hasName || p->kind != PlacementDef::Kind::Symbol) continue;
      const SmartName* by_name = nullptr;
      const SmartName* by_class = nullptr;
      for (const SmartName& smart : smartNames()) {
        // The name must match exactly, while the class is asked of the symbol being placed, so the
        // two answers are found independently of each other.
        if (smart.name == p->name) by_name = &smart;
        if (context.makes(p->symbol, *smart.cls)) by_class = &smart;
      }
      // Both must be found and be different entries. A "next_button" whose symbol makes a
      // BackButton finds the first entry by name and the second by class, and is warned about; a
      // "my_button" making a BackButton has no entry by name and passes.
      if (!by_name || !by_class || by_name == by_class) continue;
      context.warning(p->path, "\"" + p->name + "\" makes a " + by_class->cls->name() + ", and its class wins: it acts as " +
                                   by_class->name + "; name it \"" + by_class->name + "\" or make it a " + by_name->cls->name());
    }
  }
}

// The names a unit's children are read by, with "#" for a whole number.
std::vector<std::string> unitNames() {
  return {"next_button",  "back_button",       "replay_button", "credits_button", "facebook_button", "more_games_button",
          "logo_button",  "korvel_logo_button", "save_button",  "youtube_button", "undo_button",     "item_buttons",
          "char",         "cat_#",              "button_zone",  "body_zone",       "random_button",   "home_button",   "reset_button"};
}

void checkUnitNames(RuleContext& context) {
  const std::vector<std::string> known = unitNames();
  for (const SymbolDef* unit : Placements::symbolsMaking(context, units::GameFrame::classInfo())) {
    for (const PlacementDef* p : Placements::of(*unit)) {
      if (!p->hasName || p->name.empty()) continue;
      // The number is masked before the comparison, so "cat_2" and "cat_15" are both looked up as
      // "cat_#" and the digits do not count as a spelling difference.
      std::string pattern = Placements::pattern(p->name);
      auto nearest = runtime::Suggestion::nearest(pattern, known);
      if (!nearest) continue;
      // The numbers taken out by the pattern are put back into the suggestion: for "catt_2", a
      // nearest name of "cat_#" is shown as "cat_2". The path leads to the placement's name
      // member, not to the placement as a whole.
      context.warning(runtime::JsonLocator::memberPath(p->path, "name"),
                      "\"" + p->name + "\" is no name the unit reads; did you mean \"" +
                          Placements::fill(*nearest, Placements::numberParts(p->name)) + "\"?");
    }
  }
}

void checkButtons(RuleContext& context) {
  checkPressedFrame(context);
  checkClassAgainstName(context);
  checkUnitNames(context);
}

// A namespace-scope object whose construction hands checkButtons to the content rules under this
// name; no code here calls the function directly.
const runtime::ContentRules::Registration registration("buttons", checkButtons);

}  // namespace

}  // namespace game_engine::check
