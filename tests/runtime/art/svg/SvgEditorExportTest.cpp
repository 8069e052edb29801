// What editors' exports hold beside the drawing is accepted and ignored, and the drawings that
// used to come out wrong come out as the format says, drawn through the desktop's painter.
#include <gtest/gtest.h>

#include "runtime/art/svg/SvgImporter.h"
#include "runtime/art/svg/SvgValueParser.h"
#include "runtime/native/render/VectorRasterizer.h"

namespace runtime {
namespace {

std::string document(const std::string& body, const std::string& root_attributes = "width=\"100\" height=\"100\"") {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
         "xmlns:i=\"http://ns.adobe.com/AdobeIllustrator/10.0/\" xmlns:inkscape=\"x\" " +
         root_attributes + ">\n" + body + "\n</svg>\n";
}

SvgImporter import(const std::string& body) { return SvgImporter(document(body), "test.svg"); }

// The document drawn at its own size (user units as pixels).
Raster drawn(const std::string& body) { return VectorRasterizer::rasterize(*import(body).document(), {}, {}); }

TEST(SvgEditorExportTest, WhatDrawsNothingIsAcceptedAndChangesNothing) {
  const char* plain = "<rect x=\"10\" y=\"10\" width=\"30\" height=\"20\" fill=\"#f00\"/>";
  const char* cases[] = {
      // Properties at values that change nothing, and text properties on a shape.
      "<rect x=\"10\" y=\"10\" width=\"30\" height=\"20\" fill=\"#f00\" style=\"marker:none;marker-end:none;"
      "font-size:12px;font-family:Sans;font-variant-position:normal;line-height:1.25;overflow:visible;"
      "enable-background:accumulate;clip-rule:evenodd;shape-rendering:crispEdges;visibility:visible;"
      "mix-blend-mode:normal;isolation:auto;filter:none;-inkscape-stroke:none;color:#123456\"/>",
      "<rect x=\"10\" y=\"10\" width=\"30\" height=\"20\" fill=\"#f00\" color=\"blue\" overflow=\"hidden\" "
      "color-interpolation-filters=\"sRGB\" font-weight=\"bold\" paint-order=\"fill stroke markers\"/>",
      // Other namespaces' elements and attributes, as Illustrator and Inkscape write them.
      "<i:pgf id=\"adobe_illustrator_pgf\">AAAA</i:pgf><inkscape:clipboard/>"
      "<g i:extraneous=\"self\" inkscape:label=\"Layer 1\" space=\"preserve\">"
      "<rect x=\"10\" y=\"10\" width=\"30\" height=\"20\" fill=\"#f00\" i:knockout=\"Off\"/></g>",
      // Definitions in nested <defs>, deep in a group; defined shapes are not drawn where they stand.
      "<g><defs><defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#f00\"/></linearGradient>"
      "</defs><circle id=\"unused\" r=\"5\"/></defs>"
      "<rect x=\"10\" y=\"10\" width=\"30\" height=\"20\" fill=\"url(#g)\"/></g>",
  };
  Raster expected = drawn(plain);
  for (const char* body : cases) {
    SCOPED_TRACE(body);
    Raster r = drawn(body);
    ASSERT_EQ(r.width, expected.width);
    ASSERT_EQ(r.height, expected.height);
    EXPECT_EQ(r.pixels(), expected.pixels());
  }
}

TEST(SvgEditorExportTest, TheRootsUnitsAreConvertedAt96PerInchAndItsPlaceIgnored) {
  struct Case {
    const char* width;
    double pixels;
  };
  const Case cases[] = {{"96", 96}, {"96px", 96}, {"1in", 96}, {"72pt", 96}, {"6pc", 96}, {"25.4mm", 96}, {"2.54cm", 96}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    std::string root = std::string("x=\"5\" y=\"-3\" width=\"") + c.width + "\" height=\"" + c.width + "\"";
    SvgImporter svg(document("<rect width=\"50%\" height=\"25%\"/>", root), "test.svg");
    EXPECT_NEAR(svg.width(), c.pixels, 1e-9);
    // Percentages are of the root's size; its x and y do not move the art.
    Rectangle box = svg.document()->bounds(false);
    EXPECT_NEAR(box.x, 0, 1e-9);
    EXPECT_NEAR(box.width, c.pixels / 2, 1e-9);
    EXPECT_NEAR(box.height, c.pixels / 4, 1e-9);
  }
}

TEST(SvgEditorExportTest, EveryCssColourNameAndFunctionalFormIsRead) {
  struct Case {
    const char* text;
    Color color;
  };
  const Case cases[] = {
      {"cornflowerblue", Color::fromRgb(0x6495ED)},
      {"RebeccaPurple", Color::fromRgb(0x663399)},
      {"lightgoldenrodyellow", Color::fromRgb(0xFAFAD2)},
      {"indigo", Color::fromRgb(0x4B0082)},
      {"transparent", Color{0, 0, 0, 0}},
      {"rgba(255, 0, 0, 0.5)", Color::fromRgb(0xFF0000, 0.5)},
      {"rgb(100%, 0%, 0%)", Color::fromRgb(0xFF0000)},
      {"hsl(120, 100%, 50%)", Color::fromRgb(0x00FF00)},
      {"hsla(240, 100%, 50%, 0.25)", Color::fromRgb(0x0000FF, 0.25)},
      {"#f008", Color::fromRgb(0xFF0000, 0x88 / 255.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Color got = SvgValueParser::color(c.text);
    EXPECT_NEAR(got.r, c.color.r, 1e-9);
    EXPECT_NEAR(got.g, c.color.g, 1e-9);
    EXPECT_NEAR(got.b, c.color.b, 1e-9);
    EXPECT_NEAR(got.a, c.color.a, 1e-9);
  }
}

TEST(SvgEditorExportTest, CurrentColorTakesTheInheritedColourAndVisibilityHides) {
  SvgImporter svg = import(
      "<g color=\"#00f\" fill=\"currentColor\"><rect id=\"a\" width=\"5\" height=\"5\"/>"
      "<rect id=\"b\" width=\"5\" height=\"5\" color=\"lime\"/></g>"
      "<g visibility=\"hidden\"><rect width=\"5\" height=\"5\"/><rect id=\"shown\" width=\"5\" height=\"5\" "
      "visibility=\"visible\"/></g>");
  EXPECT_EQ(svg.element("a")->items()[0].fill->color, Color::fromRgb(0x0000FF));
  EXPECT_EQ(svg.element("b")->items()[0].fill->color, Color::fromRgb(0x00FF00));
  EXPECT_EQ(svg.document()->items().size(), 3u);  // the hidden rect is left out, its visible sibling kept
  EXPECT_EQ(svg.element("shown")->items().size(), 1u);
}

TEST(SvgEditorExportTest, AFlatteningTransformDrawsNothingAndLaterShapesStillDraw) {
  for (const char* flat : {"scale(0)", "matrix(0,0,0,0,0,0)", "scale(1,0)"}) {
    SCOPED_TRACE(flat);
    Raster r = drawn(std::string("<rect width=\"40\" height=\"40\" fill=\"#00f\" transform=\"") + flat +
                     "\"/><rect x=\"20\" y=\"20\" width=\"20\" height=\"20\" fill=\"#f00\"/>");
    EXPECT_EQ(r.pixelAt(30, 30), 0xFFFF0000u);
  }
  // Built in code, the flattened item reaches the painter, which must pass over it.
  ShapeItem flat, square;
  flat.path.addRect(0, 0, 40, 40);
  flat.fill = Paint::solid(Color::fromRgb(0x0000FF));
  flat.transform = Matrix::scaling(0, 0);
  square.path.addRect(20, 20, 20, 20);
  square.fill = Paint::solid(Color::fromRgb(0xFF0000));
  Raster r = VectorRasterizer::rasterize(*VectorArt::make({flat, square}), {}, {});
  EXPECT_EQ(r.pixelAt(30, 30), 0xFFFF0000u);
}

TEST(SvgEditorExportTest, AGroupsOpacityFadesTheGroupAsOneLayer) {
  // Two opaque squares overlapping at (25..35, 25..35), the group at half opacity.
  Raster r = drawn(
      "<g opacity=\"0.5\"><rect x=\"10\" y=\"10\" width=\"25\" height=\"25\" fill=\"#f00\"/>"
      "<rect x=\"25\" y=\"25\" width=\"25\" height=\"25\" fill=\"#00f\"/></g>");
  uint32_t overlap = r.pixelAt(30, 30), red = r.pixelAt(15, 15);
  EXPECT_NEAR(Raster::alphaOf(overlap), 128, 1);  // the red does not show through the blue
  EXPECT_EQ(Raster::straightRgb(overlap) & 0xFFFF00, 0u);
  EXPECT_NEAR(Raster::alphaOf(red), 128, 1);
  // Nested groups multiply; a piece cut out of the document keeps its groups' layers.
  SvgImporter svg = import(
      "<g opacity=\"0.5\"><g id=\"inner\" opacity=\"0.5\"><rect width=\"20\" height=\"20\"/>"
      "<rect x=\"10\" width=\"20\" height=\"20\"/></g><rect id=\"lone\" x=\"50\" width=\"5\" height=\"5\"/></g>");
  Raster inner = VectorRasterizer::rasterize(*svg.element("inner"), {}, {});
  EXPECT_NEAR(Raster::alphaOf(inner.pixelAt(15, 10)), 64, 1);
  EXPECT_NEAR(Raster::alphaOf(inner.pixelAt(5, 10)), 64, 1);
  Raster whole = VectorRasterizer::rasterize(*svg.document(), {}, {});
  EXPECT_NEAR(Raster::alphaOf(whole.pixelAt(15, 10)), 64, 1);
  EXPECT_NEAR(Raster::alphaOf(whole.pixelAt(52, 2)), 128, 1);
  EXPECT_EQ(svg.element("lone")->layers().size(), 1u);
}

TEST(SvgEditorExportTest, HrefWinsOverXlinkHref) {
  SvgImporter svg = import(
      "<defs><linearGradient id=\"red\"><stop offset=\"0\" stop-color=\"#f00\"/><stop offset=\"1\" stop-color=\"#f00\"/>"
      "</linearGradient><linearGradient id=\"blue\"><stop offset=\"0\" stop-color=\"#00f\"/>"
      "<stop offset=\"1\" stop-color=\"#00f\"/></linearGradient>"
      "<linearGradient id=\"g\" xlink:href=\"#red\" href=\"#blue\"/></defs>"
      "<rect width=\"10\" height=\"10\" fill=\"url(#g)\"/>");
  const Paint& fill = *svg.document()->items()[0].fill;
  ASSERT_EQ(fill.stops.size(), 2u);
  EXPECT_EQ(fill.stops[0].color, Color::fromRgb(0x0000FF));
}

TEST(SvgEditorExportTest, AnEllipseWithOneRadiusIsACircle) {
  for (const char* radius : {"rx=\"10\"", "ry=\"10\""}) {
    SCOPED_TRACE(radius);
    SvgImporter svg = import(std::string("<ellipse cx=\"50\" cy=\"50\" ") + radius + "/>");
    ASSERT_EQ(svg.document()->items().size(), 1u);
    Rectangle box = svg.document()->bounds(false);
    EXPECT_NEAR(box.width, 20, 1e-9);
    EXPECT_NEAR(box.height, 20, 1e-9);
  }
}

TEST(SvgEditorExportTest, ABoundingBoxGradientOnABoxWithoutAreaPaintsNothing) {
  // A horizontal line has no height: its gradient stroke has no box to be drawn in.
  SvgImporter svg = import(
      "<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#f00\"/><stop offset=\"1\" stop-color=\"#00f\"/>"
      "</linearGradient></defs>"
      "<line x1=\"10\" y1=\"50\" x2=\"90\" y2=\"50\" stroke=\"url(#g)\" stroke-width=\"10\"/>");
  EXPECT_TRUE(svg.document()->empty());
}

}  // namespace
}  // namespace runtime
