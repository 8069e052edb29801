/*
 * Builds the small display trees, buttons and timelines that the dress-up tests run on, and reads
 * back what the body shows. Elements and rectangles are made at once, while buttons are wrapped in
 * makers, so that a timeline can create them when it places them. The two readers at the end look
 * at the item list of the shared main controller, so they give a result only after a body has
 * filled it. The fixture's set-up and tear-down surround that shared state for each test.
 */
#include "units/dressup/DressupFixtures.h"

#include "game_engine/buttons/ButtonFixtures.h"
#include "game_engine/global/Globals.h"
#include "runtime/display/Graphic.h"
#include "runtime/services/Services.h"

namespace dressup_tests {

using units::dressup::control::MainController;

// One running id serves as source id and depth over all frames, so no placement is shared between
// pages and later children lie above earlier ones. Two children on the first page and one on the
// second get ids 1 and 2 on frame 1 and id 3 on frame 2.
std::shared_ptr<const runtime::Timeline> pages(const std::vector<std::vector<Child>>& pages) {
  // An empty list still gives a timeline of one frame.
  runtime::TimelineBuilder builder(static_cast<int>(std::max<std::size_t>(1, pages.size())));
  int id = 1;
  for (std::size_t f = 0; f < pages.size(); ++f) {
    for (const Child& c : pages[f]) {
      runtime::PlacementSource source;
      source.make = c.make;
      source.name = c.name;
      runtime::PlacementState state;
      state.id = id;
      state.depth = id;
      state.x = c.x;
      state.y = c.y;
      state.spanStart = static_cast<int>(f + 1);
      builder.source(id, source).key(static_cast<int>(f + 1), 1, state);
      ++id;
    }
  }
  return builder.build();
}

std::shared_ptr<runtime::Shape> rect(double x, double y, double w, double h, uint32_t rgb, const std::string& name) {
  auto shape = std::make_shared<runtime::Shape>(std::make_shared<runtime::RectGraphic>(runtime::Rectangle{x, y, w, h}, rgb));
  shape->setName(name);
  return shape;
}

std::shared_ptr<game_engine::items::Item> element(const std::string& name, const std::vector<std::string>& colours) {
  auto e = runtime::make<game_engine::items::Item>();
  e->setName(name);
  e->addChild(rect(0, 0, 40, 40));
  for (const std::string& c : colours) e->addChild(rect(0, 0, 10, 10, 0x808080, c));
  return e;
}

// The children go in before construct runs, so the body finds them there; with `constructed` false
// the caller or the timeline has to do that step.
game_engine::body::BodyPtr bodyOf(const std::vector<runtime::DisplayObjectPtr>& children, bool constructed) {
  auto body = std::make_shared<game_engine::body::Body>();
  for (const auto& child : children) body->addChild(child);
  if (constructed) {
    body->construct();
    body->afterConstruct();
  }
  return body;
}

// The second element of item 1 lies behind its first, so drawing order and element order differ
// here on purpose of the data: code that sorts by name and code that follows depth give different
// results.
std::vector<runtime::DisplayObjectPtr> dollChildren() {
  auto lookalike = game_engine::testing::paintedClip("item_20_1_1", 40, 40);
  return {rect(0, 0, 200, 400, 0xFFCC99, "skin"),
          element("item_1_1_2"),
          element("item_1_1_1"),
          element("item_2_1_1"),
          element("item_3_1_1"),
          element("item_4_1_1"),
          element("item_5_1_1"),
          element("item_6_1_1"),
          element("item_7_1_1"),
          element("item_7_2_1"),
          element("item_7_3_1"),
          element("item_8_1_1", {"color_1", "color_2_3"}),
          element("item_9_1_1", {"color_1"}),
          lookalike,
          element("sleeve_item_3")};
}

Maker itemButton() {
  return [] {
    auto button = std::make_shared<units::dressup::util::DressupButton>();
    button->addChild(rect(0, 0, 40, 40));
    return button;
  };
}

// The colour is captured by value, so the maker stays valid after this call returns, and each call
// of it gives a new button.
Maker swatchButton(uint32_t rgb) {
  return [rgb] {
    auto button = std::make_shared<units::dressup::util::DressupButton>();
    button->addChild(rect(0, 0, 20, 20, rgb));
    return button;
  };
}

// Worn means visible here. Empty slots of the list are skipped, and the ids come out in slot
// order.
std::vector<uint32_t> wornItems() {
  std::vector<uint32_t> worn;
  for (const auto& item : MainController::shared().items) {
    if (item && item->visible()) worn.push_back(item->iid());
  }
  return worn;
}

// Ids start at 1 and slots at 0, so item 5 is read from slot 4. An id outside the list, 0
// included, makes at() throw; the slot itself must hold an item.
std::vector<std::string> shownElements(uint32_t item_id) {
  std::vector<std::string> names;
  const auto& item = MainController::shared().items.at(item_id - 1);
  for (const auto& e : item->elementArray()) {
    if (e->visible()) names.push_back(e->name());
  }
  return names;
}

void DressupTest::SetUp() {
  ConsoleAndExitFixture::SetUp();
  game_engine::testing::registerButtonSounds();
}

void DressupTest::TearDown() { ConsoleAndExitFixture::TearDown(); }

}  // namespace dressup_tests
