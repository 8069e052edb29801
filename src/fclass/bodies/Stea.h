#pragma once

#include "runtime/display/Clip.h"

namespace fclass::bodies {

// A decorative star. On its frames 1 and 12 it stops taking pointer input, for itself and its
// children, so clicks reach what lies beneath it.
class Stea : public runtime::Clip {
  RT_OBJECT(Stea, runtime::Clip)

  static constexpr int FIRST_POINTER_OFF_FRAME = 1;
  static constexpr int SECOND_POINTER_OFF_FRAME = 12;

  void construct() override;

 private:
  void pointerOff();
};

}  // namespace fclass::bodies
