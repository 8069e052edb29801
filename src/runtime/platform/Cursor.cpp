/*
 * Keeps one requested pointer kind for the whole process; Hand and Arrow override the stage's wish
 * in showsHand(), while Auto passes it through.
 */
#include "runtime/platform/Cursor.h"

namespace runtime {

namespace {
Cursor::Kind& requested() {
  static Cursor::Kind kind = Cursor::Kind::Auto;
  return kind;
}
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
      break;
  }
  return stage_wants_hand;
}

}  // namespace runtime
