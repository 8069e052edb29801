#pragma once

#include <memory>
#include <string>
#include <vector>  // before Filter.h, which uses std::vector without including it

#include "runtime/display/Filter.h"
#include "units/dressup/control/ButtonsController.h"

namespace game_engine::units {
class Unit;
}

namespace fclass::makeoverDressUpDoll {

// This game's buttons controller: pages turn with the buttons shrinking and growing again,
// the pressed item button and the selected category button glow, buttons glow and grow under
// the pointer, presses play "PutItemDressup" and show a star burst, and the holder's pages
// have next and previous paging buttons ("nextMove", "prevMove").
class UpdatedButtonsControler : public units::dressup::control::ButtonsController {
  RT_OBJECT(UpdatedButtonsControler, units::dressup::control::ButtonsController)

  static inline const std::string FIRST_CATEGORY = "cat_1";
  static inline const std::string NEXT_PAGE_BUTTON = "nextMove";
  static inline const std::string PREV_PAGE_BUTTON = "prevMove";
  static inline const std::string CHARACTER = "char";
  static inline const std::string PRESS_SOUND = "PutItemDressup";
  static constexpr double SHRINK_SECONDS = 0.2;
  static constexpr double GROW_SECONDS = 0.3;
  static constexpr double PAGING_DELAY = 0.3;
  static constexpr double AWAKE_DELAY = 0.7;
  static constexpr double HOVER_SCALE = 1.1;
  static constexpr double PRESSED_SCALE = 0.9;
  // Where a star burst stands, from the point it is placed from.
  static constexpr double BURST_DX = 717.4;
  static constexpr double BURST_DY = 373.4;

  static const runtime::GlowFilter& categoryGlow();
  static const runtime::GlowFilter& pressedGlow();
  static const runtime::GlowFilter& hoverGlow();

  UpdatedButtonsControler() = default;
  explicit UpdatedButtonsControler(game_engine::entity::EntityPtr holder) : ButtonsController(std::move(holder)) {}

  void construct() override;

  const runtime::DisplayObject* previousItemButton() const { return _prev_btn.lock().get(); }
  const runtime::DisplayObject* previousCategoryButton() const { return _prev_cat.lock().get(); }

  // Paging-button and pointer handlers (public because they are bound as listeners).
  void nextPage();
  void prevPage();
  void hoverOn(const runtime::Value& event);
  void hoverOff(const runtime::Value& event);
  void othersQuiet(const runtime::Value& event);
  void othersAwake();

 protected:
  void buttonClicked(units::dressup::util::DressupButton& button) override;
  void callCategoryButton(game_engine::buttons::BaseButton& button) override;
  void beforeFrameChanged() override;
  void frameChanged() override;
  void buttonFunctionality() override;

 private:
  game_engine::units::Unit* unit() const;
  void giveOneTimeClick(const std::string& paging_button, void (UpdatedButtonsControler::*page)());
  void armPagingButtons();
  void turnPageBy(int step);
  void scaleButtonsTo(double scale, double seconds);
  void shrink();
  void grow();
  void listenToHover(runtime::DisplayObject& button, bool on);
  void starBurstAtCharacter();

  std::weak_ptr<runtime::DisplayObject> _prev_btn;
  std::weak_ptr<runtime::DisplayObject> _prev_cat;
};

}  // namespace fclass::makeoverDressUpDoll
