#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game_engine/entity/Entity.h"
#include "units/dressup/control/MainController.h"

namespace game_engine::buttons {
class BaseButton;
}

namespace units::dressup::control {

// Wires the button holder of a dress-up unit, an entity whose frames are pages of item and
// colour buttons: arms the item buttons, turns pages from the unit's category buttons, reads
// the palette from the colour buttons and turns every press into the numbers the body
// controller understands.
class ButtonsController : public MainController {
  RT_OBJECT(ButtonsController, MainController)

  static inline const std::string TYPE_TAG = "type";
  static inline const std::string CATEGORY_TAG = "cat";
  static inline const std::string WORN_MARK = "worn_mark";
  static constexpr double PAGE_TURN_DELAY = 0.3;

  ButtonsController() = default;
  explicit ButtonsController(game_engine::entity::EntityPtr holder) : _holder(std::move(holder)) {}

  void construct() override;

  // Called with the numbers of every item press, as one array of numbers.
  void clickFunc(runtime::FunctionPtr func) { _btn_click = std::move(func); }
  // The items dragged out of their buttons instead of pressed.
  void dragButtons(const std::vector<uint32_t>& ids);
  // Every button of the page is shown again.
  void resetButtons();
  // The item buttons shown mark whether their item is worn (their child "worn_mark", when
  // they have one).
  void showWornItems();

  // What a press on a button of that instance name asks for. A colour button ("type_<type
  // id>_<category id>[_<slot>]") gives [0, type id, category id (0 when absent), slot (1
  // when absent)]; an item button gives its parts whose integer value is not 0, in order.
  static std::vector<int32_t> buttonNumbers(const std::string& name);

  // An item press: with a button's press event, or with the button itself (a dropped copy).
  void handleItemButton(const runtime::Value& event_or_button);
  // A click on a category button (the click event).
  void handleCategoryButton(const runtime::Value& event);

  const game_engine::entity::EntityPtr& holder() const { return _holder; }
  const util::DressupButtonPtr& currentButton() const { return _current_btn; }

 protected:
  // The buttons of the page now shown are listed, copied, read for colours and armed.
  virtual void updateButtons();
  // Every listed button without a copy gets the item press.
  virtual void buttonFunctionality();
  // Hooks of a game's variant: at every category press; before a page turn.
  virtual void callCategoryButton(game_engine::buttons::BaseButton& button) { (void)button; }
  virtual void beforeFrameChanged() {}

  // The holder's item and colour buttons shown now, in child order.
  std::vector<util::DressupButtonPtr> holderButtons() const;
  std::vector<runtime::DisplayObjectPtr> colourButtons() const;

  game_engine::entity::EntityPtr _holder;

 private:
  void armCategoryButtons();
  runtime::ClipPtr findBodyZone() const;
  void registerButtons();
  void turnToPage(int page);

  runtime::FunctionPtr _btn_click;
  util::DressupButtonPtr _current_btn;
};

using ButtonsControllerPtr = std::shared_ptr<ButtonsController>;

}  // namespace units::dressup::control
