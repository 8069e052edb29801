#include <gtest/gtest.h>

#include "game_engine/items/IFGlow.h"
#include "game_engine/items/ItemFixture.h"
#include "runtime/display/TextField.h"
#include "units/dressup/control/LayerStacks.h"

using units::dressup::control::LayerStacks;
using units::dressup::util::CharItem;
using units::dressup::util::CharItemPtr;

namespace {

std::vector<std::string> childNames(const runtime::DisplayContainer& body) {
  std::vector<std::string> names;
  for (const auto& child : body.children()) names.push_back(child->name());
  return names;
}

}  // namespace

// A body built in code, back to front, from the given child names: "skin" is a plain clip,
// "item_label" a text field, every other name an element (an item entity).
class LayerStacksFixture : public items_tests::ItemStage {
 protected:
  void buildBody(const std::vector<std::string>& names) {
    body = runtime::make<runtime::Clip>();
    for (const auto& name : names) {
      runtime::DisplayObjectPtr child;
      if (name == "item_label") child = std::make_shared<runtime::TextField>();
      else if (name == "skin") child = runtime::make<runtime::Clip>();
      else child = runtime::make<game_engine::items::Item>();
      child->setName(name);
      body->addChild(child);
    }
    holder->addChild(body);
  }
  CharItemPtr item(const std::vector<std::string>& element_names) {
    std::vector<runtime::ClipPtr> elements;
    for (const auto& n : element_names) elements.push_back(std::dynamic_pointer_cast<runtime::Clip>(body->getChildByName(n)));
    return std::make_shared<CharItem>(elements);
  }

  runtime::ClipPtr body;
  LayerStacks stacks;
};

TEST_F(LayerStacksFixture, BarriersAreTheOtherLayersAndTheChildCountAndChoosingRaisesWithinTheBand) {
  // skin, bracelet A, bracelet B, a sleeve of a non-stack item, a text field.
  buildBody({"skin", "item_1_1_1", "item_2_1_1", "item_3_1_1", "item_label"});
  std::vector<CharItemPtr> items = {item({"item_1_1_1"}), item({"item_2_1_1"}), item({"item_3_1_1"})};
  stacks.createStack({{1, 2}});
  stacks.build({}, items, *body, nullptr);

  EXPECT_EQ(stacks.barriers(), (std::vector<int32_t>{0, 3, 4, 5}));
  ASSERT_EQ(stacks.stackItems().size(), 2u);
  EXPECT_TRUE(items[0]->in_stack());
  EXPECT_TRUE(items[1]->in_stack());
  EXPECT_FALSE(items[2]->in_stack());
  EXPECT_TRUE(std::dynamic_pointer_cast<game_engine::items::Item>(body->getChildAt(1))->getFuncByType("glow"))
      << "stack elements glow under the pointer";

  stacks.stackStep(items[0]);
  EXPECT_EQ(childNames(*body), (std::vector<std::string>{"skin", "item_2_1_1", "item_1_1_1", "item_3_1_1", "item_label"}));
  EXPECT_EQ(stacks.activeStackItem(), items[0]);
  stacks.stackStep(items[1]);
  EXPECT_EQ(childNames(*body), (std::vector<std::string>{"skin", "item_1_1_1", "item_2_1_1", "item_3_1_1", "item_label"}));
  EXPECT_EQ(stacks.activeStackItem(), items[1]);

  // A non-stack item changes nothing, not even the active stack item.
  stacks.stackStep(items[2]);
  EXPECT_EQ(childNames(*body)[3], "item_3_1_1");
  EXPECT_EQ(stacks.activeStackItem(), items[1]);
  EXPECT_EQ(stacks.barriers(), (std::vector<int32_t>{0, 3, 4, 5})) << "barriers are never recomputed";
}

TEST_F(LayerStacksFixture, ATwoElementStackItemEndsRightBelowTheNextBarrierSecondElementOnTop) {
  buildBody({"skin", "item_1_1_1", "item_1_1_2", "item_2_1_1", "item_3_1_1"});
  std::vector<CharItemPtr> items = {item({"item_1_1_2", "item_1_1_1"}), item({"item_2_1_1"}), item({"item_3_1_1"})};
  // Entries may be single ids or lists; an id listed twice is moved twice, which keeps the result.
  stacks.createStack({{2}, {1}});
  stacks.createStack({{1}});
  stacks.build({}, items, *body, nullptr);
  EXPECT_EQ(stacks.barriers(), (std::vector<int32_t>{0, 4, 5}));
  ASSERT_EQ(stacks.stackItems().size(), 3u);
  EXPECT_EQ(stacks.stackItems()[0]->iid(), 1u) << "sorted by item id";

  stacks.stackStep(items[0]);
  EXPECT_EQ(childNames(*body), (std::vector<std::string>{"skin", "item_2_1_1", "item_1_1_1", "item_1_1_2", "item_3_1_1"}));
}

TEST_F(LayerStacksFixture, StackItemsAreFoundInTheCategoriesFirstAndTheFirstWornBecomesActiveAfterADrop) {
  buildBody({"skin", "item_1_1_1", "item_2_1_1", "item_3_1_1"});
  std::vector<CharItemPtr> items = {item({"item_1_1_1"}), item({"item_2_1_1"}), item({"item_3_1_1"})};
  // A stand-in with the id of item 2 in a category wins over the item list.
  auto stand_in = item({"item_2_1_1"});
  auto category = std::make_shared<units::dressup::util::CharCategory>(std::vector<CharItemPtr>{nullptr, stand_in}, 1);
  stacks.createStack({{1, 2}});
  stacks.build({category}, items, *body, nullptr);
  ASSERT_EQ(stacks.stackItems().size(), 2u);
  EXPECT_EQ(stacks.stackItems()[1], stand_in);
  EXPECT_FALSE(items[1]->in_stack());

  for (const auto& c : body->children()) c->setVisible(false);
  stacks.activateFirstWorn();
  EXPECT_EQ(stacks.activeStackItem(), nullptr);
  body->getChildByName("item_2_1_1")->setVisible(true);
  stacks.activateFirstWorn();
  EXPECT_EQ(stacks.activeStackItem(), stand_in);
}
