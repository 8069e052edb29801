// An editor-set parameter read as a flag or a number must be written as one: "no" for a flag
// reads as true, "3" for a number as 3 only by chance.

#include "runtime/content/ContentRules.h"
#include "runtime/json/JsonLocator.h"

namespace runtime {

namespace {

std::string written(const Value& value) {
  if (value.isText()) return "the text \"" + value.toString() + "\"";
  if (value.isArray()) return "a list";
  return value.toString();
}

// What the kind wants, or "" when the value is fine.
std::string faultOf(Class::ParameterKind kind, const Value& value) {
  switch (kind) {
    case Class::ParameterKind::Flag: return value.isBool() ? "" : "expected true or false";
    case Class::ParameterKind::Number: return value.isNumber() ? "" : "expected a number";
    case Class::ParameterKind::Text: return value.isText() || value.isNumber() ? "" : "expected a text";
    case Class::ParameterKind::Any: return "";
  }
  return "";
}

void checkParameterKinds(RuleContext& context) {
  for (const auto& [name, symbol] : context.def.symbols) {
    for (const KeyframeDef& key : symbol.frames) {
      for (const PlacementDef& p : key.placements) {
        if (!p.hasParams || p.kind != PlacementDef::Kind::Symbol) continue;
        const Class* cls = context.classOf(p.symbol);
        if (!cls) continue;
        for (const auto& [param, value] : p.params) {
          std::string fault = faultOf(cls->parameterKind(param), value);
          if (fault.empty()) continue;
          context.error(JsonLocator::memberPath(JsonLocator::memberPath(p.path, "params"), param),
                        fault + " for '" + param + "' of " + cls->qualifiedName() + ", found " + written(value));
        }
      }
    }
  }
}

const ContentRules::Registration registration("parameter kinds", checkParameterKinds);

}  // namespace

}  // namespace runtime
