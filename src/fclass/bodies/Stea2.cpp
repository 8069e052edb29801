/*
 * Places the clip at its stored whole-number point and plays it; the done frame raises the
 * callback that takes the clip off its parent.
 */
#include "fclass/bodies/Stea2.h"

namespace fclass::bodies {

RT_REGISTER(Stea2, "fclass.bodies")

void Stea2::construct() {
  Animation::construct();
  setPosition(_at_x, _at_y);
  addFrameScript(DONE_FRAME, runtime::fn(this, &Stea2::announceOwnDone));
  addCB(CB_TYPE_DONE, runtime::Value(runtime::fn(this, &Stea2::removeFromParent)));
  playAnimation();
}

void Stea2::announceOwnDone() { announceDone(*this); }

void Stea2::removeFromParent() {
  if (auto* holder = parent()) holder->removeChild(this);
}

}  // namespace fclass::bodies
