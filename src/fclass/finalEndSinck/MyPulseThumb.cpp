/*
 * Lengthens the pulse after the base defaults are set, so they cannot overwrite it, and turns
 * bitmap caching on.
 */
#include "fclass/finalEndSinck/MyPulseThumb.h"

namespace fclass::finalEndSinck {

RT_REGISTER(MyPulseThumb, "fclass.finalEndSinck")

void MyPulseThumb::setDefaults() {
  PulseThumb::setDefaults();
  scale_duration = PULSE_SECONDS;
}

void MyPulseThumb::construct() {
  PulseThumb::construct();
  setCacheAsBitmap(true);
}

}  // namespace fclass::finalEndSinck
