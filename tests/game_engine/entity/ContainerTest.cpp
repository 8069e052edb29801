/*
 * Checks Container, the helper an Entity carries for finding, replacing and storing its children
 * by name, by part of a name, by number or by class. Names are read as parts joined by
 * underscores, and most lookups compare whole parts. The static helpers are tried on bare values,
 * while the queries run on a Holder with five named clips whose order fixes the expected indices.
 * Misuse ends the program, so the fixture captures the console and puts an empty exit handler in
 * place, and the tests read the printed lines and the exit request instead.
 */
#include <gtest/gtest.h>

#include "game_engine/entity/Container.h"
#include "game_engine/entity/Entity.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/Console.h"
#include "runtime/platform/ProgramExit.h"

using game_engine::entity::Container;
using game_engine::entity::Entity;
using runtime::Value;

namespace container_test {

// Counts its create calls, so that a test can tell whether a child put in by a replacement was
// ever created.
class Body : public Entity {
  RT_OBJECT(Body, Entity)
  void create() override { ++creations; }
  int creations = 0;
};
class Holder : public Entity {
  RT_OBJECT(Holder, Entity)
};

// Registering the class under a package makes it reachable by text, as "tests.container::Body" in
// the type queries.
RT_REGISTER(Body, "tests.container")
RT_REGISTER(Holder, "tests.container")

}  // namespace container_test

using container_test::Body;
using container_test::Holder;

namespace {
template <class T>
std::shared_ptr<T> named(const std::string& name) {
  auto n = runtime::make<T>();
  n->setName(name);
  return n;
}
std::vector<std::string> names(const auto& nodes) {
  std::vector<std::string> out;
  for (const auto& n : nodes) out.push_back(n->name());
  return out;
}
}  // namespace

TEST(ContainerNames, ConstructName) {
  // The parts are joined with underscores in their text form. An empty list gives an empty name.
  EXPECT_EQ(Container::constructName({Value("item"), Value(3), Value(1)}), "item_3_1");
  EXPECT_EQ(Container::constructName({}), "");
  EXPECT_EQ(Container::constructName({Value(2.5), Value(true)}), "2.5_true");
}

struct IdCase {
  const char* name;
  std::vector<int32_t> ids;
};

class ContainerIdParts : public ::testing::TestWithParam<IdCase> {};

TEST_P(ContainerIdParts, ReadsWholeNumbersOfTheParts) {
  EXPECT_EQ(Container::getIdParts(Value(GetParam().name)), GetParam().ids);
  auto clip = named<runtime::Clip>(GetParam().name);
  EXPECT_EQ(Container::getIdParts(Value(clip)), GetParam().ids) << "a node's instance name reads the same";
}

// A part counts only if the whole of it reads as a 32-bit integer. The empty part in "a__b" reads
// as 0, blanks around the 7 are ignored and 0x1F is taken as hexadecimal 31. "2.5" is dropped
// because it is not whole, and 2147483648 and -2147483649 because they lie one step outside the
// range.
INSTANTIATE_TEST_SUITE_P(Names, ContainerIdParts,
                         ::testing::Values(IdCase{"item_3_1", {3, 1}}, IdCase{"btn_12_type", {12}},
                                           IdCase{"a__b", {0}}, IdCase{"x_2.5", {}}, IdCase{"x_-4_+5", {-4, 5}},
                                           IdCase{"c_0x1F", {31}}, IdCase{"n_ 7 ", {7}},
                                           IdCase{"big_2147483647_2147483648", {2147483647}},
                                           IdCase{"low_-2147483648_-2147483649", {-2147483648}},
                                           IdCase{"plain", {}}),
                         [](const auto& info) {
                           std::string n;
                           // GoogleTest accepts only letters, digits and underscores in test
                           // names, so "x_2.5" becomes "xX2X5". The cast is needed because isalnum
                           // is undefined for negative char values.
                           for (char c : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(c)) ? c : 'X';
                           return n;
                         });

TEST(ContainerNames, NamePartsAndTagsCompareWholeParts) {
  // The empty part between two underscores is kept, which is why the number reading of the same
  // name yields a 0.
  EXPECT_EQ(*Container::getNameParts(Value("a__b")), (std::vector<std::string>{"a", "", "b"}));
  // A bare number has no name to split: the parts are absent rather than empty, and the ids come
  // back as an empty list.
  EXPECT_FALSE(Container::getNameParts(Value(3)).has_value());
  EXPECT_TRUE(Container::getIdParts(Value(3)).empty());
  auto zone = named<runtime::Clip>("zone_2");
  EXPECT_TRUE(Container::hasTag(Value(zone), "zone"));
  EXPECT_TRUE(Container::hasTag(Value(zone), "2"));
  EXPECT_FALSE(Container::hasTag(Value(zone), "zon"));
  EXPECT_FALSE(Container::hasTag(Value(5), "5"));
}

TEST(ContainerNames, MakeVisibleAndInvisibleWalkNestedLists) {
  auto a = runtime::make<runtime::Clip>(), b = runtime::make<runtime::Clip>(), c = runtime::make<runtime::Clip>();
  // All three start hidden and stopped so that a change shows. c is left out of the lists and must
  // stay as it is.
  for (auto& clip : {a, b, c}) {
    clip->setVisible(false);
    clip->stop();
  }
  // With true the clips also start to play. The inner list is followed, and an entry that is no
  // clip is passed over.
  Container::makeVisible(Value::array({Value(a), Value::array({Value(b)}), Value("skip")}), true);
  EXPECT_TRUE(a->visible() && a->isPlaying() && b->visible() && b->isPlaying());
  EXPECT_FALSE(c->visible());
  Container::makeInvisible(Value::array({Value(a), Value(b)}));
  EXPECT_FALSE(a->visible() || a->isPlaying() || b->visible() || b->isPlaying());
}

class ContainerQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::Console::startCapture();
    runtime::ProgramExit::reset();
    // A misuse asks for the program to end. The empty handler lets the test process live on to
    // check the request.
    runtime::ProgramExit::setHandler([](int) {});
    owner = runtime::make<Holder>();
    // These take the indices 0 to 4, which later tests rely on. There is no zone_3, so a
    // consecutive run from zone_1 ends at zone_2.
    for (const char* n : {"zone_1", "zone_2", "zone_4", "item_3_1", "zone"}) owner->addChild(named<runtime::Clip>(n));
  }
  void TearDown() override {
    runtime::Console::stopCapture();
    runtime::ProgramExit::reset();
  }
  std::shared_ptr<Holder> owner;
};

TEST_F(ContainerQueries, ChildrenByNamePartWithAndWithoutConsec) {
  auto& c = *owner->container;
  EXPECT_EQ(names(c.getChildrenByName("zone")), (std::vector<std::string>{"zone_1", "zone_2", "zone_4", "zone"}));
  // With the flag set, the names zone_1, zone_2 and so on are looked up from the given number
  // until one is missing. zone_4 is therefore not reached, and a start at 3 finds nothing.
  EXPECT_EQ(names(c.getChildrenByName("zone", true, 1)), (std::vector<std::string>{"zone_1", "zone_2"}));
  EXPECT_EQ(names(c.getChildrenByName("zone", true, 2)), (std::vector<std::string>{"zone_2"}));
  EXPECT_TRUE(c.getChildrenByName("zone", true, 3).empty());
  EXPECT_TRUE(c.getChildrenByName("zon").empty());
  // A single part is enough here, whereas grab below needs the full name: item_3 alone finds
  // nothing.
  EXPECT_EQ(c.getChildbyName("3")->name(), "item_3_1");
  EXPECT_EQ(c.getChildbyName("nothing"), nullptr);
  EXPECT_EQ(c.grab({Value("item"), Value(3), Value(1)})->name(), "item_3_1");
  EXPECT_EQ(c.grab({Value("item"), Value(3)}), nullptr);
  // A prefix is compared part by part from the front, so an empty one matches all five children.
  EXPECT_EQ(names(c.getChildrenByPrefix({Value("item"), Value(3)})), (std::vector<std::string>{"item_3_1"}));
  EXPECT_EQ(c.getChildrenByPrefix({}).size(), 5u);
}

TEST_F(ContainerQueries, ExactNamesThatAreNotClipsCountAsNotFound) {
  auto shape = named<runtime::Shape>("zone_3");
  owner->addChild(shape);
  auto& c = *owner->container;
  // The shape fills the gap at zone_3 by name, yet the run still ends at zone_2 because a Shape is
  // not a Clip.
  EXPECT_EQ(names(c.getChildrenByName("zone", true)), (std::vector<std::string>{"zone_1", "zone_2"}));
  EXPECT_EQ(c.grab({Value("zone"), Value(3)}), nullptr);
  EXPECT_FALSE(c.replaceChildByName("zone_3", runtime::make<Body>()));
  EXPECT_EQ(c.getChildrenByName("3").size(), 1u) << "only clips are matched by name part";
}

TEST_F(ContainerQueries, ByTypeNeedsAClipClassWhereAChildIsExpected) {
  auto shape = named<runtime::Shape>("s");
  auto body = named<Body>("b");
  owner->addChild(shape);
  owner->addChild(body);
  auto& c = *owner->container;
  // The single lookup yields only clips, so asking for Shape gives null although one is there. The
  // list version returns it.
  EXPECT_EQ(c.getChildByType(&runtime::Shape::classInfo()), nullptr);
  EXPECT_EQ(c.getChildrenByType(&runtime::Shape::classInfo()).size(), 1u);
  EXPECT_EQ(c.getChildByType("tests.container::Body"), body);
  EXPECT_EQ(c.getChildByType("no.such::Class"), nullptr);
  EXPECT_EQ(c.getChildByType<Body>(), body);
  // The five clips of the fixture plus body, which is a Clip by inheritance. The shape is not
  // counted.
  EXPECT_EQ(c.getNumChildrenType(&runtime::Clip::classInfo()), 6);
  // A base class matches too: body is a Body and therefore an Entity.
  EXPECT_TRUE(c.hasChildNameType("b", &Entity::classInfo()));
  EXPECT_FALSE(c.hasChildNameType("b", &Holder::classInfo()));
  EXPECT_EQ(names(c.getChildrenByNameAndType("b", &Body::classInfo())), (std::vector<std::string>{"b"}));
}

TEST_F(ContainerQueries, RecursiveTypeQueryGoesOnlyThroughEntities) {
  auto inner_entity = named<Holder>("inner");
  auto deep = named<Body>("deep");
  inner_entity->addChild(deep);
  auto plain = named<runtime::Clip>("plain");
  plain->addChild(named<Body>("hidden"));
  auto top = named<Body>("top");
  owner->addChild(inner_entity);
  owner->addChild(plain);
  owner->addChild(top);
  auto& c = *owner->container;
  // "hidden" is missing because its parent is a plain Clip, and the search goes down only into
  // entities.
  EXPECT_EQ(names(c.getChildrenByTypeRecursively(&Body::classInfo())), (std::vector<std::string>{"deep", "top"}));
  EXPECT_EQ(names(c.getChildrenByTypeRecursively(&Entity::classInfo())),
            (std::vector<std::string>{"deep", "inner", "top"})) << "the matches inside a child come before it";
  // A class that no child can belong to gives an empty list, not an error.
  EXPECT_TRUE(c.getChildrenByTypeRecursively(&runtime::Function::classInfo()).empty());
}

TEST_F(ContainerQueries, IndexQueries) {
  auto& c = *owner->container;
  auto kids = owner->children();
  EXPECT_EQ(c.getMaxIndex({kids[1], kids[3]}), 3);
  // The order of the arguments does not matter: indices 4 and 2 give 2.
  EXPECT_EQ(c.getMinIndex({kids[4], kids[2]}), 2);
  EXPECT_FALSE(runtime::ProgramExit::requested());
}

struct MisuseCase {
  // The name the report must contain. call then makes the wrong call that should lead to it.
  const char* method;
  std::function<void(Container&, runtime::DisplayObjectPtr foreign)> call;
};

class ContainerMisuse : public ContainerQueries, public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(ContainerMisuse, ReportsTheMethodAndEndsTheProgram) {
  auto foreign = runtime::make<runtime::Clip>();
  runtime::make<runtime::Clip>()->addChild(foreign);
  GetParam().call(*owner->container, foreign);
  // The whole list is compared, so each misuse prints exactly these two lines and nothing more.
  EXPECT_EQ(runtime::Console::lines(),
            (std::vector<std::string>{std::string(">>> Error [Type: Internal] [Code: 3] Class \"game_engine.entity::Container\" "
                                                  "has a method named \"") +
                                          GetParam().method + "\" that received incompatible parameters.",
                                      "Forced program termination."}));
  EXPECT_TRUE(runtime::ProgramExit::requested());
}

// Covers empty lists and a node that is not a child of the owner. One such node is enough, even
// beside a real child at index 0. The index goes into the test names because getMaxIndex appears
// twice and names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Methods, ContainerMisuse,
    ::testing::Values(MisuseCase{"getMinIndex", [](Container& c, auto) { c.getMinIndex({}); }},
                      MisuseCase{"getMaxIndex", [](Container& c, auto) { c.getMaxIndex({}); }},
                      MisuseCase{"getMaxIndex",
                                 [](Container& c, auto foreign) { c.getMaxIndex({c.owner()->getChildAt(0), foreign}); }},
                      MisuseCase{"replaceChild",
                                 [](Container& c, auto foreign) { c.replaceChild(foreign, runtime::make<Body>()); }}),
    [](const auto& info) { return std::string(info.param.method) + std::to_string(info.index); });

TEST_F(ContainerQueries, ReplaceChildTakesThePlaceholdersIndexAndPoseAndIsNotCreated) {
  auto stage = runtime::Stage::create();
  stage->addChild(owner);
  auto placeholder = owner->getChildAt(2);
  placeholder->setPosition(10, 20);
  placeholder->setScaleX(2);
  placeholder->setScaleY(3);
  placeholder->setRotation(45);
  placeholder->setAlpha(0.5);
  auto body = runtime::make<Body>();
  // The owner is given its first tick before the replacement, so a missing create on body cannot
  // be put down to an owner that never ran.
  stage->tick();
  owner->container->replaceChild(placeholder, body);
  EXPECT_EQ(owner->getChildIndex(body.get()), 2);
  EXPECT_EQ(placeholder->parent(), nullptr);
  EXPECT_EQ(owner->numChildren(), 5);
  // Position and scale are taken over from the placeholder. The rotation of 45 and the alpha of
  // 0.5 are not, so body keeps its own 0 and 1.
  EXPECT_EQ(std::vector<double>({body->x(), body->y(), body->scaleX(), body->scaleY(), body->rotation(), body->alpha()}),
            std::vector<double>({10, 20, 2, 3, 0, 1}));
  for (int i = 0; i < 3; ++i) stage->tick();
  EXPECT_EQ(body->creations, 0);
  EXPECT_FALSE(body->aware());
  EXPECT_FALSE(runtime::ProgramExit::requested());
  // The result tells whether a match was found: body from above is replaced here, and there is no
  // Holder among the children for the next call.
  EXPECT_TRUE(owner->container->replaceChildByType(&Body::classInfo(), runtime::make<Body>()));
  EXPECT_FALSE(owner->container->replaceChildByType(&Holder::classInfo(), runtime::make<Body>()));
  EXPECT_TRUE(owner->container->replaceChildByName("zone_1", runtime::make<Body>()));
  // The replacement keeps its own name, so the old name no longer finds anything.
  EXPECT_EQ(owner->getChildByName("zone_1"), nullptr);
}

TEST_F(ContainerQueries, StoreChildrenKeepsThemByNameThroughTheCheckedLookup) {
  auto& c = *owner->container;
  auto body = named<Body>("body");
  owner->addChild(body);
  auto stranger = named<runtime::Clip>("stranger");
  // Entries may be names, nodes or nested lists, and the result counts those newly stored.
  // stranger is not a child of the owner and is skipped without a report, which leaves two.
  EXPECT_EQ(c.storeChildren(Value::array({Value("zone_1"), Value::array({Value(body), Value(stranger)})})), 2);
  EXPECT_EQ(c.children.at("zone_1"), owner->getChildByName("zone_1"));
  EXPECT_EQ(c.children.at("body"), body);
  // zone_2 is a plain Clip and fails the class check, and zone_1 was stored by the call above.
  EXPECT_EQ(c.storeChildren(Value::array({Value("zone_2"), Value("zone_1")}), &Body::classInfo()), 0)
      << "a class skips the others; a name stored already gains nothing";
  EXPECT_EQ(c.children.size(), 2u);
  EXPECT_TRUE(runtime::Console::lines().empty());
  // A single value works without a list. A name that no child has is reported, unlike the foreign
  // node, which was skipped quietly.
  c.storeChildren(Value("nose"));
  ASSERT_FALSE(runtime::Console::lines().empty());
  EXPECT_NE(runtime::Console::lines().front().find("[Code: 100]"), std::string::npos) << runtime::Console::lines().front();
}
