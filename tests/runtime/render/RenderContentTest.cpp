#include "runtime/render/RenderContent.h"

#include <gtest/gtest.h>

namespace runtime {
namespace {

// A field's mark reaches the style it is drawn with, cut to the text, and a change of the mark
// alone draws the field again.
TEST(RenderContentTest, AFieldsMarkIsDrawnCutToItsTextAndRedrawsWhenItMoves) {
  auto field = make<TextField>();
  field->setText("mia_______");
  const uint64_t unmarked = RenderContent::textHash(*field);
  TextStyle none = RenderContent::textStyleOf(*field);
  EXPECT_EQ(none.markBegin, none.markEnd);

  struct Case {
    TextMark mark;
    std::size_t begin, end;
  };
  const Case cases[] = {
      {{3, 4, 0x6B4E9B}, 3, 4},
      {{8, 20, 0x6B4E9B}, 8, 10},  // past the end: cut to the text
      {{10, 11, 0x6B4E9B}, 0, 0},  // wholly past it: nothing marked
      {{5, 5, 0x6B4E9B}, 0, 0},    // empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mark.begin);
    field->setMark(c.mark);
    TextStyle s = RenderContent::textStyleOf(*field);
    EXPECT_EQ(s.markBegin, c.begin);
    EXPECT_EQ(s.markEnd, c.end);
    if (c.begin < c.end) EXPECT_EQ(s.markColor, 0x6B4E9Bu);
  }
  field->setMark(TextMark{3, 4, 0x6B4E9B});
  const uint64_t at_three = RenderContent::textHash(*field);
  EXPECT_NE(at_three, unmarked);
  field->setMark(TextMark{4, 5, 0x6B4E9B});
  EXPECT_NE(RenderContent::textHash(*field), at_three);
  field->setMark(TextMark{4, 5, 0xFFFFFF});
  EXPECT_NE(RenderContent::textHash(*field), at_three);
  field->setMark(std::nullopt);
  EXPECT_EQ(RenderContent::textHash(*field), unmarked);
}

}  // namespace
}  // namespace runtime
