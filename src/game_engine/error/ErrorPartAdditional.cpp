/*
 * Yields the sentence's ending, where a ready text wins over the clip's frame.
 */
#include "game_engine/error/ErrorPartAdditional.h"

#include "runtime/display/Clip.h"

namespace game_engine::error {

std::string ErrorPartAdditional::msg() const {
  if (!info.empty()) return info;
  // The frame is read when the message is composed.
  if (on_frame) return ON_FRAME + std::to_string(on_frame->currentFrame());
  return "";
}

}  // namespace game_engine::error
