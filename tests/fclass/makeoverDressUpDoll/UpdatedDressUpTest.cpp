/*
 * Clicks through a dress-up screen on a test stage and checks what is worn, shown, marked,
 * glowing, heard and handed on. Small makers build the buttons, a holder with three pages of items
 * and a character; dressupScreen() joins them into one class, and the fixture places a new
 * instance of it for each test. The scene and the click helpers read the same layout constants, so
 * a button moved there is still hit. Tests then alternate pointer actions with frames() and
 * soundEnds(), and the number of frames matters because shrinking, page turns and quiet periods
 * are timed.
 */
#include "fclass/makeoverDressUpDoll/UpdatedDressUp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "fclass/bodies/CharacterItems.h"
#include "fclass/bodies/DressUpBody.h"
#include "fclass/bodies/Stea2.h"
#include "fclass/makeoverDressUpDoll/UpdatedButtonsControler.h"
#include "game_engine/buttons/ButtonFixtures.h"
#include "game_engine/events/GameEventUnitDoneParameter.h"
#include "game_engine/sound/SoundManager.h"
#include "game_engine/sound/SoundTestSupport.h"
#include "game_engine/units/UnitFixtures.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/Random.h"
#include "runtime/render/RenderContent.h"
#include "runtime/services/Services.h"
#include "units/dressup/DressupFixtures.h"
#include "units/dressup/DressupScreen.h"

namespace fclass::makeoverDressUpDoll {
namespace {

using dressup_tests::Child;
using dressup_tests::Maker;
using game_engine::events::GameEvent;
using game_engine::events::GameEventUnitDoneParameter;
using units::dressup::control::MainController;

// Returns a maker rather than a button, so each call yields a new instance and the same maker can
// stand on several pages.
Maker movieButton() {
  return [] {
    return std::dynamic_pointer_cast<runtime::DisplayObject>(game_engine::testing::TestMovieButton::classInfo().instantiate());
  };
}

// Shared by holder() and pressItem(): index 2 gives 100, and the press then lands at 120, the
// middle of a button 40 wide.
double buttonX(int index) { return 50.0 * index; }
// The paging buttons stand clear of the last item button, which ends at 140.
constexpr double kNextMoveX = 400, kPrevMoveX = 520, kPagingY = 0;

// The holder: page 1 hair 1-3, page 2 outfits 7-8, page 3 bags 25-27; item buttons 40 x 40
// every 50 units from the origin, "nextMove" at x 400 on pages 1-2, "prevMove" at 520 on 2-3.
// An item button with the mark it shows while its item is worn.
Maker markedItemButton() {
  return [] {
    auto button = dressup_tests::itemButton()();
    auto mark = std::make_shared<runtime::Clip>();
    mark->setName("worn_mark");
    // The mark starts hidden, so a visible mark in a test proves that the screen showed it.
    mark->setVisible(false);
    std::dynamic_pointer_cast<runtime::DisplayContainer>(button)->addChild(mark);
    return button;
  };
}

Maker holder() {
  // One static timeline serves every entity made here. Being static, it needs no capture in the
  // maker below and outlives this call. Only items 1, 2 and 7 carry a mark; ask markShown() about
  // no others.
  static auto timeline = dressup_tests::pages({
      {{"item_1_1", markedItemButton(), buttonX(0)},
       {"item_2_1", markedItemButton(), buttonX(1)},
       {"item_3_1", dressup_tests::itemButton(), buttonX(2)},
       {"nextMove", movieButton(), kNextMoveX, kPagingY}},
      {{"item_7_1", markedItemButton(), buttonX(0)},
       {"item_8_1", dressup_tests::itemButton(), buttonX(1)},
       {"nextMove", movieButton(), kNextMoveX, kPagingY},
       {"prevMove", movieButton(), kPrevMoveX, kPagingY}},
      {{"item_25_1", dressup_tests::itemButton(), buttonX(0)},
       {"item_26_1", dressup_tests::itemButton(), buttonX(1)},
       {"item_27_1", dressup_tests::itemButton(), buttonX(2)},
       {"prevMove", movieButton(), kPrevMoveX, kPagingY}},
  });
  return [] {
    auto entity = std::make_shared<game_engine::entity::Entity>();
    entity->setTimeline(timeline);
    return std::static_pointer_cast<runtime::DisplayObject>(entity);
  };
}

// The character with every element of this game's items.
Maker character() {
  // Takes the element names from the same table that elementShown() uses to build its lookups, so
  // every listed part has a child to be found.
  return [] {
    auto body = std::make_shared<bodies::DressUpBody>();
    for (const std::string& name : bodies::CharacterItems::names()) body->addChild(dressup_tests::element(name));
    return std::static_pointer_cast<runtime::DisplayObject>(body);
  };
}

// The order here sets each button's place, see movieX().
const std::vector<std::string> kMovieButtons = {"cat_1", "cat_2", "cat_3", "random_button", "reset_but", "undo_button"};
// Places the listed buttons 120 apart: cat_1 at 0, cat_2 at 120, undo_button at 600. A name that
// is not in the list gives index 6 and so 720, where none of these buttons stands. "next_button"
// is answered first because it is not in the list.
double movieX(const std::string& name) {
  if (name == "next_button") return 850;
  return 120.0 * static_cast<double>(std::find(kMovieButtons.begin(), kMovieButtons.end(), name) - kMovieButtons.begin());
}
// Keeps this row below the item buttons, which end at y 40.
constexpr double kMovieY = 200;
// Must not be zero: an item press puts its burst at this point plus 717.4, 373, while reset uses
// 717.4, 373 alone, and the tests tell the two apart by that.
const runtime::Point kCharAt{600, 100};

const runtime::Class& dressupScreen() {
  // Runs once, at the first call; later tests place new instances of the same class. The lambda
  // names a reference as its return type because a deduced type would be a copy.
  static const runtime::Class& c = []() -> const runtime::Class& {
    std::vector<Child> children = {{"item_buttons", holder(), 0, 0},
                                   {"char", character(), kCharAt.x, kCharAt.y},
                                   {"next_button", movieButton(), movieX("next_button"), kMovieY},
                                   {"glitzMask", movieButton(), 0, 600}};
    for (const auto& name : kMovieButtons) children.push_back({name, movieButton(), movieX(name), kMovieY});
    return game_engine::testing::symbol<UpdatedDressUp>("tests.makeover::Unit_Dress", dressup_tests::pages({children}));
  }();
  return c;
}

// Each test starts from a newly placed screen whose cover has gone, with nothing pressed yet. The
// helpers act through the stage, as a player's pointer would, and read the results back from the
// unit's children.
class UpdatedDressUpTest : public dressup_tests::DressupTest {
 protected:
  void SetUp() override {
    DressupTest::SetUp();
    // The press sound has to be in the manager before any test asks for it, since
    // pressSoundPlaying() uses the lookup's result without a check.
    game_engine::sound::SoundManager::singleton().addSound(
        game_engine::sound::testing::librarySound(UpdatedDressUp::PRESS_SOUND, 100));
    // The 6 comes back in the record that the last test reads after Next.
    g = game_engine::testing::placeScreen(dressupScreen(), {{"next_frame", 6}, {"through_LS", false}});
    unit = g.screen<UpdatedDressUp>();
    g.stage->tick();  // created: the controllers are built
    g.game->coverGone();
    // The cast gives null if the unit built another kind of controller; the first test asserts
    // that it did not.
    controller = std::dynamic_pointer_cast<UpdatedButtonsControler>(unit->buttonsController());
  }

  runtime::Stage& stage() { return *g.stage; }
  // Thirty frames make a second in these tests, so 3 frames are 0.1 s and 22 are 0.73 s.
  void frames(int n) {
    for (int i = 0; i < n; ++i) stage().tick();
  }
  // A press and release on the item button at `index` of the page shown.
  void pressItem(int index) { dressup_tests::clickAt(stage(), buttonX(index) + 20, 20); }
  void clickMovie(const std::string& name) { dressup_tests::clickAt(stage(), movieX(name) + 50, kMovieY + 25); }
  void clickPaging(double x) { dressup_tests::clickAt(stage(), x + 50, kPagingY + 25); }
  // Lets a playing press sound end, so that the next one can be seen starting.
  void soundEnds() { game_engine::sound::testing::passTime(200); }
  bool pressSoundPlaying() const {
    return game_engine::sound::SoundManager::singleton().getSound(UpdatedDressUp::PRESS_SOUND)->playing();
  }

  // Finds buttons of the page shown. Ask again after a page turn, as a button fetched earlier
  // belongs to the page that was shown then.
  runtime::DisplayObjectPtr holderChild(const std::string& name) const {
    return std::dynamic_pointer_cast<runtime::DisplayContainer>(unit->getChildByName("item_buttons"))->getChildByName(name);
  }
  // Frames count from 1, so the result is the page number itself.
  int holderFrame() const {
    return std::dynamic_pointer_cast<runtime::Clip>(unit->getChildByName("item_buttons"))->currentFrame();
  }
  // True only for exactly one filter that is this glow: a second filter beside the right one fails
  // too, which catches a hover glow left on top of a pressed one. The values are compared exactly
  // because the expected glow comes from the controller's own presets.
  static bool glowsWith(const runtime::DisplayObject& node, const runtime::GlowFilter& glow) {
    if (node.filters().size() != 1) return false;
    auto* g = dynamic_cast<const runtime::GlowFilter*>(node.filters()[0].get());
    return g && g->color == glow.color && g->alpha == glow.alpha && g->blurX == glow.blurX && g->blurY == glow.blurY &&
           g->strength == glow.strength && g->quality == glow.quality;
  }
  // The list keeps the order of the unit's children, so back() is the burst drawn on top.
  std::vector<std::shared_ptr<bodies::Stea2>> bursts() const {
    std::vector<std::shared_ptr<bodies::Stea2>> found;
    for (const auto& child : unit->children()) {
      if (auto burst = std::dynamic_pointer_cast<bodies::Stea2>(child)) found.push_back(burst);
    }
    return found;
  }
  bool elementShown(const std::string& name) const {
    auto element = unit->character()->getChildByName(name);
    // A missing element is reported as a failure and then counts as not shown. Without this, a
    // check that something is hidden would pass on a misspelt name.
    EXPECT_NE(element, nullptr) << name;
    return element && element->visible();
  }
  // Both ends belong to the range, and the ids come out in ascending order, ready to compare with
  // a list. Only the first part of each item is looked at; second parts need elementShown().
  std::vector<uint32_t> shownAmong(uint32_t first, uint32_t last) const {
    std::vector<uint32_t> shown;
    for (uint32_t id = first; id <= last; ++id) {
      if (elementShown(bodies::CharacterItems::childName(static_cast<int>(id), 1))) shown.push_back(id);
    }
    return shown;
  }

  // Declared first and therefore destroyed last, after unit and controller have let go of their
  // pointers.
  game_engine::testing::GameWithScreen g;
  std::shared_ptr<UpdatedDressUp> unit;
  std::shared_ptr<UpdatedButtonsControler> controller;
};

TEST_F(UpdatedDressUpTest, SevenCategoriesInListOrderAndOnlyItem31WornAtTheStart) {
  ASSERT_NE(controller, nullptr) << "this game's buttons controller replaces the generic one";
  const std::vector<std::vector<uint32_t>> categories = {{1, 2, 3, 4, 5, 6},       {7, 8, 9, 10, 11, 12},
                                                         {13, 14, 15, 16, 17, 18}, {19, 23},
                                                         {20, 24},                 {22, 21},
                                                         {25, 26, 27, 28, 29, 30}};
  for (std::size_t i = 0; i < categories.size(); ++i) {
    SCOPED_TRACE("category " + std::to_string(i + 1));
    auto category = unit->bodyController()->categoryById(static_cast<uint32_t>(i + 1));
    ASSERT_NE(category, nullptr);
    // Index 0 holds category 1, so item 13, in the third list, must report category 3.
    for (uint32_t id : categories[i]) EXPECT_EQ(unit->bodyController()->itemById(id)->cid(), i + 1) << "item " << id;
  }
  // With 1 to 7 found above, a null for 8 shows that the list ends there.
  EXPECT_EQ(unit->bodyController()->categoryById(8), nullptr);
  EXPECT_EQ(unit->bodyController()->itemById(31)->cid(), 0u) << "the default item is in no category";
  EXPECT_EQ(dressup_tests::wornItems(), (std::vector<uint32_t>{31}));
  EXPECT_EQ(unit->zone().toString(), "dressup");
}

TEST_F(UpdatedDressUpTest, Item31IsWornExactlyWhileNoBagIs) {
  clickMovie("cat_3");
  // The page turns at 0.3 s and its buttons grow for another 0.3 s, which makes 18 frames; 20
  // leave a margin.
  frames(20);
  ASSERT_EQ(holderFrame(), 3);
  pressItem(2);  // item 27
  EXPECT_EQ(dressup_tests::wornItems(), (std::vector<uint32_t>{27}));
  // Taking the bag off brings item 31 back without a press of its own.
  pressItem(2);
  EXPECT_EQ(dressup_tests::wornItems(), (std::vector<uint32_t>{31}));
  pressItem(0);
  pressItem(1);  // one bag replaces the other
  EXPECT_EQ(dressup_tests::wornItems(), (std::vector<uint32_t>{26}));
}

TEST_F(UpdatedDressUpTest, AnItemPressDressesGlowsSoundsAndBurstsAndASecondPressLeavesNoGlow) {
  auto hair3 = holderChild("item_3_1");
  pressItem(2);
  EXPECT_EQ(dressup_tests::wornItems(), (std::vector<uint32_t>{3, 31}));
  EXPECT_TRUE(elementShown("item_3_1_1"));
  EXPECT_TRUE(elementShown("item_3_1_2"));
  EXPECT_TRUE(glowsWith(*hair3, UpdatedButtonsControler::pressedGlow()));
  EXPECT_TRUE(pressSoundPlaying());
  auto burst = bursts();
  ASSERT_EQ(burst.size(), 1u);
  EXPECT_EQ(burst[0]->x(), 1317) << "600 + 717.4 cut to a whole number";
  EXPECT_EQ(burst[0]->y(), 473);
  EXPECT_EQ(unit->getChildIndex(burst[0].get()), unit->numChildren() - 1) << "on top of the unit";
  // Compares addresses: the controller must remember this very button, as the next press depends
  // on which one came before.
  EXPECT_EQ(controller->previousItemButton(), hair3.get());

  // The pointer leaving the pressed button keeps its glow.
  stage().pointerMove(800, 700);
  EXPECT_TRUE(glowsWith(*hair3, UpdatedButtonsControler::pressedGlow()));

  soundEnds();
  pressItem(2);
  EXPECT_EQ(dressup_tests::wornItems(), (std::vector<uint32_t>{31}));
  EXPECT_TRUE(pressSoundPlaying());
  // soundEnds() passes no frame, so the first burst still stands beside the second.
  EXPECT_EQ(bursts().size(), 2u);
  // With the pointer off the button a hover glow is ruled out, so what is left could only be the
  // pressed glow.
  stage().pointerMove(800, 700);
  EXPECT_TRUE(hair3->filters().empty()) << "a second press in a row leaves no glow";
  pressItem(2);
  // Worn state and glow part ways here: item 3 is on again, yet its button does not glow. The glow
  // therefore cannot be read as a sign of what is worn; that is what the marks are for.
  EXPECT_EQ(dressup_tests::wornItems(), (std::vector<uint32_t>{3, 31}));
  stage().pointerMove(800, 700);
  EXPECT_TRUE(hair3->filters().empty()) << "nor does a third";
}

TEST_F(UpdatedDressUpTest, PressingAnotherButtonMovesThePressedGlowAndTheHairChanges) {
  auto hair1 = holderChild("item_1_1"), hair3 = holderChild("item_3_1");
  pressItem(2);
  pressItem(0);
  EXPECT_EQ(dressup_tests::wornItems(), (std::vector<uint32_t>{1, 31}));
  EXPECT_FALSE(elementShown("item_3_1_1"));
  // Holds although hair 3 was never pressed a second time: pressing hair 1 clears the glow of the
  // button before it.
  EXPECT_TRUE(hair3->filters().empty());
  EXPECT_TRUE(glowsWith(*hair1, UpdatedButtonsControler::pressedGlow()));
  EXPECT_DOUBLE_EQ(hair1->scaleX(), 1) << "back to its base scale on release";
}

TEST_F(UpdatedDressUpTest, ButtonsGlowUnderThePointerAndGoQuietWhileAnotherIsPressed) {
  auto hair1 = holderChild("item_1_1"), hair2 = holderChild("item_2_1");
  stage().pointerMove(buttonX(0) + 20, 20);
  EXPECT_TRUE(glowsWith(*hair1, UpdatedButtonsControler::hoverGlow()));
  EXPECT_DOUBLE_EQ(hair1->scaleX(), 1.1);
  stage().pointerMove(800, 700);
  EXPECT_TRUE(hair1->filters().empty());
  EXPECT_DOUBLE_EQ(hair1->scaleX(), 1);

  // Only presses, without releasing, so that the pressed scale and the silence of the neighbours
  // can be seen while the press lasts.
  dressup_tests::pressAt(stage(), buttonX(0) + 20, 20);
  EXPECT_DOUBLE_EQ(hair1->scaleX(), 0.9) << "pressed";
  stage().pointerMove(buttonX(1) + 20, 20);
  EXPECT_TRUE(hair2->filters().empty()) << "the others are quiet during a press";
  stage().pointerUp();
  // The pointer already stands on the second button at the release, so it leaves and comes back to
  // make a new entry.
  stage().pointerMove(800, 700);
  stage().pointerMove(buttonX(1) + 20, 20);
  EXPECT_TRUE(hair2->filters().empty()) << "still quiet right after the release";
  stage().pointerMove(800, 700);
  // 21 frames would be exactly 0.7 s, on the boundary; 22 are safely past it. The pointer waits
  // outside, so the glow checked next comes from an entry made after the wait.
  frames(22);  // 0.73 s
  stage().pointerMove(buttonX(1) + 20, 20);
  EXPECT_TRUE(glowsWith(*hair2, UpdatedButtonsControler::hoverGlow())) << "awake again 0.7 s after the release";
}

// The renderer draws a button's hover look ahead only if it is what the pointer really makes of
// the button: the same glow (as the renderer tells glows apart) at the same scale.
TEST_F(UpdatedDressUpTest, ItemButtonsOfEveryPageCarryTheLookThePointerGivesThem) {
  auto hair1 = holderChild("item_1_1");
  ASSERT_TRUE(hair1->comingLooks());
  ASSERT_EQ(hair1->comingLooks()->size(), 1u);
  // Taken before the pointer moves, so the look promised in advance is compared with what the
  // hover then makes of the button.
  const runtime::ComingLook look = hair1->comingLooks()->front();
  stage().pointerMove(buttonX(0) + 20, 20);
  EXPECT_EQ(runtime::RenderContent::filtersHash(look.filters), runtime::RenderContent::filtersHash(hair1->filters()));
  EXPECT_EQ(look.scaleX, hair1->scaleX());
  EXPECT_EQ(look.scaleY, hair1->scaleY());
  stage().pointerMove(800, 700);

  clickMovie("cat_2");
  frames(20);
  auto outfit7 = holderChild("item_7_1");
  ASSERT_NE(outfit7, nullptr);
  // The first button's look was checked against a real hover above, so equality carries that check
  // over to page 2.
  EXPECT_EQ(outfit7->comingLooks(), hair1->comingLooks()) << "the new page's buttons carry it too";
}

TEST_F(UpdatedDressUpTest, ACategoryPressMovesTheGlowShrinksTurnsThePageAndGrows) {
  auto cat1 = unit->getChildByName("cat_1"), cat2 = unit->getChildByName("cat_2");
  EXPECT_TRUE(glowsWith(*cat1, UpdatedButtonsControler::categoryGlow())) << "cat_1 glows from the start";
  auto hair1 = holderChild("item_1_1");
  clickMovie("cat_2");
  EXPECT_TRUE(pressSoundPlaying());
  EXPECT_TRUE(cat1->filters().empty());
  EXPECT_TRUE(glowsWith(*cat2, UpdatedButtonsControler::categoryGlow()));
  // The shrink takes 6 frames, so after 3 the scale is 0.5 and after 6 it is 0. The page turns at
  // frame 9, which is why the holder still shows page 1 with its buttons at zero.
  frames(3);
  EXPECT_NEAR(hair1->scaleX(), 0.5, 1e-9) << "halfway through the 0.2 s shrink";
  frames(3);
  EXPECT_EQ(hair1->scaleX(), 0);
  EXPECT_EQ(holderFrame(), 1);
  frames(3);  // 0.3 s
  EXPECT_EQ(holderFrame(), 2);
  // Can be fetched only now, since the button belongs to page 2.
  auto outfit7 = holderChild("item_7_1");
  ASSERT_NE(outfit7, nullptr);
  // The new page's buttons grow to full size over 0.3 s (from the scale they have).
  auto& tweens = *runtime::services::Services::current().tweens;
  // 8 frames are 0.27 s and 10 are 0.33 s, one on each side of the 0.3 s growth.
  frames(8);
  EXPECT_TRUE(tweens.isTweening(*outfit7));
  frames(2);
  EXPECT_FALSE(tweens.isTweening(*outfit7));
  EXPECT_NEAR(outfit7->scaleX(), 1, 1e-9);

  soundEnds();
  // Pressing the category already shown still sounds and keeps its glow, but must not start
  // another shrink and turn. The 20 frames that follow would be enough for one to show.
  clickMovie("cat_2");
  EXPECT_TRUE(pressSoundPlaying());
  EXPECT_TRUE(glowsWith(*cat2, UpdatedButtonsControler::categoryGlow()));
  frames(20);
  EXPECT_EQ(holderFrame(), 2) << "the page shown is not turned again";
  EXPECT_NEAR(outfit7->scaleX(), 1, 1e-9);
}

TEST_F(UpdatedDressUpTest, PagingButtonsTurnOnePageOnceAndLeadBack) {
  clickPaging(kNextMoveX);
  clickPaging(kNextMoveX);  // one-time: the second click is not heard
  // 8 frames are 0.27 s and 10 are 0.33 s, so the turn at 0.3 s falls between the two checks.
  frames(8);
  EXPECT_EQ(holderFrame(), 1);
  frames(2);
  EXPECT_EQ(holderFrame(), 2);
  // Had the second click counted, the holder would have gone on to page 3 by now.
  frames(20);
  EXPECT_EQ(holderFrame(), 2);
  ASSERT_NE(holderChild("item_7_1"), nullptr);
  EXPECT_NEAR(holderChild("item_7_1")->scaleX(), 1, 1e-9);

  clickPaging(kPrevMoveX);
  frames(10);
  EXPECT_EQ(holderFrame(), 1);
  clickPaging(kNextMoveX);  // the new page's "nextMove" works again
  frames(10);
  EXPECT_EQ(holderFrame(), 2);
}

// The button must exist and be a container. One built without a mark gives false, the same answer
// as a hidden mark.
bool markShown(const runtime::DisplayObjectPtr& button) {
  auto mark = std::dynamic_pointer_cast<runtime::DisplayContainer>(button)->getChildByName("worn_mark");
  return mark && mark->visible();
}

// What is worn is marked on its button, on every page; undo steps back over presses, random
// dressing and reset, and the marks follow.
TEST_F(UpdatedDressUpTest, WornItemsAreMarkedOnEveryPageAndUndoStepsBackOverEveryChange) {
  // A dimmed undo button is the sign that there is nothing to step back to; it reaches full alpha
  // with the first change.
  EXPECT_LT(unit->getChildByName("undo_button")->alpha(), 1) << "nothing to undo yet";
  pressItem(0);  // hair 1
  EXPECT_TRUE(markShown(holderChild("item_1_1")));
  EXPECT_FALSE(markShown(holderChild("item_2_1")));
  EXPECT_EQ(unit->getChildByName("undo_button")->alpha(), 1);
  clickMovie("cat_2");
  // 12 frames are 0.4 s, past the turn at 0.3 s, so index 0 now means outfit 7.
  frames(12);
  pressItem(0);  // outfit 7
  EXPECT_TRUE(markShown(holderChild("item_7_1")));
  runtime::Random::seed(5);
  clickMovie("random_button");
  // Copied, because the checks after the reset and the undo still need the look as it was chosen
  // here.
  const auto look = unit->lastRandomLook();
  // The random choice may be outfit 7 again, so the mark is compared with the choice instead of
  // being expected to vanish.
  EXPECT_EQ(markShown(holderChild("item_7_1")), look.outfit == 7) << "random dressing moves the marks";
  clickMovie("reset_but");
  EXPECT_FALSE(markShown(holderChild("item_7_1")));

  // Four changes were made: hair 1, outfit 7, random dressing, reset. The four undo clicks take
  // them back in reverse order, and the five random items count as one change.
  clickMovie("undo_button");  // the reset
  EXPECT_EQ(shownAmong(7, 12), (std::vector<uint32_t>{look.outfit}));
  EXPECT_EQ(shownAmong(1, 6), (std::vector<uint32_t>{look.hair}));
  clickMovie("undo_button");  // the random dressing, in one step
  EXPECT_EQ(shownAmong(1, 6), (std::vector<uint32_t>{1}));
  EXPECT_EQ(shownAmong(7, 12), (std::vector<uint32_t>{7}));
  EXPECT_TRUE(markShown(holderChild("item_7_1")));
  clickMovie("undo_button");  // outfit 7
  EXPECT_FALSE(markShown(holderChild("item_7_1")));
  clickMovie("cat_1");
  frames(12);
  EXPECT_TRUE(markShown(holderChild("item_1_1"))) << "a page shown again marks what is worn";
  clickMovie("undo_button");  // hair 1
  EXPECT_FALSE(markShown(holderChild("item_1_1")));
  EXPECT_LT(unit->getChildByName("undo_button")->alpha(), 1);
  clickMovie("undo_button");  // nothing left: nothing changes
  // Item 31 lies outside this range, so the list can be empty while the default item is worn.
  EXPECT_TRUE(shownAmong(1, 30).empty());
}

// After every page turn, by tab or by arrow, both arrows of the page shown answer one press.
TEST_F(UpdatedDressUpTest, EveryPageTurnArmsBothArrowsOfThePageShown) {
  struct Step {
    const char* press;  // "next", "prev" or a category button
    int page_after;
  };
  // Starts on page 1, and each step relies on the page the one before it left. The tabs come in
  // between so that arrows are also pressed on pages reached without an arrow: cat_3 followed by
  // prev, cat_1 followed by next.
  const std::vector<Step> route = {{"next", 2}, {"next", 3}, {"prev", 2}, {"prev", 1}, {"next", 2},
                                   {"cat_3", 3}, {"prev", 2}, {"cat_1", 1}, {"next", 2}, {"next", 3}};
  for (const Step& step : route) {
    SCOPED_TRACE(step.press);
    const std::string press = step.press;
    if (press == "next") clickPaging(kNextMoveX);
    else if (press == "prev") clickPaging(kPrevMoveX);
    else clickMovie(press);
    frames(12);
    EXPECT_EQ(holderFrame(), step.page_after);
  }
}

TEST_F(UpdatedDressUpTest, RandomDressingShowsOneOfEachListNeverItem24AndKeepsItem31) {
  // The fixed seed makes the 60 draws the same on each run, so the set of accessories checked at
  // the end does not depend on luck.
  runtime::Random::seed(17);
  std::set<uint32_t> accessories;
  for (int run = 0; run < 60; ++run) {
    SCOPED_TRACE(run);
    soundEnds();
    clickMovie("random_button");
    const auto& look = unit->lastRandomLook();
    accessories.insert(look.accessory);
    EXPECT_EQ(shownAmong(1, 6), (std::vector<uint32_t>{look.hair}));
    EXPECT_EQ(shownAmong(7, 12), (std::vector<uint32_t>{look.outfit}));
    EXPECT_EQ(shownAmong(13, 18), (std::vector<uint32_t>{look.shoes}));
    // The range takes in 24 although it must never be chosen, so that its showing would be
    // noticed.
    EXPECT_EQ(shownAmong(19, 24), (std::vector<uint32_t>{look.accessory}));
    EXPECT_EQ(shownAmong(25, 30), (std::vector<uint32_t>{look.bag}));
    EXPECT_TRUE(elementShown(bodies::CharacterItems::childName(static_cast<int>(look.hair), 2)));
    // Outfit 7 has one element only: its missing second one is skipped.
    if (bodies::CharacterItems::hasSecondPart(static_cast<int>(look.outfit))) {
      EXPECT_TRUE(elementShown(bodies::CharacterItems::childName(static_cast<int>(look.outfit), 2)));
    }
    // Unlike a bag pressed by hand, a bag chosen at random leaves item 31 showing.
    EXPECT_TRUE(elementShown("item_31_1_1"));
    EXPECT_TRUE(pressSoundPlaying());
  }
  EXPECT_EQ(accessories, (std::set<uint32_t>{19, 20, 21, 22, 23}));
  EXPECT_EQ(bursts().size(), 60u) << "bursts last 29 frames; no frame passed";
}

TEST_F(UpdatedDressUpTest, ASeededRandomDressingIsRepeatable) {
  runtime::Random::seed(3);
  unit->randomDressing();
  // A copy: a reference could be overwritten by the second dressing, and the comparison would then
  // always hold.
  auto first = unit->lastRandomLook();
  // The burst drew its entity id from the same source: gone, it leaves the same draws again.
  for (const auto& burst : bursts()) unit->removeChild(burst);
  runtime::Random::seed(3);
  unit->randomDressing();
  auto again = unit->lastRandomLook();
  EXPECT_EQ(std::vector<uint32_t>({first.hair, first.outfit, first.shoes, first.accessory, first.bag}),
            std::vector<uint32_t>({again.hair, again.outfit, again.shoes, again.accessory, again.bag}));
}

TEST_F(UpdatedDressUpTest, ResetAfterRandomDressingTakesTheRandomItemsOffAndLeavesItem31) {
  pressItem(2);
  clickMovie("random_button");
  // One item from each of five lists plus item 31 makes 6. Without this check, the reset could
  // pass with little to take off.
  ASSERT_GE(dressup_tests::wornItems().size(), 6u);
  const auto before = bursts().size();
  clickMovie("reset_but");
  EXPECT_EQ(dressup_tests::wornItems(), (std::vector<uint32_t>{31}));
  // Asks for one id at a time so that a failure names the item left on. This looks at the elements
  // themselves, while the line above looks at the list of worn items.
  for (uint32_t id = 1; id <= 30; ++id) EXPECT_TRUE(shownAmong(id, id).empty()) << "item " << id;
  ASSERT_EQ(bursts().size(), before + 1);
  EXPECT_EQ(bursts().back()->x(), 717) << "the reset burst stands at the unit's x + 717.4";
  EXPECT_EQ(bursts().back()->y(), 373);
}

TEST_F(UpdatedDressUpTest, NextHandsOnTheDressedCharacterItself) {
  pressItem(2);
  auto character = unit->character();
  clickMovie("next_button");
  auto done = g.game->of(GameEvent::UNIT_DONE);
  // Stops the test when no event was sent, since done[0] is read next.
  ASSERT_EQ(done.size(), 1u);
  auto record = done[0]->paramsAs<GameEventUnitDoneParameter>();
  EXPECT_EQ(record->type, GameEventUnitDoneParameter::TYPE_NEXT);
  // The same object is expected, not an equal one: what the player put on travels with the
  // character.
  EXPECT_EQ(record->body, character);
  EXPECT_EQ(record->next_frame, 6u);
  EXPECT_TRUE(record->body->getChildByName("item_3_1_1")->visible());
  EXPECT_TRUE(bodies::CharacterItems::missingIn(*record->body).empty());
}

}  // namespace
}  // namespace fclass::makeoverDressUpDoll
