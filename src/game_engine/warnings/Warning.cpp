/*
 * Builds the whole line before its single print; the space after the header is added only when
 * values follow it.
 */
#include "game_engine/warnings/Warning.h"

#include "game_engine/warnings/ValueText.h"
#include "runtime/platform/Console.h"

namespace game_engine::warnings {

void Warning::showValues(const std::string& from, const runtime::ValueList& values) {
  std::string line = "[" + from + "] " + HEADER;
  if (!values.empty()) line += " " + ValueText::join(values);
  runtime::Console::print(line);
}

}  // namespace game_engine::warnings
