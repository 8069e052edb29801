/*
 * Fills in the type, code and parts that ErrorMessage later joins into the abstract-class
 * sentence.
 */
#include "game_engine/error/ErrorAbstractClass.h"

#include "game_engine/error/EPSObjectClass.h"

namespace game_engine::error {

RT_REGISTER(ErrorAbstractClass, "game_engine.error")

ErrorAbstractClass::ErrorAbstractClass(ObjectRef object) {
  type = TYPE_INTERNAL;
  code = CODE_ABSTRACT_CLASS;
  // Passing false selects the "Class" wording; prop stays null and is skipped.
  subject = std::make_shared<EPSObjectClass>(std::move(object), false);
  action = std::make_shared<ErrorPartAction>(ErrorPartAction::VERB_IS_ABSTRACT);
  add = std::make_shared<ErrorPartAdditional>(ErrorPartAdditional::CANNOT_DIRECTLY_INST);
}

}  // namespace game_engine::error
