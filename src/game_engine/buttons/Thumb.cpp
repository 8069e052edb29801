/*
 * Registers a link button: construct, after the base's own, hooks clickThumb to the click type,
 * and a click passes the described fields to OutgoingLink.
 */
#include "game_engine/buttons/Thumb.h"

#include "game_engine/network/OutgoingLink.h"

namespace game_engine::buttons {

RT_REGISTER(Thumb, "game_engine.buttons")

void Thumb::describe(runtime::ClassBuilder<Thumb>& b) {
  b.field("thumb_name", &Thumb::thumb_name);
  b.field("location", &Thumb::location);
}

void Thumb::construct() {
  BaseButton::construct();
  addCB(CB_TYPE_CLICK, runtime::fn(this, &Thumb::clickThumb));
}

void Thumb::clickThumb() {
  std::string zone_tag = thumb_name.empty() ? zoneText() : thumb_name;
  std::string path = location.isNullish() ? std::string() : location.toString();
  // thumb_name goes along unreplaced, so it may be empty here.
  network::OutgoingLink::portal(zone_tag, path, zoneText(), thumb_name);
}

}  // namespace game_engine::buttons
