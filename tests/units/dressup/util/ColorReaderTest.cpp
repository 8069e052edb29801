/*
 * Checks that a button's colour is read from what it draws at its own (0, 0), with white as the
 * answer when nothing is there. Each test builds a button from coloured boxes with swatch() and
 * passes it to readColor.
 */
#include <gtest/gtest.h>

#include "game_engine/items/ItemFixture.h"
#include "runtime/native/render/CairoRenderer.h"
#include "units/dressup/util/ColorReader.h"

using units::dressup::util::ColorReader;

class ColorReaderFixture : public items_tests::ItemStage {
 protected:
  void SetUp() override {
    ItemStage::SetUp();
    // Installed before any test body, since the colour comes from drawn output.
    runtime::CairoRenderer::installBitmapDrawer();
  }
  runtime::ClipPtr swatch(std::initializer_list<std::shared_ptr<runtime::Shape>> shapes) {
    auto button = runtime::make<runtime::Clip>();
    for (const auto& s : shapes) button->addChild(s);
    holder->addChild(button);
    return button;
  }
};

TEST_F(ColorReaderFixture, TheColourIsWhatTheButtonDrawsAtItsOwnOrigin) {
  // The first box spans -10 to 20 and covers the origin; the blue one starts at x = 20 and misses
  // it.
  auto button = swatch({items_tests::rectShape(-10, -10, 30, 30, 0xCC2211), items_tests::rectShape(20, 0, 20, 20, 0x0000FF)});
  EXPECT_EQ(ColorReader::readColor(*button), 0xCC2211u);
}

TEST_F(ColorReaderFixture, ItsOwnPlacementScaleRotationAndTintDoNotCount) {
  auto button = swatch({items_tests::rectShape(0, 0, 30, 30, 0x22AA44)});
  button->setPosition(500, 400);
  button->setScaleX(3);
  button->setRotation(30);
  button->setColorTransform(runtime::ColorTransform::tint(0xFF00FF));
  EXPECT_EQ(ColorReader::readColor(*button), 0x22AA44u);
}

TEST_F(ColorReaderFixture, NothingDrawnAtTheOriginReadsWhite) {
  // The box starts at (5, 5), leaving the origin bare. Its black fill cannot be confused with the
  // white fallback.
  auto button = swatch({items_tests::rectShape(5, 5, 30, 30, 0x000000)});
  EXPECT_EQ(ColorReader::readColor(*button), 0xFFFFFFu);
}
