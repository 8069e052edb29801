/*
 * Builds console lines from a sender and a list of values, with one flag deciding whether the
 * separator goes first.
 */
#include "game_engine/warnings/Messenger.h"

#include "game_engine/warnings/ValueText.h"
#include "runtime/platform/Console.h"
#include "runtime/core/Player.h"

namespace game_engine::warnings {

namespace {
struct FirstMessage {
  bool still = true;
};
}  // namespace

// The flag hangs on the current Player, and the returned reference lets showValues clear it.
bool& Messenger::first_message() { return runtime::Player::current().attached<FirstMessage>().still; }

void Messenger::showValues(const runtime::ValueList& values) {
  if (first_message()) {
    first_message() = false;
    runtime::Console::print(BEFORE_FIRST_MESSAGE);
  }
  print(ENGINE_MESSAGE_HEADER, values);
}

void Messenger::sayValues(const runtime::ValueList& values) const { print(_from, values); }

void Messenger::print(const std::string& from, const runtime::ValueList& values) {
  // MESSAGE_TAG closes the bracket opened here: sender "Engine" gives "[Engine] Message: " before
  // the values.
  runtime::Console::print("[" + from + MESSAGE_TAG + ValueText::join(values));
}

}  // namespace game_engine::warnings
