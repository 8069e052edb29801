/*
 * A click hands the address held in the game information to OutgoingLink.
 */
#include "game_engine/buttons/YouTubeButton.h"

#include "game_engine/global/Globals.h"
#include "game_engine/info/GameInfo.h"
#include "game_engine/network/OutgoingLink.h"

namespace game_engine::buttons {

RT_REGISTER(YouTubeButton, "game_engine.buttons")

void YouTubeButton::clickFunction() {
  auto info = global::Globals::getInfo();
  std::optional<std::string> url;
  // Without info or an address, url stays empty and the call is still made.
  if (info && info->has_youtube_url()) url = info->youtube_url();
  network::OutgoingLink::address(url, zoneText(), BUTTON_NAME);
}

}  // namespace game_engine::buttons
