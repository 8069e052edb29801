/*
 * Registers the base, mouse and keyboard event classes under the name "runtime.events".
 */
#include "runtime/events/Event.h"

#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/MouseEvent.h"

namespace runtime {

RT_REGISTER(Event, "runtime.events")
RT_REGISTER(MouseEvent, "runtime.events")
RT_REGISTER(KeyboardEvent, "runtime.events")

}  // namespace runtime
