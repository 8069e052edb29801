#include <gtest/gtest.h>

#include "game_engine/entity/Entity.h"
#include "game_engine/util/BaseSingleton.h"
#include "game_engine/util/CacheAsBitmap.h"
#include "game_engine/util/Util.h"
#include "runtime/core/Array.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/Console.h"
#include "runtime/platform/Random.h"

using game_engine::util::Util;
using runtime::Clip;
using runtime::Value;
using runtime::ValueList;

namespace util_test {
// Part and OtherPart are siblings directly below Clip, so a check can tell an exact class from a
// shared base.
class Part : public Clip {
  RT_OBJECT(Part, Clip)
};
class OtherPart : public Clip {
  RT_OBJECT(OtherPart, Clip)
};
class Registry : public game_engine::util::BaseSingleton {
  // Notes whether the lock was open while the constructor ran. The flag is fixed from then on, so
  // it can be read long after the accessor has locked again.
  RT_OBJECT(Registry, BaseSingleton)
  Registry() : made_by_accessor(!isLocked()) {}
  static std::shared_ptr<Registry> singleton() { return singletonIn(instance); }
  bool made_by_accessor;
  static inline std::shared_ptr<Registry> instance;
};
RT_REGISTER(Part, "tests.util")
RT_REGISTER(OtherPart, "tests.util")
RT_REGISTER(Registry, "tests.util")

template <class T = Clip>
std::shared_ptr<T> named(const std::string& name, runtime::DisplayContainer* parent = nullptr) {
  auto n = runtime::make<T>();
  n->setName(name);
  if (parent) parent->addChild(n);
  return n;
}
}  // namespace util_test

using namespace util_test;

// Records the calls of applyFunc: which function, with which arguments.
class ApplyFunc : public ::testing::Test {
 protected:
  // The returned function writes its tag and its arguments into seen as one line, such as "call f
  // 5". Function arguments are looked up by address in names, and at() throws for one that item()
  // did not make. It holds the fixture's address, so it must not be called after the test ends.
  runtime::FunctionPtr recorder(const std::string& tag) {
    return runtime::fn([this, tag](ValueList args) {
      std::string line = tag;
      for (const Value& a : args) line += " " + (a.asFunction() ? names.at(a.asFunction().get()) : a.toString());
      seen.push_back(line);
      return Value();
    });
  }
  runtime::FunctionPtr item(const std::string& name) {
    auto f = runtime::fn([] {});
    names[f.get()] = name;
    return f;
  }
  std::map<const runtime::Function*, std::string> names;
  std::vector<std::string> seen;
};

TEST_F(ApplyFunc, WalksNestedListsInOrderAndSkipsOtherClasses) {
  auto f1 = item("f1"), f2 = item("f2"), f3 = item("f3");
  // The inner list is opened in place, which gives f1, f2, f3 in reading order. "text" is no
  // Function and is skipped, as it is below when passed without a list.
  Util::applyFunc(Value::array({Value::array({Value(f1), Value(f2)}), Value(f3), Value("text")}),
                  {&runtime::Function::classInfo()}, {recorder("call")});
  EXPECT_EQ(seen, (std::vector<std::string>{"call f1", "call f2", "call f3"}));
  seen.clear();
  Util::applyFunc(Value("text"), {&runtime::Function::classInfo()}, {recorder("call")});
  EXPECT_TRUE(seen.empty());
}

TEST_F(ApplyFunc, ExtraArgumentFromParams) {
  auto f = item("f");
  struct Case {
    Value params;
    const char* expected;
  };
  // A plain 5 is added as an extra argument, while 0 and null add nothing. From a list the entry
  // at the index of the matching class is taken, here 0: {7, 8} gives 7, and {{1, 2}} gives the
  // inner list, which is spread into two arguments.
  for (const Case& c : {Case{Value(5), "call f 5"}, Case{Value(0), "call f"}, Case{Value::null(), "call f"},
                        Case{Value::array({Value::array({Value(1), Value(2)})}), "call f 1 2"},
                        Case{Value::array({Value(7), Value(8)}), "call f 7"}}) {
    seen.clear();
    Util::applyFunc(Value(f), {&runtime::Function::classInfo()}, {recorder("call")}, c.params);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], c.expected) << c.params.toString();
  }
}

TEST_F(ApplyFunc, TheIndexOfTheFirstMatchingClassPicksTheFunction) {
  auto clip = runtime::make<Part>();
  clip->setName("p");
  // The Part is also a Clip, but the class at index 0 matches first, so it gets the function
  // "part" and "a". The plain clip matches at index 2; the null class in between matches nothing
  // yet keeps its place, so function and parameter are the third ones.
  Util::applyFunc(Value::array({Value(clip), Value(runtime::make<Clip>())}),
                  {&Part::classInfo(), nullptr, &Clip::classInfo()}, {recorder("part"), recorder("x"), recorder("clip")},
                  Value::array({Value("a"), Value("b"), Value("c")}));
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "part [object Part] a");
  EXPECT_EQ(seen[1], "clip [object Clip] c");
  // The null entry is passed over but still counted, so the answer is 1. A value of no listed
  // class gives -1.
  EXPECT_EQ(Util::checkType(Value(clip), {nullptr, &Clip::classInfo()}), 1);
  EXPECT_EQ(Util::checkType(Value(3), &Clip::classInfo()), -1);
}

TEST(UtilNumbers, RandomIntegersStayInRange) {
  runtime::Random::seed(42);
  std::set<int> seen;
  for (int i = 0; i < 20000; ++i) {
    int v = Util::randomRangeInt(0, 62);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 62);
    seen.insert(v);
  }
  // 0 to 62 are 63 values with both ends included. The seeded 20000 draws must reach each of them,
  // so an end that is never drawn would show here.
  EXPECT_EQ(seen.size(), 63u);
  EXPECT_EQ(Util::getRangeInt(7, 12), (std::vector<int>{7, 8, 9, 10, 11, 12}));
  EXPECT_TRUE(Util::getRangeInt(3, 2).empty());
  EXPECT_TRUE(Util::randomFromArray(nullptr).isNull());
  EXPECT_TRUE(Util::randomFromArray(std::make_shared<runtime::Array>()).isNull());
  // Five distinct numbers out of 1 to 5 must be the whole range in some order, which is why they
  // are sorted before comparing. Asking for four out of three cannot be met and gives null.
  auto picked = Util::getNDistinctRandomFromIntRange(1, 5, 5);
  ASSERT_TRUE(picked);
  std::vector<double> sorted;
  for (const Value& v : picked->items) sorted.push_back(v.toNumber());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Util::getNDistinctRandomFromIntRange(1, 3, 4), nullptr);
}

TEST(UtilNumbers, SmallFormulas) {
  EXPECT_EQ(Util::timeToString(61500), "01:30");
  // 3723000 / 1000 is 3723 seconds, or 62 * 60 + 3, so the minutes are not folded into hours. 6123
  // seconds are 102 minutes and 3 seconds, of which the next line keeps 02. In the third form the
  // remaining 500 shows as 30.
  EXPECT_EQ(Util::timeToString2(3723000), "62:03");
  EXPECT_EQ(Util::timeToString2(6123000), "02:03") << "minutes mod 100";
  EXPECT_EQ(Util::timeToString3(3723500), "62:03:30");
  EXPECT_EQ(Util::sign(std::nan("")), 0);
  // The target is shifted by a full turn to the side that is nearer: from 350, the angle 370 is 20
  // away while 10 is 340 away. From 10, the target 350 becomes -10 in the same way. A step of 5
  // therefore goes up from 350 to 355 and not down.
  EXPECT_DOUBLE_EQ(Util::findBetterAngleTarget(350, 10), 370);
  EXPECT_DOUBLE_EQ(Util::findBetterAngleTarget(10, 350), -10);
  EXPECT_DOUBLE_EQ(Util::incrementAngleToTarget(350, 10, 5), 355);
  // Both ends are among the three values, so the step is 0.5. A start above the end gives null.
  EXPECT_EQ(Util::getEquidistantValues(0, 1, 3)->items, (ValueList{Value(0), Value(0.5), Value(1)}));
  EXPECT_EQ(Util::getEquidistantValues(2, 1, 3), nullptr);
  EXPECT_EQ(Util::getObjectColLength(nullptr), -1);
  EXPECT_EQ(Util::stripSpaces(" a b\tc\n"), "abc");
  EXPECT_DOUBLE_EQ(Util::getDistance({0, 0}, {3, 4}), 5);
}

TEST(UtilClasses, ExtendsAndMakesByName) {
  EXPECT_TRUE(Util::testClassExtendsClass(&Part::classInfo(), &Clip::classInfo()));
  // A class counts as extending itself, but a base does not extend its subclass.
  EXPECT_TRUE(Util::testClassExtendsClass(&Part::classInfo(), &Part::classInfo()));
  EXPECT_FALSE(Util::testClassExtendsClass(&Clip::classInfo(), &Part::classInfo()));
  EXPECT_TRUE(Util::testClassExtendsClass(&Clip::classInfo(), &runtime::Object::classInfo()));
  auto made = Util::creatObjectByClassName("tests.util::Part");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->qualifiedClassName(), "tests.util::Part");
  EXPECT_EQ(Util::sameInstance(*made)->qualifiedClassName(), "tests.util::Part");
  EXPECT_EQ(Util::creatObjectByClassName("no::Such"), nullptr);
}

TEST(UtilClasses, SingletonsAreMadeOnlyThroughTheirAccessor) {
  // Made outside the accessor, the object is still built, but its constructor finds the lock
  // closed. It does not become the shared instance.
  auto direct = runtime::make<Registry>();
  EXPECT_FALSE(direct->made_by_accessor);
  auto a = Registry::singleton();
  EXPECT_TRUE(a->made_by_accessor);
  EXPECT_EQ(Registry::singleton(), a);
  EXPECT_FALSE(runtime::make<Registry>()->made_by_accessor) << "locked again after the accessor";
}

TEST(UtilTree, PathsWalkUpDownAndFromTheRoot) {
  auto root = named("root");
  auto a = named("a", root.get());
  auto b = named("b", root.get());
  auto deep = named("deep", b.get());
  auto unnamed = named("", root.get());
  auto underUnnamed = named("x", unnamed.get());
  struct Case {
    runtime::DisplayObject* start;
    std::string path;
    runtime::DisplayObject* expected;
  };
  for (const Case& c : std::vector<Case>{{a.get(), "../b", b.get()},
                                         {a.get(), "/b/deep", deep.get()},
                                         {deep.get(), "../../a", a.get()},
                                         {a.get(), "./.", a.get()},
                                         {a.get(), "/", nullptr},
                                         {a.get(), "//x", nullptr},
                                         {a.get(), "..//x", nullptr},
                                         {a.get(), "/b//", nullptr},
                                         {a.get(), "../../..", nullptr},
                                         {a.get(), "../missing", nullptr},
                                         {a.get(), "", nullptr}}) {
    EXPECT_EQ(Util::getDisplayObjectByPath(c.start, c.path), c.expected) << c.path;
  }
  EXPECT_EQ(Util::getDisplayObjectByPath(deep.get(), "/a", b.get()), nullptr) << "the root given";
  EXPECT_EQ(Util::getDisplayObjectByPath(a.get(), "/deep", b.get()), deep.get());
}

TEST(UtilTree, CloneCopiesThePoseOfTreesOfTheSameClass) {
  auto tl = runtime::TimelineBuilder(5).build();
  auto makeTree = [&](auto root) {
    root->addChild(std::make_shared<Clip>(tl));
    // The shape between the two clips has no frames, so the copy has to pass over it and still
    // pair the clips at index 0 and 2.
    root->addChild(std::make_shared<runtime::Shape>());
    root->addChild(std::make_shared<Clip>(tl));
    // The children come from make_shared and not from runtime::make as the roots do, so construct
    // is called on them by hand.
    for (auto& c : root->children())
      if (auto clip = std::dynamic_pointer_cast<Clip>(c)) clip->construct();
    return root;
  };
  auto src = makeTree(runtime::make<Part>());
  auto dst = makeTree(runtime::make<Part>());
  std::dynamic_pointer_cast<Clip>(src->getChildAt(0))->gotoAndStop(3);
  // This clip is playing when it is copied, which lets the check below tell a copied frame from a
  // copied playing state.
  std::dynamic_pointer_cast<Clip>(src->getChildAt(2))->gotoAndPlay(5);
  EXPECT_TRUE(Util::clone(*src, *dst));
  auto d0 = std::dynamic_pointer_cast<Clip>(dst->getChildAt(0));
  auto d2 = std::dynamic_pointer_cast<Clip>(dst->getChildAt(2));
  EXPECT_EQ(std::vector<int>({d0->currentFrame(), d2->currentFrame()}), std::vector<int>({3, 5}));
  EXPECT_FALSE(d2->isPlaying()) << "sent to the frame and stopped";

  // The children match those of src exactly; only the class of the root differs. That alone makes
  // clone return false and leaves the clip on frame 1.
  auto other = makeTree(runtime::make<OtherPart>());
  EXPECT_FALSE(Util::clone(*src, *other));
  EXPECT_EQ(std::dynamic_pointer_cast<Clip>(other->getChildAt(0))->currentFrame(), 1);
}

TEST(UtilTree, AncestorsByType) {
  auto stage = runtime::Stage::create();
  // Being the child of the stage makes this Part the document, which the two ancestor searches
  // treat differently.
  auto document = named<Part>("doc", stage.get());
  auto mid = named<Part>("mid", document.get());
  auto leaf = named("leaf", mid.get());
  EXPECT_EQ(Util::getParentByType(leaf.get(), &Part::classInfo()), mid.get());
  EXPECT_EQ(Util::getParentByType(mid.get(), &Part::classInfo()), mid.get()) << "the node itself counts";
  // Now only the document is left above leaf, so getParentByType has nothing to return although
  // the document is a Part.
  mid->removeChild(leaf);
  document->addChild(leaf);
  EXPECT_EQ(Util::getParentByType(leaf.get(), &Part::classInfo()), nullptr) << "the document is never returned";
  EXPECT_EQ(Util::findAncestorOfClass(leaf.get(), &Part::classInfo()), document.get());
  // findAncestorOfClass may return the document, and it counts the starting node only when the
  // last argument is true; without it the search from mid begins one level higher.
  EXPECT_EQ(Util::findAncestorOfClass(mid.get(), &Part::classInfo(), true), mid.get());
  EXPECT_EQ(Util::findAncestorOfClass(mid.get(), &Part::classInfo()), document.get());
}

TEST(UtilGeometry, CornersBoxesAndBitmapClones) {
  auto stage = runtime::Stage::create();
  auto clip = named<Clip>("c", stage.get());
  clip->setPosition(100, 50);
  clip->setScaleX(2);
  clip->setScaleY(2);
  auto shape = std::make_shared<runtime::Shape>(std::make_shared<runtime::RectGraphic>(runtime::Rectangle{-10, -5, 20, 10}, 0x00FF00, 1, 2));
  clip->addChild(shape);
  // The corner in stage space is the clip's position plus its scale times the rectangle's corner:
  // 100 + 2 * -10 = 80 and 50 + 2 * -5 = 40.
  runtime::Point corner = Util::getUpperLeftCorner(*clip);
  EXPECT_EQ(std::vector<double>({corner.x, corner.y}), std::vector<double>({80, 40})) << "strokes not counted";
  runtime::Point local = Util::getLocalUpperLeftCorner(*clip);
  EXPECT_EQ(std::vector<double>({local.x, local.y}), std::vector<double>({-10, -5}));

  Util::applyBoundingBox(*clip, 0, 0xFF0000);
  ASSERT_EQ(clip->numChildren(), 2);
  // The stroke reaches 1 beyond the rectangle on each side, so the corner moves from -10, -5 to
  // -11, -6 and the size grows from 20 x 10 to 22 x 12. The box is added as a second child of the
  // clip.
  runtime::Rectangle box = clip->getChildAt(1)->getBounds(clip.get());
  EXPECT_EQ(box, (runtime::Rectangle{-11, -6, 22, 12})) << "the stroked bounds in the clip's own space";

  runtime::Matrix drawn;
  // Replaces real drawing: it keeps the matrix it is given and colours a single pixel. It refers
  // to the local variable drawn, so it has to be taken out again before the test ends.
  runtime::BitmapData::setDrawer([&](runtime::BitmapData& bd, const runtime::DisplayObject&, const runtime::Matrix& m,
                                     const runtime::ColorTransform*, bool) {
    drawn = m;
    bd.setPixel32(0, 0, 0xFF00FF00);
  });
  runtime::Console::startCapture();
  auto bitmap = Util::createBitmapClone(*clip, {500, 400});
  runtime::Console::stopCapture();
  runtime::BitmapData::setDrawer(nullptr);
  // The stroked 22 x 12 bounds at scale 2 make 44 x 24 pixels. The matrix shifts the content by 11
  // * 2 = 22 and 6 * 2 = 12, which brings its upper left corner to pixel 0, 0.
  EXPECT_EQ(bitmap->bitmapData()->width(), 44);
  EXPECT_EQ(bitmap->bitmapData()->height(), 24);
  EXPECT_EQ(bitmap->bitmapData()->getPixel32(1, 1), 0u) << "transparent where nothing was drawn";
  EXPECT_EQ(std::vector<double>({drawn.a, drawn.d, drawn.tx, drawn.ty}), std::vector<double>({2, 2, 22, 12}));
  EXPECT_DOUBLE_EQ(bitmap->scaleX(), 1.284);
  // The bitmap is centred on the given point 500, 400: half its scaled size is taken off, 44 *
  // 1.284 / 2 = 28.248 across, so x is 471.752.
  EXPECT_DOUBLE_EQ(bitmap->x(), 500 - 44 * 1.284 / 2);
  EXPECT_DOUBLE_EQ(bitmap->y(), 400 - 24 * 1.284 / 2);
  EXPECT_FALSE(runtime::Console::lines().empty());
}

TEST(UtilTree, CacheAsBitmapTagsAndDeletes) {
  auto top = named<Clip>("screen");
  auto a = named<Clip>("bg_cache", top.get());
  auto inner = named<Clip>("cache", a.get());
  auto b = named<Clip>("cached_not", top.get());
  // The clips bg_cache and cache are taken at any depth, while cached_not is left alone although
  // its name begins with the same word.
  game_engine::util::CacheAsBitmap cache(*top);
  ASSERT_EQ(cache.cached().size(), 2u);
  // The list holds weak references, so it does not keep a clip alive and each entry must be locked
  // before use.
  EXPECT_EQ(cache.cached()[0].lock(), inner) << "children before their clip";
  EXPECT_TRUE(a->cacheAsBitmap() && inner->cacheAsBitmap());
  EXPECT_FALSE(b->cacheAsBitmap());
  // Deleting goes further than switching the caching off: the clip also leaves its parent, and the
  // list is emptied.
  cache.deleteAll();
  EXPECT_FALSE(a->cacheAsBitmap());
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_TRUE(cache.cached().empty());
}

TEST(UtilTree, RelocateKeepsTheStagePlacement) {
  auto stage = runtime::Stage::create();
  auto from = named<Clip>("from", stage.get());
  from->setPosition(100, 100);
  from->setScaleX(2);
  auto to = named<Clip>("to", stage.get());
  to->setPosition(-50, 20);
  to->setRotation(90);
  auto node = named<Clip>("node", from.get());
  node->setPosition(10, 5);
  // The point 3, 4 lies at 13, 9 inside from, which the scale of 2 across and the offset of 100
  // bring to 126, 109 on the stage. The same point must land there again under the turned parent.
  runtime::Point before = node->localToGlobal({3, 4});
  bool called_between = false;
  // The callback runs after the node has left its old parent and before it joins the new one, so
  // it sees no parent at all.
  Util::relocate(node, *to, 0, runtime::fn([&] { called_between = node->parent() == nullptr; }));
  runtime::Point after = node->localToGlobal({3, 4});
  EXPECT_TRUE(called_between);
  EXPECT_EQ(node->parent(), to.get());
  // A small tolerance is needed, because passing through a rotated parent rounds the coordinates.
  EXPECT_NEAR(after.x, before.x, 1e-9);
  EXPECT_NEAR(after.y, before.y, 1e-9);
}

TEST(UtilTree, RecursiveQueriesListTheDeepestFirst) {
  auto root = named("root");
  auto a = named<Part>("item_a", root.get());
  auto a1 = named<Part>("item_b", a.get());
  auto b = named("item_c", root.get());
  auto names = [](const std::vector<runtime::DisplayObjectPtr>& nodes) {
    std::vector<std::string> out;
    for (const auto& n : nodes) out.push_back(n->name());
    return out;
  };
  // item_b lies inside item_a and so comes first. The last argument lets "item" match names that
  // merely contain it at their start, which no node here has as its full name.
  EXPECT_EQ(names(Util::getChildrenByNameRec(*root, "item", true)), (std::vector<std::string>{"item_b", "item_a", "item_c"}));
  EXPECT_EQ(names(Util::getChildrenByNameRec(*root, "item_b")), (std::vector<std::string>{"item_b"}));
  // item_c is a plain clip, so the search by class leaves it out.
  EXPECT_EQ(names(Util::getChildrenByTypeRec(*root, &Part::classInfo())), (std::vector<std::string>{"item_b", "item_a"}));
}

// back: a Part with a 100 x 100 square; front: a Part "outer" holding a Part "inner" that holds
// a 50 x 50 square and a plain clip with a 20 x 20 square.
class UnderPointByClass : public ::testing::Test {
 protected:
  // All squares start at 0, 0, so the point alone decides how many are hit: 10, 10 lies in three,
  // 30, 30 in two and 70, 70 only in the back one. Within inner, the plain clip is added last and
  // lies in front of the 50 square.
  void SetUp() override {
    back = named<Part>("back", stage.get());
    square(*back, 100);
    outer = named<Part>("outer", stage.get());
    inner = named<Part>("inner", outer.get());
    square(*inner, 50);
    square(*named<Clip>("plain", inner.get()), 20);
  }
  static void square(runtime::DisplayContainer& parent, double size) {
    parent.addChild(runtime::make<runtime::Shape>(std::make_shared<runtime::RectGraphic>(runtime::Rectangle{0, 0, size, size}, 0)));
  }
  static std::vector<std::string> names(const std::vector<runtime::DisplayObjectPtr>& nodes) {
    std::vector<std::string> out;
    for (const auto& n : nodes) out.push_back(n->name());
    return out;
  }
  runtime::StagePtr stage = runtime::Stage::create();
  std::shared_ptr<Part> back, outer, inner;
};

TEST_F(UnderPointByClass, FrontMostFirstOnePerNodeOrEveryAncestor) {
  const runtime::Class* part = &Part::classInfo();
  // The 50 square leads up to inner and the 100 square to back. By default the walk up stops at
  // the first match for each square; with false it goes on and adds outer as well.
  EXPECT_EQ(names(Util::getObjectsUnderPointByClass(*stage, {30, 30}, part)), (std::vector<std::string>{"inner", "back"}));
  EXPECT_EQ(names(Util::getObjectsUnderPointByClass(*stage, {30, 30}, part, 0, nullptr, false)),
            (std::vector<std::string>{"inner", "outer", "back"}));
  EXPECT_EQ(names(Util::getObjectsUnderPointByClass(*stage, {10, 10}, part)), (std::vector<std::string>{"inner", "outer", "back"}))
      << "the second square in inner finds inner taken and walks on to outer";
  EXPECT_EQ(names(Util::getObjectsUnderPointByClass(*stage, {70, 70}, part)), (std::vector<std::string>{"back"}));
  // A Part is a Clip too, so each of the three squares now finds its direct parent free, and the
  // walk never gets as far as outer.
  EXPECT_EQ(names(Util::getObjectsUnderPointByClass(*stage, {10, 10}, &Clip::classInfo())),
            (std::vector<std::string>{"plain", "inner", "back"}));
  EXPECT_TRUE(Util::getObjectsUnderPointByClass(*stage, {10, 10}, &OtherPart::classInfo()).empty());
  EXPECT_TRUE(Util::getObjectsUnderPointByClass(*stage, {10, 10}, nullptr).empty());
  EXPECT_EQ(names(Util::getObjectsUnderPointByClass(*outer, {10, 10}, part, 0, nullptr, false)),
            (std::vector<std::string>{"inner", "outer"}))
      << "only what lies in the container is asked for, its ancestors are walked all the same";
}

TEST_F(UnderPointByClass, TheExclusionListIsHonouredAndExtendedAndMaxStopsEarly) {
  const runtime::Class* part = &Part::classInfo();
  // The list is shared with the helper, not just read: outer and back are added to it as they are
  // found, which makes three entries. The same call with the same list then finds nothing new.
  auto exclude = runtime::make<runtime::Array>(ValueList{Value(inner)});
  EXPECT_EQ(names(Util::getObjectsUnderPointByClass(*stage, {10, 10}, part, 0, exclude)),
            (std::vector<std::string>{"outer", "back"}))
      << "past an excluded one the walk goes on to its ancestor";
  ASSERT_EQ(exclude->size(), 3u);
  EXPECT_TRUE(exclude->contains(Value(outer)) && exclude->contains(Value(back)));
  EXPECT_TRUE(Util::getObjectsUnderPointByClass(*stage, {10, 10}, part, 0, exclude).empty());

  // The limit counts results, not squares: with 2, both come from the walk up from the first
  // square, and back is never reached. The 0 passed in the calls above sets no limit.
  EXPECT_EQ(names(Util::getObjectsUnderPointByClass(*stage, {10, 10}, part, 1, nullptr, false)),
            (std::vector<std::string>{"inner"}));
  EXPECT_EQ(names(Util::getObjectsUnderPointByClass(*stage, {10, 10}, part, 2, nullptr, false)),
            (std::vector<std::string>{"inner", "outer"}));
}

TEST(UtilObjects, MergeCopiesEveryKeyOfTheSource) {
  std::map<std::string, Value> target{{"a", Value(1)}, {"b", Value(2)}};
  // The key b exists on both sides and takes the source's 3, c is new, and a is not in the source
  // and stays.
  Util::mergeObjects(target, std::map<std::string, Value>{{"b", Value(3)}, {"c", Value("x")}});
  EXPECT_EQ(target, (std::map<std::string, Value>{{"a", Value(1)}, {"b", Value(3)}, {"c", Value("x")}}));

  auto list = runtime::make<runtime::Array>(ValueList{Value(1), Value(2), Value(3)});
  // Lists merge by index and not by appending: the single 9 replaces the first entry and the
  // others stay. A longer source makes the target grow, as 5, 6 over 1 shows.
  Util::mergeObjects(list, runtime::make<runtime::Array>(ValueList{Value(9)}));
  EXPECT_EQ(list->toString(), runtime::make<runtime::Array>(ValueList{Value(9), Value(2), Value(3)})->toString());
  auto shorter = runtime::make<runtime::Array>(ValueList{Value(1)});
  Util::mergeObjects(shorter, runtime::make<runtime::Array>(ValueList{Value(5), Value(6)}));
  ASSERT_EQ(shorter->size(), 2u);
  EXPECT_TRUE(shorter->at(1).strictEquals(Value(6)));
  Util::mergeObjects(shorter, nullptr);
  EXPECT_EQ(shorter->size(), 2u);
}

TEST(UtilObjects, TraceObjectPrintsEachKeyWithItsValue) {
  runtime::Console::startCapture();
  auto node = named<Part>("star");
  std::map<std::string, Value> record{{"name", Value("Lily")}, {"age", Value(3)}, {"asleep", Value(false)},
                                      {"toy", Value(node)}, {"nothing", Value::null()}};
  // Follows the sorted key order of std::map, not the order in which the record was written down.
  const std::vector<std::string> expected{"age 3", "asleep false", "name Lily", "nothing null", "toy " + node->toString()};
  EXPECT_EQ(Util::traceObject(record), expected);
  EXPECT_EQ(Util::traceObject(std::map<int, double>{{2, 0.5}}), std::vector<std::string>{"2 0.5"});
  EXPECT_EQ(Util::traceObject(runtime::make<runtime::Array>(ValueList{Value("x"), Value(true)})),
            (std::vector<std::string>{"0 x", "1 true"}));
  EXPECT_TRUE(Util::traceObject(runtime::ArrayPtr()).empty());
  // Each line is printed as well as returned, so the console must hold the five lines of the
  // record and the three that followed. The null list adds none.
  std::vector<std::string> printed = expected;
  printed.insert(printed.end(), {"2 0.5", "0 x", "1 true"});
  EXPECT_EQ(runtime::Console::lines(), printed);
  runtime::Console::stopCapture();
}

TEST(UtilTicks, AStoppedNodeHearsNoFrameTickWhileOffTheStage) {
  auto stage = runtime::Stage::create();
  auto node = named<Clip>("node");
  auto other = named<Clip>("other");
  std::vector<std::string> heard;
  node->addEventListener(runtime::Event::ENTER_FRAME, runtime::fn([&](Value) { heard.push_back("node"); }));
  other->addEventListener(runtime::Event::ENTER_FRAME, runtime::fn([&](Value) { heard.push_back("other"); }));
  // The second call must not stack up: the single resume at the end has to be enough to bring the
  // ticks back.
  Util::stopInvisibleEnterFrame(*node);
  Util::stopInvisibleEnterFrame(*node);  // once is enough
  // Clears the record first, so each result holds only what was heard during that one tick.
  auto tick = [&] {
    heard.clear();
    stage->tick();
    return heard;
  };
  using Heard = std::vector<std::string>;
  EXPECT_EQ(tick(), Heard{"other"}) << "off the stage: only the node's own handlers miss the tick";
  stage->addChild(node);
  // The stop applies only while the node is off the stage; once added, it hears the tick again
  // without a resume.
  EXPECT_EQ(tick(), (Heard{"node", "other"}));
  stage->removeChild(node);
  EXPECT_EQ(tick(), Heard{"other"});
  EXPECT_EQ(tick(), Heard{"other"}) << "the weakly attached handler is still there";
  Util::resumeInvisibleEnterFrame(*node);
  EXPECT_EQ(tick(), (Heard{"node", "other"}));
}

TEST(UtilTicks, AnEntityOffTheStageKeepsItsDelayedCallsWhileStopped) {
  auto stage = runtime::Stage::create();
  auto entity = runtime::make<game_engine::entity::Entity>();  // aware, never on the stage
  int calls = 0;
  entity->addCB(game_engine::entity::Entity::CB_TYPE_DELAY_FRAMES, Value(runtime::fn([&] { ++calls; })), Value(1));
  // The call is due after one frame, but the entity hears no tick while stopped, so five ticks do
  // not bring it closer.
  Util::stopInvisibleEnterFrame(*entity);
  for (int i = 0; i < 5; ++i) stage->tick();
  EXPECT_EQ(calls, 0);
  Util::resumeInvisibleEnterFrame(*entity);
  // The waiting call was kept and not dropped, and it runs once although five ticks pass.
  for (int i = 0; i < 5; ++i) stage->tick();
  EXPECT_EQ(calls, 1);
}
