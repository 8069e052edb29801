/*
 * Keeps one requested pointer kind for the current player, which showsHand() weighs against the
 * stage's wish.
 */
#include "runtime/platform/Cursor.h"
#include "runtime/core/Player.h"

namespace runtime {

namespace {
struct RequestedCursor {
  Cursor::Kind kind = Cursor::Kind::Auto;
};
Cursor::Kind& requested() { return Player::current().attached<RequestedCursor>().kind; }
}  // namespace

Cursor::Kind Cursor::current() { return requested(); }

void Cursor::set(Kind kind) { requested() = kind; }

bool Cursor::showsHand(bool stage_wants_hand) {
  switch (requested()) {
    case Kind::Hand:
      return true;
    case Kind::Arrow:
      return false;
    case Kind::Auto:
      // Auto leaves the switch so that the stage's wish decides; Hand and Arrow ignore it.
      break;
  }
  return stage_wants_hand;
}

}  // namespace runtime
