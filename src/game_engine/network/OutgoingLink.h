#pragma once

#include <optional>
#include <string>

namespace game_engine::network {

// The contract of every control that leads out of the game: open the address, and only when
// that fails, log the click with the zone of the screen and the control's name: at once when
// the opening is refused, or later when an accepted opening fails (the browser gives up).
// While the parent gate is required, a link first shows the gate and opens (by the same rule)
// only once a parent has passed it; both calls then answer false at once.
class OutgoingLink {
 public:
  OutgoingLink() = delete;

  // A tagged link into the partner portal for `zone_tag`, with `domain_path` appended. Pressed
  // before the game information is set, it does nothing and answers false.
  static bool portal(const std::string& zone_tag, const std::string& domain_path, const std::string& log_zone,
                     const std::string& button_name);
  // An address of the game information (null when it has none), in a new browser window.
  static bool address(const std::optional<std::string>& url, const std::string& log_zone,
                      const std::string& button_name);

 private:
  static bool openPortal(const std::string& zone_tag, const std::string& domain_path, const std::string& log_zone,
                         const std::string& button_name);
  static bool openAddress(const std::optional<std::string>& url, const std::string& log_zone,
                          const std::string& button_name);
};

}  // namespace game_engine::network
