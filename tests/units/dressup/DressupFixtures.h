#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game_engine/body/Body.h"
#include "game_engine/error/ConsoleAndExitFixture.h"
#include "game_engine/items/Item.h"
#include "runtime/display/Shape.h"
#include "runtime/timeline/Timeline.h"
#include "units/dressup/control/MainController.h"
#include "units/dressup/util/DressupButton.h"

namespace dressup_tests {

using Maker = std::function<runtime::DisplayObjectPtr()>;

// One authored child of a frame: how it is made (unconstructed), its name and place.
struct Child {
  std::string name;
  Maker make;
  double x = 0, y = 0;
};

// Frame n shows the children of pages[n - 1]; every page's children are its own instances.
std::shared_ptr<const runtime::Timeline> pages(const std::vector<std::vector<Child>>& pages);

std::shared_ptr<runtime::Shape> rect(double x, double y, double w, double h, uint32_t rgb = 0x808080,
                                     const std::string& name = "");

// A body element drawn as a 40 x 40 box, with colour children of the given names.
std::shared_ptr<game_engine::items::Item> element(const std::string& name, const std::vector<std::string>& colours = {});

// A body holding these elements (and any other children given), not yet constructed when
// `constructed` is false (for placing it on a timeline).
game_engine::body::BodyPtr bodyOf(const std::vector<runtime::DisplayObjectPtr>& children, bool constructed = true);

// The test character: items 1, 2, 3 (hair), 4, 5 (outfits), 6 (underwear, the default item),
// 7 in types 1 to 3, 8 (colour children color_1 and color_2_3) and 9 (color_1); besides the
// elements it holds its own drawing "skin", a plain clip named like an element and an item
// whose name merely contains "item".
std::vector<runtime::DisplayObjectPtr> dollChildren();

// Item buttons drawn as a 40 x 40 box from their origin; colour buttons with a swatch of
// that colour under their origin.
Maker itemButton();
Maker swatchButton(uint32_t rgb);

// The ids of the items worn now, ascending.
std::vector<uint32_t> wornItems();
// The names of an item's elements shown now.
std::vector<std::string> shownElements(uint32_t item_id);

// A fresh run: shared dress-up state, registry, services and console.
class DressupTest : public tests::error::ConsoleAndExitFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace dressup_tests
