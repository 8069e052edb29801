// The information components take a few words only; another one stops the game at start.

#include <algorithm>

#include "game_engine/check/Placements.h"
#include "game_engine/info/GameInfoUI.h"
#include "game_engine/info/PlatformInfoUI.h"
#include "runtime/core/Suggestion.h"

namespace game_engine::check {

namespace {

using runtime::PlacementDef;
using runtime::RuleContext;

// One row ties a single parameter of a class to its accepted words; a class with two such
// parameters has two rows.
struct Words {
  const runtime::Class* cls;
  std::string parameter;
  std::vector<std::string> valid;
};

const std::vector<Words>& wordParameters() {
  static const std::vector<Words> words = {
      {&info::GameInfoUI::classInfo(), "game_content", {"simple", "cobrand"}},
      {&info::GameInfoUI::classInfo(), "portal", {"glimmo", "pipsel", "tovu"}},
      {&info::PlatformInfoUI::classInfo(), "platform", {"web", "mobile"}},
  };
  return words;
}

std::string quotedList(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "\"" : ", \"") + w + "\"";
  return out;
}

void checkInfoWords(RuleContext& context) {
  for (const auto& [name, symbol] : context.def.symbols) {
    for (const PlacementDef* p : Placements::of(symbol)) {
      if (p->kind != PlacementDef::Kind::Symbol) continue;
      // The loop carries on after an error, so a placement with both a wrong "game_content" and a
      // wrong "portal" gets two reports.
      for (const Words& words : wordParameters()) {
        const runtime::Value* value = Placements::param(*p, words.parameter);
        // A parameter that was not set is no error, and the class is asked for because another
        // class may use the same parameter name for something else.
        if (!value || !context.makes(p->symbol, *words.cls)) continue;
        // A value that is not text, such as the number 1, is compared as an empty string, which no
        // row accepts, so it is reported; the message still shows the value as written.
        const std::string given = value->isText() ? value->toString() : "";
        if (std::find(words.valid.begin(), words.valid.end(), given) != words.valid.end()) continue;
        context.error(Placements::paramPath(*p, words.parameter),
                      "'" + words.parameter + "' must be one of " + quotedList(words.valid) + ", found \"" + value->toString() + "\"" +
                          runtime::Suggestion::didYouMean(given, words.valid));
      }
    }
  }
}

const runtime::ContentRules::Registration registration("information components", checkInfoWords);

}  // namespace

}  // namespace game_engine::check
