// Features of the format that draw, read by the importer and drawn through the desktop's painter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "runtime/art/ArtError.h"
#include "runtime/art/svg/SvgDataUrl.h"
#include "runtime/art/svg/SvgImporter.h"
#include "runtime/native/output/TurboJpegEncoder.h"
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

void expectBox(const Rectangle& box, const Rectangle& expected) {
  EXPECT_NEAR(box.x, expected.x, 1e-9);
  EXPECT_NEAR(box.y, expected.y, 1e-9);
  EXPECT_NEAR(box.width, expected.width, 1e-9);
  EXPECT_NEAR(box.height, expected.height, 1e-9);
}

struct Refusal {
  const char* body;
  const char* says;  // part of the message
};

// Each body is refused with a message that says what it should.
void expectRefused(std::initializer_list<Refusal> cases) {
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.body);
    try {
      import(c.body);
      ADD_FAILURE() << "accepted";
    } catch (const ArtError& e) {
      EXPECT_NE(e.message().find(c.says), std::string::npos) << e.what();
    }
  }
}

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

TEST(SvgFeaturesTest, UseDrawsACopyOfAnElementOrASymbolWhereItSays) {
  SvgImporter svg = import(
      "<defs><rect id=\"box\" width=\"10\" height=\"10\"/>"
      "<symbol id=\"sym\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\" fill=\"#0f0\"/></symbol></defs>"
      "<use id=\"copy\" href=\"#box\" x=\"20\" y=\"30\" fill=\"#f00\"/>"
      "<use id=\"moved\" xlink:href=\"#copy\" transform=\"translate(50 0)\"/>"
      "<use id=\"fitted\" href=\"#sym\" x=\"0\" y=\"60\" width=\"40\" height=\"20\"/>");
  // The copy inherits the <use>'s fill; a <use> of a <use> copies that.
  ASSERT_EQ(svg.element("copy")->items().size(), 1u);
  EXPECT_EQ(svg.element("copy")->items()[0].fill->color, Color::fromRgb(0xFF0000));
  Rectangle copy = svg.element("copy")->bounds(false), moved = svg.element("moved")->bounds(false);
  EXPECT_DOUBLE_EQ(copy.x, 20);
  EXPECT_DOUBLE_EQ(copy.y, 30);
  EXPECT_DOUBLE_EQ(moved.x, 70);
  // The symbol's 10 x 10 viewBox fits a 40 x 20 box as 20 x 20, centred (xMidYMid meet).
  Rectangle fitted = svg.element("fitted")->bounds(false);
  EXPECT_DOUBLE_EQ(fitted.x, 10);
  EXPECT_DOUBLE_EQ(fitted.y, 60);
  EXPECT_DOUBLE_EQ(fitted.width, 20);
  // Definitions are not drawn where they stand, nor their ids taken as pieces of the art.
  EXPECT_EQ(svg.document()->items().size(), 3u);
  EXPECT_FALSE(svg.hasElement("box"));
}

TEST(SvgFeaturesTest, NestedSvgFitsItsViewBoxAsPreserveAspectRatioSays) {
  struct Case {
    const char* aspect;
    Rectangle box;
  };
  const Case cases[] = {
      {"", {25, 0, 50, 50}},  // xMidYMid meet
      {"xMinYMin meet", {0, 0, 50, 50}},
      {"xMaxYMax", {50, 0, 50, 50}},
      {"none", {0, 0, 100, 50}},
      {"xMidYMid slice", {0, -25, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aspect);
    SvgImporter svg = import(std::string("<svg x=\"0\" y=\"0\" width=\"100\" height=\"50\" viewBox=\"0 0 10 10\" "
                                         "preserveAspectRatio=\"") + c.aspect + "\"><rect width=\"10\" height=\"10\"/></svg>");
    expectBox(svg.document()->bounds(false), c.box);
  }
}

TEST(SvgFeaturesTest, NestedSvgAndSymbolsCutTheirContentToTheirViewportUnlessOverflowIsVisible) {
  // A 20 x 20 viewport at (10, 10) whose content is a 60 x 60 square: past (30, 30) it is cut off.
  struct Case {
    const char* body;
    bool past_shows;
  };
  const Case cases[] = {
      {"<svg x=\"10\" y=\"10\" width=\"20\" height=\"20\"><rect width=\"60\" height=\"60\"/></svg>", false},
      {"<svg x=\"10\" y=\"10\" width=\"20\" height=\"20\" viewBox=\"0 0 10 10\" preserveAspectRatio=\"xMinYMin slice\">"
       "<rect width=\"30\" height=\"30\"/></svg>", false},
      {"<svg x=\"10\" y=\"10\" width=\"20\" height=\"20\" overflow=\"visible\"><rect width=\"60\" height=\"60\"/></svg>", true},
      {"<symbol id=\"s\"><rect width=\"60\" height=\"60\"/></symbol><use href=\"#s\" x=\"10\" y=\"10\" width=\"20\" height=\"20\"/>", false},
      {"<symbol id=\"s\" style=\"overflow:visible\"><rect width=\"60\" height=\"60\"/></symbol>"
       "<use href=\"#s\" x=\"10\" y=\"10\" width=\"20\" height=\"20\"/>", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    Raster r = drawn(c.body);
    EXPECT_TRUE(painted(r, 15, 15));
    EXPECT_TRUE(painted(r, 28, 28));
    EXPECT_EQ(painted(r, 40, 40), c.past_shows);
    EXPECT_EQ(painted(r, 15, 40), c.past_shows);
  }
}

TEST(SvgFeaturesTest, PercentagesInsideANestedViewportAreOfItsViewBox) {
  // The nested viewport's own x, y and size are of the root's 100 x 100; its content's of its 10 x 10.
  Raster r = drawn("<svg x=\"50%\" y=\"50%\" width=\"50%\" height=\"50%\" viewBox=\"0 0 10 10\">"
                   "<rect width=\"50%\" height=\"100%\"/></svg>");
  EXPECT_TRUE(painted(r, 60, 60));
  EXPECT_TRUE(painted(r, 70, 95));
  EXPECT_FALSE(painted(r, 80, 60));
  EXPECT_FALSE(painted(r, 40, 40));
}

TEST(SvgFeaturesTest, AUsesXAndYMoveItsClipAndMaskWithTheCopy) {
  // A circle clip about (20, 20) of a copy moved by (40, 40): the clip moves with it.
  for (const char* layer : {"clip-path=\"url(#c)\"", "mask=\"url(#m)\""}) {
    SCOPED_TRACE(layer);
    Raster r = drawn(std::string("<defs><clipPath id=\"c\"><circle cx=\"20\" cy=\"20\" r=\"15\"/></clipPath>"
                                 "<mask id=\"m\" maskUnits=\"userSpaceOnUse\"><circle cx=\"20\" cy=\"20\" r=\"15\" fill=\"#fff\"/></mask>"
                                 "<rect id=\"r\" width=\"40\" height=\"40\"/></defs>"
                                 "<use href=\"#r\" x=\"40\" y=\"40\" ") + layer + "/>");
    EXPECT_TRUE(painted(r, 60, 60));
    EXPECT_FALSE(painted(r, 42, 42));  // inside the copy, outside the moved circle
    EXPECT_FALSE(painted(r, 20, 20));
  }
}

TEST(SvgFeaturesTest, SwitchDrawsTheFirstChildWhoseConditionsHold) {
  // As Illustrator writes it: its private data first, for itself, then the drawing.
  SvgImporter svg = import(
      "<switch><foreignObject requiredExtensions=\"http://ns.adobe.com/AdobeIllustrator/10.0/\"/>"
      "<g systemLanguage=\"fr\"><rect width=\"1\" height=\"1\"/></g>"
      "<g id=\"drawn\"><rect width=\"5\" height=\"5\"/></g><g><rect width=\"9\" height=\"9\"/></g></switch>");
  ASSERT_EQ(svg.document()->items().size(), 1u);
  EXPECT_DOUBLE_EQ(svg.document()->bounds(false).width, 5);
}

TEST(SvgFeaturesTest, UseFaultsAreNamed) {
  expectRefused({
      {"<use href=\"#nothing\"/>", "no element with id 'nothing'"},
      {"<g id=\"loop\"><use href=\"#loop\"/></g>", "<use> refers to itself through 'loop'"},
      {"<use id=\"a\" href=\"#b\"/><use id=\"b\" href=\"#a\"/>", "refers to itself"},
      {"<use href=\"other.svg#x\"/>", "href must refer to an element in this file"},
  });
  // Uses nested ten deep, ten each, would make ten billion copies: refused, quickly.
  std::string body = "<defs><rect id=\"l0\" width=\"1\" height=\"1\"/>";
  for (int level = 1; level <= 10; ++level) {
    body += "<g id=\"l" + std::to_string(level) + "\">";
    for (int i = 0; i < 10; ++i) body += "<use href=\"#l" + std::to_string(level - 1) + "\"/>";
    body += "</g>";
  }
  body += "</defs><use href=\"#l10\"/>";
  EXPECT_THROW(import(body), ArtError);
}

TEST(SvgFeaturesTest, TextIsReadAsRunsPlacedByTheirElementsWithTheirStyle) {
  // As Inkscape writes a text of two lines: a <tspan> each, with its own x and y.
  SvgImporter svg = import(
      "<text x=\"10\" y=\"20\" style=\"font-size:12px;font-family:'DejaVu Sans', sans-serif;fill:#f00\" "
      "text-anchor=\"middle\">\n  <tspan x=\"10\" y=\"20\">Hello   there</tspan>\n"
      "  <tspan x=\"10\" y=\"35\" style=\"font-weight:bold;font-size:150%\">world</tspan></text>"
      "<text x=\"0\" y=\"90\" xml:space=\"preserve\" font-style=\"italic\" font-weight=\"300\"> a  b </text>");
  const auto& items = svg.document()->items();
  ASSERT_EQ(items.size(), 3u);
  ASSERT_TRUE(items[0].text);
  EXPECT_EQ(*items[0].text, (TextRun{"Hello there", "DejaVu Sans", 12, 400, false, TextAnchor::Middle, 10, 20}));
  EXPECT_EQ(*items[1].text, (TextRun{"world", "DejaVu Sans", 18, 700, false, TextAnchor::Middle, 10, 35}));
  EXPECT_EQ(items[1].fill->color, Color::fromRgb(0xFF0000));
  EXPECT_EQ(*items[2].text, (TextRun{" a  b ", "sans-serif", 16, 300, true, TextAnchor::Start, 0, 90}));
}

TEST(SvgFeaturesTest, TextIsDrawnAsGlyphOutlinesWithinItsBox) {
  SvgImporter svg = import("<text x=\"50\" y=\"60\" font-size=\"40\" text-anchor=\"middle\" fill=\"#00f\">II</text>");
  auto art = svg.document();
  Raster r = VectorRasterizer::rasterize(*art, {}, {});
  // Somewhere on the baseline's left and right of the anchor there is ink, none far above.
  int inked = 0, left = 0, right = 0;
  for (int y = 20; y < 60; ++y)
    for (int x = 0; x < 100; ++x)
      if (Raster::alphaOf(r.pixelAt(x, y)) > 128) {
        ++inked;
        left += x < 50;
        right += x >= 50;
      }
  EXPECT_GT(inked, 100);
  EXPECT_GT(left, 20);
  EXPECT_GT(right, 20);
  for (int x = 0; x < 100; ++x) EXPECT_EQ(r.pixelAt(x, 10), 0u);
  // The box the art reports holds every painted pixel.
  Rectangle box = art->inkBounds();
  for (int y = r.originY; y < r.originY + r.height; ++y)
    for (int x = r.originX; x < r.originX + r.width; ++x)
      if (r.pixelAt(x - r.originX, y - r.originY)) {
        EXPECT_GE(x + 1, box.x);
        EXPECT_LE(x, box.right());
      }
}

TEST(SvgFeaturesTest, TextThatContinuesALineOrIsPlacedByCharacterFollowsOrStartsRows) {
  struct Run {
    std::string text;
    bool follows;
    double x, y;  // where a row starts, or the shift of a run that follows
  };
  struct Case {
    const char* text;
    std::vector<Run> runs;
  };
  const Case cases[] = {
      // Inkscape's bold word in a line: runs one after another, the spaces between kept, the end trimmed.
      {"<text x=\"10\" y=\"20\">  Hello <tspan font-weight=\"bold\"> world</tspan>!  </text>",
       {{"Hello ", false, 10, 20}, {"world", true, 0, 0}, {"!", true, 0, 0}}},
      // A position for each character: each starts a row; dy moves the baseline for the rest.
      {"<text x=\"10 20 30\" y=\"50\" dy=\"0 -5\">abcd</text>",
       {{"a", false, 10, 50}, {"b", false, 20, 45}, {"cd", false, 30, 45}}},
      // Shifts, the tspan's own before its text's.
      {"<text x=\"5\" y=\"9\" dx=\"1 2\">ab<tspan dx=\"7\">c</tspan>d</text>",
       {{"a", false, 6, 9}, {"b", true, 2, 0}, {"c", true, 7, 0}, {"d", true, 0, 0}}},
      // The text's positions go on through its tspans' characters.
      {"<text x=\"0 10 20\" y=\"5\">a<tspan fill=\"#f00\">bc</tspan></text>",
       {{"a", false, 0, 5}, {"b", false, 10, 5}, {"c", false, 20, 5}}},
      // Lines of their own, as editors write them, and white space between them dropped.
      {"<text>\n  <tspan x=\"3\" y=\"4\">one</tspan>\n  <tspan x=\"3\" y=\"14\">two</tspan>\n</text>",
       {{"one", false, 3, 4}, {"two", false, 3, 14}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SvgImporter svg = import(c.text);
    const auto& items = svg.document()->items();
    ASSERT_EQ(items.size(), c.runs.size());
    for (size_t i = 0; i < items.size(); ++i) {
      ASSERT_TRUE(items[i].text);
      EXPECT_EQ(items[i].text->text, c.runs[i].text);
      EXPECT_EQ(items[i].text->follows, c.runs[i].follows);
      EXPECT_DOUBLE_EQ(items[i].text->x, c.runs[i].x);
      EXPECT_DOUBLE_EQ(items[i].text->y, c.runs[i].y);
    }
  }
}

// The columns of the picture that hold ink: first and last.
std::pair<int, int> inkedColumns(const Raster& r) {
  int first = 1 << 20, last = -1;
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x)
      if (Raster::alphaOf(r.pixel(x, y)) > 100) first = std::min(first, x + r.originX), last = std::max(last, x + r.originX);
  return {first, last};
}

TEST(SvgFeaturesTest, ARowOfRunsIsLaidOutEndToEndAndAnchoredAsOne) {
  auto columns = [](const std::string& text) {
    return inkedColumns(drawn("<text y=\"60\" font-family=\"DejaVu Sans\" font-size=\"20\" " + text + "</text>"));
  };
  for (const char* anchor : {"start\" x=\"5", "middle\" x=\"50", "end\" x=\"95"}) {
    SCOPED_TRACE(anchor);
    std::string a = std::string("text-anchor=\"") + anchor + "\">";
    auto whole = columns(a + "HHHH");
    auto row = columns(a + "HH<tspan fill=\"#f00\">HH</tspan>");
    EXPECT_NEAR(row.first, whole.first, 1);
    EXPECT_NEAR(row.second, whole.second, 1);
    // A shift widens the row by as much, wherever it is anchored.
    auto shifted = columns(a + "HH<tspan dx=\"10\">HH</tspan>");
    EXPECT_NEAR(shifted.second - shifted.first, whole.second - whole.first + 10, 1);
  }
  // The art's box holds a shifted row's ink.
  SvgImporter svg = import("<text x=\"5\" y=\"60\" font-size=\"20\">HH<tspan dx=\"30\" dy=\"-30\">HH</tspan></text>");
  auto art = svg.document();
  Raster r = VectorRasterizer::rasterize(*art, {}, {});
  auto ink = inkedColumns(r);
  EXPECT_GT(ink.second, 60);
  EXPECT_LE(ink.second, art->inkBounds().right());
  EXPECT_LE(art->inkBounds().y, 10);
}

TEST(SvgFeaturesTest, TextFaultsAreNamed) {
  expectRefused({
      {"<text x=\"1\" y=\"1\" rotate=\"3\">a</text>", "unsupported attribute 'rotate'"},
      {"<text x=\"1 a\" y=\"1\">ab</text>", "attribute 'x'"},
      {"<text><textPath href=\"#p\">a</textPath></text>", "<textPath>: unsupported element inside <text>"},
  });
}

TEST(SvgFeaturesTest, AClipPathShowsItsElementOnlyInsideItsOutlines) {
  Raster r = drawn(
      "<defs><clipPath id=\"left\"><rect width=\"50\" height=\"100\"/><circle cx=\"80\" cy=\"80\" r=\"10\"/></clipPath>"
      "<clipPath id=\"box\" clipPathUnits=\"objectBoundingBox\"><rect width=\"0.5\" height=\"1\"/></clipPath>"
      "<clipPath id=\"holed\"><path clip-rule=\"evenodd\" d=\"M0 0 H100 V100 H0 Z M40 40 H60 V60 H40 Z\"/></clipPath></defs>"
      "<g clip-path=\"url(#left)\" opacity=\"0.5\"><rect width=\"100\" height=\"20\" fill=\"#f00\"/>"
      "<rect y=\"70\" width=\"100\" height=\"20\" fill=\"#f00\"/><rect y=\"10\" width=\"30\" height=\"20\" fill=\"#00f\"/></g>"
      "<rect x=\"20\" y=\"30\" width=\"40\" height=\"10\" fill=\"#0f0\" clip-path=\"url(#box)\"/>"
      "<rect x=\"30\" y=\"45\" width=\"40\" height=\"10\" fill=\"#000\" clip-path=\"url(#holed)\"/>");
  EXPECT_NEAR(Raster::alphaOf(r.pixelAt(10, 5)), 128, 1);  // inside the clip, faded as one layer
  EXPECT_NEAR(Raster::alphaOf(r.pixelAt(10, 15)), 128, 1);
  EXPECT_EQ(r.pixelAt(70, 5), 0u);                          // outside
  EXPECT_NEAR(Raster::alphaOf(r.pixelAt(80, 80)), 128, 1);  // inside the clip's second outline
  EXPECT_EQ(r.pixelAt(65, 75), 0u);
  // In bounding-box units the clip is the left half of the rect's own box.
  EXPECT_EQ(r.pixelAt(30, 35), 0xFF00FF00u);
  EXPECT_EQ(r.pixelAt(50, 35), 0u);
  // The clip's own fill rule cuts the hole out.
  EXPECT_EQ(r.pixelAt(35, 50), 0xFF000000u);
  EXPECT_EQ(r.pixelAt(50, 50), 0u);
}

TEST(SvgFeaturesTest, AClipPathOfAClipPathShowsOnlyWhereBothDo) {
  // The left half, itself cut to the top half, in user space and in the clipped element's box.
  for (const char* units : {"userSpaceOnUse", "objectBoundingBox"}) {
    SCOPED_TRACE(units);
    bool box = std::string(units) == "objectBoundingBox";
    Raster r = drawn(std::string("<clipPath id=\"top\" clipPathUnits=\"") + units + "\"><rect width=\"" +
                     (box ? "1" : "100") + "\" height=\"" + (box ? "0.5" : "50") + "\"/></clipPath>"
                     "<clipPath id=\"left\" clip-path=\"url(#top)\"><rect width=\"50\" height=\"100\"/></clipPath>"
                     "<rect width=\"100\" height=\"100\" fill=\"#00f\" clip-path=\"url(#left)\"/>");
    EXPECT_EQ(r.pixelAt(25, 25), 0xFF0000FFu);
    EXPECT_EQ(r.pixelAt(75, 25), 0u);
    EXPECT_EQ(r.pixelAt(25, 75), 0u);
  }
}

TEST(SvgFeaturesTest, ClipFaultsAreNamed) {
  expectRefused({
      {"<rect width=\"5\" height=\"5\" clip-path=\"url(#none)\"/>", "clip-path: no <clipPath> with id 'none'"},
      {"<rect id=\"r\" width=\"5\" height=\"5\"/><rect width=\"5\" height=\"5\" clip-path=\"url(#r)\"/>", "no <clipPath>"},
      {"<clipPath id=\"c\"><rect width=\"5\" height=\"5\" clip-path=\"url(#c)\"/></clipPath>"
       "<rect width=\"5\" height=\"5\" clip-path=\"url(#c)\"/>", "clip-path within a <clipPath> is not supported"},
      {"<clipPath id=\"c\" clip-path=\"url(#c)\"><rect width=\"5\" height=\"5\"/></clipPath>"
       "<rect width=\"5\" height=\"5\" clip-path=\"url(#c)\"/>", "<clipPath> 'c' is used within itself"},
      {"<clipPath id=\"a\" clip-path=\"url(#b)\"><rect width=\"5\" height=\"5\"/></clipPath>"
       "<clipPath id=\"b\" clip-path=\"url(#a)\"><rect width=\"5\" height=\"5\"/></clipPath>"
       "<rect width=\"5\" height=\"5\" clip-path=\"url(#a)\"/>", "<clipPath> 'a' is used within itself"},
      {"<rect width=\"5\" height=\"5\" clip-path=\"inset(2px)\"/>", "clip-path must be none or url(#id)"},
  });
}

TEST(SvgFeaturesTest, StyleSheetsApplyBySelectorWeightBetweenAttributesAndTheStyleAttribute) {
  // As Illustrator's internal CSS writes it, with the selectors ranked: element, class, id.
  SvgImporter svg = import(
      "<style type=\"text/css\"><![CDATA[ /* Illustrator */\n"
      "  .st0{fill:#FF0000;} .st1, #special {fill:#00FF00;stroke:#000;}\n"
      "  rect {fill:#0000FF; stroke-width:3} path.st0.st2 {fill:#FFFF00} #over{fill:#00FFFF}\n"
      "  @font-face { font-family: x; src: url(x.ttf) } @media screen { .late {fill:#FF00FF} }\n"
      "]]></style>"
      "<rect id=\"a\" class=\"st0\" fill=\"#123\" width=\"5\" height=\"5\"/>"
      "<rect id=\"b\" class=\"st1\" width=\"5\" height=\"5\"/>"
      "<rect id=\"special\" width=\"5\" height=\"5\"/>"
      "<rect id=\"c\" width=\"5\" height=\"5\" fill=\"#000\"/>"
      "<path id=\"d\" class=\"st2 st0\" d=\"M0 0 H5 V5 Z\"/>"
      "<rect id=\"over\" class=\"st0\" width=\"5\" height=\"5\" style=\"fill:#808080\"/>"
      "<rect id=\"e\" class=\"late\" width=\"5\" height=\"5\"/>");
  auto fill = [&](const char* id) { return svg.element(id)->items()[0].fill->color; };
  EXPECT_EQ(fill("a"), Color::fromRgb(0xFF0000));  // a class over the element's name and its attribute
  EXPECT_EQ(fill("b"), Color::fromRgb(0x00FF00));
  EXPECT_EQ(fill("special"), Color::fromRgb(0x00FF00));
  EXPECT_EQ(fill("c"), Color::fromRgb(0x0000FF));  // the sheet over a presentation attribute
  EXPECT_EQ(fill("d"), Color::fromRgb(0xFFFF00));  // two classes over one
  EXPECT_EQ(fill("over"), Color::fromRgb(0x808080));  // the style attribute over all
  EXPECT_EQ(fill("e"), Color::fromRgb(0xFF00FF));
  EXPECT_DOUBLE_EQ(svg.element("b")->items()[0].strokeStyle.width, 3);
  for (const char* sheet : {"g rect {fill:red}", "rect:hover {fill:red}", "[x] {fill:red}", "@import url(a.css);"}) {
    SCOPED_TRACE(sheet);
    EXPECT_THROW(import(std::string("<style>") + sheet + "</style>"), ArtError);
  }
}

TEST(SvgFeaturesTest, TransformOriginMovesThePointATransformTurnsAbout) {
  struct Case {
    const char* origin;
    Rectangle box;
  };
  const Case cases[] = {
      {"10 10", {5, 5, 5, 5}},  // halved towards its far corner
      {"0 0", {0, 0, 5, 5}},
      {"center", {25, 25, 5, 5}},  // towards the viewport's centre (50, 50)
      {"left top", {0, 0, 5, 5}},
      {"100% 0", {50, 0, 5, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.origin);
    SvgImporter svg = import(std::string("<rect width=\"10\" height=\"10\" transform=\"scale(0.5)\" transform-origin=\"") +
                             c.origin + "\"/>");
    expectBox(svg.document()->bounds(false), c.box);
  }
}

TEST(SvgFeaturesTest, AMaskShowsItsElementAsMuchAsTheMaskIsLight) {
  Raster r = drawn(
      "<defs><mask id=\"m\" maskUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"100\" height=\"100\">"
      "<rect width=\"30\" height=\"100\" fill=\"#fff\"/><rect x=\"30\" width=\"30\" height=\"100\" fill=\"#808080\"/>"
      "<rect x=\"60\" width=\"20\" height=\"100\" fill=\"#fff\" fill-opacity=\"0.5\"/></mask>"
      "<mask id=\"box\" maskContentUnits=\"objectBoundingBox\"><rect width=\"0.5\" height=\"1\" fill=\"#fff\"/></mask></defs>"
      "<g mask=\"url(#m)\"><rect width=\"100\" height=\"40\" fill=\"#f00\"/><rect y=\"20\" width=\"100\" height=\"20\" fill=\"#00f\"/></g>"
      "<rect x=\"10\" y=\"60\" width=\"40\" height=\"20\" fill=\"#0f0\" mask=\"url(#box)\"/>");
  EXPECT_EQ(r.pixelAt(10, 10), 0xFFFF0000u);                 // white: shown
  EXPECT_NEAR(Raster::alphaOf(r.pixelAt(40, 10)), 128, 2);   // mid grey: its luminance, a half
  EXPECT_NEAR(Raster::alphaOf(r.pixelAt(70, 30)), 128, 2);   // white at half alpha; the group as one layer
  EXPECT_EQ(Raster::straightRgb(r.pixelAt(70, 30)), 0x0000FFu);
  EXPECT_EQ(r.pixelAt(90, 10), 0u);                          // no mask content: hidden
  // In bounding-box units the content is the left half of the rect's box.
  EXPECT_EQ(r.pixelAt(20, 70), 0xFF00FF00u);
  EXPECT_EQ(r.pixelAt(40, 70), 0u);
  expectRefused({
      {"<rect width=\"5\" height=\"5\" mask=\"url(#none)\"/>", "mask: no <mask> with id 'none'"},
      {"<mask id=\"m\"><rect width=\"5\" height=\"5\" mask=\"url(#m)\"/></mask><rect width=\"5\" height=\"5\" "
       "mask=\"url(#m)\"/>", "mask within a <mask> or <clipPath> is not supported"},
  });
}

// 2 x 2 pixels: red, green; blue, white at half alpha.
const char* kPng2x2 =
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAE0lEQVR4nGP4z8DwHwyBNAg0AABJSQl4KKDbdwAAAABJRU5ErkJggg==";

TEST(SvgFeaturesTest, AnEmbeddedImageIsStretchedOverItsBoxAsPreserveAspectRatioSays) {
  Raster r = drawn(std::string("<image x=\"10\" y=\"10\" width=\"40\" height=\"40\" preserveAspectRatio=\"none\" "
                               "href=\"data:image/png;base64,") + kPng2x2 + "\"/>"
                   "<image x=\"60\" y=\"0\" width=\"40\" height=\"20\" opacity=\"0.5\" xlink:href=\"data:image/png;base64," +
                   kPng2x2 + "\"/>");
  EXPECT_EQ(r.pixelAt(15, 15), 0xFFFF0000u);
  EXPECT_EQ(r.pixelAt(45, 15), 0xFF00FF00u);
  EXPECT_EQ(r.pixelAt(15, 45), 0xFF0000FFu);
  EXPECT_NEAR(Raster::alphaOf(r.pixelAt(45, 45)), 128, 2);
  EXPECT_EQ(r.pixelAt(55, 30), 0u);
  // Fitted (xMidYMid meet) into 40 x 20: 20 x 20 in the middle, at half opacity.
  EXPECT_EQ(r.pixelAt(65, 5), 0u);
  EXPECT_NEAR(Raster::alphaOf(r.pixelAt(71, 1)), 128, 2);
  EXPECT_EQ(Raster::straightRgb(r.pixelAt(71, 1)) & 0xF0F0F0, 0xF00000u);
}

TEST(SvgFeaturesTest, ImageFilesBesideTheArtAreReadAndNoneFromOutside) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("svg-images-" + std::to_string(::getpid()));
  fs::create_directories(dir / "art" / "pictures");
  std::string png = "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAE0lEQVR4nGP4z8DwHwyBNAg0AABJSQl4KKDbdwAAAABJRU5ErkJggg==";
  std::string media;
  std::vector<unsigned char> bytes = SvgDataUrl::decode("data:image/png;base64," + png, media);
  std::ofstream(dir / "art" / "pictures" / "four.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::vector<uint32_t> grey(16 * 16, 0xFF808080u);
  output::JpegResult jpeg = native::output::TurboJpegEncoder().encode({reinterpret_cast<const uint8_t*>(grey.data()), 16, 16, 64});
  ASSERT_TRUE(jpeg.ok()) << jpeg.error;
  std::ofstream(dir / "art" / "photo.png", std::ios::binary)  // a JPEG by any name
      .write(reinterpret_cast<const char*>(jpeg.bytes.data()), static_cast<std::streamsize>(jpeg.bytes.size()));
  std::ofstream(dir / "secret.png") << "not for the art";
  auto write = [&](const std::string& name, const std::string& body) {
    std::ofstream(dir / "art" / name) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\">\n" << body << "\n</svg>\n";
    return (dir / "art" / name).string();
  };
  SvgImporter::clearCache();
  auto svg = SvgImporter::open(write("photo.svg", "<image href=\"pictures/four.png\" width=\"20\" height=\"20\"/>"));
  Raster r = VectorRasterizer::rasterize(*svg->document(), {}, {});
  EXPECT_EQ(r.pixelAt(1, 1), 0xFFFF0000u);
  EXPECT_EQ(r.pixelAt(1, 18), 0xFF0000FFu);
  // The bytes, not the name, say which decoder reads the image.
  svg = SvgImporter::open(write("grey.svg", "<image href=\"photo.png\" width=\"20\" height=\"20\"/>"));
  EXPECT_EQ(VectorRasterizer::rasterize(*svg->document(), {}, {}).pixelAt(10, 10), 0xFF808080u);
  for (const char* href : {"../secret.png", "/etc/passwd", "http://example.com/a.png", "pictures/missing.png"}) {
    SCOPED_TRACE(href);
    EXPECT_THROW(SvgImporter::open(write("bad.svg", std::string("<image href=\"") + href + "\" width=\"1\" height=\"1\"/>")),
                 ArtError);
    SvgImporter::clearCache();
  }
  fs::remove_all(dir);
  expectRefused({
      {"<image href=\"data:image/gif;base64,R0lGOD\" width=\"1\" height=\"1\"/>", "must be image/png or image/jpeg"},
      {"<image href=\"data:image/png;base64,@@@\" width=\"1\" height=\"1\"/>", "broken base64"},
      {"<image href=\"data:image/png;base64,AAAA\" width=\"1\" height=\"1\"/>", "is not a PNG image we can read"},
      {"<image href=\"data:;base64,/9j/4AAQ\" width=\"1\" height=\"1\"/>", "is not a JPEG image we can read"},
  });
}

std::string base64Of(const std::vector<unsigned char>& bytes) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t n = (uint32_t(bytes[i]) << 16) | (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                       (i + 2 < bytes.size() ? uint32_t(bytes[i + 2]) : 0);
    out += digits[(n >> 18) & 63];
    out += digits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? digits[n & 63] : '=';
  }
  return out;
}

// The fixture's quarters: red, green / blue, yellow (4:2:0, so colours bleed a little at the seams).
void expectQuarters(const Raster& r, int x, int y, int side) {
  const int q = side / 4;
  const uint32_t expected[4] = {0xFF0000, 0x00C800, 0x0000FF, 0xFFFF00};
  const int at[4][2] = {{q, q}, {3 * q, q}, {q, 3 * q}, {3 * q, 3 * q}};
  for (int i = 0; i < 4; ++i) {
    uint32_t px = r.pixelAt(x + at[i][0], y + at[i][1]);
    SCOPED_TRACE(i);
    EXPECT_EQ(Raster::alphaOf(px), 255);
    for (int shift : {16, 8, 0}) EXPECT_NEAR(int((px >> shift) & 0xFF), int((expected[i] >> shift) & 0xFF), 12);
  }
}

TEST(SvgFeaturesTest, JpegImagesDrawFromFilesAndDataAddressesAndBadOnesAreRefusedWhereTheyAre) {
  namespace fs = std::filesystem;
  const fs::path jpegFile = fs::path(TEST_FIXTURES_DIR) / "content" / "svg_features" / "art" / "quads.jpg";
  std::ifstream in(jpegFile, std::ios::binary);
  std::vector<unsigned char> jpeg((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(jpeg.size(), 100u);
  fs::path dir = fs::temp_directory_path() / ("svg-jpeg-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::copy_file(jpegFile, dir / "quads.jpg", fs::copy_options::overwrite_existing);
  std::ofstream(dir / "cut.jpg", std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size() - 30));
  auto write = [&](const std::string& body) {
    std::ofstream(dir / "art.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"80\" height=\"40\">\n" << body << "\n</svg>\n";
    return (dir / "art.svg").string();
  };
  const std::string base64 = base64Of(jpeg);
  SvgImporter::clearCache();
  auto svg = SvgImporter::open(write("<image href=\"quads.jpg\" width=\"40\" height=\"40\"/>"
                                     "<image x=\"40\" href=\"data:image/jpeg;base64," + base64 + "\" width=\"40\" height=\"40\"/>"));
  Raster r = VectorRasterizer::rasterize(*svg->document(), {}, {});
  {
    SCOPED_TRACE("file");
    expectQuarters(r, 0, 0, 40);
  }
  {
    SCOPED_TRACE("data address");
    expectQuarters(r, 40, 0, 40);
  }
  SvgImporter::clearCache();
  try {
    SvgImporter::open(write("<rect width=\"1\" height=\"1\"/>\n  <image href=\"cut.jpg\" width=\"40\" height=\"40\"/>"));
    ADD_FAILURE() << "a truncated JPEG was accepted";
  } catch (const ArtError& e) {
    EXPECT_NE(e.message().find("'cut.jpg' is not a JPEG image we can read (the file ends"), std::string::npos) << e.what();
    EXPECT_EQ(e.line(), 3);
    EXPECT_EQ(e.column(), 3);
  }
  SvgImporter::clearCache();
  fs::remove_all(dir);
  std::vector<unsigned char> corrupt = jpeg;
  for (std::size_t i = corrupt.size() - 80; i < corrupt.size() - 4; ++i) corrupt[i] = 0xFF;
  std::vector<unsigned char> progressive = jpeg;
  for (std::size_t i = 0; i + 1 < progressive.size(); ++i)
    if (progressive[i] == 0xFF && progressive[i + 1] == 0xC0) progressive[i + 1] = 0xC2;  // marked progressive
  const std::string corruptBody = "<image href=\"data:image/jpeg;base64," + base64Of(corrupt) + "\" width=\"1\" height=\"1\"/>";
  const std::string progressiveBody = "<image href=\"data:image/jpeg;base64," + base64Of(progressive) + "\" width=\"1\" height=\"1\"/>";
  expectRefused({
      {corruptBody.c_str(), "'the embedded image' is not a JPEG image we can read"},
      {progressiveBody.c_str(), "a progressive JPEG; save it as baseline JPEG or PNG"},
  });
}

TEST(SvgFeaturesTest, APatternRepeatsItsTileOverWhatItPaints) {
  // A 10 x 10 tile, its top-left quarter red; in box units the tile is a quarter of the rect.
  Raster r = drawn(
      "<defs><pattern id=\"p\" width=\"10\" height=\"10\" patternUnits=\"userSpaceOnUse\">"
      "<rect width=\"5\" height=\"5\" fill=\"#f00\"/></pattern>"
      "<pattern id=\"box\" width=\"0.25\" height=\"0.5\" patternContentUnits=\"objectBoundingBox\">"
      "<rect width=\"0.125\" height=\"0.5\" fill=\"#00f\"/></pattern>"
      "<pattern id=\"moved\" href=\"#p\" patternTransform=\"translate(5 0)\"/></defs>"
      "<rect width=\"40\" height=\"20\" fill=\"url(#p)\"/>"
      "<rect y=\"40\" width=\"40\" height=\"20\" fill=\"url(#box)\"/>"
      "<rect y=\"80\" width=\"40\" height=\"10\" fill=\"url(#moved)\" fill-opacity=\"0.5\"/>");
  EXPECT_EQ(r.pixelAt(2, 2), 0xFFFF0000u);
  EXPECT_EQ(r.pixelAt(7, 2), 0u);
  EXPECT_EQ(r.pixelAt(32, 12), 0xFFFF0000u);  // the fourth tile across, the second down
  EXPECT_EQ(r.pixelAt(2, 42), 0xFF0000FFu);
  EXPECT_EQ(r.pixelAt(7, 42), 0u);
  EXPECT_EQ(r.pixelAt(12, 52), 0xFF0000FFu);
  // A pattern takes its tile from the one it refers to, moved by its own transform, faded.
  EXPECT_EQ(r.pixelAt(2, 82), 0u);
  EXPECT_NEAR(Raster::alphaOf(r.pixelAt(7, 82)), 128, 2);
  expectRefused({
      {"<pattern id=\"a\" href=\"#b\" width=\"1\" height=\"1\"/><pattern id=\"b\" href=\"#a\"/>"
       "<rect width=\"5\" height=\"5\" fill=\"url(#a)\"/>", "pattern references form a loop"},
      {"<pattern id=\"a\" width=\"1\" height=\"1\"><rect width=\"5\" height=\"5\" fill=\"url(#a)\"/></pattern>"
       "<rect width=\"5\" height=\"5\" fill=\"url(#a)\"/>", "a <pattern> is painted within itself"},
  });
}

TEST(SvgFeaturesTest, MarkersAreDrawnAtTheVerticesTurnedAlongThePath) {
  // An arrowhead 4 x 4 pointing along +x, its tip at the reference point, in stroke widths.
  SvgImporter svg = import(
      "<defs><marker id=\"arrow\" markerWidth=\"4\" markerHeight=\"4\" refX=\"4\" refY=\"2\" orient=\"auto\">"
      "<path d=\"M0 0 L4 2 L0 4 Z\" fill=\"#f00\"/></marker>"
      "<marker id=\"dot\" markerUnits=\"userSpaceOnUse\" markerWidth=\"2\" markerHeight=\"2\" refX=\"1\" refY=\"1\">"
      "<rect width=\"2\" height=\"2\" fill=\"#00f\"/><rect x=\"5\" width=\"2\" height=\"2\"/></marker></defs>"
      "<path id=\"p\" d=\"M 10 10 H 50 V 50\" stroke=\"#000\" stroke-width=\"2\" marker-end=\"url(#arrow)\" "
      "style=\"marker-mid:url(#dot)\"/>");
  auto items = svg.element("p")->items();
  ASSERT_EQ(items.size(), 4u);  // the path, the mid marker's two rects (the second cut off), the end
  // The mid marker sits centred on (50, 10), unturned: user space units.
  Rectangle mid = VectorArt::make({items[1]})->bounds(false);
  EXPECT_NEAR(mid.x, 49, 1e-9);
  EXPECT_NEAR(mid.y, 9, 1e-9);
  EXPECT_NEAR(mid.width, 2, 1e-9);
  // The end marker points down (the last segment's way), twice its size, its tip at (50, 50).
  Rectangle end = VectorArt::make({items[3]})->bounds(false);
  EXPECT_NEAR(end.x, 46, 1e-9);
  EXPECT_NEAR(end.y, 42, 1e-9);
  EXPECT_NEAR(end.width, 8, 1e-9);
  EXPECT_NEAR(end.height, 8, 1e-9);
  Raster r = VectorRasterizer::rasterize(*svg.document(), {}, {});
  EXPECT_EQ(r.pixelAt(50, 46), 0xFFFF0000u);
  EXPECT_EQ(r.pixelAt(55, 9), 0u);  // outside the dot marker's box
}

TEST(SvgFeaturesTest, MarkerAnglesBisectTheTurnAndCloseTheSubpath) {
  SvgImporter svg = import(
      "<defs><marker id=\"m\" markerUnits=\"userSpaceOnUse\" markerWidth=\"10\" markerHeight=\"2\" refX=\"0\" refY=\"1\" "
      "orient=\"auto\" overflow=\"visible\"><rect width=\"10\" height=\"2\"/></marker></defs>"
      "<path id=\"p\" d=\"M 0 0 L 10 0 L 10 10 Z\" fill=\"none\" stroke=\"#000\" marker=\"url(#m)\"/>");
  auto items = svg.element("p")->items();
  // Four vertices: start, two corners, and the closing one back at the start.
  ASSERT_EQ(items.size(), 5u);
  // At (10, 0) the path turns from +x to +y: the marker points at 45 degrees.
  Rectangle corner = VectorArt::make({items[2]})->bounds(false);
  EXPECT_NEAR(corner.x + corner.width / 2, 10 + 5 * M_SQRT1_2, 1e-6);
  EXPECT_NEAR(corner.y + corner.height / 2, 5 * M_SQRT1_2, 1e-6);
  EXPECT_THROW(import("<path d=\"M0 0 H9\" marker-end=\"url(#none)\"/>"), ArtError);
}

}  // namespace
}  // namespace runtime
