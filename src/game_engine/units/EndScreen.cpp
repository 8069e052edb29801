/*
 * Takes the picture by flipping the visibility of chosen nodes, throwing the save event and
 * flipping the same nodes back. The save action is reached both through the button name and, in
 * getHandler, through the SaveButton class.
 */
#include "game_engine/units/EndScreen.h"

#include "game_engine/buttons/BaseButton.h"
#include "game_engine/buttons/LogoButton.h"
#include "game_engine/buttons/SaveButton.h"
#include "game_engine/entity/Container.h"

namespace game_engine::units {

using entity::Container;

RT_REGISTER(EndScreen, "game_engine.units")

void EndScreen::construct() {
  Unit::construct();
  game_zone = "endscreen";
  save_width = DEFAULT_SAVE_WIDTH;
  save_height = DEFAULT_SAVE_HEIGHT;
  buttons::BaseButton::setButtonNameClick(*this, SAVE_BUTTON_TAG, runtime::fn(this, &EndScreen::clickSave));
}

runtime::FunctionPtr EndScreen::getHandler(buttons::BaseButton& button) {
  if (button.isInstanceOf(buttons::SaveButton::classInfo())) return runtime::fn(this, &EndScreen::clickSave);
  return Unit::getHandler(button);
}

void EndScreen::clickSave() {
  markForPicture();
  flipMarked();
  // The game entity writes the picture during this call, so the screen is restored right after.
  save(self<runtime::Clip>(), runtime::Rectangle{0, 0, save_width, save_height});
  flipMarked();
}

void EndScreen::markForPicture() {
  // The list is fixed before the first flip, since a second evaluation would see the changed
  // visibility. A visible play button is marked and gets hidden; a hidden node tagged "saveV" is
  // marked and gets shown.
  _marked.clear();
  for (const auto& node : container->getChildrenByTypeRecursively(&runtime::DisplayObject::classInfo())) {
    bool mark = node->visible() ? hiddenInPicture(*node) : Container::hasTag(runtime::Value(node), SAVE_VISIBLE_TAG);
    if (mark) _marked.push_back(node);
  }
}

bool EndScreen::hiddenInPicture(const runtime::DisplayObject& node) const {
  if (Container::hasTag(runtime::Value(node.name()), SAVE_INVISIBLE_TAG)) return true;
  // Logos are spared by class or by name, but the "saveI" tag above hides even those.
  return dynamic_cast<const buttons::BaseButton*>(&node) && !dynamic_cast<const buttons::LogoButton*>(&node) &&
         node.name() != GameFrame::LOGO_NAME;
}

void EndScreen::flipMarked() {
  for (const auto& node : _marked) node->setVisible(!node->visible());
}

}  // namespace game_engine::units
