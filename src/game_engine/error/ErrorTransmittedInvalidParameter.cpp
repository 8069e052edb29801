/*
 * Fills in the parts for an internal error about a bad value that an object passed on.
 */
#include "game_engine/error/ErrorTransmittedInvalidParameter.h"

#include "game_engine/error/EPSObjectClass.h"

namespace game_engine::error {

RT_REGISTER(ErrorTransmittedInvalidParameter, "game_engine.error")

ErrorTransmittedInvalidParameter::ErrorTransmittedInvalidParameter(ObjectRef object, const std::string& parameter) {
  type = TYPE_INTERNAL;
  code = CODE_TRANS_INVALID_PARAMETER;
  subject = std::make_shared<EPSObjectClass>(std::move(object));
  // Both texts come from this class, not from ErrorPartAction, whose constants do not include
  // them.
  action = std::make_shared<ErrorPartAction>(VERB_TRANSMITTED, COMP_PARAMETER);
  prop = std::make_shared<ErrorPartProperties>(parameter);
  // This ending describes the parameter, not the object.
  add = std::make_shared<ErrorPartAdditional>(ErrorPartAdditional::INVALID_VALUE);
}

}  // namespace game_engine::error
