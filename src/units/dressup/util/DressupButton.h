#pragma once

#include <cstdint>

#include "game_engine/items/Item.h"

namespace units::dressup::util {

// An item button of the dress-up pages. It acts when the pointer goes down on it, once per
// press and release, and knows its item id from the first id part of its instance name.
class DressupButton : public game_engine::items::Item {
  RT_OBJECT(DressupButton, game_engine::items::Item)

  DressupButton() = default;
  void construct() override;

  // On: listen for presses (a button with a clone loses its click function instead). Off:
  // stop listening for presses.
  void setHover(bool on);

  uint32_t bid() const { return _bid; }
  void bid(uint32_t v) { _bid = v; }
  bool has_clone() const { return _has_clone; }
  void has_clone(bool v) { _has_clone = v; }
  // Called with the press event; replaces the earlier one.
  void click_func(const runtime::FunctionPtr& f) { _click_func = f; }

  // Pointer handlers (public because they are bound as listeners).
  void onPress(const runtime::Value& event);
  void onRelease();

 private:
  uint32_t _bid = 0;
  bool _has_clone = false;
  double _btn_scale = 1;
  runtime::FunctionPtr _click_func;
};

using DressupButtonPtr = std::shared_ptr<DressupButton>;

}  // namespace units::dressup::util
