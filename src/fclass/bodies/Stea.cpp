/*
 * Binds one handler to two frames of the clip, so that reaching either of them turns its pointer
 * input off.
 */
#include "fclass/bodies/Stea.h"

namespace fclass::bodies {

RT_REGISTER(Stea, "fclass.bodies")

void Stea::construct() {
  Clip::construct();
  addFrameScript(FIRST_POINTER_OFF_FRAME, runtime::fn(this, &Stea::pointerOff));
  addFrameScript(SECOND_POINTER_OFF_FRAME, runtime::fn(this, &Stea::pointerOff));
}

void Stea::pointerOff() {
  setMouseEnabled(false);
  setMouseChildren(false);
}

}  // namespace fclass::bodies
