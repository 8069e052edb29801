/*
 * Fills in the parts for a singleton class that was instantiated directly, for ErrorMessage to
 * join.
 */
#include "game_engine/error/ErrorSingleton.h"

#include "game_engine/error/EPSObjectClass.h"

namespace game_engine::error {

RT_REGISTER(ErrorSingleton, "game_engine.error")

ErrorSingleton::ErrorSingleton(ObjectRef object) {
  type = TYPE_INTERNAL;
  code = CODE_SINGLETON_CLASS;
  subject = std::make_shared<EPSObjectClass>(std::move(object), false);
  // The verb has no complement and prop stays null, so the addition follows directly.
  action = std::make_shared<ErrorPartAction>(ErrorPartAction::VERB_IMPLEMENTS_SINGLETON);
  add = std::make_shared<ErrorPartAdditional>(ErrorPartAdditional::CANNOT_DIRECTLY_INST);
}

}  // namespace game_engine::error
