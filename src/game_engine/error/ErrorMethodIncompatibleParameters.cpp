/*
 * Builds, as an ErrorMessage, the same sentence that entity::reportIncompatibleParameters prints
 * directly, with type Internal and code 3.
 */
#include "game_engine/error/ErrorMethodIncompatibleParameters.h"

#include "game_engine/error/EPSObjectClass.h"

namespace game_engine::error {

RT_REGISTER(ErrorMethodIncompatibleParameters, "game_engine.error")

ErrorMethodIncompatibleParameters::ErrorMethodIncompatibleParameters(ObjectRef object, const std::string& method) {
  type = TYPE_INTERNAL;
  code = CODE_INCOMPATIBLE_PARAMETERS;
  // With false, the subject reads Class "C" rather than Object of type "C", since the method
  // belongs to the class.
  subject = std::make_shared<EPSObjectClass>(std::move(object), false);
  action = std::make_shared<ErrorPartAction>(ErrorPartAction::VERB_HAS, ErrorPartAction::COMP_METHOD);
  prop = std::make_shared<ErrorPartProperties>(method);
  add = std::make_shared<ErrorPartAdditional>(ErrorPartAdditional::INC_PARAMS);
}

}  // namespace game_engine::error
