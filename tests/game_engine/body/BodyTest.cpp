/*
 * Checks how a body finds children by name, hides its items, takes over a placeholder's spot and
 * clones itself. The fixture's doll has five named children, one of them an entity that counts its
 * create() calls, which reveals whether a move to a new parent runs creation again. The
 * replacement tests pass the doll a ReplaceableBody that sits inside another parent, and tick the
 * stage afterwards where creation could still happen. The clone tests turn on whether a timeline
 * belongs to one instance or to the Body class itself.
 */
#include "game_engine/body/Body.h"

#include <gtest/gtest.h>

#include "game_engine/FlowFixtures.h"
#include "game_engine/body/ReplaceableBody.h"
#include "game_engine/entity/Entity.h"
#include "runtime/display/TextField.h"

using game_engine::body::Body;
using game_engine::body::ReplaceableBody;
using game_engine::entity::Entity;
using runtime::Clip;
using namespace tests::flow;

namespace bodytest {

// An item entity that counts its creations.
class CountingItem : public Entity {
  RT_OBJECT(CountingItem, Entity)
  int creations = 0;

 protected:
  void create() override { ++creations; }
};

// A body of a derived class, as every library-symbol body is.
class DollBody : public Body {
  // The using lines below make two Body members callable from the tests.
  RT_OBJECT(DollBody, Body)

  using Body::hideItems;
  using Body::isItem;
};

RT_REGISTER(CountingItem, "tests.body")
RT_REGISTER(DollBody, "tests.body")

}  // namespace bodytest

using bodytest::CountingItem;
using bodytest::DollBody;

namespace {

// The names probe the matching rules: "item_3_1" is also the start of "item_3_1_2", "hairitem" has
// "item" at its end, "item_label" has it but is a text field, and "arm" lacks it.
TimelinePtr dollFrames() {
  return TimelineBuilder(1)
      .source(1, placement<CountingItem>("item_3_1", plainFrames(3)))
      .source(2, placement<Clip>("item_3_1_2"))
      .source(3, placement<Clip>("hairitem"))
      .source(4, placement<runtime::TextField>("item_label"))
      .source(5, placement<Clip>("arm"))
      .key(1, 1, at(1, 1))
      .key(1, 1, at(2, 2))
      .key(1, 1, at(3, 3))
      .key(1, 1, at(4, 4))
      .key(1, 1, at(5, 5))
      .build();
}

std::vector<std::string> names(const std::vector<runtime::DisplayObjectPtr>& nodes) {
  std::vector<std::string> out;
  // A null entry becomes the word "null", so a failed lookup shows up as a readable mismatch
  // instead of a crash.
  for (const auto& n : nodes) out.push_back(n ? n->name() : "null");
  return out;
}

class BodyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stage = runtime::Stage::create();
    // The doll is handed over unbuilt because placeDocument constructs it.
    doll = unbuilt<DollBody>(dollFrames(), "doll");
    stage->placeDocument(doll);
  }
  runtime::StagePtr stage;
  std::shared_ptr<DollBody> doll;
};

}  // namespace

TEST_F(BodyTest, NamesAreJoinedWithUnderscores) {
  EXPECT_EQ(Body::constructName({"item", 3, 1}), "item_3_1");
  EXPECT_EQ(Body::constructName({"solo"}), "solo");
  EXPECT_EQ(Body::constructName({}), "");
}

// The parts {"item", 3} join to "item_3", which begins two of the children's names but equals
// neither, so the result is null.
TEST_F(BodyTest, GrabMatchesTheWholeName) {
  EXPECT_EQ(names({doll->grab({"item", 3, 1})}), (std::vector<std::string>{"item_3_1"}));
  EXPECT_EQ(doll->grab({"item", 3}), nullptr) << "a name that merely begins the child's name is no match";
  EXPECT_EQ(doll->grab({"item", 9, 9}), nullptr);
}

TEST_F(BodyTest, ElementsMatchBySubstringButItemsAreClipsOnly) {
  EXPECT_EQ(names(doll->getElementsByName("item")),
            (std::vector<std::string>{"item_3_1", "item_3_1_2", "hairitem", "item_label"}));
  EXPECT_EQ(names(doll->getItems()), (std::vector<std::string>{"item_3_1", "item_3_1_2", "hairitem"}));
  EXPECT_TRUE(doll->isItem(*doll->getChildByName("hairitem")));
  EXPECT_FALSE(doll->isItem(*doll->getChildByName("item_label"))) << "a text field is never an item";
  EXPECT_FALSE(doll->isItem(*doll->getChildByName("arm")));
}

TEST_F(BodyTest, ConstructionStopsTheBodyAndHidingItemsLeavesOtherChildren) {
  EXPECT_FALSE(doll->isPlaying());
  EXPECT_TRUE(doll->recursive_awareness());
  // Hiding sets alpha to 0 and stops the clip but does not remove it, which is why getItems()
  // still returns the items in the loop below.
  doll->hideItems();
  for (const auto& item : doll->getItems()) {
    EXPECT_EQ(item->alpha(), 0) << item->name();
    EXPECT_FALSE(std::static_pointer_cast<Clip>(item)->isPlaying()) << item->name();
  }
  EXPECT_EQ(doll->getChildByName("arm")->alpha(), 1);
}

TEST_F(BodyTest, ReplaceBodyTakesThePlaceholdersSpotAndStaysAStillPicture) {
  stage->tick();  // the doll and its items are created in their first screen
  auto item = std::dynamic_pointer_cast<CountingItem>(doll->getChildByName("item_3_1"));
  ASSERT_EQ(item->creations, 1);
  // This differs from the placeholder's 10 on purpose: position and scale are taken from the
  // placeholder, while the final 20 shows that rotation is not.
  doll->setRotation(20);
  stage->removeChild(doll);  // its screen leaves: destroyed

  // The clips around the placeholder show that the doll lands at the same child index, between
  // "back" and "front", and not on top. The "unit" parameter is set on the placeholder while the
  // timeline builds it.
  auto unit = built<Entity>(TimelineBuilder(1)
                               .source(1, placement<Clip>("back"))
                               .source(2, placement<ReplaceableBody>("char", nullptr, {{"unit", 5}}))
                               .source(3, placement<Clip>("front"))
                               .key(1, 1, at(1, 1))
                               .key(1, 1, at(2, 2))
                               .key(1, 1, at(3, 3))
                               .build());
  stage->addChild(unit);
  auto placeholder = std::dynamic_pointer_cast<ReplaceableBody>(unit->getChildByName("char"));
  ASSERT_TRUE(placeholder);
  EXPECT_EQ(placeholder->unit, 5u);
  placeholder->setPosition(100, 50);
  placeholder->setScaleX(0.5);
  placeholder->setScaleY(0.5);
  placeholder->setRotation(10);

  doll->replaceBody(placeholder);
  EXPECT_EQ(names(unit->children()), (std::vector<std::string>{"back", "doll", "front"}));
  EXPECT_EQ(placeholder->parent(), nullptr);
  EXPECT_DOUBLE_EQ(doll->x(), 100);
  EXPECT_DOUBLE_EQ(doll->y(), 50);
  EXPECT_DOUBLE_EQ(doll->scaleX(), 0.5);
  EXPECT_DOUBLE_EQ(doll->scaleY(), 0.5);
  EXPECT_DOUBLE_EQ(doll->rotation(), 20) << "rotation is the kept body's own";
  // Creation happens on ticks, so the stage has to run before the count means anything. It stays
  // at the 1 reached in the first screen because body and items are no longer aware.
  for (int i = 0; i < 3; ++i) stage->tick();
  EXPECT_FALSE(doll->aware());
  EXPECT_FALSE(item->aware()) << "the items are switched off with the body";
  EXPECT_EQ(item->creations, 1) << "not created again in the new place";
}

// Covers two cases in which nothing may move: a placeholder whose parent is a plain clip and not
// an Entity, and one with no parent at all. The doll stays on the stage in both.
TEST_F(BodyTest, ReplaceBodyOutsideAnEntityParentChangesNothing) {
  auto plain = built<Clip>(TimelineBuilder(1).source(1, placement<ReplaceableBody>("char")).key(1, 1, at(1, 1)).build());
  auto placeholder = plain->getChildByName("char");
  doll->replaceBody(placeholder);
  EXPECT_EQ(placeholder->parent(), plain.get());
  EXPECT_EQ(doll->parent(), stage.get());

  auto orphan = runtime::make<ReplaceableBody>();
  doll->replaceBody(orphan);
  EXPECT_EQ(doll->parent(), stage.get());
}

TEST_F(BodyTest, CloneOfADerivedBodyIsAnEmptyPlainBody) {
  auto copy = doll->clone();
  ASSERT_TRUE(copy);
  // The copy is a Body, not a DollBody. The doll's timeline was set on that one instance and not
  // on a class, so the copy has nothing to build children from.
  EXPECT_EQ(&copy->getClass(), &Body::classInfo());
  EXPECT_EQ(copy->numChildren(), 0);
}

TEST_F(BodyTest, CloneOfAPlainBodyCopiesThePoseOfItsChildren) {
  // A symbol bound to the plain body class gives every plain body its timeline.
  writable(Body::classInfo()).setTimeline(
      TimelineBuilder(1).source(1, placement<Clip>("item_1_1_1", plainFrames(4))).key(1, 1, at(1, 1)).build());
  auto source = runtime::make<Body>();
  auto item = std::static_pointer_cast<Clip>(source->getChildByName("item_1_1_1"));
  // Frame 3 of 4 is not where a new clip starts, so finding it in the copy proves that the pose
  // was carried over.
  item->gotoAndStop(3);
  auto copy = source->clone();
  // The timeline is bound to the shared class entry, so it must stay until clone() has built the
  // copy and be removed afterwards. Left in place, it would give a child to every plain Body made
  // later, including the one that the derived-body test expects to be empty.
  writable(Body::classInfo()).setTimeline(nullptr);
  auto copied = std::dynamic_pointer_cast<Clip>(copy->getChildByName("item_1_1_1"));
  ASSERT_TRUE(copied);
  EXPECT_NE(copied, item) << "a copy, not the same clip";
  EXPECT_EQ(copied->currentFrame(), 3);
  EXPECT_FALSE(copied->isPlaying());
}

TEST_F(BodyTest, ABodyNotYetCreatedIsNotCreatedByItsNewPlace) {
  // This body never reaches the stage before it is moved, so its create() has not run. Replacement
  // has to switch it off all the same, or the ticks below would create it inside the unit.
  auto fresh = built<DollBody>(dollFrames(), "fresh");  // aware, waiting for the stage
  auto unit = built<Entity>(TimelineBuilder(1).source(1, placement<ReplaceableBody>("char")).key(1, 1, at(1, 1)).build());
  stage->addChild(unit);
  fresh->replaceBody(unit->getChildByName("char"));
  for (int i = 0; i < 3; ++i) stage->tick();
  EXPECT_EQ(fresh->parent(), unit.get());
  EXPECT_FALSE(fresh->created());
  EXPECT_EQ(std::static_pointer_cast<CountingItem>(fresh->getChildByName("item_3_1"))->creations, 0);
}
