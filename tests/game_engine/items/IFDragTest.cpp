/*
 * Checks how an item is dragged by the pointer and how it travels back to its start afterwards.
 * The fixture attaches a drag to one item on a fresh stage and writes its callbacks into a
 * journal; the tests send pointer events and frame ticks, then compare positions, child index and
 * journal. A drag runs from press to release, then, where a return is wanted and not vetoed,
 * through the return movement, which the tests advance by ticking. Noticing that the pointer is
 * outside the stage also waits for a tick, so the order of moves, ticks and release matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game_engine/items/IFDrag.h"
#include "game_engine/items/ItemFixture.h"
#include "game_engine/util/Memory.h"

using game_engine::items::IFDrag;
using game_engine::items::Item;
using items_tests::ProbeItem;
using runtime::Value;
using Lines = std::vector<std::string>;

// An item of 100 x 100 at (100, 100) in a holder at the stage origin, with a drag
// functionality whose callbacks are all noted (with the item's frame at that moment).
class DragFixture : public items_tests::ItemStage {
 protected:
  void SetUp() override {
    ItemStage::SetUp();
    item = boxItem(100, 100);
    // One tick lets the item's creation finish, since functionalities are activated only on a
    // created item.
    ticks(1);
  }

  std::shared_ptr<IFDrag> addDrag(bool reposition = true, bool active = true) {
    drag = runtime::make<IFDrag>(reposition);
    for (const std::string& type : {IFDrag::CB_TYPE_START, IFDrag::CB_TYPE_STOP, IFDrag::CB_TYPE_TO_REPOSITION,
                                    IFDrag::CB_TYPE_START_REPOSITION, IFDrag::CB_TYPE_REPOSITIONED,
                                    IFDrag::CB_TYPE_CUSTOM}) {
      // The callbacks are registered before the drag is attached, and each also checks that its
      // argument is the dragged item. The first eight characters of the type are cut off, so a
      // start noted on frame 2 reads "START@2".
      drag->addCB(type, Value(runtime::fn([this, type](Value it) {
                    EXPECT_EQ(it.as<Item>(), item) << type;
                    journal.note(type.substr(8) + "@" + std::to_string(item->currentFrame()));
                    // Only the question whether to return gets an answer; `allow_return` is read
                    // when it is asked, so a test may set it before or after `addDrag`.
                    return type == IFDrag::CB_TYPE_TO_REPOSITION ? Value(allow_return) : Value();
                  })));
    }
    item->addFunctionality(drag, active);
    return drag;
  }
  // Ticks until the return movement ends (at most two seconds).
  int finishReturn() {
    int n = 0;
    // The limit of 60 ticks, two seconds at 30 frames per second, keeps a return that does not end
    // from hanging the test.
    while (drag->repositioning() && n < 60) {
      stage->tick();
      ++n;
    }
    return n;
  }

  std::shared_ptr<ProbeItem> item;
  std::shared_ptr<IFDrag> drag;
  bool allow_return = true;
};

TEST_F(DragFixture, ADragFollowsThePointerAndTravelsBackAt1200UnitsPerSecondEasedOut) {
  addDrag();
  EXPECT_TRUE(item->buttonMode());
  press(150, 150);
  EXPECT_TRUE(drag->dragging());
  EXPECT_EQ(item->currentFrame(), IFDrag::DRAG_FRAME);
  moveTo(750, 150);
  // The press took hold 50 units right of the origin at x 100, and 750 - 50 is 700.
  EXPECT_EQ(item->x(), 700);
  release();
  EXPECT_EQ(journal.lines, (Lines{"START@2", "STOP@1", "TO_REPOSITION@1", "START_REPOSITION@2"}));
  EXPECT_TRUE(drag->repositioning());

  // 600 units take half a second (15 frames at 30 per second), quadratic ease-out.
  journal.clear();
  ticks(1);
  // After one of 15 frames the share is 1 - (14/15)^2, about 0.129, so the item has covered about
  // 77 of the 600 units and stands near 622.7.
  double share = 1 - std::pow(1 - 1.0 / 15, 2);
  EXPECT_NEAR(item->x(), 700 - 600 * share, 1e-6);
  ticks(13);
  EXPECT_TRUE(drag->repositioning()) << "still travelling after 14 frames";
  EXPECT_LE(finishReturn(), 2);
  EXPECT_EQ(journal.lines, (Lines{"REPOSITIONED@1", "CUSTOM@1"}));
  EXPECT_EQ(item->x(), 100);
  EXPECT_EQ(item->y(), 100);
  EXPECT_EQ(consoleCount("restore call index"), 1);
}

TEST_F(DragFixture, ReleaseRightOnTheStageEdgeIsInsideJustBeyondItIsOutside) {
  struct Case {
    double x;
    bool travels_back;
  };
  for (const Case& c : {Case{1024, true}, Case{1024.5, false}}) {
    SCOPED_TRACE(c.x);
    item->setPosition(100, 100);
    journal.clear();
    addDrag();
    press(150, 150);
    moveTo(c.x, 150);
    ticks(1);
    release();
    EXPECT_EQ(drag->repositioning(), c.travels_back);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "TO_REPOSITION@1"), c.travels_back ? 1 : 0);
    finishReturn();
    drag->deActivate();
  }
}

TEST_F(DragFixture, WithRepositionOnEdgeLeavingTheStageEndsTheDragAndTheItemTravelsBack) {
  addDrag();
  drag->reposition_on_edge(true);
  press(150, 150);
  moveTo(1100, 150);
  EXPECT_TRUE(drag->dragging()) << "the edge is checked at the frame tick";
  ticks(1);
  EXPECT_FALSE(drag->dragging());
  EXPECT_EQ(journal.lines, (Lines{"START@2", "STOP@1", "TO_REPOSITION@1", "START_REPOSITION@2"}));
  journal.clear();
  release();
  EXPECT_TRUE(journal.lines.empty()) << "the release finds no drag";
  finishReturn();
  EXPECT_EQ(item->x(), 100);
}

TEST_F(DragFixture, WithRepositionOnEdgeTheVetoStillDecides) {
  allow_return = false;
  addDrag();
  drag->reposition_on_edge(true);
  press(150, 150);
  // Leaving the window counts as leaving the stage, though the pointer was last at (150, 150),
  // well inside.
  stage->pointerLeave();
  ticks(1);
  EXPECT_FALSE(drag->dragging());
  EXPECT_FALSE(drag->repositioning());
  EXPECT_EQ(journal.lines, (Lines{"START@2", "STOP@1", "TO_REPOSITION@1"}));
}

TEST_F(DragFixture, ReleasedOutsideTheStageTheItemStaysWhereThePointerWasLastSeenOutside) {
  auto other = boxItem(400, 400);
  addDrag();
  drag->drag_on_top(true);
  press(150, 150);
  EXPECT_EQ(item->indexInParent(), 1) << "raised over its sibling";
  moveTo(1100, 150);
  ticks(1);  // seen outside with the item at (1050, 100)
  moveTo(1200, 180);
  // This move is followed by no tick, so the position (1150, 130) is shown but not remembered; the
  // release puts the item back to (1050, 100).
  EXPECT_EQ(item->x(), 1150);
  stage->pointerLeave();
  release();
  EXPECT_EQ(item->x(), 1050);
  EXPECT_EQ(item->y(), 100);
  EXPECT_FALSE(drag->repositioning());
  EXPECT_EQ(journal.lines, (Lines{"START@2", "STOP@1"})) << "the veto is not even asked";
  EXPECT_EQ(item->indexInParent(), 1) << "no return, no restored index";
}

TEST_F(DragFixture, APointerThatLeavesTheWindowIsOutside) {
  addDrag();
  press(150, 150);
  // 900 is still within the stage width of 1024, so only the leave event can make the release
  // count as outside.
  moveTo(900, 150);
  stage->pointerLeave();
  ticks(1);
  release();
  EXPECT_EQ(item->x(), 850);
  EXPECT_FALSE(drag->repositioning());
  EXPECT_EQ(journal.lines, (Lines{"START@2", "STOP@1"}));
}

TEST_F(DragFixture, WithoutRepositionNothingTravelsBackAndTheVetoIsNeverAsked) {
  addDrag(false);
  press(150, 150);
  moveTo(500, 300);
  release();
  EXPECT_EQ(item->x(), 450);
  EXPECT_EQ(item->y(), 250);
  EXPECT_FALSE(drag->repositioning());
  EXPECT_EQ(journal.lines, (Lines{"START@2", "STOP@1"}));
  EXPECT_EQ(item->currentFrame(), IFDrag::STATIC_FRAME);
}

TEST_F(DragFixture, APressDuringTheReturnStartsNothing) {
  addDrag();
  press(150, 150);
  moveTo(750, 150);
  release();
  // Two of the return's 15 frames leave the item well on its way, so the press below has to aim at
  // its current position.
  ticks(2);
  journal.clear();
  press(item->x() + 50, 150);
  EXPECT_FALSE(drag->dragging());
  release();
  EXPECT_TRUE(journal.lines.empty());
  finishReturn();
  EXPECT_EQ(item->x(), 100);
  press(150, 150);
  EXPECT_TRUE(drag->dragging()) << "after the return a press drags again";
}

TEST_F(DragFixture, RaisedOnTopFromPositionZeroTheReturnBringsItBackToZero) {
  // The siblings are added after the item, which leaves it at index 0 of three; the top is then
  // index 2.
  boxItem(400, 400);
  boxItem(600, 400);
  ASSERT_EQ(item->indexInParent(), 0);
  addDrag();
  drag->drag_on_top(true);
  drag->drag_index(1);
  press(150, 150);
  EXPECT_EQ(item->indexInParent(), 2) << "on top wins over the index";
  release();
  finishReturn();
  EXPECT_EQ(item->indexInParent(), 0);
}

TEST_F(DragFixture, ADragIndexPlacesTheItemAtThatPositionWhileDragged) {
  boxItem(400, 400);
  boxItem(600, 400);
  addDrag();
  drag->drag_index(1);
  press(150, 150);
  EXPECT_EQ(item->indexInParent(), 1);
  release();
  finishReturn();
  EXPECT_EQ(item->indexInParent(), 0);
}

TEST_F(DragFixture, DragCenterPutsTheOriginUnderThePointer) {
  // An offset holder shows that the pointer is converted to the parent's coordinates: 150 - 10
  // gives x 140 and 150 - 20 gives y 130.
  holder->setPosition(10, 20);
  addDrag();
  drag->drag_center(true);
  press(150, 150);
  EXPECT_EQ(item->x(), 140);
  EXPECT_EQ(item->y(), 130);
  moveTo(160, 170);
  EXPECT_EQ(item->x(), 150);
  EXPECT_EQ(item->y(), 150);
}

TEST_F(DragFixture, DeactivationDuringADragEndsItAndMayStartTheReturn) {
  addDrag();
  press(150, 150);
  moveTo(300, 150);
  drag->deActivate();
  EXPECT_FALSE(drag->dragging());
  EXPECT_TRUE(drag->repositioning());
  EXPECT_FALSE(item->buttonMode());
  EXPECT_EQ(journal.lines, (Lines{"START@2", "STOP@1", "TO_REPOSITION@1", "START_REPOSITION@2"}));
  moveTo(500, 150);
  EXPECT_NE(item->x(), 450) << "the runtime's dragging has stopped";
  // The return has to end first, so that the item is back at (100, 100) and the press at (150,
  // 150) lands on it.
  finishReturn();
  journal.clear();
  press(150, 150);
  release();
  EXPECT_TRUE(journal.lines.empty()) << "an inactive drag hears no press";
}

TEST_F(DragFixture, AnInactiveDragHearsNothingUntilActivated) {
  addDrag(true, false);
  press(150, 150);
  release();
  EXPECT_TRUE(journal.lines.empty());
  item->activateFunctionality(IFDrag::TYPE);
  press(150, 150);
  EXPECT_TRUE(drag->dragging());
}

class ActivatorFixture : public DragFixture {
 protected:
  runtime::ClipPtr activatorAt(double x, double y) {
    auto a = runtime::make<runtime::Clip>();
    a->addChild(items_tests::rectShape(0, 0, 50, 50));
    a->setPosition(x, y);
    a->setVisible(false);
    holder->addChild(a);
    return a;
  }
};

TEST_F(ActivatorFixture, TheActivatorStandsInForTheItemAndStartsTheDrag) {
  auto a = activatorAt(500, 500);
  drag = runtime::make<IFDrag>();
  drag->activator(a);
  item->addFunctionality(drag);
  EXPECT_TRUE(a->visible());
  EXPECT_TRUE(a->buttonMode());
  EXPECT_FALSE(item->visible());

  press(520, 520);
  EXPECT_TRUE(drag->dragging());
  EXPECT_FALSE(a->visible());
  EXPECT_TRUE(item->visible());
  moveTo(620, 520);
  // The press at x 520 is 420 from the item's origin at 100, and 620 - 420 is 200.
  EXPECT_EQ(item->x(), 200) << "the item keeps its offset to the pointer";
  release();
  finishReturn();
  EXPECT_TRUE(a->visible()) << "a completed return shows the activator again";
  EXPECT_FALSE(item->visible());
}

TEST_F(ActivatorFixture, ANewActivatorGivesTheOldOneBackItsStoredLook) {
  auto first = activatorAt(500, 500);
  auto second = activatorAt(700, 500);
  // The second clip already looks like a button of its own, so its stored look differs from the
  // first one's and can be told apart at the end.
  second->setButtonMode(true);
  second->setVisible(true);
  addDrag();
  drag->activator(first);
  ASSERT_TRUE(first->visible());
  ASSERT_TRUE(first->buttonMode());

  drag->activator(second);
  EXPECT_FALSE(first->visible());
  EXPECT_FALSE(first->buttonMode());
  EXPECT_TRUE(second->visible());
  EXPECT_FALSE(item->visible());

  press(520, 520);
  EXPECT_FALSE(drag->dragging()) << "the old activator no longer starts a drag";
  release();
  press(720, 520);
  EXPECT_TRUE(drag->dragging());
  release();
  finishReturn();
  drag->deActivate();
  EXPECT_TRUE(second->visible());
  EXPECT_TRUE(second->buttonMode());
}

TEST_F(DragFixture, DetachingClearsTheFunctionalitysMemoryRecord) {
  addDrag();
  drag->drag_on_top(true);
  press(150, 150);
  release();
  // The id is read while the drag is still attached, because the record is looked up again after
  // detaching.
  std::string id = drag->memId();
  EXPECT_TRUE(game_engine::util::Memory::hasRecord(id));
  drag->item(nullptr);
  EXPECT_FALSE(game_engine::util::Memory::hasRecord(id));
  EXPECT_FALSE(drag->active);
}
