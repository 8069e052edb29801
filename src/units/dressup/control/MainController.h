#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game_engine/entity/Entity.h"
#include "runtime/core/Class.h"
#include "runtime/display/DisplayObject.h"
#include "units/dressup/control/DressupState.h"
#include "units/dressup/util/Clone.h"

namespace units::dressup::control {

// Base of the two controllers of a dress-up unit. It owns the access to the state they share
// (one for the whole run), the rules that show, hide, enable and disable item buttons, and
// the reading of the colour palette from the colour buttons.
class MainController : public runtime::Object {
  RT_OBJECT(MainController, runtime::Object)

  // The shared dress-up state of this run.
  static DressupState& shared();

  // The copies this controller made for drag mode, in the order made.
  const std::vector<util::ClonePtr>& clones() const { return _clone_arr; }

  // Resets the per-unit part of the shared state.
  void construct() override;

 protected:
  // Registry keys (game_engine::global::Globals) under which the controllers meet: the item
  // button list, and the dependence map.
  static inline const std::string BUTTONS_KEY = "itm_btns";
  static inline const std::string DEPENDENCES_KEY = "btn_states";

  // After every item press: a button whose item was dragged out hides its item's buttons
  // until the item comes back.
  virtual void buttonClicked(util::DressupButton& button);
  // After every page turn.
  virtual void frameChanged();
  // The first button of the clip's item (not a colour button) is shown again, with the
  // buttons of its dependants; then the existence check.
  void showHiddenButton(const runtime::DisplayObject& clip);
  void initExistance() { checkExistance(); }
  // Disables the buttons of every dependent item.
  void removeExistance();
  // Appends the colours of the colour buttons, in type-id order, to their category's palette.
  void initializeColors(const std::vector<runtime::DisplayObjectPtr>& buttons);
  // ---- drag mode: copies that follow the pointer instead of presses ----
  // Copies of the shown buttons of every drag id, put into the holder's parent.
  void buttonCloning(const game_engine::entity::EntityPtr& holder);
  // At every page refresh: a page seen before gives the existing copies its new button
  // instances as activators; a new page gets copies of its own.
  void cloneCreation(const game_engine::entity::EntityPtr& holder);
  // Copies of the elements of every drag id's item, dragged off the body onto `drop_zone`;
  // `start_func` runs whenever such a drag starts or ends on the body.
  void itemsCloneCreation(const runtime::ClipPtr& body, const runtime::ClipPtr& drop_zone,
                          const runtime::FunctionPtr& start_func, const runtime::FunctionPtr& drop_func);
  // A copy is back after a drop: its source stays hidden (a button also joins the hidden list).
  void handleCloneRepo(const runtime::ClipPtr& clip);
  // A body copy is back without a drop: the item's other elements are shown again.
  void handleCloneRepoDefault(const runtime::ClipPtr& element);
  // The drag of a body copy starts: the copy takes the item's colours, the item leaves the body.
  void copyCloneColors(const game_engine::items::ItemPtr& copy);

  // Hides the buttons whose items are on the body (colour buttons excepted).
  void checkHiddenButtons();
  // A dependent item's button can be pressed exactly while a parent item's button is hidden.
  void checkExistance();
  // Every button of the shared list with that item id.
  void setItemButtonsEnabled(uint32_t item_id, bool enabled);

  // The copies this controller made (drag mode).
  std::vector<util::ClonePtr> _clone_arr;
  // The start function of body copies: the body controller's default rule.
  runtime::FunctionPtr _default_func;

 private:
  static std::vector<util::DressupButtonPtr> registeredButtons();
};

}  // namespace units::dressup::control
