/*
 * Imports small SVG documents and checks the shapes, paints, bounds and errors that come out. Most
 * tests pass a body string through svg(), which wraps it in a root element, and import(), which
 * parses it under the name test.svg. The fixture class works on character.svg read from disk
 * instead. Good input is judged by looking an element up by id and asking its art for bounds, hits
 * or paint. Bad input must throw an ArtError, whose file, line, column and message are compared
 * with a table row. The nesting tests build very deep markup to hold the importer to
 * SvgDocumentReader::kMaxNesting.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/art/svg/SvgDocumentReader.h"
#include "runtime/art/svg/SvgImporter.h"

namespace runtime {
namespace {

std::string fixture(const std::string& name) { return std::string(TEST_FIXTURES_DIR) + "/art/" + name; }

std::string svg(const std::string& body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"100\" "
         "height=\"100\">\n" + body + "\n</svg>\n";
}

SvgImporter import(const std::string& body) { return SvgImporter(svg(body), "test.svg"); }

// Compares the four numbers one by one, so a failure names the side that is off. The tolerance is
// absolute, in document units; the ring test passes a looser one for its arcs.
void expectNear(const Rectangle& r, const Rectangle& e, double tol = 1e-6) {
  EXPECT_NEAR(r.x, e.x, tol);
  EXPECT_NEAR(r.y, e.y, tol);
  EXPECT_NEAR(r.width, e.width, tol);
  EXPECT_NEAR(r.height, e.height, tol);
}

class SvgImporterFixtureTest : public ::testing::Test {
 protected:
  // Runs before each fixture test. Holding the shared pointer keeps the import alive for the whole
  // test, which the reuse test needs when it compares addresses.
  void SetUp() override { importer = SvgImporter::open(fixture("character.svg")); }
  std::shared_ptr<const SvgImporter> importer;
};

// There are ten ids but eight items, because a group has an id without a shape of its own: hat
// stands for brim and crown. The expected order is part of the check, and there hat follows the
// two shapes inside it.
TEST_F(SvgImporterFixtureTest, ReadsEveryDrawableElementAndIgnoresEditorMetadata) {
  std::vector<std::string> expected = {"face", "cheekL", "head", "brim", "crown", "hat", "ring", "zigzag", "stick", "tri"};
  EXPECT_EQ(importer->elementIds(), expected);
  EXPECT_EQ(importer->document()->items().size(), 8u);
}

// The brim spans -10 to 10 by -40 to 40 before its transform. The quarter turn makes that -40 to
// 40 by -10 to 10, and the move gives x 60 to 140 and y 30 to 50.
TEST_F(SvgImporterFixtureTest, ElementArtIsInDocumentCoordinatesWithGroupTransforms) {
  // The brim is 20 x 80 around the origin, turned 90 degrees and moved to (100, 40).
  expectNear(importer->element("brim")->bounds(false), {60, 30, 80, 20});
  // The group's fill reaches the brim; the crown sets its own and halves it twice.
  const ShapeItem& brim = importer->element("brim")->items()[0];
  EXPECT_EQ(brim.fill->color, Color::fromRgb(0x0000FF));
  // The two halvings stay apart: one is the alpha of the fill colour, the other the opacity of the
  // item. Folding them into one number would fail here even if the picture looked the same.
  const ShapeItem& crown = importer->element("crown")->items()[0];
  EXPECT_EQ(crown.fill->color, Color::fromRgb(0x00AA00, 0.5));
  EXPECT_DOUBLE_EQ(crown.opacity, 0.5);
  EXPECT_EQ(importer->element("hat")->items().size(), 2u);
  EXPECT_TRUE(importer->element("hat")->hitTest(100, 25));   // crown, relative h/v commands
  // The brim ends at y 50, so this point lies below both shapes of the group.
  EXPECT_FALSE(importer->element("hat")->hitTest(100, 75));
}

TEST_F(SvgImporterFixtureTest, GradientsInheritThroughHrefAndFollowTheirUnits) {
  const ShapeItem& face = importer->element("face")->items()[0];
  ASSERT_TRUE(face.fill);
  EXPECT_EQ(face.fill->kind, Paint::Kind::LinearGradient);
  ASSERT_EQ(face.fill->stops.size(), 2u);  // stops from the referenced gradient
  EXPECT_EQ(face.fill->stops[1].color, Color::fromRgb(0xC87850, 0.5));
  // Bounding-box units: the vertical 0..1 maps onto the circle's box 50..150.
  Point top = face.fill->gradientTransform.apply(Point{face.fill->x1, face.fill->y1});
  // The end points keep the gradient's own coordinates, and the box mapping sits in
  // gradientTransform. They mean document positions once that matrix is applied, so y 0 becomes 50
  // and y 1 becomes 150.
  Point bottom = face.fill->gradientTransform.apply(Point{face.fill->x2, face.fill->y2});
  EXPECT_NEAR(top.y, 50, 1e-9);
  EXPECT_NEAR(bottom.y, 150, 1e-9);
  EXPECT_NEAR(top.x, 50, 1e-9);

  const ShapeItem& cheek = importer->element("cheekL")->items()[0];
  EXPECT_EQ(cheek.fill->kind, Paint::Kind::RadialGradient);
  EXPECT_EQ(cheek.fill->spread, GradientSpread::Reflect);
  EXPECT_EQ(cheek.fill->gradientTransform, Matrix::translation(5, 0));  // user space: as written
  EXPECT_DOUBLE_EQ(cheek.fill->r, 10);
}

// The ring's box is centred on (15, 170). The point at x 2 is 13 units from that centre and falls
// in the band, while the centre itself is unfilled under the even-odd rule.
TEST_F(SvgImporterFixtureTest, ArcsRelativeCommandsAndEvenOddMakeARing) {
  auto ring = importer->element("ring");
  EXPECT_TRUE(ring->hitTest(2, 170));
  EXPECT_FALSE(ring->hitTest(15, 170));  // the hole
  expectNear(ring->bounds(false), {0, 155, 30, 30}, 1e-3);
}

TEST_F(SvgImporterFixtureTest, StrokesLinesAndPolylinesKeepTheirStyle) {
  const ShapeItem& zig = importer->element("zigzag")->items()[0];
  EXPECT_FALSE(zig.fill);
  EXPECT_EQ(zig.strokeStyle.join, LineJoin::Round);
  EXPECT_EQ(zig.strokeStyle.cap, LineCap::Round);
  auto stick = importer->element("stick");
  EXPECT_FALSE(stick->items()[0].fill);  // lines are never filled
  // Passing true takes the stroke into the bounds; the tests that pass false measure the path
  // alone.
  expectNear(stick->bounds(true), {7, 7, 36, 6});
}

TEST_F(SvgImporterFixtureTest, OpeningTheSameFileAgainReusesTheImport) {
  EXPECT_EQ(SvgImporter::open(fixture("character.svg")).get(), importer.get());
  EXPECT_EQ(importer->element("face").get(), importer->element("face").get());
}

TEST(SvgImporterTest, TransformFunctionsCompose) {
  struct Case {
    const char* transform;
    Rectangle expected;  // of the rect 0,0 10x10
  };
  // Functions in a list apply to the shape from right to left. With "translate(10,0) scale(2)" the
  // square grows to 0 to 20 and then moves to 10 to 30; with "scale(2),translate(10,0)" it moves
  // to 10 to 20 first and then doubles to 20 to 40. For rotate(90), corner (0, 10) lands on (-10,
  // 0), so the box reaches left of the origin.
  const Case cases[] = {
      {"translate(5)", {5, 0, 10, 10}},
      {"translate(5,6)", {5, 6, 10, 10}},
      {"scale(2)", {0, 0, 20, 20}},
      {"scale(2 3)", {0, 0, 20, 30}},
      {"rotate(90)", {-10, 0, 10, 10}},
      {"rotate(180 5 5)", {0, 0, 10, 10}},
      {"skewX(45)", {0, 0, 20, 10}},
      {"skewY(45)", {0, 0, 10, 20}},
      {"matrix(1 0 0 1 7 8)", {7, 8, 10, 10}},
      {"translate(10,0) scale(2)", {10, 0, 20, 20}},
      {"scale(2),translate(10,0)", {20, 0, 20, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.transform);
    SvgImporter imp = import(std::string("<rect id=\"r\" width=\"10\" height=\"10\" transform=\"") + c.transform + "\"/>");
    expectNear(imp.element("r")->bounds(false), c.expected, 1e-9);
  }
}

TEST(SvgImporterTest, PathDataGrammar) {
  struct Case {
    const char* d;
    Rectangle expected;
  };
  // Boxes fit the curve, not its control points. The cubic with controls at y -40 peaks at three
  // quarters of that, -30, and the quadratic with its control at 20 peaks at 10; T mirrors the
  // control to -20, which adds the -10 side. "M0-5L1.5.5" splits into 0, -5 and 1.5, 0.5, since a
  // sign or a second point starts a new number. In "1020" the first two digits are the arc flags 1
  // and 0, and 20 is the x.
  const Case cases[] = {
      {"M0 0 L10 0 L10 10 Z", {0, 0, 10, 10}},
      {"M0,0 10,0 10,10z", {0, 0, 10, 10}},                 // implicit linetos
      {"m5 5 10 0 0 10z", {5, 5, 10, 10}},                  // relative implicit linetos
      {"M0 0H10V10H0Z", {0, 0, 10, 10}},
      {"M10 10h-10v-10", {0, 0, 10, 10}},
      {"M0-5L1.5.5", {0, -5, 1.5, 5.5}},                    // compact numbers
      {"M0 0 1e1 0 1E1 1e+1", {0, 0, 10, 10}},
      {"M0 0 C0 -40 40 -40 40 0", {0, -30, 40, 30}},
      {"M0 0 c0 -40 40 -40 40 0 s40 40 40 0", {0, -30, 80, 60}},  // smooth reflects
      {"M0 0 Q10 20 20 0 T40 0", {0, -10, 40, 20}},
      {"M0 0 q10 20 20 0 t20 0", {0, -10, 40, 20}},
      {"M0 0 A10 10 0 0 1 20 0", {0, -10, 20, 10}},
      {"M0 0 a10 10 0 0 0 20 0", {0, 0, 20, 10}},
      {"M0 0a10 10 0 1020 0", {0, 0, 20, 10}},               // compact flags
      {"M0 0 A0 10 0 0 1 20 0", {0, 0, 20, 0}},              // zero radius: a line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    // The stroke does not widen the expected boxes, because bounds(false) leaves it out.
    SvgImporter imp = import(std::string("<path id=\"p\" stroke=\"black\" d=\"") + c.d + "\"/>");
    expectNear(imp.element("p")->bounds(false), c.expected, 1e-6);
  }
}

TEST(SvgImporterTest, ColoursAndOpacities) {
  struct Case {
    const char* fill;
    Color expected;
  };
  // Percentages scale to 255, so 100% is FF, and "Navy" shows that colour names match whatever
  // their case.
  const Case cases[] = {
      {"#f80", Color::fromRgb(0xFF8800)},
      {"#FF8800", Color::fromRgb(0xFF8800)},
      {"rgb(255, 136, 0)", Color::fromRgb(0xFF8800)},
      {"rgb(100%,0%,0%)", Color::fromRgb(0xFF0000)},
      {"Navy", Color::fromRgb(0x000080)},
      {"white", Color::fromRgb(0xFFFFFF)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    SvgImporter imp = import(std::string("<rect id=\"r\" width=\"1\" height=\"1\" fill=\"") + c.fill + "\"/>");
    EXPECT_EQ(imp.element("r")->items()[0].fill->color, c.expected);
  }
  // Three sources compete for the fill: red from the group, green from the attribute and blue from
  // the style. The style also turns off the stroke that the group would hand down, while the
  // group's fill-opacity survives because nothing nearer sets it.
  SvgImporter styled = import(
      "<g fill=\"red\" stroke=\"blue\" fill-opacity=\"0.5\"><rect id=\"r\" width=\"1\" height=\"1\" fill=\"green\" "
      "style=\"fill: #00f ; stroke:none;stroke-width:3\" stroke-opacity=\"0.2\"/></g>");
  const ShapeItem& r = styled.element("r")->items()[0];
  EXPECT_EQ(r.fill->color, Color::fromRgb(0x0000FF, 0.5));  // style wins; fill-opacity inherited
  EXPECT_FALSE(r.stroke);
  SvgImporter none = import("<rect id=\"r\" width=\"1\" height=\"1\" fill=\"none\"/>");
  EXPECT_TRUE(none.document()->empty());  // nothing painted: nothing kept
}

// The rounded rect gives rx alone, so ry takes the same 10. The corner circle is then centred at
// (20, 20), and (11, 11) is about 12.7 from it, outside the radius; (30, 11) is under the straight
// part of the top edge. The polygon's slanted side is x + y = 10, which puts (2, 2) inside and (8,
// 8) outside.
TEST(SvgImporterTest, BasicShapesHaveTheirGeometry) {
  SvgImporter imp = import(
      "<rect id=\"rounded\" x=\"10\" y=\"10\" width=\"40\" height=\"20\" rx=\"10\"/>"
      "<circle id=\"c\" cx=\"50\" cy=\"50\" r=\"10\"/>"
      "<ellipse id=\"e\" cx=\"50\" cy=\"50\" rx=\"20\" ry=\"5\"/>"
      "<polygon id=\"pg\" points=\"0,0 10,0 0,10\"/>"
      "<rect id=\"empty\" width=\"0\" height=\"10\"/>");
  auto rounded = imp.element("rounded");
  expectNear(rounded->bounds(false), {10, 10, 40, 20});
  EXPECT_FALSE(rounded->hitTest(11, 11));  // corner cut by the radius
  EXPECT_TRUE(rounded->hitTest(30, 11));
  expectNear(imp.element("c")->bounds(false), {40, 40, 20, 20});
  expectNear(imp.element("e")->bounds(false), {30, 45, 40, 10});
  EXPECT_TRUE(imp.element("pg")->hitTest(2, 2));
  EXPECT_FALSE(imp.element("pg")->hitTest(8, 8));
  // The element can still be looked up by its id; its art is simply empty, and no error is thrown.
  EXPECT_TRUE(imp.element("empty")->empty());  // a zero-size rect draws nothing
}

TEST(SvgImporterTest, FaultsNameTheFileLineAndElement) {
  struct Case {
    const char* body;  // starts on line 2 of the document
    int line;
    const char* expected;  // part of the message
  };
  const Case cases[] = {
      {"<path id=\"p\" d=\"M 0 0 L 5 x\"/>", 2, "<path id=\"p\">: path data: expected a number"},
      {"<path d=\"L 0 0\"/>", 2, "<path>: path data: path data must start with a moveto"},
      {"<path d=\"M 0 0 A 1 1 0 2 1 5 5\"/>", 2, "arc flag"},
      {"\n<animate id=\"t\"/>", 3, "<animate id=\"t\">: unsupported element"},
      {"<g>\n\n<animate/></g>", 4, "<animate>: unsupported element"},
      {"<rect width=\"1\" height=\"1\" filter=\"url(#f)\"/>", 2, "<rect>: filter: no <filter> with id 'f'"},
      {"<rect width=\"1\" height=\"1\" style=\"glow:3\"/>", 2, "unsupported style property 'glow'"},
      {"<rect width=\"1\" height=\"1\" wobble=\"3\"/>", 2, "<rect>: unsupported attribute 'wobble'"},
      {"<rect width=\"1\" height=\"1\" fill=\"#12\"/>", 2, "fill: bad colour '#12'"},
      {"<rect width=\"1\" height=\"1\" fill=\"octarine\"/>", 2, "unknown colour 'octarine'"},
      {"<rect width=\"1\" height=\"1\" fill=\"url(#missing)\"/>", 2, "no gradient with id 'missing'"},
      {"<rect width=\"-1\" height=\"1\"/>", 2, "attribute 'width' must not be negative"},
      {"<rect width=\"1em\" height=\"1\"/>", 2, "expected a number, found '1em'"},
      {"<g transform=\"spin(3)\"/>", 2, "unknown function 'spin'"},
      {"<g transform=\"rotate(1 2)\"/>", 2, "rotate takes 1 numbers"},
      {"<rect width=\"1\" height=\"1\" stroke-linejoin=\"pointy\"/>", 2, "stroke-linejoin must be one of miter, round, bevel"},
      {"<polygon points=\"1 2 3\"/>", 2, "odd count of coordinates"},
      {"<defs>\n<linearGradient id=\"a\" xlink:href=\"#b\"/><linearGradient id=\"b\" href=\"#a\"/></defs>", 3,
       "gradient references form a loop"},
      {"<defs><radialGradient id=\"g\"><rect/></radialGradient></defs>", 2, "<rect>: only <stop> may appear"},
      {"<rect width=\"1\" height=\"1\" style=\"mix-blend-mode:multiply\"/>", 2,
       "unsupported value 'multiply' of mix-blend-mode (accepted: normal)"},
      {"<rect id=\"a\" width=\"1\" height=\"1\"/><rect id=\"a\" width=\"1\" height=\"1\"/>", 2, "a second element with id 'a'"},
      {"<rect width=\"1\" height=\"1\">\n<circle r=\"1\"/></rect>", 3, "unsupported element inside <rect>"},
      {"<g>stray words</g>", 2, "<g>: unexpected text content"},
      {"<g><rect></g>", 2, "malformed XML"},
      // A gradient used before its definition is checked: its fault is still located.
      {"<rect width=\"1\" height=\"1\" fill=\"url(#late)\"/>\n<defs><linearGradient id=\"late\" "
       "gradientTransform=\"spin(1)\"><stop offset=\"0\"/><stop offset=\"1\" stop-color=\"red\"/></linearGradient></defs>",
       3, "<linearGradient id=\"late\">: gradientTransform: bad transform 'spin(1)'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    try {
      import(c.body);
      // ADD_FAILURE records the failure without leaving the loop, so one wrongly accepted body
      // does not hide the results of later rows.
      ADD_FAILURE() << "accepted";
    } catch (const ArtError& e) {
      EXPECT_EQ(e.file(), "test.svg");
      EXPECT_EQ(e.line(), c.line);
      EXPECT_NE(e.message().find(c.expected), std::string::npos) << e.what();
      // The text of what() must itself hold file and line as "test.svg:2:", besides the separate
      // accessors.
      EXPECT_NE(std::string(e.what()).find("test.svg:" + std::to_string(c.line) + ":"), std::string::npos) << e.what();
    }
  }
}

TEST(SvgImporterTest, FaultsNameTheColumnWhereTheTagOpens) {
  struct Case {
    const char* body;  // starts on line 2 of the document
    int line, column;
  };
  // Columns count from 1, and a tab counts as one: in the second row the tab is column 1, the
  // inner group takes 2 to 4 and the animate tag opens at 5.
  const Case cases[] = {
      {"   <rect width=\"-1\" height=\"1\"/>", 2, 4},
      {"<g>\n\t<g><animate/></g></g>", 3, 5},
      {"<g><rect></g>", 2, 13},  // just after the mismatched closing name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    try {
      import(c.body);
      ADD_FAILURE() << "accepted";
    } catch (const ArtError& e) {
      EXPECT_EQ(e.line(), c.line);
      EXPECT_EQ(e.column(), c.column) << e.what();
    }
  }
}

// Everything stays on one line, three characters to an opening tag, so group n opens at column 3 *
// (n - 1) + 1. The rect adds one more level inside the innermost group.
std::string nestedGroups(int count) {
  std::string open, close;
  for (int i = 0; i < count; ++i) {
    open += "<g>";
    close += "</g>";
  }
  return open + "<rect id=\"deep\" width=\"1\" height=\"1\"/>" + close;
}

TEST(SvgImporterTest, NestingDeeperThanTheLimitIsALocatedErrorNotACrash) {
  const int levels[] = {SvgDocumentReader::kMaxNesting, 20000};  // with the <svg>, one over the limit and far over
  // Both depths must give the same column: the first element over the limit is reported, however
  // much deeper the markup goes.
  for (int groups : levels) {
    SCOPED_TRACE(groups);
    try {
      import(nestedGroups(groups));
      ADD_FAILURE() << "accepted";
    } catch (const ArtError& e) {
      EXPECT_EQ(e.line(), 2);
      // The <svg> is level 1, so the group that opens one level too deep is the limit's own.
      EXPECT_EQ(e.column(), 3 * (SvgDocumentReader::kMaxNesting - 1) + 1);
      EXPECT_NE(e.message().find("nest deeper than " + std::to_string(SvgDocumentReader::kMaxNesting)),
                std::string::npos)
          << e.what();
    }
  }
}

TEST(SvgImporterTest, NestingAtTheLimitImports) {
  // The root and the rect take one level each, so the total is exactly kMaxNesting. One group more
  // would be refused.
  SvgImporter imp = import(nestedGroups(SvgDocumentReader::kMaxNesting - 2));  // <svg>, groups, the <rect>
  EXPECT_TRUE(imp.hasElement("deep"));
}

// A depth count that merely looked for opening tags would refuse these bodies. The attribute uses
// single quotes because the generated markup contains double ones.
TEST(SvgImporterTest, MarkupThatOnlyLooksNestedDoesNotCount) {
  std::string many;
  for (int i = 0; i < 20000; ++i) many += "<g/>";
  std::string tags = nestedGroups(20000);
  const std::string bodies[] = {
      many,                                                        // siblings, each closed at once
      "<!-- " + tags + " -->",                                     // a comment
      "<rect width=\"1\" height=\"1\" class='" + tags + "'/>",  // an attribute value
  };
  // Each body is tens of thousands of characters or more, so a failure prints the first 40.
  for (const std::string& body : bodies) EXPECT_NO_THROW(import(body)) << body.substr(0, 40);
  // Text is refused inside a group in any case, so here the message matters: it must complain of
  // the text and not of the depth.
  try {
    import("<g><![CDATA[" + tags + "]]></g>");
    ADD_FAILURE() << "accepted";
  } catch (const ArtError& e) {
    EXPECT_NE(e.message().find("unexpected text content"), std::string::npos) << e.what();
  }
}

TEST(SvgImporterTest, FaultInAFileIsReportedWithItsPathAndLine) {
  try {
    SvgImporter::open(fixture("broken_path.svg"));
    FAIL() << "accepted";
  } catch (const ArtError& e) {
    // The error carries the path just as it was passed to open().
    EXPECT_EQ(e.file(), fixture("broken_path.svg"));
    EXPECT_EQ(e.line(), 5);
    EXPECT_NE(e.message().find("<path id=\"bad\">"), std::string::npos) << e.what();
  }
  EXPECT_THROW(SvgImporter::open(fixture("no_such_file.svg")), ArtError);
}

// Having an id is not enough to be an element here: the gradient has one, yet asking for it throws
// just as an unknown id does.
TEST(SvgImporterTest, UnknownElementIdIsAnError) {
  SvgImporter imp = import("<defs><linearGradient id=\"g\"/></defs><rect id=\"r\" width=\"1\" height=\"1\"/>");
  EXPECT_TRUE(imp.hasElement("r"));
  EXPECT_THROW(imp.element("g"), ArtError);  // not drawable
  EXPECT_THROW(imp.element("nothing"), ArtError);
}

TEST(SvgImporterTest, HiddenElementsAreNotDrawnAndHarmlessAttributesPass) {
  SvgImporter imp = import(
      "<g display=\"none\"><rect width=\"1\" height=\"1\"/></g>"
      "<rect id=\"r\" class=\"x\" width=\"1\" height=\"1\" xml:space=\"preserve\" stroke-dasharray=\"none\" "
      "sodipodi:nodetypes=\"cc\" inkscape:connector-curvature=\"0\" stroke-miterlimit=\"10\" stroke=\"red\"/>");
  // One item is left, the visible rect; the one inside the hidden group is dropped.
  EXPECT_EQ(imp.document()->items().size(), 1u);
  EXPECT_DOUBLE_EQ(imp.element("r")->items()[0].strokeStyle.miterLimit, 10);
}

}  // namespace
}  // namespace runtime
