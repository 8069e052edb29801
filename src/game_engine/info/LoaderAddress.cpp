/*
 * Answers every request for the address with one fixed string.
 */
#include "game_engine/info/LoaderAddress.h"

namespace game_engine::info {

std::string LoaderAddress::url() { return ""; }

}  // namespace game_engine::info
