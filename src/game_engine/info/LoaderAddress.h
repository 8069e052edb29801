#pragma once

#include <string>

namespace game_engine::info {

// The address from which the runtime loaded the game: the content library's file:// address,
// or where the game is hosted (--host-url).
class LoaderAddress {
 public:
  LoaderAddress() = delete;

  static std::string url();
};

}  // namespace game_engine::info
