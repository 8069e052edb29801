/*
 * Checks what happens when a dragged item is let go over a drop zone, and the rectangle rules that
 * decide what counts as a hit. In the first group a drag and a drop functionality sit on the same
 * item: the release stops the drag, the drop then tests its zones, fires for those hit, and can
 * hold back the return movement. The drop has to be added after the drag for this to work. The
 * second group calls the zone check directly, without pointer events, and pins down the edges and
 * the coordinate space in which the rectangles are compared.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game_engine/items/IFDrag.h"
#include "game_engine/items/IFDrop.h"
#include "game_engine/items/ItemDropper.h"
#include "game_engine/items/ItemFixture.h"

using game_engine::items::IFDrag;
using game_engine::items::IFDrop;
using game_engine::items::Item;
using game_engine::items::ItemDropper;
using items_tests::ProbeItem;
using runtime::Value;
using Lines = std::vector<std::string>;

// A 100 x 100 item at (100, 100) with a drag functionality, and two zones of 200 x 200 at
// (600, 0) and (600, 300); every callback is noted.
class DropFixture : public items_tests::ItemStage {
 protected:
  void SetUp() override {
    ItemStage::SetUp();
    item = boxItem(100, 100);
    upper = zoneAt(600, 0);
    lower = zoneAt(600, 300);
    ticks(1);
  }
  runtime::ClipPtr zoneAt(double x, double y) {
    auto zone = runtime::make<runtime::Clip>();
    zone->addChild(items_tests::rectShape(0, 0, 200, 200));
    zone->setPosition(x, y);
    // Zones go in at index 0, below the item, so an item dropped on a zone still lies above it.
    holder->addChildAt(zone, 0);
    return zone;
  }
  // Must run before `addDrop`, as a drop added first does not take part in the drag.
  void addDrag() {
    drag = runtime::make<IFDrag>();
    item->addFunctionality(drag);
    note(*drag, IFDrag::CB_TYPE_STOP, "STOP");
    note(*drag, IFDrag::CB_TYPE_START_REPOSITION, "RETURN");
  }
  std::shared_ptr<IFDrop> addDrop(const Value& zones) {
    drop = runtime::make<IFDrop>(zones);
    item->addFunctionality(drop);
    drop->addCB(IFDrop::CB_TYPE_DROP, Value(runtime::fn([this](Value it, Value zone) {
                  EXPECT_EQ(it.as<Item>(), item);
                  journal.note(zone.as<runtime::Clip>() == upper ? "DROP upper" : "DROP lower");
                })));
    return drop;
  }
  void note(IFDrag& d, const std::string& type, const std::string& label) {
    d.addCB(type, Value(runtime::fn([this, label] { journal.note(label); })));
  }
  // Drags the item's centre from (150, 150) to the point and lets it go.
  void dragTo(double x, double y) {
    // The press is 50 units in from the origin both ways, so a drop at (700, 100) leaves the item
    // at (650, 50).
    press(150, 150);
    moveTo(x, y);
    release();
  }

  std::shared_ptr<ProbeItem> item;
  runtime::ClipPtr upper, lower;
  std::shared_ptr<IFDrag> drag;
  std::shared_ptr<IFDrop> drop;
};

TEST_F(DropFixture, WithoutRepositionAReleaseInAZoneKeepsTheItemThere) {
  addDrag();
  addDrop(Value(upper));
  dragTo(700, 100);
  EXPECT_EQ(journal.lines, (Lines{"STOP", "DROP upper"}));
  EXPECT_TRUE(drop->hit());
  EXPECT_FALSE(drag->repositioning());
  EXPECT_EQ(item->x(), 650);
}

TEST_F(DropFixture, AReleaseOutsideEveryZoneTravelsBack) {
  addDrag();
  addDrop(Value(upper));
  dragTo(400, 600);
  EXPECT_EQ(journal.lines, (Lines{"STOP", "RETURN"}));
  EXPECT_FALSE(drop->hit());
}

TEST_F(DropFixture, WithRepositionTheDropFiresAndTheItemStillTravelsBack) {
  addDrag();
  // The drop's own `reposition` leaves the hit and its callback as they are and only lets the
  // return go ahead.
  addDrop(Value(upper))->reposition(true);
  dragTo(700, 100);
  EXPECT_EQ(journal.lines, (Lines{"STOP", "DROP upper", "RETURN"}));
}

TEST_F(DropFixture, AnInactiveDropNeitherFiresNorVetoes) {
  addDrag();
  item->addFunctionality(runtime::make<IFDrop>(Value(upper)), false);
  dragTo(700, 100);
  EXPECT_EQ(journal.lines, (Lines{"STOP", "RETURN"}));
}

TEST_F(DropFixture, ADropAddedBeforeTheDragNeverFires) {
  addDrop(Value(upper));
  // Only the order of the two additions differs from the usual setup, and the item now returns
  // from a spot inside the zone.
  addDrag();
  dragTo(700, 100);
  EXPECT_EQ(journal.lines, (Lines{"STOP", "RETURN"}));
}

TEST_F(DropFixture, EveryZoneHitFiresInListOrderUntilACallbackSwitchesTheDropOff) {
  // The item spans both zones: touching mode hits each.
  addDrag();
  // Four times its height, the dropped item reaches from y 100 to 500 and meets the upper zone (0
  // to 200) and the lower one (300 to 500). Its centre at y 300 is outside the upper zone, so the
  // middle rule would not hit both.
  item->setScaleY(4);
  // The nested array is flattened and the entries that are no clips are dropped, which leaves
  // lower and upper in this order.
  addDrop(Value::array({Value(lower), Value::array({Value(upper), Value(7), Value("not a zone")})}));
  ASSERT_EQ(drop->zones().size(), 2u);
  drop->addZone(upper, ItemDropper::DROP_TOUCH);
  drop->addZone(lower, ItemDropper::DROP_TOUCH);
  dragTo(700, 150);
  EXPECT_EQ(journal.lines, (Lines{"STOP", "DROP lower", "DROP upper"}));

  drag->reposition(false);
  journal.clear();
  // This callback runs after the noting one, so the first zone is still noted before the drop goes
  // off and the second is skipped.
  drop->addCB(IFDrop::CB_TYPE_DROP, Value(runtime::fn([this] { drop->deActivate(); })));
  item->setPosition(100, 100);
  dragTo(700, 150);
  EXPECT_EQ(journal.lines, (Lines{"STOP", "DROP lower"}));
}

TEST_F(DropFixture, ZonesAreListedOnceAndTheirModeChangesOnlyWhenGiven) {
  auto d = runtime::make<IFDrop>(Value::array({Value(upper)}), ItemDropper::DROP_TOUCH);
  item->addFunctionality(d, false);
  d->addZone(lower);
  d->addZone(upper);
  ASSERT_EQ(d->zones().size(), 2u);
  EXPECT_EQ(d->droppers()[0]->mode(), ItemDropper::DROP_TOUCH);
  EXPECT_EQ(d->droppers()[1]->mode(), ItemDropper::DROP_TOUCH) << "the functionality's mode for a zone without one";
  EXPECT_EQ(d->droppers()[1]->item(), item);
  d->addZone(upper, ItemDropper::DROP_FROM_ABOVE);
  EXPECT_EQ(d->droppers()[0]->mode(), ItemDropper::DROP_FROM_ABOVE);
  d->removeZone(upper);
  d->removeZone(upper);
  ASSERT_EQ(d->zones().size(), 1u);
  EXPECT_EQ(d->zones()[0], lower);
  EXPECT_EQ(d->droppers()[0]->drop_zone(), lower);
}

// The rectangle rules, for an item of 100 x 100 against a zone of 300 x 200 at (200, 100).
class DropRules : public items_tests::ItemStage {};

TEST_F(DropRules, EachModeComparesTheRectanglesWithEqualityIncluded) {
  auto zone = runtime::make<runtime::Clip>();
  zone->addChild(items_tests::rectShape(0, 0, 300, 200));
  zone->setPosition(200, 100);
  holder->addChild(zone);
  auto item = boxItem(0, 0);

  struct Case {
    std::optional<std::string> mode;
    double x, y;
    bool hit;
    const char* why;
  };
  const std::string MIDDLE = ItemDropper::DROP_MIDDLE_IN, ABOVE = ItemDropper::DROP_FROM_ABOVE,
                    TOUCH = ItemDropper::DROP_TOUCH;
  // The zone covers x 200 to 500 and y 100 to 300, and the item's centre is its position plus 50.
  // At (149, 150) the centre is at x 199, one unit outside; at (300, 0) the bottom edge is at y
  // 100, exactly on the zone's top.
  const Case cases[] = {
      {MIDDLE, 150, 150, true, "centre on the left edge"},
      {MIDDLE, 149, 150, false, "centre 1 left of the left edge"},
      {MIDDLE, 450, 150, true, "centre on the right edge"},
      {MIDDLE, 451, 150, false, "centre beyond the right edge"},
      {MIDDLE, 300, 50, true, "centre on the top edge"},
      {MIDDLE, 300, 49, false, "centre above the top edge"},
      {MIDDLE, 300, 250, true, "centre on the bottom edge"},
      {MIDDLE, 300, 251, false, "centre below the bottom edge"},
      {std::nullopt, 150, 150, true, "no mode is the middle rule"},
      {std::nullopt, 149, 150, false, "no mode is the middle rule"},
      {ABOVE, 300, 0, true, "bottom edge on the zone's top"},
      {ABOVE, 300, -1, false, "bottom edge above the zone's top"},
      {ABOVE, 300, 250, true, "vertical centre on the zone's bottom"},
      {ABOVE, 300, 251, false, "vertical centre below the zone's bottom"},
      {ABOVE, 149, 100, false, "centre left of the zone"},
      {TOUCH, 500, 150, true, "sharing the right edge"},
      {TOUCH, 501, 150, false, "one unit right of it"},
      {TOUCH, 100, 150, true, "sharing the left edge"},
      {TOUCH, 300, 0, true, "sharing the top edge"},
      {TOUCH, 300, 300, true, "sharing the bottom edge"},
      {TOUCH, 300, 301, false, "one unit below it"},
      {std::string("DROP_SIDEWAYS"), 300, 150, false, "an unknown mode never hits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode.value_or("null")) + " at " + std::to_string(c.x) + "," + std::to_string(c.y) +
                 ": " + c.why);
    // The dropper is built before the item is moved, so the check has to read the position at the
    // time of the call.
    ItemDropper dropper(zone, item, c.mode);
    item->setPosition(c.x, c.y);
    EXPECT_EQ(dropper.checkDrop(), c.hit);
    if (!c.mode) {
      EXPECT_EQ(dropper.mode(), MIDDLE) << "the default mode is kept";
    }
  }
}

TEST_F(DropRules, RectanglesAreComparedInTheItemsParentCoordinates) {
  // The zone lives elsewhere in the tree; the item's parent is moved and scaled.
  auto zone = runtime::make<runtime::Clip>();
  zone->addChild(items_tests::rectShape(0, 0, 200, 200));
  zone->setPosition(400, 200);
  stage->addChild(zone);
  holder->setPosition(200, 100);
  holder->setScaleX(2);
  holder->setScaleY(2);
  // In the holder's coordinates the zone is (100, 50) to (200, 150), 100 x 100.
  auto item = boxItem(0, 0, 20, 20);
  ItemDropper touch(zone, item, ItemDropper::DROP_TOUCH);
  // Compared without conversion, the item's own x range of 200 to 220 would not reach the zone's
  // 400 to 600.
  item->setPosition(200, 150);
  EXPECT_TRUE(touch.checkDrop()) << "corner to corner";
  item->setPosition(200.5, 150);
  EXPECT_FALSE(touch.checkDrop());
  ItemDropper middle(zone, item, ItemDropper::DROP_MIDDLE_IN);
  item->setPosition(90, 40);
  EXPECT_TRUE(middle.checkDrop()) << "centre on the zone's corner";
}
