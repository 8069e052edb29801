/*
 * Registers the placeholder's class; its behaviour comes from ReplaceableBody.
 */
#include "fclass/bodies/ReplaceBodyDressUp.h"

namespace fclass::bodies {

RT_REGISTER(ReplaceBodyDressUp, "fclass.bodies")

}  // namespace fclass::bodies
