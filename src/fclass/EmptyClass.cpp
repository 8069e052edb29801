#include "fclass/EmptyClass.h"

namespace fclass {

RT_REGISTER(EmptyClass, "fclass")

}  // namespace fclass
