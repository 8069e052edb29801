/*
 * Fills in the parts for a design error about a unit's parameter, worded like the component error
 * but with its own code, 104.
 */
#include "game_engine/error/ErrorUnitInvalidParameter.h"

#include "game_engine/error/EPSUnit.h"

namespace game_engine::error {

RT_REGISTER(ErrorUnitInvalidParameter, "game_engine.error")

ErrorUnitInvalidParameter::ErrorUnitInvalidParameter(ObjectRef unit, const std::string& parameter) {
  type = TYPE_DESIGN;
  code = CODE_UNIT_INVALID_COMPOENENT_PARAMETER;
  // EPSUnit makes the sentence begin "Unit of type" instead of "Object of type".
  subject = std::make_shared<EPSUnit>(std::move(unit));
  action = std::make_shared<ErrorPartAction>(ErrorPartAction::VERB_HAS, ErrorPartAction::COMP_COMPONENT_PARAMETER);
  prop = std::make_shared<ErrorPartProperties>(parameter);
  add = std::make_shared<ErrorPartAdditional>(ErrorPartAdditional::INVALID_VALUE);
}

}  // namespace game_engine::error
