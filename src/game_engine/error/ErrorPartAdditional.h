#pragma once

#include "game_engine/error/ErrorPart.h"

namespace runtime {
class Clip;
}

namespace game_engine::error {

// The end of the sentence: a ready text, or else the frame a clip stands on.
class ErrorPartAdditional : public ErrorPart {
 public:
  static inline const std::string INC_PARAMS = " that received incompatible parameters";
  static inline const std::string CANNOT_DIRECTLY_INST = " and thus cannot be directly instantiated";
  static inline const std::string INVALID_VALUE = " that has an invalid value";
  static inline const std::string ON_FRAME = " on frame ";

  explicit ErrorPartAdditional(std::string info = {}, std::shared_ptr<const runtime::Clip> on_frame = nullptr)
      : info(std::move(info)), on_frame(std::move(on_frame)) {}

  std::string msg() const override;

  std::string info;
  std::shared_ptr<const runtime::Clip> on_frame;
};

}  // namespace game_engine::error
