// Filters that artists' shadows and glows are made of, read by the importer and drawn through the
// desktop's painter (the browser runs the same filter code; web/tests/svg-features holds the two
// pictures together).
#include <gtest/gtest.h>

#include "runtime/art/ArtError.h"
#include "runtime/art/svg/SvgImporter.h"
#include "runtime/native/render/VectorRasterizer.h"

namespace runtime {
namespace {

SvgImporter import(const std::string& body) {
  return SvgImporter("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">\n" + body + "\n</svg>\n",
                     "test.svg");
}

Raster drawn(const std::string& body) { return VectorRasterizer::rasterize(*import(body).document(), {}, {}); }

// Straight channels of the pixel at (x, y).
struct Seen {
  int r, g, b, a;
};
Seen seen(const Raster& raster, int x, int y) {
  uint32_t p = raster.pixelAt(x, y);
  uint32_t rgb = Raster::straightRgb(p);
  return {static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb & 0xFF),
          Raster::alphaOf(p)};
}

TEST(SvgFiltersTest, AGaussianBlurSoftensTheElementWithinTheFilterRegion) {
  SvgImporter svg = import(
      "<defs><filter id=\"soft\"><feGaussianBlur stdDeviation=\"2\"/></filter>"
      "<filter id=\"wide\" x=\"-1\" y=\"-1\" width=\"3\" height=\"3\"><feGaussianBlur stdDeviation=\"4 0\"/></filter></defs>"
      "<rect x=\"20\" y=\"20\" width=\"20\" height=\"20\" fill=\"#000\" filter=\"url(#soft)\"/>"
      "<g filter=\"url(#wide)\"><rect x=\"60\" y=\"60\" width=\"10\" height=\"10\"/></g>");
  auto art = svg.document();
  Raster r = VectorRasterizer::rasterize(*art, {}, {});
  // Across the edge the paint fades: half at the edge, some outside, none far out.
  EXPECT_NEAR(Raster::alphaOf(r.pixelAt(19, 30)), 128, 40);
  EXPECT_GT(Raster::alphaOf(r.pixelAt(18, 30)), 5);
  EXPECT_EQ(Raster::alphaOf(r.pixelAt(30, 30)), 255);
  // The default region ends a tenth of the box (2 units) past it.
  EXPECT_EQ(r.pixelAt(16, 30), 0u);
  // Blurred along x only, in a wide region: soft to the sides, sharp above.
  EXPECT_GT(Raster::alphaOf(r.pixelAt(57, 65)), 5);
  EXPECT_EQ(r.pixelAt(65, 58), 0u);
  // The raster holds the blur's reach.
  EXPECT_LE(art->inkBounds().x, 48);
}

// Inkscape's drop shadow, as its Filters menu writes it: the element's shape flooded with the
// shadow's colour, blurred, moved, and the element laid over it.
const char* const kInkscapeShadow =
    "<filter id=\"shadow\" style=\"color-interpolation-filters:sRGB\" %s>"
    "<feFlood flood-opacity=\"0.5\" flood-color=\"rgb(0,0,0)\" result=\"flood\"/>"
    "<feComposite in=\"flood\" in2=\"SourceGraphic\" operator=\"in\" result=\"composite1\"/>"
    "<feGaussianBlur in=\"composite1\" stdDeviation=\"1\" result=\"blur\"/>"
    "<feOffset dx=\"6\" dy=\"6\" result=\"offset\"/>"
    "<feComposite in=\"SourceGraphic\" in2=\"offset\" operator=\"over\" result=\"composite2\"/></filter>";

std::string shadowed(const char* region) {
  char filter[1024];
  std::snprintf(filter, sizeof filter, kInkscapeShadow, region);
  return std::string("<defs>") + filter + "</defs><rect x=\"20\" y=\"20\" width=\"20\" height=\"20\" fill=\"#f00\" filter=\"url(#shadow)\"/>";
}

TEST(SvgFiltersTest, AnInkscapeDropShadowLiesUnderTheElementShiftedAndHalfTransparent) {
  SvgImporter svg = import(shadowed("x=\"-0.5\" y=\"-0.5\" width=\"2\" height=\"2\""));
  auto art = svg.document();
  Raster r = VectorRasterizer::rasterize(*art, {}, {});
  Seen top = seen(r, 30, 30), shadow = seen(r, 42, 36), beside = seen(r, 21, 43);
  EXPECT_EQ(top.r, 255);  // the element itself, unblurred, over its shadow
  EXPECT_EQ(top.a, 255);
  EXPECT_EQ(top.g, 0);
  EXPECT_NEAR(shadow.a, 128, 6);
  EXPECT_LE(shadow.r, 2);
  EXPECT_EQ(beside.a, 0);  // the shadow moved right and down: nothing left of it
  EXPECT_GE(art->inkBounds().right(), 46);
  // In the default region (a tenth past the box) the shadow is cut at 42.
  Raster cut = drawn(shadowed(""));
  EXPECT_GT(seen(cut, 41, 41).a, 100);
  EXPECT_EQ(seen(cut, 43, 43).a, 0);
}

TEST(SvgFiltersTest, FeDropShadowDrawsAsTheStepsItStandsFor) {
  const char* shape = "<circle cx=\"40\" cy=\"40\" r=\"15\" fill=\"#ffcc00\" filter=\"url(#f)\"/>";
  Raster shortHand = drawn(std::string("<filter id=\"f\" x=\"-1\" y=\"-1\" width=\"3\" height=\"3\">"
                                       "<feDropShadow dx=\"5\" dy=\"3\" stdDeviation=\"2\" flood-color=\"#0000ff\" "
                                       "flood-opacity=\"0.6\"/></filter>") + shape);
  Raster spelled = drawn(std::string("<filter id=\"f\" x=\"-1\" y=\"-1\" width=\"3\" height=\"3\">"
                                     "<feGaussianBlur in=\"SourceAlpha\" stdDeviation=\"2\"/><feOffset dx=\"5\" dy=\"3\" result=\"o\"/>"
                                     "<feFlood style=\"flood-color:#0000ff;flood-opacity:60%\"/><feComposite in2=\"o\" operator=\"in\"/>"
                                     "<feMerge><feMergeNode/><feMergeNode in=\"SourceGraphic\"/></feMerge></filter>") + shape);
  ASSERT_EQ(shortHand.width, spelled.width);
  ASSERT_EQ(shortHand.height, spelled.height);
  EXPECT_EQ(shortHand.pixels(), spelled.pixels());
  Seen shadow = seen(shortHand, 56, 43);
  EXPECT_GT(shadow.b, 200);
  EXPECT_NEAR(shadow.a, 153, 25);
  EXPECT_EQ(seen(shortHand, 40, 40).r, 255);
}

TEST(SvgFiltersTest, ColourMatricesWorkInTheFiltersColourSpace) {
  struct Case {
    const char* filter;
    Seen expected;  // at the middle of a pure red square
  };
  const Case cases[] = {
      // Grey of red's luminance: 0.213 of sRGB's value, or of linear light (half as bright to the eye).
      {"<filter id=\"f\" color-interpolation-filters=\"sRGB\"><feColorMatrix type=\"saturate\" values=\"0\"/></filter>", {54, 54, 54, 255}},
      {"<filter id=\"f\"><feColorMatrix type=\"saturate\" values=\"0\"/></filter>", {127, 127, 127, 255}},
      {"<filter id=\"f\"><feColorMatrix type=\"hueRotate\" values=\"0\"/></filter>", {255, 0, 0, 255}},
      {"<filter id=\"f\"><feColorMatrix values=\"0 0 1 0 0  0 1 0 0 0  1 0 0 0 0  0 0 0 0.5 0\"/></filter>", {0, 0, 255, 128}},
      {"<filter id=\"f\" style=\"color-interpolation-filters:sRGB\"><feColorMatrix type=\"luminanceToAlpha\"/></filter>", {0, 0, 0, 54}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    Seen s = seen(drawn(std::string(c.filter) + "<rect x=\"20\" y=\"20\" width=\"20\" height=\"20\" fill=\"#f00\" filter=\"url(#f)\"/>"), 30, 30);
    EXPECT_NEAR(s.a, c.expected.a, 2);
    if (s.a > 0) {
      EXPECT_NEAR(s.r, c.expected.r, 2);
      EXPECT_NEAR(s.g, c.expected.g, 2);
      EXPECT_NEAR(s.b, c.expected.b, 2);
    }
  }
}

TEST(SvgFiltersTest, CompositeOperatorsAndMergesCombineTheirInputs) {
  // A: the element (x 10 to 30); B: the element moved 10 right (x 20 to 40). Probed at x 15 (A
  // alone), 25 (both) and 35 (B alone).
  struct Case {
    const char* op;
    int alone_a, both, alone_b;  // alpha at each probe
  };
  const Case cases[] = {
      {"operator=\"over\"", 255, 255, 255}, {"operator=\"in\"", 0, 255, 0},   {"operator=\"out\"", 255, 0, 0},
      {"operator=\"atop\"", 0, 255, 255},   {"operator=\"xor\"", 255, 0, 255},
      {"operator=\"arithmetic\" k2=\"0.5\" k3=\"0.25\"", 128, 191, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    Raster r = drawn(std::string("<filter id=\"f\" x=\"0\" y=\"0\" width=\"2\" height=\"1\" color-interpolation-filters=\"sRGB\">"
                                 "<feOffset dx=\"10\" result=\"b\"/><feComposite in=\"SourceGraphic\" in2=\"b\" ") +
                     c.op + "/></filter><rect x=\"10\" y=\"10\" width=\"20\" height=\"20\" fill=\"#00f\" filter=\"url(#f)\"/>");
    EXPECT_NEAR(seen(r, 15, 20).a, c.alone_a, 2);
    EXPECT_NEAR(seen(r, 25, 20).a, c.both, 2);
    EXPECT_NEAR(seen(r, 35, 20).a, c.alone_b, 2);
  }
  // A merge draws its nodes in order: a green flood over the whole region, the element on top, or under it.
  auto merged = [](const char* nodes) {
    return drawn(std::string("<filter id=\"f\"><feFlood flood-color=\"#0f0\" result=\"green\"/><feMerge>") + nodes +
                 "</feMerge></filter><rect x=\"20\" y=\"20\" width=\"20\" height=\"20\" fill=\"#f00\" filter=\"url(#f)\"/>");
  };
  Raster under = merged("<feMergeNode in=\"green\"/><feMergeNode in=\"SourceGraphic\"/>");
  EXPECT_EQ(seen(under, 30, 30).r, 255);
  EXPECT_EQ(seen(under, 19, 30).g, 255);  // the flood fills the region around the element
  EXPECT_EQ(seen(under, 17, 30).a, 0);    // and no further
  Raster over = merged("<feMergeNode in=\"SourceGraphic\"/><feMergeNode in=\"green\"/>");
  EXPECT_EQ(seen(over, 30, 30).g, 255);
  EXPECT_EQ(seen(over, 30, 30).r, 0);
}

TEST(SvgFiltersTest, WhatFiltersCannotDrawIsRefusedWhereItStands) {
  struct Case {
    const char* filter;
    const char* says;
  };
  const Case cases[] = {
      {"<feTurbulence baseFrequency=\"0.1\"/>", "<feTurbulence>: unsupported filter effect"},
      {"<feGaussianBlur in=\"BackgroundImage\" stdDeviation=\"1\"/>", "in=\"BackgroundImage\" is not supported"},
      {"<feOffset x=\"0\" width=\"5\" dx=\"1\"/>", "unsupported attribute 'x'"},
      {"<feGaussianBlur stdDeviation=\"-1\"/>", "stdDeviation must be one or two numbers"},
      {"<feComposite operator=\"lighter\"/>", "operator must be over, in, out, atop, xor or arithmetic"},
      {"<feColorMatrix values=\"1 0 0\"/>", "values must be 20 numbers"},
      {"<feColorMatrix type=\"sepia\"/>", "type must be matrix, saturate"},
      {"<feMerge><feOffset/></feMerge>", "only <feMergeNode> may appear"},
      {"<feFlood color-interpolation-filters=\"perceptual\"/>", "color-interpolation-filters must be"},
      {"", "a <filter> without effects"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    try {
      import(std::string("<filter id=\"f\">") + c.filter + "</filter><rect width=\"5\" height=\"5\" filter=\"url(#f)\"/>");
      ADD_FAILURE() << "accepted";
    } catch (const ArtError& e) {
      EXPECT_NE(e.message().find(c.says), std::string::npos) << e.what();
      EXPECT_EQ(e.line(), 2);
      if (*c.filter) EXPECT_GT(e.column(), 15);  // at the effect, past the <filter> tag
    }
  }
}

}  // namespace
}  // namespace runtime
