#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game_engine/items/ItemFunctionality.h"
#include "runtime/display/DisplayObject.h"

namespace game_engine::items {

// A glow on the item while the pointer is over it, or all the time when permanent. The glow
// goes on the item's child "n_glow" when it has one, else on the item itself.
class IFGlow : public ItemFunctionality {
  RT_OBJECT(IFGlow, ItemFunctionality)

  static inline const std::string TYPE = "glow";
  static inline const std::string GLOW_CHILD_NAME = "n_glow";

  explicit IFGlow(uint32_t color = 0xFFFFFF, double blur = 10, double alpha = 1, double strength = 2);

  // Stores the value and applies it through `reload`.
  void permanent(bool v);

  void activate() override;
  void deActivate() override;

  // The node that carries the glow, once attached.
  std::shared_ptr<runtime::DisplayObject> glowTarget() const { return _to_glow.lock(); }

  // Pointer handlers (public because they are bound as listeners).
  void glowOn();
  void glowOff();

 protected:
  void init() override;

 private:
  uint32_t _color;
  double _blur;
  double _alpha;
  double _strength;
  bool _permanent = false;
  std::weak_ptr<runtime::DisplayObject> _to_glow;
};

using IFGlowPtr = std::shared_ptr<IFGlow>;

}  // namespace game_engine::items
