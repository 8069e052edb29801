/*
 * Places GameInfoUI and PlatformInfoUI components on a small document and checks the records they
 * leave in Globals, the lines they print and the way bad parameters end the run. Other tests write
 * to a GameInfo record directly to pin down its rules: a property takes one valid value, later
 * writes are ignored, and save_name needs game_name first. The exit handler of StartupFixture only
 * records the request, so code after a fatal error still runs here. Tests that loop over cases
 * therefore clear the shared state themselves.
 */
#include <gtest/gtest.h>

#include "game_engine/entity/Entity.h"
#include "game_engine/global/Globals.h"
#include "game_engine/global/StartupFixture.h"
#include "game_engine/info/GameInfo.h"
#include "game_engine/info/GameInfoUI.h"
#include "game_engine/info/PlatformInfo.h"
#include "game_engine/info/PlatformInfoUI.h"
#include "game_engine/main/DocumentBuilder.h"
#include "runtime/display/Stage.h"

using game_engine::global::Globals;
using game_engine::info::GameInfo;
using game_engine::info::GameInfoUI;
using game_engine::info::PlatformInfo;
using game_engine::info::PlatformInfoUI;
using runtime::Value;
using tests::startup::Placed;

namespace {

// The stage is a member because it has to outlive showComponents: a test compares it with the one
// stored in the record.
class GameInfoTest : public tests::startup::StartupFixture {
 protected:
  // A bare document entity holding the given components, on a fresh stage, one tick on.
  std::shared_ptr<game_engine::entity::Entity> showComponents(const std::vector<Placed>& frame1) {
    stage = runtime::Stage::create();
    auto document = tests::startup::placeDocument<game_engine::entity::Entity>(*stage, frame1);
    // The timeline has two frames, and the components are placed on the first only. Stopping
    // before the tick holds the document there, so the game clip of frame 2 does not turn up among
    // its children.
    document->stop();
    stage->tick();
    return document;
  }
  runtime::StagePtr stage;
};

const std::string kMsg = "[Engine] Message: ";

TEST_F(GameInfoTest, AValidComponentPrintsItsSettingsInOrderAndRegistersItsRecordLocked) {
  runtime::LoaderInfo::setUrl("https://games.example.org/dressup/game.html");
  auto document = showComponents({{&GameInfoUI::classInfo(), "info",
                                   {{"game_name", Value("Baby Name")},
                                    {"game_content", Value("cobrand")},
                                    {"portal", Value("pipsel")},
                                    {"tracking", Value(true)},
                                    {"save_name", Value("my_baby")}}}});
  // Lines appear in the order in which the component writes the record. The game name has to come
  // before the save name, because save_name refuses to be set without it. The dashes carry no
  // message prefix and precede the first accepted value.
  EXPECT_EQ(lines(), (std::vector<std::string>{"------------------------",
                                               kMsg + "Host URL: https://games.example.org/dressup/game.html",
                                               kMsg + "Game Name: Baby Name", kMsg + "Game Content: cobrand",
                                               kMsg + "Portal: pipsel", kMsg + "Tracking enabled: true",
                                               kMsg + "Save Name: my_baby"}));
  auto info = Globals::getInfo();
  ASSERT_NE(info, nullptr);
  // The component's word is translated on the way in: the portal reads back as the constant, while
  // the content kind reads back as the word.
  EXPECT_EQ(info->game_portal(), GameInfo::PORTAL_PIPSEL);
  EXPECT_EQ(info->game_content(), "cobrand");
  EXPECT_EQ(info->stage(), stage.get());
  EXPECT_TRUE(Globals::isLocked(Globals::GAME_INFO));
  EXPECT_FALSE(Globals::addObject(Value(runtime::make<GameInfo>()), Globals::GAME_INFO, true));
  EXPECT_EQ(document->numChildren(), 0) << "the component leaves once its siblings exist";
  EXPECT_EQ(Globals::getInfo(), info) << "the record outlives its component";
}

// Portal and content words must match exactly: glimo, one letter short of glimmo, is refused, and
// so is the name of a constant. The two game_name cases show that a missing name and an empty one
// are treated alike.
TEST_F(GameInfoTest, InvalidParametersAreFatalAndNameTheParameter) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, Value>> params;
    std::string parameter;
  };
  const std::vector<Case> cases = {
      {"no game name", {}, "game_name"},
      {"an empty game name", {{"game_name", Value("")}}, "game_name"},
      {"an unknown portal", {{"game_name", Value("G")}, {"portal", Value("glimo")}}, "portal"},
      {"a portal constant is not a component word", {{"game_name", Value("G")}, {"portal", Value("PORTAL_TOVU")}}, "portal"},
      {"an unknown content kind", {{"game_name", Value("G")}, {"game_content", Value("premium")}}, "game_content"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without the reset the registry could still hold what an earlier case left. Starting the
    // capture again has to drop the old lines, as one error is expected per case.
    Globals::reset();
    runtime::Console::startCapture();
    exit_requests.clear();
    runtime::ProgramExit::reset();  // each case a run of its own
    showComponents({{&GameInfoUI::classInfo(), "info", c.params}});
    // The first report stops the run: nothing later is reported.
    auto errors = linesWith(">>> Error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front(), ">>> Error [Type: Design] [Code: 103] Object of type "
                              "\"game_engine.info::GameInfoUI\" has a component parameter named \"" +
                                  c.parameter + "\" that has an invalid value.");
    ASSERT_FALSE(exit_requests.empty());
    EXPECT_EQ(exit_requests.front(), 1);
  }
}

TEST_F(GameInfoTest, UnsetSaveNameFallsBackToTheGameName) {
  showComponents({{&GameInfoUI::classInfo(), "info", {{"game_name", Value("Dress Up")}}}});
  EXPECT_EQ(Globals::getInfo()->save_name(), "Dress Up");
  EXPECT_EQ(linesWith("Save Name:"), std::vector<std::string>{kMsg + "Save Name: Dress Up"});
  EXPECT_EQ(linesWith("Portal:"), std::vector<std::string>{kMsg + "Portal: glimmo"}) << "the default portal";
  EXPECT_EQ(linesWith("Game Content:"), std::vector<std::string>{kMsg + "Game Content: simple"});
  EXPECT_EQ(linesWith("Tracking enabled:"), std::vector<std::string>{kMsg + "Tracking enabled: false"});
  EXPECT_TRUE(linesWith("Host URL:").empty()) << "an empty game address is left unset";
}

TEST_F(GameInfoTest, SaveNameBeforeGameNameIsAFatalDependency) {
  auto info = runtime::make<GameInfo>();
  info->save_name(Value("pic"));
  EXPECT_EQ(lines(), (std::vector<std::string>{">>> Error [Type: Internal] [Code: 5] Object of type "
                                               "game_engine.info::GameInfo expects a set parameter game_name prior to "
                                               "setting the parameter save_name.",
                                               "Forced program termination."}));
  EXPECT_EQ(exit_requests, std::vector<int>{1});
  EXPECT_EQ(info->save_name(), "");
}

// A valid value closes a property even when it is false: tracking(false) counts, so tracking(true)
// is ignored. An empty host_url does not count, so the next address is taken. An empty save_name
// does count: it stores the game name, First, and the write of later is then ignored.
TEST_F(GameInfoTest, EveryPropertyIsWrittenOnceAndLaterWritesAreSilent) {
  auto info = runtime::make<GameInfo>();
  std::vector<std::string> reported;
  info->invalid_param_func(runtime::fn([&](std::string name) { reported.push_back(name); }));
  info->invalid_param_func(runtime::fn([&](std::string) { reported.push_back("second function"); }));

  info->tracking(false);
  info->tracking(true);
  info->game_name(Value("First"));
  info->game_name(Value("Second"));
  info->game_name(Value(""));  // no report once the name is set
  info->game_portal(Value(GameInfo::PORTAL_TOVU));
  info->game_portal(Value(GameInfo::PORTAL_GLIMMO));
  info->game_content(Value(GameInfo::CONTENT_SIMPLE));
  info->game_content(Value(GameInfo::CONTENT_COBRAND));
  info->host_url(Value(""));
  info->host_url(Value("http://a.example.com/"));
  info->host_url(Value("http://b.example.com/"));
  info->save_name(Value(""));
  info->save_name(Value("later"));
  info->stage(Value("not a stage"));

  EXPECT_FALSE(info->tracking());
  EXPECT_EQ(info->game_name(), "First");
  EXPECT_EQ(info->game_portal(), GameInfo::PORTAL_TOVU);
  EXPECT_EQ(info->game_content(), "simple");
  EXPECT_EQ(info->host_url(), "http://a.example.com/");
  EXPECT_EQ(info->save_name(), "First");
  EXPECT_EQ(info->stage(), nullptr);
  EXPECT_TRUE(reported.empty());
  // Each property prints at the write that sets it, so the order is that of the calls and not a
  // fixed one. Of the fifteen writes above, six print a line, and the dashes make seven.
  EXPECT_EQ(lines(), (std::vector<std::string>{"------------------------", kMsg + "Tracking enabled: false",
                                               kMsg + "Game Name: First", kMsg + "Portal: tovu",
                                               kMsg + "Game Content: simple", kMsg + "Host URL: http://a.example.com/",
                                               kMsg + "Save Name: First"}));
}

TEST_F(GameInfoTest, InvalidWritesAreReportedByParameterNameAndLeaveThePropertyOpen) {
  auto info = runtime::make<GameInfo>();
  std::vector<std::string> reported;
  info->invalid_param_func(runtime::fn([&](std::string name) { reported.push_back(name); }));
  info->game_name(Value::null());
  // The report carries the component parameter's name, portal, and not the property's name,
  // game_portal.
  info->game_portal(Value::null());
  info->game_content(Value("simple"));  // the component's word, not the constant
  EXPECT_EQ(reported, (std::vector<std::string>{"game_name", "portal", "game_content"}));
  // A refused write does not use up the single one allowed, so a valid value is still taken
  // afterwards.
  info->game_portal(Value(GameInfo::PORTAL_GLIMMO));
  EXPECT_EQ(info->game_portal(), GameInfo::PORTAL_GLIMMO);
}

TEST_F(GameInfoTest, PortalsTakeTheirAddressesFromTheSettings) {
  // The fixture's settings source looks keys up in this map at the time of the question, so
  // filling it here is enough and nothing has to be installed.
  settings = {{"GAME_PORTAL_PIPSEL", "https://pipsel.test/"}, {"FACEBOOK_URL_PIPSEL", "https://fb.test/pipsel"},
              {"YOUTUBE_URL_PIPSEL", "https://yt.test/watch?v=1"}};
  auto pipsel = runtime::make<GameInfo>();
  pipsel->game_portal(Value(GameInfo::PORTAL_PIPSEL));
  EXPECT_EQ(pipsel->game_portal_url(), "https://pipsel.test/");
  EXPECT_EQ(pipsel->facebook_url(), "https://fb.test/pipsel");
  EXPECT_EQ(pipsel->youtube_url(), "https://yt.test/watch?v=1");

  settings.clear();
  auto glimmo = runtime::make<GameInfo>();
  glimmo->game_portal(Value(GameInfo::PORTAL_GLIMMO));
  EXPECT_EQ(glimmo->game_portal_url().back(), '/');
  EXPECT_TRUE(glimmo->has_youtube_url());
  auto tovu = runtime::make<GameInfo>();
  tovu->game_portal(Value(GameInfo::PORTAL_TOVU));
  EXPECT_NE(tovu->game_portal_url().back(), '/');
  EXPECT_FALSE(tovu->has_youtube_url()) << "tovu has no YouTube link";
  EXPECT_EQ(tovu->youtube_url(), "");
  EXPECT_FALSE(tovu->korvel_studios_url().empty());
}

TEST_F(GameInfoTest, PlatformComponentStoresAnyTextSilently) {
  struct Case {
    Value platform;
    bool web, mobile;
  };
  for (const auto& c : std::vector<Case>{{Value(), true, false},
                                         {Value("web"), true, false},
                                         {Value("mobile"), false, true},
                                         {Value("desktop"), false, false}}) {
    SCOPED_TRACE(c.platform.toString());
    // The first case locks PLATFORM_INFO, so without this reset the later ones would read its
    // record.
    Globals::reset();
    runtime::Console::startCapture();
    std::vector<std::pair<std::string, Value>> params;
    // An undefined platform stands for a component whose parameter was never set, so the parameter
    // is left out altogether; such a component counts as web.
    if (!c.platform.isUndefined()) params.emplace_back("platform", c.platform);
    showComponents({{&PlatformInfoUI::classInfo(), "platform", params}});
    auto platform = Globals::getPlatform();
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(platform->isWeb(), c.web);
    EXPECT_EQ(platform->isMobile(), c.mobile);
    if (c.platform.isText()) {
      EXPECT_EQ(platform->platform(), c.platform.toString());
    }
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(Globals::isLocked(Globals::PLATFORM_INFO));
  }
}

TEST_F(GameInfoTest, ASecondComponentOfTheSameKindLosesToTheFirst) {
  // documentTimeline numbers the components in list order, with id and depth 1 and 2. The first
  // one's record locks the entry, so the second cannot replace it and the platform stays mobile.
  showComponents({{&PlatformInfoUI::classInfo(), "first", {{"platform", Value("mobile")}}},
                  {&PlatformInfoUI::classInfo(), "second", {{"platform", Value("web")}}}});
  EXPECT_TRUE(Globals::getPlatform()->isMobile());
}

}  // namespace
