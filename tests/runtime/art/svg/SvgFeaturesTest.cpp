// Features of the format that draw, read by the importer and drawn through the desktop's painter.
#include <gtest/gtest.h>

#include "runtime/art/ArtError.h"
#include "runtime/art/svg/SvgImporter.h"
#include "runtime/native/render/VectorRasterizer.h"

namespace runtime {
namespace {

SvgImporter import(const std::string& body) {
  return SvgImporter("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                     "width=\"100\" height=\"100\">\n" + body + "\n</svg>\n",
                     "test.svg");
}

// The document drawn at its own size (user units as pixels).
Raster drawn(const std::string& body) { return VectorRasterizer::rasterize(*import(body).document(), {}, {}); }

bool painted(const Raster& r, int x, int y) { return Raster::alphaOf(r.pixelAt(x, y)) > 200; }

TEST(SvgFeaturesTest, DashesAreReadAsLengthsAndDrawnAlongTheStroke) {
  struct Case {
    const char* style;
    std::vector<double> dashes;
    double offset;
  };
  const Case cases[] = {
      {"stroke-dasharray:10 10", {10, 10}, 0},
      {"stroke-dasharray:10,5,2;stroke-dashoffset:3", {10, 5, 2, 10, 5, 2}, 3},  // odd lists repeat
      {"stroke-dasharray:0.25in 2mm", {24, 2 * 96 / 25.4}, 0},
      {"stroke-dasharray:0 0", {}, 0},  // all zero: solid
      {"stroke-dasharray:none;stroke-dashoffset:4", {}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    SvgImporter svg = import(std::string("<path d=\"M 0 5 H 100\" stroke=\"#000\" style=\"") + c.style + "\"/>");
    const StrokeStyle& st = svg.document()->items()[0].strokeStyle;
    ASSERT_EQ(st.dashes.size(), c.dashes.size());
    for (size_t i = 0; i < c.dashes.size(); ++i) EXPECT_NEAR(st.dashes[i], c.dashes[i], 1e-9);
    EXPECT_DOUBLE_EQ(st.dashOffset, c.offset);
  }
  Raster r = drawn("<path d=\"M 0 10 H 100\" stroke=\"#000\" stroke-width=\"6\" stroke-dasharray=\"10 10\" "
                   "stroke-dashoffset=\"5\"/>");
  EXPECT_TRUE(painted(r, 2, 10));    // 5..10 of the first dash
  EXPECT_FALSE(painted(r, 10, 10));  // the gap 5..15
  EXPECT_TRUE(painted(r, 20, 10));
  EXPECT_THROW(import("<path d=\"M 0 0 H 9\" stroke=\"#000\" stroke-dasharray=\"4 -1\"/>"), ArtError);
}

}  // namespace
}  // namespace runtime
