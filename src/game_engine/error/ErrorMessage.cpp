/*
 * Composes the full error sentence from a header, a body and an end mark, and reports direct
 * creation of the base class through GameError.
 */
#include "game_engine/error/ErrorMessage.h"

#include "game_engine/error/ErrorAbstractClass.h"
#include "game_engine/error/GameError.h"

namespace game_engine::error {

RT_REGISTER(ErrorMessage, "game_engine.error")

void ErrorMessage::construct() {
  runtime::Object::construct();
  checkAbstract();
}

void ErrorMessage::checkAbstract() {
  // Compares the exact class, so subclasses pass, including the ErrorAbstractClass made below; the
  // report therefore does not trigger itself.
  if (&getClass() != &classInfo()) return;
  GameError::throwError(*runtime::make<ErrorAbstractClass>(shared_from_this()));
}

std::string ErrorMessage::msg() const { return header() + body() + END_MARK; }

std::string ErrorMessage::header() const {
  return TITLE + HEADER_OPEN + TYPE_TAG + type + HEADER_CLOSE + HEADER_OPEN + CODE_TAG + std::to_string(code) +
         HEADER_CLOSE;
}

std::string ErrorMessage::body() const {
  // A ready text replaces only the parts; the header and end mark still surround it.
  if (!error_msg.empty()) return error_msg;
  std::string text;
  if (subject) text += subject->msg();
  if (action) text += action->msg();
  if (prop) text += prop->msg();
  if (add) text += add->msg();
  return text;
}

}  // namespace game_engine::error
