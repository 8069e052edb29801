/*
 * Checks how a draggable copy of an item is built, dragged, dropped and sent back. The fixture
 * puts a source, a shifted parent and a zone on the stage, then wires the clone's callbacks to a
 * shared journal. Tests build a clone with made(), call cloneCreate() so that a copy exists, name
 * an activator where the pointer is needed, and drag. The journal then shows which callbacks ran,
 * in which order and with which clip.
 */
#include <gtest/gtest.h>

#include "game_engine/items/IFDrag.h"
#include "game_engine/items/IFDrop.h"
#include "game_engine/items/ItemDropper.h"
#include "game_engine/items/ItemFixture.h"
#include "units/dressup/util/Clone.h"

using game_engine::items::IFDrag;
using game_engine::items::IFDrop;
using game_engine::items::Item;
using runtime::Value;
using units::dressup::util::Clone;
using Lines = std::vector<std::string>;

namespace {

// An item symbol with a class of its own, drawn as a 100 x 100 box on both of its frames.
const runtime::Class& sourceSymbol() {
  // The static reference makes the class definition run once, on the first call. Later fixtures
  // get the same class, so it is not defined again under the same name.
  static runtime::Class& symbol = []() -> runtime::Class& {
    auto& c = runtime::Class::define("TestCloneSource_", &Item::classInfo(),
                                     [] { return std::static_pointer_cast<runtime::Object>(std::make_shared<Item>()); });
    runtime::PlacementSource box;
    box.make = [] { return items_tests::rectShape(0, 0, 100, 100); };
    runtime::PlacementState s;
    s.id = 1;
    s.depth = 1;
    c.setTimeline(runtime::TimelineBuilder(2).source(1, box).key(1, 2, s).build());
    return c;
  }();
  return symbol;
}

}  // namespace

// A source item "item_7_1" of 100 x 100 at (100, 100) in a holder at the stage origin, a
// clone parent moved by (30, 40) from the holder, and a drop zone at (600, 100) in it.
class CloneFixture : public items_tests::ItemStage {
 protected:
  // The clone parent sits at (-30, -40) so that stage and local coordinates differ. The source at
  // stage (100, 100) becomes (130, 140) inside the parent, which exposes a copy placed without
  // conversion. The zone at local (600, 100) covers stage x 570 to 670 and y 60 to 160.
  void SetUp() override {
    ItemStage::SetUp();
    source = std::dynamic_pointer_cast<Item>(sourceSymbol().create());
    source->setName("item_7_1");
    source->setPosition(100, 100);
    holder->addChild(source);
    clone_parent = runtime::make<runtime::Clip>();
    clone_parent->setName("unit");
    clone_parent->setPosition(-30, -40);
    stage->addChild(clone_parent);
    zone = runtime::make<runtime::Clip>();
    zone->addChild(items_tests::rectShape(0, 0, 100, 100));
    zone->setPosition(600, 100);
    clone_parent->addChild(zone);
    ticks(1);
  }
  // Pass false to leave the drop callback unset while the zone stays in place, which separates
  // touching a zone from dropping on it. The drag callback is written out because it receives the
  // copy, while the tests expect the other callbacks to receive the source.
  std::shared_ptr<Clone> made(bool with_drop = true) {
    auto clone = runtime::make<Clone>(source, clone_parent);
    clone->dropzone(zone);
    if (with_drop) clone->drop_func(noting("drop"));
    clone->remove_func(noting("remove"));
    clone->repo_func(noting("repo"));
    clone->repo_nod_func(noting("repo_nod"));
    clone->drag_func(runtime::fn([this](Value copy) { journal.note("drag " + copy.as<game_engine::items::Item>()->name()); }));
    return clone;
  }
  runtime::FunctionPtr noting(const std::string& what) {
    return runtime::fn([this, what](Value clip) { journal.note(what + " " + clip.as<runtime::DisplayObject>()->name()); });
  }
  // The press at (150, 150) lands in the middle of the source's box, which spans 100 to 200 both
  // ways. The 40 ticks after the release let the return trip end before the journal is read.
  void dragTo(double x, double y) {
    press(150, 150);
    moveTo(x, y);
    release();
    ticks(40);
  }

  std::shared_ptr<Item> source;
  runtime::ClipPtr clone_parent;
  runtime::ClipPtr zone;
};

TEST_F(CloneFixture, TheCopyIsANewInstanceOfTheSourcesClassOverTheSourceWithADragAndATouchDrop) {
  // Parks the pointer away from the source's box before the copy is made.
  moveTo(900, 20);
  auto clone = made();
  clone->cloneCreate(false);
  auto copy = clone->clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(&copy->getClass(), &source->getClass());
  EXPECT_EQ(copy->name(), "item_7_1_clone");
  EXPECT_EQ(copy->parent(), clone_parent.get());
  // The zone was added to this parent first, so the last index proves that the copy lies above it.
  EXPECT_EQ(clone_parent->getChildIndex(copy.get()), clone_parent->numChildren() - 1);
  EXPECT_FALSE(copy->visible());
  EXPECT_DOUBLE_EQ(copy->x(), 130);
  EXPECT_DOUBLE_EQ(copy->y(), 140);
  // The order matters to the casts below: the drag comes first, the drop second.
  ASSERT_EQ(copy->functionalities().size(), 2u);
  auto drag = std::dynamic_pointer_cast<IFDrag>(copy->functionalities()[0]);
  auto drop = std::dynamic_pointer_cast<IFDrop>(copy->functionalities()[1]);
  ASSERT_TRUE(drag && drop);
  EXPECT_TRUE(drag->active && drop->active);
  EXPECT_TRUE(drag->reposition() && drag->drag_on_top() && drag->reposition_on_edge());
  EXPECT_TRUE(drop->reposition());
  EXPECT_EQ(drop->zones(), std::vector<runtime::ClipPtr>{zone});
  EXPECT_EQ(drop->droppers()[0]->mode(), std::optional<std::string>(game_engine::items::ItemDropper::DROP_TOUCH));
}

TEST_F(CloneFixture, ADropCallsDropThenRemoveAndTheReturnCallsRepoOnceElseRepoNotDropped) {
  auto clone = made();
  clone->cloneCreate();
  clone->setActivator(source);
  EXPECT_TRUE(source->visible());
  EXPECT_FALSE(clone->clone()->visible()) << "the activator stands in for the copy";

  // Stage (650, 150) is inside the zone, so this drag takes the drop path. Repo comes last because
  // it waits for the copy to travel back.
  dragTo(650, 150);
  EXPECT_EQ(journal.lines, (Lines{"drag item_7_1_clone", "drop item_7_1", "remove item_7_1", "repo item_7_1"}));
  EXPECT_FALSE(clone->dropped());
  EXPECT_FALSE(clone->clone()->visible());
  EXPECT_DOUBLE_EQ(clone->clone()->x(), 130) << "it always travels back";

  journal.clear();
  // Stage (400, 500) is outside the zone. The same clone serves a second drag without another
  // cloneCreate().
  dragTo(400, 500);
  EXPECT_EQ(journal.lines, (Lines{"drag item_7_1_clone", "repo_nod item_7_1"}));
}

TEST_F(CloneFixture, WithoutADropFunctionAHitIsNotADrop) {
  auto clone = made(false);
  clone->cloneCreate();
  clone->setActivator(source);
  dragTo(650, 150);
  // The release point is the one that counts as a drop elsewhere. With no drop callback, remove is
  // not called either and the return reports repo_nod.
  EXPECT_EQ(journal.lines, (Lines{"drag item_7_1_clone", "repo_nod item_7_1"}));
}

TEST_F(CloneFixture, TheDumpNamesTheCopyItsPlaceAndWhatHoldsIt) {
  auto clone = made();
  clone->showCloneData();
  EXPECT_EQ(runtime::Console::lines(), (Lines{"", "[Clone is NULL!] Warning:"})) << "before cloneCreate";

  // Starts a fresh capture, so the warning printed above is not among the lines compared next.
  runtime::Console::startCapture();
  clone->color(0xFF00AA);
  clone->cloneCreate();
  clone->showCloneData();
  EXPECT_EQ(runtime::Console::lines(),
            (Lines{"", "//--------Clone---------//", "Name: item_7_1_clone", "X Coord: 130", "Y Coord: 140",
                   "Color(hex): ff00aa", "Parent: [object Clip]", "Grandpa: [object Stage]", "Clone Stage: [object Stage]"}));

  runtime::Console::startCapture();
  // Off the tree, the copy still reports its own name, coordinates and colour. The parent,
  // grandparent and stage lines each turn into a warning instead of stopping the dump.
  clone_parent->removeChild(clone->clone());
  clone->showCloneData();
  EXPECT_EQ(runtime::Console::lines(),
            (Lines{"", "//--------Clone---------//", "Name: item_7_1_clone", "X Coord: 130", "Y Coord: 140",
                   "Color(hex): ff00aa", "[Clone parent is NULL!] Warning:", "[Clone grandpa is NULL!] Warning:",
                   "[Clone stage is NULL!] Warning:"}));
}
