/*
 * Builds items from named elements on a stage and checks how showing, switching type, recolouring
 * and taking off act on those elements. The numbers in an element's name give its item, type and
 * position, and the first number in a colour child's name gives its slot, so the names are the
 * real test input. An item keeps a current type and ten colour slots apart from what is visible,
 * and many tests check that one changes while the other stays. The category tests at the end build
 * on the same helpers and switch whole items.
 */
#include <gtest/gtest.h>

#include "game_engine/items/IFGlow.h"
#include "game_engine/items/Item.h"
#include "game_engine/items/ItemFixture.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/geom/ColorTransform.h"
#include "units/dressup/util/CharCategory.h"
#include "units/dressup/util/CharItem.h"

using game_engine::items::Item;
using runtime::ClipPtr;
using runtime::ColorTransform;
using units::dressup::util::CharCategory;
using units::dressup::util::CharItem;
using units::dressup::util::CharItemPtr;

// Elements placed on a body clip, as the authoring tool leaves them.
class CharItemFixture : public items_tests::ItemStage {
 protected:
  std::shared_ptr<Item> element(const std::string& name, std::vector<std::string> colour_children = {}) {
    auto e = runtime::make<Item>();
    e->setName(name);
    e->addChild(items_tests::rectShape(0, 0, 50, 50));
    for (const std::string& c : colour_children) {
      auto child = items_tests::rectShape(0, 0, 10, 10, 0x808080, c);
      // The tint is planted so that a test can tell whether the item's constructor cleared it;
      // without it an untouched child would look the same as a cleaned one.
      child->setColorTransform(ColorTransform::tint(0x010203));  // left over from the authoring
      e->addChild(child);
    }
    // The element needs a parent before an item is built from it, because tests read its index
    // there and hit it with the pointer.
    holder->addChild(e);
    return e;
  }
  static std::vector<ClipPtr> clips(std::initializer_list<std::shared_ptr<Item>> items) {
    return std::vector<ClipPtr>(items.begin(), items.end());
  }
  // Names come in the item's own element order, which is sorted by id, and not in the order in
  // which the elements were put on the stage.
  static std::vector<std::string> shown(CharItem& item) {
    std::vector<std::string> names;
    for (const ClipPtr& e : item.elementArray()) {
      if (e->visible()) names.push_back(e->name());
    }
    return names;
  }
  static const runtime::DisplayObject& child(const ClipPtr& element, const std::string& name) {
    return *element->getChildByName(name);
  }
  static bool tinted(const runtime::DisplayObject& node, uint32_t rgb) {
    ColorTransform expected = ColorTransform::tint(rgb);
    // The node's own transparency is copied into the expected transform, so only the tint is
    // compared. A child at half transparency still counts as tinted red if its colour part is red.
    expected.alphaMultiplier = node.colorTransform().alphaMultiplier;
    return node.colorTransform() == expected;
  }
  void hideAll(CharItem& item) {
    for (const ClipPtr& e : item.elementArray()) e->setVisible(false);
  }

  // Item 4 in three types, one element each.
  CharItemPtr multiType() {
    auto item = std::make_shared<CharItem>(clips({element("item_4_1_1"), element("item_4_2_1"), element("item_4_3_1")}));
    // Elements are visible when they are made, so all three types would show at once without this.
    hideAll(*item);
    return item;
  }
};

using Names = std::vector<std::string>;

TEST_F(CharItemFixture, ElementsAreSortedByElementIdAndTheItemIdIsTheFirstNonZeroPart) {
  auto second = element("item_12_1_2");
  auto first = element("item_12_1_1");
  // The elements are passed in reverse order, so finding item_12_1_1 first proves that the
  // constructor sorts them.
  CharItem item(clips({second, first}));
  EXPECT_EQ(item.iid(), 12u);
  EXPECT_EQ(item.firstElement(), first);
  EXPECT_EQ(item.getElementAt(1), second);
  EXPECT_EQ(item.getElementAt(2), nullptr);
  EXPECT_EQ(item.length(), 2);
  EXPECT_EQ(item.typeLength(), 0u) << "single-type";
  EXPECT_EQ(item.type(), 1u);
  EXPECT_EQ(item.itemIndex(), first->indexInParent());
  EXPECT_EQ(item.item_colors(), std::vector<uint32_t>(10, 0));

  // A different object with a matching name belongs to the item, so membership goes by name and
  // not by identity. Element 3 was never given to the item and is refused.
  auto namesake = runtime::make<runtime::Clip>();
  namesake->setName("item_12_1_2");
  EXPECT_TRUE(item.belongsToItem(*namesake));
  namesake->setName("item_12_1_3");
  EXPECT_FALSE(item.belongsToItem(*namesake));

  // A leading zero part is skipped: item_0_7_1_1 gives item id 7.
  CharItem zero_part(clips({element("item_0_7_1_1")}));
  EXPECT_EQ(zero_part.iid(), 7u);
}

TEST_F(CharItemFixture, ConstructionClearsLeftoverTintsOfColourChildren) {
  auto e = element("item_3_1_1", {"color_1", "pattern"});
  CharItem item(clips({e}));
  // The flag reports that colour children were reset to their default, so it stays false for an
  // item that has none, as the plain item below shows.
  EXPECT_TRUE(item.default_color());
  EXPECT_TRUE(e->getChildByName("color_1")->colorTransform().isIdentity());
  EXPECT_FALSE(e->getChildByName("pattern")->colorTransform().isIdentity()) << "not a colour child";

  CharItem plain(clips({element("item_5_1_1")}));
  EXPECT_FALSE(plain.default_color()) << "no colour child was met";
}

TEST_F(CharItemFixture, ChoosingTheShownTypeAgainGoesBackToTheDefaultType) {
  auto item = multiType();
  // Three types give 2 here and a single type gives 0 in the test above, so the value is one less
  // than the number of types. Don't use it as a count.
  EXPECT_EQ(item->typeLength(), 2u);
  item->changeType(2);
  EXPECT_EQ(shown(*item), (Names{"item_4_2_1"}));
  EXPECT_EQ(item->type(), 2u);
  // Choosing type 2 while it is shown acts as a switch back to type 1, not as a switch that turns
  // the item off.
  item->changeType(2);
  EXPECT_EQ(shown(*item), (Names{"item_4_1_1"}));
  EXPECT_EQ(item->type(), 1u);
  item->changeType(1, 0, 3);
  // The third argument selects a colour slot for a single-type item, but here it is ignored. Type
  // 1 was already shown, and choosing it again leads back to type 1 itself.
  EXPECT_EQ(shown(*item), (Names{"item_4_1_1"})) << "a multi-type item switches whatever `physical` says";
  item->changeType(3, 0, 1);
  EXPECT_EQ(shown(*item), (Names{"item_4_3_1"}));
}

TEST_F(CharItemFixture, InDragModeChoosingTheShownTypeAgainChangesNothing) {
  auto item = multiType();
  // Drag mode turns off the switch back to the default type, so the second call with 2 leaves type
  // 2 shown.
  item->has_drag(true);
  item->changeType(2);
  item->changeType(2);
  EXPECT_EQ(shown(*item), (Names{"item_4_2_1"}));
  EXPECT_EQ(item->type(), 2u);
}

TEST_F(CharItemFixture, ATypeWithoutElementsHidesTheWholeItem) {
  CharItem item(clips({element("item_8_1_1"), element("item_8_1_2")}));
  item.changeType(1);
  // No element has type 3, so nothing is left to show. The type is still stored as 3, which means
  // a valid type number does not imply a visible item.
  item.changeType(3);
  EXPECT_TRUE(shown(item).empty());
  EXPECT_FALSE(item.visible());
  EXPECT_EQ(item.type(), 3u);
}

TEST_F(CharItemFixture, ShowingTouchesOnlyTheElementsOfTheCurrentType) {
  auto item = multiType();
  item->firstElement()->setVisible(true);
  // The setter changes only the stored number and leaves visibility alone. The first element was
  // shown by hand and belongs to type 1, so showing and hiding type 3 must both pass it by.
  item->type(3);
  item->changeVisibilityTo(true);
  EXPECT_EQ(shown(*item), (Names{"item_4_1_1", "item_4_3_1"}));
  EXPECT_TRUE(item->visible());
  EXPECT_TRUE(item->itemVisibility());
  item->changeVisibilityTo(false);
  EXPECT_EQ(shown(*item), (Names{"item_4_1_1"}));
}

TEST_F(CharItemFixture, RecolouringTintsTheSlotsChildrenAndHidingRemovesTheTintButKeepsTheSlot) {
  auto shown_elem = element("item_9_1_1", {"color_1", "color_3_4"});
  auto hidden_elem = element("item_9_1_2", {"color_3"});
  CharItem item(clips({shown_elem, hidden_elem}));
  // Hidden by hand to prove that recolouring reaches elements that are not shown, and that it does
  // not make them visible.
  hidden_elem->setVisible(false);
  // The helper returns a const reference, but the child itself is not const, so casting that away
  // to set up its transparency is allowed.
  auto& c34 = const_cast<runtime::DisplayObject&>(child(shown_elem, "color_3_4"));
  ColorTransform half;
  half.alphaMultiplier = 0.5;
  c34.setColorTransform(half);

  item.type_color(0xFF0000);
  // With a single-type item the third argument, 3, is the slot to recolour. It covers color_3 and
  // color_3_4, whose first number is 3, and leaves color_1 alone. The colour must be set through
  // type_color beforehand.
  item.changeType(1, 0, 3);
  EXPECT_TRUE(tinted(c34, 0xFF0000));
  EXPECT_EQ(c34.colorTransform().alphaMultiplier, 0.5) << "the tint keeps the transparency";
  EXPECT_TRUE(child(shown_elem, "color_1").colorTransform().isIdentity());
  EXPECT_TRUE(tinted(child(hidden_elem, "color_3"), 0xFF0000)) << "hidden elements are recoloured too";
  EXPECT_EQ(item.item_colors()[3], 0xFF0000u);
  EXPECT_EQ(item.current_color(), 0xFF0000u);
  EXPECT_FALSE(item.default_color());
  EXPECT_EQ(shown(item), (Names{"item_9_1_1"})) << "recolouring shows and hides nothing";

  // Hiding cleans the children but keeps the colour in slot 3, so the item's slots and its visible
  // tints can differ from here on.
  item.changeVisibilityTo(false);
  EXPECT_TRUE(c34.colorTransform().isIdentity());
  EXPECT_TRUE(item.default_color());
  EXPECT_EQ(item.item_colors()[3], 0xFF0000u);
}

TEST_F(CharItemFixture, InDragModeTheTintGoesWhenShownNotWhenHidden) {
  auto e = element("item_9_1_1", {"color_2"});
  CharItem item(clips({e}));
  // Drag mode reverses the moment of cleaning: the tint survives hiding and is removed by the next
  // showing.
  item.has_drag(true);
  item.type_color(0x0000FF);
  item.changeType(1, 0, 2);
  item.changeVisibilityTo(false);
  EXPECT_TRUE(tinted(child(e, "color_2"), 0x0000FF));
  item.changeVisibilityTo(true);
  EXPECT_TRUE(child(e, "color_2").colorTransform().isIdentity());
}

TEST_F(CharItemFixture, RestoringColoursTintsByTheFirstIdPartOfEachColourChild) {
  auto e = element("item_2_1_1", {"color_1", "color_2", "color_2_5", "color_5_2"});
  CharItem item(clips({e}));
  std::vector<uint32_t> slots(10, 0);
  // A slot that holds 0 counts as not set. Only slot 2 has a colour here, so color_2 and color_2_5
  // are tinted, while color_5_2 looks at slot 5 and stays clean.
  slots[2] = 0x00FF00;
  item.changeItemColor(slots);
  EXPECT_TRUE(tinted(child(e, "color_2"), 0x00FF00));
  EXPECT_TRUE(tinted(child(e, "color_2_5"), 0x00FF00));
  EXPECT_TRUE(child(e, "color_5_2").colorTransform().isIdentity());
  EXPECT_TRUE(child(e, "color_1").colorTransform().isIdentity());

  slots[1] = 0x00FF00;
  item.changeItemColor(slots);
  EXPECT_TRUE(tinted(child(e, "color_1"), 0x00FF00)) << "two slots with the same colour both apply";
  // The colours passed in are applied to the children only; the item's own ten slots still hold 0
  // afterwards.
  EXPECT_EQ(item.item_colors(), std::vector<uint32_t>(10, 0)) << "restoring sets no slot";
}

TEST_F(CharItemFixture, TakingEverythingOffResetsTypeAndTints) {
  auto item = std::make_shared<CharItem>(
      clips({element("item_4_1_1", {"color_1"}), element("item_4_2_1", {"color_1"})}));
  item->changeType(2);
  // Planted by hand so that the two calls below can be told apart: showing everything must leave
  // this tint, while taking everything off must remove it and return the type from 2 to 1.
  item->getElementAt(1)->getChildByName("color_1")->setColorTransform(ColorTransform::tint(0xABCDEF));
  item->changeAllElementsVisibility(true);
  EXPECT_EQ(shown(*item).size(), 2u);
  EXPECT_FALSE(item->getElementAt(1)->getChildByName("color_1")->colorTransform().isIdentity()) << "showing keeps tints";
  item->changeAllElementsVisibility(false);
  EXPECT_TRUE(shown(*item).empty());
  EXPECT_EQ(item->type(), 1u);
  EXPECT_TRUE(item->getElementAt(1)->getChildByName("color_1")->colorTransform().isIdentity());
}

TEST_F(CharItemFixture, GlowListenersAndHandCursorReachEveryElement) {
  auto a = element("item_6_1_1");
  auto b = element("item_6_1_2");
  // Elements are 50 wide, so with b at x 200 the points (210, 10) and (10, 10) each hit only one
  // of them.
  b->setPosition(200, 0);
  ticks(1);
  CharItem item(clips({a, b}));
  item.initGlow(0xFF00FF, 6, 0.7);
  for (const auto& e : {a, b}) {
    auto glow = e->getFuncByType(game_engine::items::IFGlow::TYPE);
    ASSERT_TRUE(glow);
    EXPECT_TRUE(glow->active);
  }
  moveTo(210, 10);
  ASSERT_EQ(b->filters().size(), 1u);
  auto* f = dynamic_cast<const runtime::GlowFilter*>(b->filters()[0].get());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->color, 0xFF00FFu);
  EXPECT_EQ(f->blurX, 6);
  EXPECT_EQ(f->alpha, 0.7);
  // The strength is not an argument of initGlow, so 2 is the value that the glow gets without
  // being told.
  EXPECT_EQ(f->strength, 2);
  EXPECT_TRUE(a->filters().empty());

  int presses = 0;
  item.addListener(runtime::MouseEvent::MOUSE_DOWN, runtime::fn([&presses] { ++presses; }));
  stage->pointerDown();
  stage->pointerUp();
  press(10, 10);
  // One press lands on b, where the pointer already was, and one on a, so a total of 2 shows that
  // both elements have the listener.
  EXPECT_EQ(presses, 2);

  item.useHandCursor(false);
  EXPECT_FALSE(a->useHandCursor());
  EXPECT_FALSE(b->useHandCursor());
}

// ---- categories ----

class CategoryFixture : public CharItemFixture {
 protected:
  void SetUp() override {
    CharItemFixture::SetUp();
    // Each item gets one element and one colour child, and it starts visible because nothing hides
    // it. The category tests rely on that when they check that items were taken off.
    for (uint32_t id : {1u, 2u, 3u}) {
      auto e = element("item_" + std::to_string(id) + "_1_1", {"color_1"});
      items.push_back(std::make_shared<CharItem>(clips({e})));
    }
  }
  std::vector<CharItemPtr> items;
};

TEST_F(CategoryFixture, AnActiveItemIsLeftAsItWasAndTheOthersAreTakenOff) {
  // The null entry is a gap in the category: it counts towards the length of 4 and must be skipped
  // when items are switched. Reading the gap and reading index 9, past the end, both give null.
  CharCategory category({items[0], nullptr, items[1], items[2]}, 2);
  EXPECT_EQ(category.length(), 4);
  EXPECT_EQ(category.cid(), 2u);
  EXPECT_EQ(category.firstItem(), items[0]);
  EXPECT_EQ(category.getItemAt(1), nullptr);
  EXPECT_EQ(category.getItemAt(9), nullptr);
  EXPECT_FALSE(category.hasActiveItem());

  items[1]->type(2);
  // The item is hidden and tinted before it becomes active. Both must stay as they are, which
  // proves that activating an item neither shows nor cleans it.
  items[2]->firstElement()->setVisible(false);
  items[2]->firstElement()->getChildByName("color_1")->setColorTransform(ColorTransform::tint(0xFF0000));
  category.activeItem(items[2]);
  EXPECT_TRUE(category.hasActiveItem());
  EXPECT_FALSE(items[0]->visible());
  EXPECT_FALSE(items[1]->visible());
  EXPECT_EQ(items[1]->type(), 1u) << "taken off completely";
  EXPECT_FALSE(items[2]->visible()) << "the active item is not put on";
  EXPECT_FALSE(items[2]->firstElement()->getChildByName("color_1")->colorTransform().isIdentity());
}

TEST_F(CategoryFixture, NoActiveItemTakesOffEveryItem) {
  CharCategory category({items[0], nullptr, items[1]}, 1);
  category.activeItem(items[0]);
  // Passing null leaves no item to spare, so item 1, which was active until now, is taken off as
  // well.
  category.activeItem(nullptr);
  EXPECT_FALSE(category.hasActiveItem());
  EXPECT_FALSE(items[0]->visible());
  EXPECT_FALSE(items[1]->visible());
  EXPECT_TRUE(items[2]->visible()) << "not in the category";
  EXPECT_EQ(category.itemArray().size(), 3u);
}
