/*
 * Loads sound fixture libraries, makes objects from their symbols and checks the timelines,
 * children and parameters that result. loadFixture reports load errors and returns the library,
 * and makeSymbol looks up a symbol's class and creates a clip from it. Two probe classes
 * registered with the runtime let the tests see what happens during construction and in which
 * order. The journal, the clip announcer and the class registry are shared by the whole program,
 * so the order test clears the first two at its end, and several tests load a library whose
 * classes already exist.
 */
#include <gtest/gtest.h>

#include "runtime/content/ContentLibrary.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/content/FakeArtSource.h"

using namespace runtime;
using content_test::FakeArtSource;
using content_test::fixture;

namespace tests_content {

// Probes are created by the library, so a test cannot hand them its log; they reach it through
// this pointer. It is borrowed from the test's local vector, and while it is null notes are
// dropped.
std::vector<std::string>* journal = nullptr;
void note(const std::string& s) {
  if (journal) journal->push_back(s);
}

// Records its construction, its notices and its editor-set parameter.
class OrderProbe : public Clip {
  RT_OBJECT(OrderProbe, Clip)
  std::string tag;
  void construct() override {
    Clip::construct();
    // Logs the tag as it is at this moment. It is still empty here because the parameter setter
    // runs after construction, which is what the order test relies on.
    note(name() + ":construct tag=" + tag);
    // Registered during construction, so that even the first notice is heard.
    addEventListener(Event::ADDED_TO_STAGE, fn([this](Value) { note(name() + ":added"); }));
    addEventListener(Event::REMOVED_FROM_STAGE, fn([this](Value) { note(name() + ":removed"); }));
  }
  static void describe(ClassBuilder<OrderProbe>& b) {
    // The setter writes to the journal itself, which shows when the parameter arrives relative to
    // construction and the stage notices.
    b.param("tag", [](OrderProbe& p, const Value& v) {
      p.tag = v.toString();
      note(p.name() + ":param tag=" + p.tag);
    });
  }
};

// A C++ class that a library symbol carries the name of.
class BoundBadge : public Clip {
  RT_OBJECT(BoundBadge, Clip)
  double level = 0;
  // Has to be noted inside construct(): a look at the children afterwards could not tell whether
  // they were there in time.
  bool saw_icon_in_construct = false;
  void construct() override {
    Clip::construct();
    saw_icon_in_construct = getChildByName("icon") != nullptr;
  }
  static void describe(ClassBuilder<BoundBadge>& b) { b.field("level", &BoundBadge::level); }
};

// The package given here becomes the front of the qualified name, so library symbols refer to
// tests.content::BoundBadge.
RT_REGISTER(OrderProbe, "tests.content")
RT_REGISTER(BoundBadge, "tests.content")

}  // namespace tests_content

using tests_content::BoundBadge;
using tests_content::OrderProbe;

namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. On failure the
// result is null, so callers assert it before use.
std::shared_ptr<ContentLibrary> loadFixture(const std::string& name, ArtSource* art = nullptr) {
  ContentErrors errors;
  auto lib = ContentLibrary::load(fixture(name), art, errors);
  std::string all;
  for (const auto& e : errors) all += std::string(e.what()) + "\n";
  EXPECT_TRUE(lib) << all;
  return lib;
}

// Gives null if the symbol is unknown or its object is not a Clip.
ClipPtr makeSymbol(const ContentLibrary& lib, const std::string& name) {
  const Class* c = lib.symbolClass(name);
  EXPECT_TRUE(c) << name;
  return c ? std::dynamic_pointer_cast<Clip>(c->create()) : nullptr;
}

}  // namespace

TEST(ContentLibrary, InterpolatedPlacementLandsBetweenItsKeyframes) {
  auto lib = loadFixture("tween");
  ASSERT_TRUE(lib);
  ClipPtr host = makeSymbol(*lib, "TweenHost_");
  ASSERT_TRUE(host);
  EXPECT_EQ(host->totalFrames(), 9);
  // Two tweens meet at frame 5. Over the four steps from frame 1, x goes from 0 to 40 and rotation
  // from 0 to 90, so frame 2 has 10 and 22.5. Over the next four, y goes from 0 to 80 and alpha
  // from 1 to 0.5, so frame 6 has 20 and 1 - 0.5 / 4 = 0.875.
  struct Expect {
    int frame;
    double x, y, rotation, alpha;
  } table[] = {
      {1, 0, 0, 0, 1},       {2, 10, 0, 22.5, 1},  {3, 20, 0, 45, 1},      {4, 30, 0, 67.5, 1}, {5, 40, 0, 90, 1},
      {6, 40, 20, 90, 0.875}, {7, 40, 40, 90, 0.75}, {8, 40, 60, 90, 0.625}, {9, 40, 80, 90, 0.5},
  };
  for (const Expect& e : table) {
    host->gotoAndStop(e.frame);
    auto mover = host->getChildByName("mover");
    ASSERT_TRUE(mover) << "frame " << e.frame;
    EXPECT_DOUBLE_EQ(mover->x(), e.x) << "frame " << e.frame;
    EXPECT_DOUBLE_EQ(mover->y(), e.y) << "frame " << e.frame;
    EXPECT_DOUBLE_EQ(mover->rotation(), e.rotation) << "frame " << e.frame;
    EXPECT_DOUBLE_EQ(mover->alpha(), e.alpha) << "frame " << e.frame;
  }
}

TEST(ContentLibrary, PlacementSpanKeepsItsInstanceAndAGapRebuildsIt) {
  auto lib = loadFixture("tween");
  ASSERT_TRUE(lib);
  ClipPtr host = makeSymbol(*lib, "TweenHost_");
  auto mover = host->getChildByName("mover");
  // This pointer keeps the first instance alive after it leaves the timeline, so the later
  // comparison cannot be fooled by a new object at the same address.
  auto blinker = host->getChildByName("blinker");
  ASSERT_TRUE(mover && blinker);
  host->gotoAndStop(2);
  EXPECT_EQ(host->getChildByName("blinker"), blinker) << "inside its span the instance stays";
  host->gotoAndStop(3);
  EXPECT_FALSE(host->getChildByName("blinker")) << "frames 3-4 have no blinker";
  host->gotoAndStop(5);
  auto again = host->getChildByName("blinker");
  ASSERT_TRUE(again);
  EXPECT_NE(again, blinker) << "entering a new span makes a fresh instance";
  EXPECT_EQ(host->getChildByName("mover"), mover) << "the tweened placement is one span from frame 1 to 9";
  host->gotoAndStop(9);
  EXPECT_EQ(host->getChildByName("mover"), mover);
  EXPECT_EQ(host->getChildIndex(mover.get()), 0) << "stacked by id: placement 1 is at the back";
}

TEST(ContentLibrary, FrameWorkRunsInOrderRemoveAddParamsActionsScript) {
  auto lib = loadFixture("order");
  ASSERT_TRUE(lib);
  std::vector<std::string> log;
  // Set before the document is instantiated, because its frame 1 children are constructed then and
  // already write notes.
  tests_content::journal = &log;
  // The text includes the clip's current frame, so the log also shows that the playhead has moved
  // by the time an action announces.
  Clip::setAnnouncer([](Clip& c, bool done, const std::string& info) {
    tests_content::note(std::string("announce ") + (done ? "done" : "info '" + info + "'") + " at " + std::to_string(c.currentFrame()));
  });
  auto stage = Stage::create(100, 100, 30);
  auto host = std::dynamic_pointer_cast<Clip>(lib->documentClass().instantiate());
  ASSERT_TRUE(host);
  stage->placeDocument(host);
  // Added while the document is still on frame 1, in time for the first tick to run it on frame 2.
  host->addFrameScript(2, fn([](Value) { tests_content::note("script 2"); }));
  // Frame 1 of the document: its children hear that they are on the stage with the document,
  // after its construction (and so after their parameters).
  EXPECT_EQ(log, (std::vector<std::string>{"first:construct tag=", "first:param tag=first", "first:added"}));
  log.clear();

  stage->tick();
  // Here "added" comes before the parameter, the reverse of frame 1. The document is now on the
  // stage, so a child hears the notice as soon as it is put in, whereas on frame 1 the children
  // were complete before the document was placed. Timeline actions follow, and the frame script is
  // last.
  EXPECT_EQ(log, (std::vector<std::string>{"first:removed", "second:construct tag=", "second:added", "second:param tag=second",
                                           "announce info 'second frame' at 2", "script 2"}));
  EXPECT_FALSE(host->mouseEnabled()) << "pointerOff";
  EXPECT_FALSE(host->mouseChildren());
  log.clear();

  stage->tick();  // frame 3 goes to the "end" label and stops there
  EXPECT_EQ(host->currentFrame(), 6);
  EXPECT_FALSE(host->isPlaying());
  // The jump happens within one tick: the announcement already reports frame 6, and nothing from
  // the frames between is logged.
  EXPECT_EQ(log, (std::vector<std::string>{"second:removed", "announce done at 6"}));
  stage->tick();
  EXPECT_EQ(host->currentFrame(), 6);
  // The journal points to a local vector and the announcer writes to it, so both are cleared
  // before the test returns.
  Clip::setAnnouncer(nullptr);
  tests_content::journal = nullptr;
}

TEST(ContentLibrary, SymbolBoundToACppClassGivesMakeItsTimeline) {
  auto lib = loadFixture("bound");
  ASSERT_TRUE(lib);
  // The same Class object, not a second one of that name: the library adds its timeline to the
  // registered C++ class.
  EXPECT_EQ(lib->symbolClass("tests.content::BoundBadge"), &BoundBadge::classInfo());

  // No library is passed to make(). The timeline comes from the class, so the library must be
  // loaded before this line.
  auto badge = make<BoundBadge>();
  EXPECT_EQ(badge->totalFrames(), 2);
  EXPECT_TRUE(badge->saw_icon_in_construct) << "construct sees the frame-1 children";
  ASSERT_TRUE(badge->getChildByName("icon"));
  EXPECT_DOUBLE_EQ(badge->getChildByName("icon")->x(), 3);
  EXPECT_EQ(badge->getClass().qualifiedName(), "tests.content::BoundBadge");

  // Placed from a timeline: the same timeline, and the editor-set parameter.
  ClipPtr panel = makeSymbol(*lib, "BoundPanel_");
  auto placed = std::dynamic_pointer_cast<BoundBadge>(panel->getChildByName("badge"));
  ASSERT_TRUE(placed);
  EXPECT_TRUE(placed->getChildByName("icon"));
  // The field starts at 0, so 4 can only come from the placement's parameter.
  EXPECT_DOUBLE_EQ(placed->level, 4);
}

TEST(ContentLibrary, SymbolsAreClassesByNameWithInstanceOfAndCreate) {
  auto lib = loadFixture("bound");
  ASSERT_TRUE(lib);
  const Class* panel = Class::forName("BoundPanel_");
  const Class* wide = Class::forName("BoundPanelWide_");
  ASSERT_TRUE(panel && wide);
  EXPECT_EQ(&lib->documentClass(), panel);
  EXPECT_EQ(wide->superclass(), panel);
  ObjectPtr w = wide->create();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->qualifiedClassName(), "BoundPanelWide_");
  EXPECT_TRUE(w->isInstanceOf(*panel));
  EXPECT_TRUE(w->isInstanceOf(Clip::classInfo()));
  EXPECT_FALSE(make<Clip>()->isInstanceOf(*panel));
  // Creates from the object's runtime class, so the copy is a BoundPanelWide_ although the pointer
  // is a plain ObjectPtr.
  ObjectPtr copy = w->getClass().create();
  EXPECT_EQ(copy->qualifiedClassName(), "BoundPanelWide_") << "a new instance of the object's own class";
  EXPECT_NE(copy, w);
  auto p = std::dynamic_pointer_cast<Clip>(panel->create());
  EXPECT_TRUE(p->getChildByName("badge"));
}

TEST(ContentLibrary, ArtTextAndBitmapPlacementsAreBuiltFromTheLibrary) {
  FakeArtSource art;
  auto example = loadFixture("example", &art);
  ASSERT_TRUE(example);
  EXPECT_EQ(example->stageWidth(), 800);
  EXPECT_EQ(example->backgroundColor(), 0xFFEEDDu);
  EXPECT_EQ(example->symbolNames().size(), 2u);
  // Each file#element is loaded once, with the full path.
  EXPECT_EQ(art.requests.size(), 4u);
  EXPECT_EQ(art.requests.front(), fixture("example") + "/art/scene.svg#sky");

  ClipPtr main = makeSymbol(*example, "ExampleMain_");
  auto sky = std::dynamic_pointer_cast<Shape>(main->getChildByName("sky"));
  ASSERT_TRUE(sky);
  // Ten is the width of the square that FakeArtSource returns for every element, so the shape
  // carries the importer's graphic.
  EXPECT_EQ(sky->localBounds(false).width, 10);
  auto title = std::dynamic_pointer_cast<TextField>(main->getChildByName("title"));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), "Hello!");
  EXPECT_EQ(title->defaultTextFormat().font, "VAG Rounded");
  EXPECT_EQ(title->defaultTextFormat().color, 0x663399u);
  EXPECT_TRUE(title->defaultTextFormat().bold);
  EXPECT_EQ(title->defaultTextFormat().align, "center");
  EXPECT_EQ(title->boxWidth(), 400);
  EXPECT_FALSE(title->isInput());
  auto button = std::dynamic_pointer_cast<Clip>(main->getChildByName("play_button"));
  ASSERT_TRUE(button);
  EXPECT_EQ(button->qualifiedClassName(), "PlayButton_");
  EXPECT_EQ(button->totalFrames(), 3);
  EXPECT_FALSE(button->isPlaying()) << "its first frame stops it";
  button->gotoAndStop("down");
  ASSERT_EQ(button->numChildren(), 1);
  EXPECT_EQ(button->getChildAt(0)->colorTransform(), ColorTransform::tint(0xFF8800));
  // The button pointer was taken on frame 1 and still shows the tweened values, so the instance
  // has lived on through the jump.
  main->gotoAndStop(6);
  EXPECT_DOUBLE_EQ(button->y(), 475) << "the tween is halfway";
  EXPECT_DOUBLE_EQ(button->alpha(), 0.5);

  ASSERT_EQ(example->sounds().records().size(), 1u);
  // The library stores sound paths relative to its folder; the record holds the full path.
  EXPECT_EQ(example->sounds().find("Click")->file, fixture("example") + "/sounds/click.wav");
  EXPECT_FALSE(example->sounds().find("Pop"));

  // Loaded without an art source, which this fixture does not need.
  auto play = loadFixture("play");
  ASSERT_TRUE(play);
  ClipPtr doc = makeSymbol(*play, "PlayDoc_");
  auto dot = std::dynamic_pointer_cast<Bitmap>(doc->getChildByName("dot"));
  ASSERT_TRUE(dot && dot->bitmapData());
  EXPECT_EQ(dot->bitmapData()->width(), 2);
  EXPECT_EQ(dot->bitmapData()->getPixel32(0, 0), 0xFFFF0000u);
  EXPECT_EQ(dot->bitmapData()->getPixel32(1, 0), 0x800000FFu);
  auto greeting = std::dynamic_pointer_cast<TextField>(doc->getChildByName("greeting"));
  ASSERT_TRUE(greeting);
  EXPECT_TRUE(greeting->isInput());
  EXPECT_EQ(greeting->maxChars(), 12);
}

// Classes are kept by name, so a second load has to return the same Class. The count of 9 frames
// shows that the timeline was not appended to the one already there.
TEST(ContentLibrary, LoadingTheSameLibraryAgainReusesItsClasses) {
  auto first = loadFixture("tween");
  auto second = loadFixture("tween");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->symbolClass("TweenHost_"), second->symbolClass("TweenHost_"));
  EXPECT_EQ(makeSymbol(*second, "TweenHost_")->totalFrames(), 9);
}
