/*
 * Builds the subject, verb and optional frame ending from which the missing-child errors assemble
 * their sentences.
 */
#include "game_engine/error/ChildErrorParts.h"

#include "runtime/display/Clip.h"

namespace game_engine::error {

std::shared_ptr<EPSObjectClass> ChildErrorParts::subject(const ObjectRef& parent, bool parent_name) {
  return std::make_shared<EPSObjectClass>(parent, true, parent_name);
}

std::shared_ptr<ErrorPartAction> ChildErrorParts::action() {
  return std::make_shared<ErrorPartAction>(ErrorPartAction::VERB_EXPECTS, ErrorPartAction::COMP_CHILD);
}

// A null result is valid: ErrorMessage::body leaves out an absent part.
std::shared_ptr<ErrorPartAdditional> ChildErrorParts::frameAddition(const ObjectRef& parent, bool on_frame) {
  if (!on_frame) return nullptr;
  auto clip = std::dynamic_pointer_cast<const runtime::Clip>(parent);
  if (!clip) return nullptr;
  // The empty info text makes ErrorPartAdditional::msg fall through to the frame wording.
  return std::make_shared<ErrorPartAdditional>(std::string(), std::move(clip));
}

}  // namespace game_engine::error
