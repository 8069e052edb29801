#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/core/Class.h"
#include "runtime/display/DisplayObject.h"
#include "units/dressup/control/DressupState.h"

namespace units::dressup::control {

// Base of the two controllers of a dress-up unit. It owns the access to the state they share
// (one for the whole run), the rules that show, hide, enable and disable item buttons, and
// the reading of the colour palette from the colour buttons.
class MainController : public runtime::Object {
  RT_OBJECT(MainController, runtime::Object)

  // The shared dress-up state of this run.
  static DressupState& shared();
  // Back to the state of a program start (every test runs a run of its own).
  static void resetSharedState();

  // Resets the per-unit part of the shared state.
  void construct() override;

 protected:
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
  // Copies of the page's dragged buttons. Drag mode is not part of this engine yet: with no
  // drag ids configured there is nothing to copy.
  void cloneCreation() {}
  void buttonCloning(const std::vector<uint32_t>& ids) { (void)ids; }

  // Hides the buttons whose items are on the body (colour buttons excepted).
  void checkHiddenButtons();
  // A dependent item's button can be pressed exactly while a parent item's button is hidden.
  void checkExistance();
  // Every button of the shared list with that item id.
  void setItemButtonsEnabled(uint32_t item_id, bool enabled);

  // The copies this controller made (drag mode).
  std::vector<runtime::ObjectPtr> _clone_arr;

 private:
  static std::vector<util::DressupButtonPtr> registeredButtons();
};

}  // namespace units::dressup::control
