/*
 * Registers the dress-up character's class; its behaviour comes from Body.
 */
#include "fclass/bodies/DressUpBody.h"

namespace fclass::bodies {

RT_REGISTER(DressUpBody, "fclass.bodies")

}  // namespace fclass::bodies
