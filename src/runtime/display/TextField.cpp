/*
 * Setters that redraw only on a real change, plus access by name to two properties, with other
 * names passed on to InteractiveObject.
 */
#include "runtime/display/TextField.h"

#include "runtime/display/Shape.h"

namespace runtime {

RT_REGISTER(TextField, "runtime.display")
RT_REGISTER(Shape, "runtime.display")

void TextField::setText(const std::string& text) {
  // Setting an equal text returns early, so it costs no invalidation.
  if (text == text_) return;
  text_ = text;
  invalidate();
}

void TextField::setMark(const std::optional<TextMark>& mark) {
  if (mark == mark_) return;
  mark_ = mark;
  invalidate();
}

bool TextField::setProperty(const std::string& name, const Value& value) {
  if (name == "text") setText(value.toString());
  else if (name == "maxChars") setMaxChars(value.toInt());
  else return InteractiveObject::setProperty(name, value);
  // Reached only for the two names handled here; a lower limit leaves longer text already in the
  // field uncut.
  return true;
}

Value TextField::getProperty(const std::string& name) const {
  if (name == "text") return text_;
  if (name == "maxChars") return max_chars_;
  return InteractiveObject::getProperty(name);
}

}  // namespace runtime
