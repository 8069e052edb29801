#pragma once

#include "game_engine/buttons/BaseButton.h"

namespace game_engine::buttons {

// A link to another game on the partner portal.
class Thumb : public BaseButton {
  RT_OBJECT(Thumb, BaseButton)

  static void describe(runtime::ClassBuilder<Thumb>& b);

  void construct() override;

  // Name of the linked game, also the zone tag of the link (the button's zone when empty).
  std::string thumb_name;
  // Path on the partner portal that the link leads to (null: none).
  runtime::Value location = runtime::Value::null();

 protected:
  void clickThumb();
};

}  // namespace game_engine::buttons
