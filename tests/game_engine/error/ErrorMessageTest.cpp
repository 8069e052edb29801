/*
 * Checks the wording of the engine's errors, from single parts to whole sentences, and what
 * happens when one is reported. An error object holds a type, a code and the parts of its
 * sentence, and msg() puts them together on request. Making a concrete error prints nothing;
 * GameError::throwError() writes the sentence and a termination line and asks the program to end
 * with status 1. One run reports one fault, so tests that need a second report call
 * ProgramExit::reset() in between.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game_engine/error/EPSObjectClass.h"
#include "game_engine/error/EPSUnit.h"
#include "game_engine/error/ErrorAbstractClass.h"
#include "game_engine/error/ErrorInvalidComponentParameter.h"
#include "game_engine/error/ErrorInvalidLocation.h"
#include "game_engine/error/ErrorMethodIncompatibleParameters.h"
#include "game_engine/error/ErrorNoChildNamed.h"
#include "game_engine/error/ErrorNoChildNamedType.h"
#include "game_engine/error/ErrorNoChildType.h"
#include "game_engine/error/ErrorParamDependency.h"
#include "game_engine/error/ErrorSingleton.h"
#include "game_engine/error/ErrorTransmittedInvalidParameter.h"
#include "game_engine/error/ErrorUnitInvalidParameter.h"
#include "game_engine/error/GameError.h"
#include "game_engine/error/ConsoleAndExitFixture.h"
#include "runtime/display/Clip.h"
#include "runtime/timeline/Timeline.h"

namespace tests::fake {

// Neither a display node nor a clip, so it has no instance name and no frame. Errors asked to
// mention those fall back to its class.
class Widget : public runtime::Object {
  RT_OBJECT(Widget, runtime::Object)
};
// The one fake with a timeline, and so the one whose sentences can end in "on frame 3".
class Holder : public runtime::Clip {
  RT_OBJECT(Holder, runtime::Clip)
  Holder() = default;
  explicit Holder(std::shared_ptr<const runtime::Timeline> t) : runtime::Clip(std::move(t)) {}
};
// Can have an instance name but has no frames, so a request for the frame is left out of the
// sentence.
class Panel : public runtime::DisplayContainer {
  RT_OBJECT(Panel, runtime::DisplayContainer)
};
// Serves as the wanted child type and as the misplaced object of the location errors.
class Thing : public runtime::DisplayObject {
  RT_OBJECT(Thing, runtime::DisplayObject)
};

// The text given here becomes the first half of the names in the sentences, as in
// "tests.fake::Widget".
RT_REGISTER(Widget, "tests.fake")
RT_REGISTER(Holder, "tests.fake")
RT_REGISTER(Panel, "tests.fake")
RT_REGISTER(Thing, "tests.fake")

}  // namespace tests::fake

using namespace game_engine::error;
using tests::fake::Holder;
using tests::fake::Panel;
using tests::fake::Thing;
using tests::fake::Widget;

namespace {

// The errors take the wanted type as a pointer, null meaning that no type is asked for.
const runtime::Class* thingClass() { return &Thing::classInfo(); }

// A named clip of three frames standing on frame 3.
std::shared_ptr<Holder> holderOnFrame3(const std::string& name = "box") {
  // Frame 3 is not where a clip starts, so a 3 in a sentence must have been read from this clip.
  auto holder = runtime::make<Holder>(runtime::TimelineBuilder(3).build());
  holder->setName(name);
  holder->gotoAndStop(3);
  return holder;
}

std::shared_ptr<Panel> namedPanel() {
  auto panel = runtime::make<Panel>();
  panel->setName("panel");
  return panel;
}

// `make` is a function, so each error is built inside the loop while its label is in force. `type`
// and `code` are also compared as fields, apart from their place in the sentence.
struct SentenceCase {
  std::string label;
  std::function<std::shared_ptr<ErrorMessage>()> make;
  std::string type;
  uint32_t code;
  std::string sentence;
};

}  // namespace

// For the missing-child errors the last two flags choose between instance name and class, and
// whether the frame is added. Either one is dropped quietly when the parent cannot supply it: the
// widget with both flags set still reads "Object of type". An empty instance name is different,
// since a panel does have a name; it is printed as "". The parameter-dependency and location
// sentences put no quotes around class names, and a missing parent shows as null.
TEST(ErrorSentences, EveryErrorClassComposesItsSentence) {
  const auto widget = runtime::make<Widget>();
  const std::vector<SentenceCase> cases = {
      {"abstract", [&] { return runtime::make<ErrorAbstractClass>(widget); }, "Internal", 1,
       R"(>>> Error [Type: Internal] [Code: 1] Class "tests.fake::Widget" is abstract and thus cannot be directly instantiated.)"},
      {"singleton", [&] { return runtime::make<ErrorSingleton>(widget); }, "Internal", 2,
       R"(>>> Error [Type: Internal] [Code: 2] Class "tests.fake::Widget" implements singleton and thus cannot be directly instantiated.)"},
      {"incompatible parameters",
       [&] { return runtime::make<ErrorMethodIncompatibleParameters>(widget, "replaceChild"); }, "Internal", 3,
       R"(>>> Error [Type: Internal] [Code: 3] Class "tests.fake::Widget" has a method named "replaceChild" that received incompatible parameters.)"},
      {"transmitted invalid parameter",
       [&] { return runtime::make<ErrorTransmittedInvalidParameter>(widget, "select"); }, "Internal", 4,
       R"(>>> Error [Type: Internal] [Code: 4] Object of type "tests.fake::Widget" transmitted a parameter named "select" that has an invalid value.)"},
      {"parameter dependency, no quotes",
       [&] { return runtime::make<ErrorParamDependency>(widget, "game_name", "save_name"); }, "Internal", 5,
       R"(>>> Error [Type: Internal] [Code: 5] Object of type tests.fake::Widget expects a set parameter game_name prior to setting the parameter save_name.)"},
      {"no child named, by class", [&] { return runtime::make<ErrorNoChildNamed>(holderOnFrame3(), "bar"); },
       "Design", 100,
       R"(>>> Error [Type: Design] [Code: 100] Object of type "tests.fake::Holder" expects a child named "bar".)"},
      {"no child named, by name on frame",
       [&] { return runtime::make<ErrorNoChildNamed>(holderOnFrame3(), "bar", true, true); }, "Design", 100,
       R"(>>> Error [Type: Design] [Code: 100] Object named "box" expects a child named "bar" on frame 3.)"},
      {"no child named, parent neither node nor clip",
       [&] { return runtime::make<ErrorNoChildNamed>(widget, "bar", true, true); }, "Design", 100,
       R"(>>> Error [Type: Design] [Code: 100] Object of type "tests.fake::Widget" expects a child named "bar".)"},
      {"no child named, parent without instance name",
       [&] { return runtime::make<ErrorNoChildNamed>(runtime::make<Panel>(), "bar", true); }, "Design", 100,
       R"(>>> Error [Type: Design] [Code: 100] Object named "" expects a child named "bar".)"},
      {"no child type, clip without on_frame",
       [&] { return runtime::make<ErrorNoChildType>(holderOnFrame3(), thingClass()); }, "Design", 101,
       R"(>>> Error [Type: Design] [Code: 101] Object of type "tests.fake::Holder" expects a child with type "tests.fake::Thing".)"},
      {"no child type, named container that is no clip",
       [&] { return runtime::make<ErrorNoChildType>(namedPanel(), thingClass(), true, true); }, "Design", 101,
       R"(>>> Error [Type: Design] [Code: 101] Object named "panel" expects a child with type "tests.fake::Thing".)"},
      {"no child named with type, on frame",
       [&] { return runtime::make<ErrorNoChildNamedType>(holderOnFrame3(), "bar", thingClass(), false, true); },
       "Design", 102,
       R"(>>> Error [Type: Design] [Code: 102] Object of type "tests.fake::Holder" expects a child named "bar" and with type "tests.fake::Thing" on frame 3.)"},
      {"no child named with type, by name",
       [&] { return runtime::make<ErrorNoChildNamedType>(holderOnFrame3(), "bar", thingClass(), true); },
       "Design", 102,
       R"(>>> Error [Type: Design] [Code: 102] Object named "box" expects a child named "bar" and with type "tests.fake::Thing".)"},
      {"invalid component parameter",
       [&] { return runtime::make<ErrorInvalidComponentParameter>(widget, "portal"); }, "Design", 103,
       R"(>>> Error [Type: Design] [Code: 103] Object of type "tests.fake::Widget" has a component parameter named "portal" that has an invalid value.)"},
      {"unit invalid parameter",
       [&] { return runtime::make<ErrorUnitInvalidParameter>(holderOnFrame3(), "next_frame"); }, "Design", 104,
       R"(>>> Error [Type: Design] [Code: 104] Unit of type "tests.fake::Holder" has a component parameter named "next_frame" that has an invalid value.)"},
      {"invalid location",
       [&] {
         // `holder` is a local, so the error is made while the parent is certainly there; msg() is
         // called later, after this lambda has returned.
         auto holder = holderOnFrame3("menu");
         auto thing = runtime::make<Thing>();
         holder->addChild(thing);
         return runtime::make<ErrorInvalidLocation>(thing);
       },
       "Design", 107,
       R"(>>> Error [Type: Design] [Code: 107] Object of type tests.fake::Thing has an invalid location. Parent info [ type : tests.fake::Holder , name : menu ].)"},
      {"invalid location without parent", [&] { return runtime::make<ErrorInvalidLocation>(runtime::make<Thing>()); },
       "Design", 107,
       R"(>>> Error [Type: Design] [Code: 107] Object of type tests.fake::Thing has an invalid location. Parent info [ type : null , name : null ].)"},
  };
  for (const SentenceCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Held through the base type, so the sentence comes from whatever the concrete class set up.
    std::shared_ptr<ErrorMessage> error = c.make();
    EXPECT_EQ(error->type, c.type);
    EXPECT_EQ(error->code, c.code);
    EXPECT_EQ(error->msg(), c.sentence);
  }
}

namespace {

// The class of that qualified name: the real one when the program has it, else a stand-in
// that only carries the name.
const runtime::Class& classNamed(const std::string& qualified_name) {
  // The new class derives from Clip, so objects made to carry its name can still be treated as
  // clips.
  return runtime::Class::define(qualified_name, &runtime::Clip::classInfo(), nullptr);
}

}  // namespace

TEST(ErrorSentences, MissingInformationComponentOfTheDocument) {
  auto document = runtime::make<runtime::Clip>();
  // From here on the plain clip answers to the name of Main, which is the name the sentence shows.
  // It has not been moved, so it stands on frame 1.
  classNamed("game_engine.main::Main").prepare(*document);
  const runtime::Class& info_class = classNamed("game_engine.info::PlatformInfoUI");
  auto error = runtime::make<ErrorNoChildType>(document, &info_class, false, true);
  EXPECT_EQ(error->msg(),
            R"(>>> Error [Type: Design] [Code: 101] Object of type "game_engine.main::Main" expects a child with type "game_engine.info::PlatformInfoUI" on frame 1.)");
}

// Parts that follow the subject bring their own leading space, and an empty part gives no text at
// all. They can thus be joined without separators: `Object of type "X"`, ` expects a child`, `
// named "bar"` and ` on frame 3` read as one sentence.
TEST(ErrorParts, EachPartGivesItsPiece) {
  const auto widget = runtime::make<Widget>();
  const auto holder = holderOnFrame3();
  struct PartCase {
    std::string label;
    std::shared_ptr<ErrorPart> part;
    std::string text;
  };
  // Several cases set two options at once to settle which one wins. With both flags of the subject
  // on, a node is shown by name, and an object that is no node becomes "Object of type", not
  // "Class". An exact name hides the contained one, a type is added to either, and a given info
  // text hides the frame.
  const std::vector<PartCase> cases = {
      {"subject by class", std::make_shared<EPSObjectClass>(widget), R"(Object of type "tests.fake::Widget")"},
      {"subject as class", std::make_shared<EPSObjectClass>(holder, false, true), R"(Class "tests.fake::Holder")"},
      {"subject by name", std::make_shared<EPSObjectClass>(holder, true, true), R"(Object named "box")"},
      {"subject by name, not a node", std::make_shared<EPSObjectClass>(widget, true, true),
       R"(Object of type "tests.fake::Widget")"},
      {"unit", std::make_shared<EPSUnit>(holder), R"(Unit of type "tests.fake::Holder")"},
      {"verb alone", std::make_shared<ErrorPartAction>(ErrorPartAction::VERB_IS_ABSTRACT), " is abstract"},
      {"verb and complement", std::make_shared<ErrorPartAction>(ErrorPartAction::VERB_EXPECTS, ErrorPartAction::COMP_CHILD),
       " expects a child"},
      {"no properties", std::make_shared<ErrorPartProperties>(), ""},
      {"name wins over contained name", std::make_shared<ErrorPartProperties>("btn", "item"), R"( named "btn")"},
      {"contained name", std::make_shared<ErrorPartProperties>("", "item"), R"( containing string "item" in its name)"},
      {"contained name and type", std::make_shared<ErrorPartProperties>("", "item", thingClass()),
       R"( containing string "item" in its name and with type "tests.fake::Thing")"},
      {"type alone", std::make_shared<ErrorPartProperties>("", "", thingClass()), R"( with type "tests.fake::Thing")"},
      {"info wins over frame", std::make_shared<ErrorPartAdditional>(ErrorPartAdditional::INVALID_VALUE, holder),
       " that has an invalid value"},
      {"frame", std::make_shared<ErrorPartAdditional>("", holder), " on frame 3"},
      {"nothing additional", std::make_shared<ErrorPartAdditional>(), ""},
  };
  for (const PartCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.part->msg(), c.text);
  }
}

// The error is made on frame 3 and the clip then moves to 2. The sentence says 2, so the error
// keeps hold of the clip and not of a frame number.
TEST(ErrorSentences, TheFrameIsReadWhenTheMessageIsComposed) {
  auto holder = holderOnFrame3();
  auto error = runtime::make<ErrorNoChildNamed>(holder, "bar", false, true);
  holder->gotoAndStop(2);
  EXPECT_EQ(error->msg(),
            R"(>>> Error [Type: Design] [Code: 100] Object of type "tests.fake::Holder" expects a child named "bar" on frame 2.)");
}

using GameErrorReport = tests::error::ConsoleAndExitFixture;

TEST_F(GameErrorReport, PrintsTheSentenceThenTheTerminationLineAndEndsAsAFailureAtOnce) {
  const double before = runtime::Clock::now();
  // The temporary pointer keeps the error alive until the call returns. It does return here,
  // because the fixture's handler merely records the status.
  GameError::throwError(*runtime::make<ErrorSingleton>(runtime::make<Widget>()));
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         R"(>>> Error [Type: Internal] [Code: 2] Class "tests.fake::Widget" implements singleton and thus cannot be directly instantiated.)",
                         "Forced program termination."}));
  EXPECT_EQ(exit_requests, (std::vector<int>{1}));
  // No wait on the frame thread: the clock has not moved.
  EXPECT_EQ(runtime::Clock::now(), before);
}

// Where the platform lets the program go on (a page, the content check), what fails after the
// stop is a consequence of the first fault: the first sentence is the one that stays.
TEST_F(GameErrorReport, AFaultAfterTheStopOfTheRunIsNotReportedAgain) {
  GameError::throwError(*runtime::make<ErrorSingleton>(runtime::make<Widget>()));
  // The run is already stopping, so this second fault adds neither lines nor another exit request.
  GameError::throwError(*runtime::make<ErrorAbstractClass>(runtime::make<Widget>()));
  // An ASSERT, because the next line reads the first entry and needs it to exist.
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_NE(lines()[0].find("[Code: 2]"), std::string::npos) << lines()[0];
  EXPECT_EQ(exit_requests, (std::vector<int>{1}));
  // A fresh run reports again.
  runtime::ProgramExit::reset();
  // Each report writes two lines, so after the reset the count goes from 2 to 4 and a second
  // status 1 is recorded.
  GameError::throwError(*runtime::make<ErrorAbstractClass>(runtime::make<Widget>()));
  EXPECT_EQ(lines().size(), 4u);
  EXPECT_EQ(exit_requests, (std::vector<int>{1, 1}));
}

TEST_F(GameErrorReport, MakingTheBaseClassItselfReportsItAbstract) {
  const std::string expected =
      R"(>>> Error [Type: Internal] [Code: 1] Class "game_engine.error::ErrorMessage" is abstract and thus cannot be directly instantiated.)";
  // The result is dropped on purpose: making the object is what triggers the report, with no
  // throwError() in the test.
  runtime::make<ErrorMessage>();
  runtime::ProgramExit::reset();  // a second run
  // The second way to make an object goes through the class looked up by name, and it must lead to
  // the same report. Without the reset above, that report would be swallowed as a later fault of
  // the same run.
  const runtime::Class* base = runtime::Class::forName("game_engine.error::ErrorMessage");
  ASSERT_NE(base, nullptr);
  base->create();
  EXPECT_EQ(lines(), (std::vector<std::string>{expected, "Forced program termination.", expected,
                                               "Forced program termination."}));
  EXPECT_EQ(exit_requests, (std::vector<int>{1, 1}));
}

// The counterpart of the test above: the check for the abstract base must not fire when a subclass
// is made, and an error stays silent until it is passed to throwError().
TEST_F(GameErrorReport, MakingASubclassReportsNothing) {
  runtime::make<ErrorNoChildNamed>(runtime::make<Widget>(), "bar");
  runtime::make<ErrorParamDependency>(runtime::make<Widget>(), "a", "b");
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(exit_requests.empty());
}
