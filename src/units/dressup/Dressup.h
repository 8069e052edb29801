#pragma once

#include <string>

#include "game_engine/units/Unit.h"
#include "units/dressup/control/BodyController.h"
#include "units/dressup/control/ButtonsController.h"

namespace units::dressup {

// The unit in which the player dresses the character: a body controller on the character, a
// buttons controller on the button holder, every press passed from the second to the first,
// the authoring tool's zones hidden and the reset buttons answered. A game derives its own
// unit to configure the body controller and to hand the character on.
class Dressup : public game_engine::units::Unit {
  RT_OBJECT(Dressup, game_engine::units::Unit)

  static inline const std::string CHARACTER_TAG = "char";
  static inline const std::string ITEM_HOLDER_TAG = "item_buttons";
  static inline const std::string RESET_TAG = "reset";
  static inline const std::string UNDO_BUTTON = "undo_button";
  // The undo button's look while there is nothing to undo.
  static constexpr double NOTHING_TO_UNDO_ALPHA = 0.5;
  static inline const std::string ZONE_TEXT = "zone";

  Dressup() = default;
  void construct() override;

  // The numbers of a pressed button, for the body controller.
  void changeItems(const runtime::ValueList& ids);
  // Steps back over the last change, when the body controller keeps a history.
  void handleUndo();

  const control::BodyControllerPtr& bodyController() const { return _body_ctrl; }
  const control::ButtonsControllerPtr& buttonsController() const { return _btn_ctrl; }
  const game_engine::body::BodyPtr& character() const { return _char; }

 protected:
  void init() override;
  virtual void initBodyController();
  virtual void initButtonsController();
  virtual void handleReset(const runtime::Value& event);
  // After every change of the body: the worn marks and the undo button follow it.
  void bodyChanged();

  game_engine::body::BodyPtr _char;
  game_engine::entity::EntityPtr _item_btns;
  control::ButtonsControllerPtr _btn_ctrl;
  control::BodyControllerPtr _body_ctrl;

 private:
  void hideZones();
};

}  // namespace units::dressup
