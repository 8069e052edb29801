/*
 * Checks how an item manages the functionalities attached to it and how its invisible bounding box
 * is built. A test functionality writes its hooks into the fixture's journal, so the tests can
 * compare the exact order of attaching, activating, switching off and clearing. Activation depends
 * on the item's creation, which happens at a tick on the stage; a few tests therefore keep the
 * item off the stage at first. The remaining tests cover the callbacks, whose answers combine into
 * one, and the box that makes an item's empty areas answer the pointer.
 */
#include <gtest/gtest.h>

#include "game_engine/items/Item.h"
#include "game_engine/items/ItemFunctionality.h"
#include "game_engine/items/ItemFixture.h"

using game_engine::items::Item;
using game_engine::items::ItemFunctionality;
using items_tests::ProbeItem;
using runtime::Value;

namespace item_tests {

// A functionality of a configurable kind that notes its hooks.
class NotingFunc : public ItemFunctionality {
  RT_OBJECT(NotingFunc, ItemFunctionality)

  static inline const std::string CB_PROBE = "CB_PROBE";

  // Without a journal the hooks run silently, see `note`.
  NotingFunc() = default;
  NotingFunc(game_engine_tests::Journal* journal, std::string kind, std::string tag) : journal_(journal), tag_(std::move(tag)) {
    // The kind is set per object, so two functionalities of this one class can count as the same
    // kind or as different ones. The probe type must be declared, because callbacks of an
    // undeclared type are not kept.
    _type = std::move(kind);
    cm->addTypes(Value(CB_PROBE));
  }
  void activate() override {
    // The base class goes first, so the note is written once its work is done.
    ItemFunctionality::activate();
    note("activate");
  }
  void deActivate() override {
    ItemFunctionality::deActivate();
    note("deActivate");
  }
  // Passes on to `callBack` so that a test can set off a type directly.
  template <class... A>
  bool fire(const std::string& type, A&&... extra) {
    return callBack(type, std::forward<A>(extra)...);
  }

 protected:
  void init() override { note("init"); }
  void clear() override { note("clear"); }

 private:
  void note(const std::string& what) {
    if (journal_) journal_->note(tag_ + ":" + what);
  }
  // Not owned: the fixture's journal has to outlive the functionality's last hook.
  game_engine_tests::Journal* journal_ = nullptr;
  std::string tag_;
};

RT_REGISTER(NotingFunc, "tests.items")

}  // namespace item_tests

using item_tests::NotingFunc;
using Lines = std::vector<std::string>;

class ItemFunctionalities : public items_tests::ItemStage {
 protected:
  std::shared_ptr<NotingFunc> func(const std::string& kind, const std::string& tag) {
    return runtime::make<NotingFunc>(&journal, kind, tag);
  }
};

TEST_F(ItemFunctionalities, ASecondFunctionalityOfAKindTakesTheFirstOnesPlace) {
  auto item = boxItem(0, 0);
  ticks(1);
  auto drag1 = func("drag", "drag1");
  auto glow = func("glow", "glow");
  auto drag2 = func("drag", "drag2");
  item->addFunctionality(drag1);
  item->addFunctionality(glow);
  journal.clear();
  item->addFunctionality(drag2);

  ASSERT_EQ(item->functionalities().size(), 2u);
  EXPECT_EQ(item->functionalities()[0], drag2);
  EXPECT_EQ(item->functionalities()[1], glow);
  EXPECT_EQ(item->getFuncByType("drag"), drag2);
  // The replaced one is switched off before the new one is attached and activated.
  EXPECT_EQ(journal.lines, (Lines{"drag1:deActivate", "drag2:init", "drag2:activate"}));
  EXPECT_FALSE(drag1->active);
}

TEST_F(ItemFunctionalities, AReplacedFunctionalityIsNotActivatedAtALaterCreation) {
  // Kept off the stage, the item is not yet created, so neither functionality is activated when
  // added.
  auto item = boxItem(0, 0, 100, 100, false);
  auto first = func("drag", "first");
  auto second = func("drag", "second");
  item->addFunctionality(first);
  item->addFunctionality(second);
  journal.clear();
  holder->addChild(item);
  ticks(1);
  EXPECT_EQ(journal.lines, (Lines{"second:activate"}));
}

TEST_F(ItemFunctionalities, AddedInactiveItIsAttachedButStaysOff) {
  auto item = boxItem(0, 0, 100, 100, false);
  auto f = func("glow", "f");
  item->addFunctionality(f, false);
  EXPECT_EQ(f->item(), item);
  holder->addChild(item);
  ticks(2);
  EXPECT_TRUE(item->created());
  EXPECT_EQ(journal.lines, (Lines{"f:init"}));
  EXPECT_FALSE(f->active);
}

TEST_F(ItemFunctionalities, ActivationWaitsForTheItemsCreationAndComesBackAtEveryCreation) {
  auto item = boxItem(0, 0, 100, 100, false);
  // Set because the item is taken off the stage and put back below.
  item->aware_after_destroy(true);
  auto f = func("drag", "f");
  item->addFunctionality(f);
  EXPECT_FALSE(f->active) << "the item is not created yet";
  holder->addChild(item);
  ticks(1);
  EXPECT_TRUE(item->created());
  EXPECT_TRUE(f->active);

  holder->removeChild(item);
  // Switching it off by hand does not cancel the request made when it was added; the next creation
  // activates it again.
  item->deActivateFunctionality("drag");
  journal.clear();
  holder->addChild(item);
  ticks(1);
  EXPECT_EQ(journal.lines, (Lines{"f:activate"}));
}

TEST_F(ItemFunctionalities, OnACreatedItemActivationIsImmediate) {
  auto item = boxItem(0, 0);
  ticks(1);
  ASSERT_TRUE(item->created());
  auto f = func("drag", "f");
  item->addFunctionality(f);
  EXPECT_TRUE(f->active);
  EXPECT_EQ(journal.lines, (Lines{"f:init", "f:activate"}));
}

TEST_F(ItemFunctionalities, AttachingNeedsAnItemThatListsTheFunctionality) {
  auto owner = boxItem(0, 0);
  auto stranger = boxItem(200, 0);
  auto f = func("drag", "f");
  owner->addFunctionality(f, false);
  journal.clear();

  // `stranger` does not list the functionality, so the call is refused and the old owner stays.
  f->item(stranger);
  EXPECT_EQ(f->item(), owner);
  EXPECT_TRUE(journal.lines.empty()) << "no init for an item that does not list it";

  f->item(nullptr);
  // Both hooks run even though it was added inactive.
  EXPECT_EQ(journal.lines, (Lines{"f:deActivate", "f:clear"}));
  EXPECT_EQ(f->item(), owner) << "detaching keeps the old reference";
}

TEST_F(ItemFunctionalities, ReloadUndoesAndReappliesOnlyWhenActive) {
  auto item = boxItem(0, 0);
  ticks(1);
  auto f = func("drag", "f");
  item->addFunctionality(f, false);
  journal.clear();
  auto op = runtime::fn([this] { journal.note("op"); });

  f->reload(op);
  EXPECT_EQ(journal.lines, (Lines{"op"}));
  EXPECT_FALSE(f->active);

  f->activate();
  journal.clear();
  f->reload(op);
  // An active functionality is switched off around the operation, so its settings change while
  // nothing is applied.
  EXPECT_EQ(journal.lines, (Lines{"f:deActivate", "op", "f:activate"}));
  EXPECT_TRUE(f->active);

  journal.clear();
  f->reload();
  EXPECT_EQ(journal.lines, (Lines{"f:deActivate", "f:activate"}));
}

TEST_F(ItemFunctionalities, ActivationByKindAndForAllFollowsTheListOrder) {
  auto item = boxItem(0, 0);
  ticks(1);
  item->addFunctionality(func("drag", "a"), false);
  item->addFunctionality(func("glow", "b"), false);
  journal.clear();
  // An unknown kind is passed over without a note or an error.
  item->activateFunctionality("none");
  item->deActivateFunctionality("none");
  EXPECT_TRUE(journal.lines.empty());
  item->activateAllFunctionalities();
  item->deActivateAllFunctionalities();
  item->activateFunctionality("glow");
  EXPECT_EQ(journal.lines, (Lines{"a:activate", "b:activate", "a:deActivate", "b:deActivate", "b:activate"}));
  EXPECT_EQ(item->getFuncByType("none"), nullptr);
}

TEST_F(ItemFunctionalities, CallbacksGetTheItemFirstAndCombineTheirAnswers) {
  auto item = boxItem(0, 0);
  auto f = func("drag", "f");
  item->addFunctionality(f, false);
  EXPECT_TRUE(f->fire(NotingFunc::CB_PROBE)) << "nothing registered";

  Value seen_item, seen_extra;
  f->addCB(NotingFunc::CB_PROBE, Value(runtime::fn([&](Value it, Value extra) {
             seen_item = it;
             seen_extra = extra;
           })));
  EXPECT_TRUE(f->fire(NotingFunc::CB_PROBE, 7)) << "a callback that answers nothing counts for nothing";
  EXPECT_EQ(seen_item.as<Item>(), item);
  EXPECT_EQ(seen_extra.toNumber(), 7);

  auto refuse = runtime::fn([] { return false; });
  // One refusal outweighs the other answers, so the later true does not help. `refuse` is kept in
  // a variable because removing it needs the same value.
  f->addCB(NotingFunc::CB_PROBE, Value(refuse));
  f->addCB(NotingFunc::CB_PROBE, Value(runtime::fn([] { return true; })));
  EXPECT_FALSE(f->fire(NotingFunc::CB_PROBE));
  f->removeCB(NotingFunc::CB_PROBE, Value(refuse));
  EXPECT_TRUE(f->fire(NotingFunc::CB_PROBE));

  f->addCB("CB_NOT_DECLARED", Value(refuse));
  EXPECT_TRUE(f->fire("CB_NOT_DECLARED")) << "an undeclared type takes nothing";
}

TEST_F(ItemFunctionalities, TheBoundingBoxMakesTheGapBetweenTwoShapesAnswerThePointer) {
  auto make_item = [this](double y) {
    auto item = runtime::make<ProbeItem>();
    item->addChild(items_tests::rectShape(0, 0, 10, 10));
    item->addChild(items_tests::rectShape(30, 0, 10, 10));
    item->setPosition(100, y);
    holder->addChild(item);
    return item;
  };
  // The shapes cover stage x 100 to 110 and 130 to 140, so x 120 falls in the gap.
  auto plain = make_item(0);
  auto boxed = make_item(100);
  boxed->setProperty("bounding_box", Value(true));
  ticks(1);
  ASSERT_TRUE(boxed->created());
  EXPECT_EQ(stage->pointerTargetAt(120, 5), stage.get()) << "the gap of a plain item is empty";
  EXPECT_EQ(stage->pointerTargetAt(120, 105), boxed.get());
  EXPECT_EQ(boxed->init_calls, 1);
  EXPECT_EQ(plain->init_calls, 1);
  // Two children as before: without the property no box is added.
  EXPECT_EQ(plain->numChildren(), 2);
}

TEST_F(ItemFunctionalities, TheBoundingBoxKeepsTheScaledSizeAndIsInvisible) {
  auto item = runtime::make<ProbeItem>();
  item->addChild(items_tests::rectShape(-5, 10, 40, 10));
  item->setPosition(100, 50);
  // The doubled scale turns the shape's x range of -5 to 35 into -10 to 70, which is 80 wide; the
  // vertical offset and height stay at 10.
  item->setScaleX(2);
  holder->addChild(item);
  item->applyBoundingBox();

  // The box goes on top, so it is the last child.
  auto top = std::dynamic_pointer_cast<runtime::Shape>(item->getChildAt(item->numChildren() - 1));
  ASSERT_TRUE(top);
  auto rect = std::dynamic_pointer_cast<const runtime::RectGraphic>(top->graphic());
  ASSERT_TRUE(rect);
  // Bounds in the parent: x from 90, width 80; the offsets and sizes are not unscaled.
  EXPECT_EQ(rect->rect, (runtime::Rectangle{-10, 10, 80, 10}));
  EXPECT_EQ(rect->fill, 0xFF0000u);
  // An alpha of 0 hides the red fill, yet the shape still answers the pointer, as the test before
  // shows.
  EXPECT_EQ(rect->fill_alpha, 0.0);
}
