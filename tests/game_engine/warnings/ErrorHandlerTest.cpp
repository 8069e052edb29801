#include <gtest/gtest.h>

#include "game_engine/entity/Container.h"
#include "game_engine/entity/Entity.h"
#include "game_engine/global/StartupFixture.h"
#include "game_engine/warnings/ErrorHandler.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Shape.h"

using game_engine::warnings::ErrorHandler;

namespace error_handler_test {

// Registered under "tests.lookups", so reports call it "tests.lookups::Part"; renaming either half
// changes the expected texts below.
class Part : public runtime::Clip {
  RT_OBJECT(Part, runtime::Clip)
};
RT_REGISTER(Part, "tests.lookups")

class SpecialPart : public Part {
  RT_OBJECT(SpecialPart, Part)
};
RT_REGISTER(SpecialPart, "tests.lookups")

class Holder : public runtime::Clip {
  RT_OBJECT(Holder, runtime::Clip)
};
RT_REGISTER(Holder, "tests.lookups")

class ErrorHandlerTest : public tests::startup::StartupFixture {
 protected:
  // The order of the children matters: "part", "special" and "zone_2" all count as Part, and the
  // type lookup must return the one added first. The shape before them shows that a child of
  // another type is passed over.
  void SetUp() override {
    StartupFixture::SetUp();
    holder = runtime::make<Holder>();
    holder->setName("holder");
    add<runtime::Shape>("plain");
    first_part = add<Part>("part");
    add<SpecialPart>("special");
    // One case asks for "zone" in vain, so a lookup that matched prefixes would find this child
    // and fail.
    add<Part>("zone_2");
  }
  template <class T>
  std::shared_ptr<T> add(const std::string& name) {
    auto node = runtime::make<T>();
    node->setName(name);
    holder->addChild(node);
    return node;
  }

  std::shared_ptr<Holder> holder;
  std::shared_ptr<Part> first_part;
};

const std::string kTermination = "Forced program termination.";

TEST_F(ErrorHandlerTest, NamedLookupsReportMissingOrMistypedChildren) {
  struct Case {
    const char* what;
    std::string name;
    const runtime::Class* type;
    bool parent_name, on_frame;
    bool found;
    std::vector<std::string> errors;  // the error lines, in order
  };
  const std::string by_type = "Object of type \"tests.lookups::Holder\"";
  const std::vector<Case> cases = {
      {"exact name, no type", "part", nullptr, false, false, true, {}},
      {"exact name, matching type", "part", &Part::classInfo(), false, false, true, {}},
      {"a subclass is of the type", "special", &Part::classInfo(), false, false, true, {}},
      {"a name part is not the name", "zone", nullptr, false, false, false,
       {">>> Error [Type: Design] [Code: 100] " + by_type + " expects a child named \"zone\"."}},
      {"missing, named by the parent's name, on its frame", "nose", nullptr, true, true, false,
       {">>> Error [Type: Design] [Code: 100] Object named \"holder\" expects a child named \"nose\" on frame 1."}},
      {"present with another type", "plain", &Part::classInfo(), false, false, false,
       {">>> Error [Type: Design] [Code: 102] " + by_type +
        " expects a child named \"plain\" and with type \"tests.lookups::Part\"."}},
      // Where the platform lets the program go on, the lookup ends with its one report.
      {"missing with a type: one report, 100", "nose", &SpecialPart::classInfo(), false, true, false,
       {">>> Error [Type: Design] [Code: 100] " + by_type + " expects a child named \"nose\" on frame 1."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    runtime::Console::startCapture();
    runtime::ProgramExit::reset();  // each case a run of its own
    exit_requests.clear();
    auto child = ErrorHandler::getChildByName(*holder, c.name, c.type, c.parent_name, c.on_frame);
    EXPECT_EQ(child != nullptr, c.found);
    if (child) {
      EXPECT_EQ(child->name(), c.name);
    }
    std::vector<std::string> expected;
    for (const auto& e : c.errors) {
      expected.push_back(e);
      expected.push_back(kTermination);
    }
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(exit_requests, std::vector<int>(c.errors.size(), 1)) << "each fatal report asks for exit status 1";
  }
}

TEST_F(ErrorHandlerTest, TypeLookupFindsTheChildNearestTheBack) {
  auto found = ErrorHandler::getChildByType(*holder, Part::classInfo());
  EXPECT_EQ(found, first_part);
  // "part" lies further back but is not a SpecialPart, so the search must pass over it.
  EXPECT_EQ(ErrorHandler::getChildByType<SpecialPart>(*holder)->name(), "special");
  EXPECT_TRUE(lines().empty());
}

TEST_F(ErrorHandlerTest, MissingTypeReportsCode101AndAnswersNull) {
  auto empty = runtime::make<Holder>();
  EXPECT_EQ(ErrorHandler::getChildByType(*empty, Part::classInfo(), false, true), nullptr);
  runtime::ProgramExit::reset();  // a second run
  EXPECT_EQ(ErrorHandler::getChildByType(*empty, Part::classInfo()), nullptr);
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         ">>> Error [Type: Design] [Code: 101] Object of type \"tests.lookups::Holder\" expects a child "
                         "with type \"tests.lookups::Part\" on frame 1.",
                         kTermination,
                         ">>> Error [Type: Design] [Code: 101] Object of type \"tests.lookups::Holder\" expects a child "
                         "with type \"tests.lookups::Part\".",
                         kTermination}));
}

TEST_F(ErrorHandlerTest, AbstractCheckReportsOnlyTheClassItself) {
  // The test is for the exact class: a SpecialPart is also a Part yet passes, while a Part itself
  // is reported.
  ErrorHandler::checkAbstract(*runtime::make<SpecialPart>(), Part::classInfo());
  EXPECT_TRUE(lines().empty()) << "a subclass passes";
  ErrorHandler::checkAbstract(*first_part, Part::classInfo());
  EXPECT_EQ(lines(), (std::vector<std::string>{">>> Error [Type: Internal] [Code: 1] Class \"tests.lookups::Part\" is "
                                               "abstract and thus cannot be directly instantiated.",
                                               kTermination}));
  EXPECT_EQ(exit_requests, std::vector<int>{1});
}

}  // namespace error_handler_test

namespace error_handler_test {

// Gives storeChildren an entity with four named children, plus a part without a parent. Accepted
// children end up in the container's map under their own names.
class StoreChildrenTest : public tests::startup::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    owner = runtime::make<game_engine::entity::Entity>();
    owner->setName("owner");
    for (const char* name : {"a", "b", "c"}) {
      auto part = runtime::make<Part>();
      part->setName(name);
      owner->addChild(part);
    }
    auto shape = runtime::make<runtime::Shape>();
    shape->setName("shape");
    owner->addChild(shape);
    stranger = runtime::make<Part>();
    stranger->setName("stranger");
  }
  runtime::Value list(runtime::ValueList values) { return runtime::Value::array(std::move(values)); }

  std::shared_ptr<game_engine::entity::Entity> owner;
  std::shared_ptr<Part> stranger;
};

TEST_F(StoreChildrenTest, StoresNamedAndGivenChildrenFromNestedLists) {
  auto& container = *owner->container;
  runtime::Value b = runtime::Value(owner->getChildByName("b"));
  // Depth first: "a", then b itself, then "shape" inside a nested list, a child of another
  // parent, and "a" again (no gain).
  int gained = container.storeChildren(list({runtime::Value("a"), list({b, list({runtime::Value("shape")})}), runtime::Value(stranger),
                       runtime::Value("a")}));
  EXPECT_EQ(gained, 3);
  EXPECT_EQ(container.children.size(), 3u);
  EXPECT_EQ(container.children.count("stranger"), 0u);
  EXPECT_EQ(container.children.at("b"), owner->getChildByName("b"));
  EXPECT_TRUE(lines().empty());
}

TEST_F(StoreChildrenTest, AClassSkipsChildrenOfOtherTypes) {
  int gained = owner->container->storeChildren(list({runtime::Value("shape"), runtime::Value("c")}),
                                           &Part::classInfo());
  EXPECT_EQ(gained, 1);
  EXPECT_EQ(owner->container->children.count("c"), 1u);
}

TEST_F(StoreChildrenTest, AMissingNameIsFatal) {
  EXPECT_EQ(owner->container->storeChildren(runtime::Value("nose")), 0);
  EXPECT_EQ(lines().front(), ">>> Error [Type: Design] [Code: 100] Object of type \"game_engine.entity::Entity\" expects "
                             "a child named \"nose\".");
  EXPECT_EQ(exit_requests, std::vector<int>{1});
}

}  // namespace error_handler_test
