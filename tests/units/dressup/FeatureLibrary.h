#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game_engine/units/UnitFixtures.h"
#include "runtime/content/ContentLibrary.h"
#include "units/dressup/ConfiguredDressup.h"
#include "units/dressup/DressupFixtures.h"

namespace dressup_tests {

// The library tests/fixtures/content/dressup_features: one character and one button holder,
// with a game symbol per optional feature ("DragGame_", "StackGame_", "MaskGame_",
// "DependenceGame_", "ExclusionGame_", "UndoGame_", "RandomGame_", "PlainGame_") placing the dress-up unit "dressup" configured for it.
//
// Character "char" at (500, 100) in the unit, back to front: skin, item_2_1_1 and item_2_2_1
// (a skirt in two types), the bracelets item_3_1_1 and item_4_1_1, item_5_1_1 (a jacket),
// item_6_1_1 (a necklace), item_5_1_2 (the jacket's sleeve), item_5_2_1 (type 2 of item 5,
// a coat), item_1_1_1 (hair, with the children color_2 and clone_2) and the mask clip
// mask_4_5. Categories [1] [2] [3, 4] [5] [6] (category ids 1 to 5).
// Holder "item_buttons" at (20, 20), 60 x 60 buttons every 80 units: page 1 item_1_1,
// item_2_1, item_5_1, item_3_1 and the red colour button type_1_1_2 (category 1, slot 2);
// page 2 item_4_1, item_6_1, item_2_2. cat_1 and cat_2 at (20, 300) and (140, 300), reset_but
// and random_but at (20, 400) and (140, 400);
// "button_zone" covers the holder, "body_zone" the character.
// Drag game: drag items 1, 5, 6. Stack game: one stack of 3 and 4. Mask game: mask_4_5 on
// while item_2_1_1 is visible. Dependence game: item 6 depends on 5, item 5 dragged.
// Exclusion game: categories 1 and 4 take each other off, items 3 and 6 exclude each other,
// item 5 goes back to type 1 instead of coming off. Random game: random_but dresses at random
// without items 3 and 6, with undo, and next hands the body on.
class FeatureLibraryTest : public DressupTest {
 protected:
  static const runtime::ContentLibrary& library();

  // A stage holding a test game whose only frame is the named game symbol; one tick builds
  // the unit.
  void open(const std::string& game_symbol);

  units::dressup::control::BodyController& bodyCtrl() const { return *unit->bodyController(); }
  units::dressup::control::ButtonsController& buttonsCtrl() const { return *unit->buttonsController(); }
  std::shared_ptr<units::dressup::util::DressupButton> button(const std::string& name) const;
  runtime::ClipPtr element(const std::string& name) const;
  // The unit's child of that name (copies live there).
  runtime::DisplayObjectPtr unitChild(const std::string& name) const;

  // The stage point at the centre of a node's bounds.
  runtime::Point centreOf(const runtime::DisplayObject& node) const;
  // Press at `from`, move to `to` in a few steps, release, then let the return finish.
  void drag(runtime::Point from, runtime::Point to);
  void press(runtime::Point p);
  void ticks(int n);

  runtime::StagePtr stage;
  std::shared_ptr<game_engine::testing::TestGame> game;
  std::shared_ptr<units::dressup::ConfiguredDressup> unit;
};

}  // namespace dressup_tests
