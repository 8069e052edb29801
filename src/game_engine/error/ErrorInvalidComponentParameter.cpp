/*
 * Fills in the parts for a design error about a component's parameter; ErrorMessage joins them in
 * order.
 */
#include "game_engine/error/ErrorInvalidComponentParameter.h"

#include "game_engine/error/EPSObjectClass.h"

namespace game_engine::error {

RT_REGISTER(ErrorInvalidComponentParameter, "game_engine.error")

ErrorInvalidComponentParameter::ErrorInvalidComponentParameter(ObjectRef component, const std::string& parameter) {
  type = TYPE_DESIGN;
  code = CODE_INVALID_COMPOENENT_PARAMETER;
  subject = std::make_shared<EPSObjectClass>(std::move(component));
  action = std::make_shared<ErrorPartAction>(ErrorPartAction::VERB_HAS, ErrorPartAction::COMP_COMPONENT_PARAMETER);
  // An empty parameter name drops the "named" clause, leaving "has a component parameter that has
  // an invalid value".
  prop = std::make_shared<ErrorPartProperties>(parameter);
  add = std::make_shared<ErrorPartAdditional>(ErrorPartAdditional::INVALID_VALUE);
}

}  // namespace game_engine::error
