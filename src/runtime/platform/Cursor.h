#pragma once

namespace runtime {

// The system pointer that the program asks for. Automatic lets the window decide from what lies
// under the pointer (a hand over clips in button mode); the other kinds hold until they are set
// back to automatic. Headless runs only record the request, so it can be read back.
class Cursor {
 public:
  enum class Kind { Auto, Arrow, Hand };

  Cursor() = delete;

  static Kind current();
  static void set(Kind kind);
  // Whether the window should show the hand, given what the stage wants under the pointer.
  static bool showsHand(bool stage_wants_hand);
};

}  // namespace runtime
