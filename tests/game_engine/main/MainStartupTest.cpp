/*
 * Starts a small game document and checks what start-up prints, sends and shows. The helpers
 * describe components to place on frame 1, and start puts them on a new stage under a Main.
 * Construction prints the opening lines and checks for the platform component; the first tick does
 * the rest, reading the game information, setting up tracking and the click logger, and moving on
 * to the game frame. Services, settings and the page address must therefore be in place before
 * start is called. Results are read from the captured console lines, the recorded posts and exit
 * requests, and the Globals records.
 */
#include <gtest/gtest.h>

#include "game_engine/global/Globals.h"
#include "game_engine/global/StartupFixture.h"
#include "game_engine/info/GameInfo.h"
#include "game_engine/info/GameInfoUI.h"
#include "game_engine/info/PlatformInfoUI.h"
#include "game_engine/log/Logger.h"
#include "game_engine/main/DocumentBuilder.h"
#include "game_engine/main/Main.h"
#include "game_engine/tracking/GameDistributionInfo.h"
#include "game_engine/tracking/GameDistributionUI.h"
#include "runtime/net/OfflineHttpClient.h"

using game_engine::global::Globals;
using game_engine::info::GameInfoUI;
using game_engine::info::PlatformInfoUI;
using game_engine::main::Main;
using game_engine::tracking::GameDistributionUI;
using runtime::Value;
using tests::startup::Placed;

namespace {

const std::string kMsg = "[Engine] Message: ";

// The text is passed on as it is. Only "web" brings the demands for game information and adverts;
// "mobile" and unknown texts such as "desktop" do not.
Placed platform(const std::string& kind = "web") { return {&PlatformInfoUI::classInfo(), "platform", {{"platform", Value(kind)}}}; }
// The portal decides which advert account is used, and tracking decides whether the web start-up
// also demands the advert component.
Placed game(bool tracking, const std::string& portal = "glimmo") {
  return {&GameInfoUI::classInfo(),
          "game_info",
          {{"game_name", Value("Baby Care")}, {"portal", Value(portal)}, {"tracking", Value(tracking)}}};
}
// An empty gid still places the component, so start-up finds it but the adverts do not begin.
Placed adverts(const std::string& gid = "a1b2c3d4e5f6") {
  return {&GameDistributionUI::classInfo(), "gd", {{"gid", Value(gid)}}};
}
// A plain clip without parameters: its name alone makes start-up treat it as a preloader.
Placed preloaderNamed(const std::string& name) { return {&runtime::Clip::classInfo(), name}; }

// Holds the stage and the offline HTTP client, so that tests can drive ticks and read what was
// posted after start-up has run.
class MainStartupTest : public tests::startup::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    http = std::make_shared<runtime::net::OfflineHttpClient>();
    auto& services = runtime::services::Services::current();
    services.http = http;
    // The advert client is given the page address separately from LoaderInfo below; a test that
    // changes one for a local run has to change the other too.
    services.adverts = std::make_shared<runtime::net::AdvertClient>("https://games.example.org/baby/index.html");
    // The two account identifiers differ in their endings, g1 and o1, so a printed line shows
    // which one was picked. The domain entry is what the page's host is compared with when
    // deciding on the click logger.
    settings = {{"GAME_PORTAL_GLIMMO", "https://www.glimmo.com/"},
                {"GA_COLLECTOR_URL", "http://collector.test/collect"},
                {"GA_PROPERTY_ID", "UA-1234567-01"},
                {"GD_ACCOUNT_ID_GLIMMO", "11111111-2222-3333-4444-555555555555-g1"},
                {"GD_ACCOUNT_ID_OTHER", "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE-o1"},
                {"OUR_DOMAIN_URL", "korvelstudios.com"},
                {"LOGGER_SCRIPT_URL", "https://log.korvelstudios.com/logging/log_script.php"}};
    runtime::LoaderInfo::setUrl("https://games.example.org/baby/index.html");
  }
  // Returns before any tick, which lets a test look at the document between its construction and
  // the rest of start-up.
  std::shared_ptr<Main> start(const std::vector<Placed>& frame1) {
    stage = runtime::Stage::create();  // its ticks drive the installed services
    auto main = tests::startup::placeDocument<Main>(*stage, frame1);
    return main;
  }
  // Gives one entry per post to exactly this address, so the size of the result is the number of
  // posts.
  std::vector<std::string> postsTo(const std::string& url) const {
    std::vector<std::string> found;
    for (const auto& p : http->posts())
      if (p.url == url) found.push_back(p.url);
    return found;
  }

  runtime::StagePtr stage;
  std::shared_ptr<runtime::net::OfflineHttpClient> http;
};

TEST_F(MainStartupTest, StartUpOnTheWebPrintsItsLinesInOrder) {
  auto main = start({platform(), game(true), adverts()});
  // Before the first tick only the two construction lines are out; nothing about the game or the
  // tracking has been printed.
  EXPECT_EQ(lines(), (std::vector<std::string>{"------------------------", kMsg + "Engine document class set"}));
  stage->tick();
  // The whole list is compared, so a missing, extra or reordered line fails. The game is given no
  // save name of its own and the line shows the game name; the analytics line carries only the
  // host part of the page address. "Tracking initialized" has to come after both trackers have
  // reported.
  EXPECT_EQ(lines(),
            (std::vector<std::string>{
                "------------------------",
                kMsg + "Engine document class set",
                kMsg + "Host URL: https://games.example.org/baby/index.html",
                kMsg + "Game Name: Baby Care",
                kMsg + "Game Content: simple",
                kMsg + "Portal: glimmo",
                kMsg + "Tracking enabled: true",
                kMsg + "Save Name: Baby Care",
                "[GoogleAnalytics] Message: Tracked : [ https://www.glimmo.com/ , Baby Care , games.example.org ]",
                "[GameDistribution] Message: Tracked : [ a1b2c3d4e5f6 , 11111111-2222-3333-4444-555555555555-g1 , "
                "[object Main] ]",
                kMsg + "Tracking initialized",
            }));
  EXPECT_TRUE(main->trackingDone());
  EXPECT_TRUE(exit_requests.empty());
  EXPECT_EQ(postsTo("http://collector.test/collect").size(), 1u);
  EXPECT_FALSE(stage->showDefaultContextMenu);
  EXPECT_FALSE(stage->tabChildrenEnabled);
}

TEST_F(MainStartupTest, WithoutAPlatformComponentTheConstructionIsFatal) {
  // There is no tick in this test: the missing platform is reported while the document is being
  // constructed.
  start({game(false)});
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "------------------------",
                         kMsg + "Engine document class set",
                         ">>> Error [Type: Design] [Code: 101] Object of type \"game_engine.main::Main\" expects a "
                         "child with type \"game_engine.info::PlatformInfoUI\" on frame 1.",
                         "Forced program termination.",
                     }));
  // The exit request is recorded rather than carried out, which is why the test can go on to check
  // its code.
  EXPECT_EQ(exit_requests, std::vector<int>{1});
}

TEST_F(MainStartupTest, RequiredComponentsDependOnThePlatformAndTracking) {
  struct Case {
    const char* what;
    std::vector<Placed> frame1;
    std::string missing;  // the class a fatal report names; empty: none
    bool tracking_started;
  };
  // The rows change one thing at a time. On the web, game information is needed first, and
  // tracking then adds the need for the advert component; away from the web neither is demanded,
  // and tracking stays off even when the game asks for it.
  const std::vector<Case> cases = {
      {"web needs the game information", {platform("web")}, "game_engine.info::GameInfoUI", false},
      {"web with tracking needs the advert component", {platform("web"), game(true)},
       "game_engine.tracking::GameDistributionUI", false},
      {"web without tracking needs no advert component", {platform("web"), game(false)}, "", false},
      {"mobile needs neither", {platform("mobile")}, "", false},
      {"mobile with tracking on starts no tracking", {platform("mobile"), game(true)}, "", false},
      {"another platform text counts as not on the web", {platform("desktop"), game(true)}, "", false},
      {"web with everything", {platform("web"), game(true), adverts()}, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Records left by the previous case would otherwise still be found, and a missing component
    // could go unnoticed.
    Globals::reset();
    http->poll();
    // A new capture keeps the previous case's error lines out of this one.
    runtime::Console::startCapture();
    exit_requests.clear();
    runtime::ProgramExit::reset();  // each case a run of its own
    // The HTTP client lives through the whole loop and its posts add up, so each case counts only
    // the difference.
    const std::size_t posts_before = http->posts().size();
    auto main = start(c.frame1);
    stage->tick();
    auto errors = linesWith(">>> Error");
    if (c.missing.empty()) {
      EXPECT_TRUE(errors.empty());
    } else {
      // Fatal on purpose, since front() on an empty list is undefined. Only the first report is
      // compared; later ones do not matter here.
      ASSERT_FALSE(errors.empty());
      EXPECT_EQ(errors.front(), ">>> Error [Type: Design] [Code: 101] Object of type \"game_engine.main::Main\" expects "
                                "a child with type \"" + c.missing + "\" on frame 1.");
    }
    EXPECT_EQ(main->trackingDone(), c.tracking_started);
    EXPECT_EQ(linesWith("Tracking initialized").size(), c.tracking_started ? 1u : 0u);
    EXPECT_EQ(http->posts().size() - posts_before, c.tracking_started ? 1u : 0u) << "analytics only when tracking runs";
  }
}

TEST_F(MainStartupTest, WithoutAPreloaderTheGameFrameShowsAtTheFirstTick) {
  auto main = start({platform(), game(false)});
  // Placing the document does not move it; the change to frame 2 belongs to the first tick.
  EXPECT_EQ(main->currentFrame(), 1);
  stage->tick();
  EXPECT_EQ(main->currentFrame(), 2);
  // The platform and game components sat on frame 1, so on frame 2 the game is the only child.
  ASSERT_EQ(main->numChildren(), 1);
  EXPECT_EQ(main->getChildAt(0)->name(), "game");
  stage->tick();
  stage->tick();
  EXPECT_EQ(main->currentFrame(), 2) << "the document stays on the game frame";
}

TEST_F(MainStartupTest, APreloaderKeepsTheFirstFrame) {
  // The second name shows that the word may stand inside a longer name.
  for (const std::string name : {"preloader", "my_preloader_2"}) {
    SCOPED_TRACE(name);
    Globals::reset();
    auto main = start({platform(), game(false), preloaderNamed(name)});
    stage->tick();
    stage->tick();
    // Two ticks have passed, and the same document without a preloader would be on frame 2 after
    // one.
    EXPECT_EQ(main->currentFrame(), 1);
    ASSERT_EQ(main->numChildren(), 1) << "the information components have left";
    EXPECT_EQ(main->getChildAt(0)->name(), name);
    // The components are gone from the display, but what they registered in Globals outlives them.
    EXPECT_NE(Globals::getInfo(), nullptr) << "their records stay";
    EXPECT_NE(Globals::getPlatform(), nullptr);
  }
}

TEST_F(MainStartupTest, TheClickLoggerExistsOnlyAwayFromTheStudiosOwnSite) {
  struct Case {
    std::string host;
    std::string kind;
    bool logger;
  };
  // The bare domain and its www host both count as the studio's own site, over http and https
  // alike. A local server and a file address do not, so they get a logger, and the platform kind
  // makes no difference.
  const std::vector<Case> cases = {
      {"https://games.example.org/baby/index.html", "web", true},
      {"https://games.example.org/baby/index.html", "mobile", true},
      {"https://www.korvelstudios.com/games/baby.html", "web", false},
      {"http://korvelstudios.com/", "mobile", false},
      {"http://localhost/baby.html", "web", true},
      {"file:///home/player/content/library.json", "web", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host + " " + c.kind);
    Globals::reset();
    // The address has to change before start, because start-up reads it to decide on the logger.
    runtime::LoaderInfo::setUrl(c.host);
    start({platform(c.kind), game(false)});
    stage->tick();
    auto logger = Globals::getLogger();
    EXPECT_EQ(logger != nullptr, c.logger);
    if (logger) {
      EXPECT_EQ(logger->gameName(), "Baby Care");
      // The logger receives the full page address, not just the host that was compared.
      EXPECT_EQ(logger->domainUrl(), c.host);
      EXPECT_EQ(logger->scriptUrl(), "https://log.korvelstudios.com/logging/log_script.php");
      EXPECT_TRUE(Globals::isLocked(Globals::LOGGER));
    }
  }
}

TEST_F(MainStartupTest, BannersPauseAndResumeTheGame) {
  start({platform(), game(true), adverts()});
  stage->tick();
  // Drops the start-up lines, so the exact comparison below sees only what the banners cause.
  runtime::Console::startCapture();
  auto client = runtime::services::Services::current().adverts;
  // Both events are raised before the tick, and they must still arrive in the order they were
  // raised: pause first, then resume.
  client->raise(runtime::net::AdvertEvent::BannerStarted);
  client->raise(runtime::net::AdvertEvent::BannerClosed);
  stage->tick();
  EXPECT_EQ(lines(), (std::vector<std::string>{kMsg + "Main: gamePause", kMsg + "Main: gameResume"}));
}

TEST_F(MainStartupTest, ALocalGameIsToldItRunsLocally) {
  runtime::LoaderInfo::setUrl("file:///home/player/content/library.json");
  // The client keeps an address of its own, so it is replaced before start, while Main has not
  // used it yet.
  runtime::services::Services::current().adverts =
      std::make_shared<runtime::net::AdvertClient>("file:///home/player/content/library.json");
  // This portal has no account setting of its own here, so the printed line shows the shared one
  // ending in o1.
  start({platform(), game(true, "tovu"), adverts()});
  stage->tick();
  // The client's answer comes with the services' work of the same tick.
  EXPECT_EQ(linesWith("[GameDistribution]"),
            (std::vector<std::string>{"[GameDistribution] Message: Tracked : [ a1b2c3d4e5f6 , "
                                      "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE-o1 , [object Main] ]",
                                      "[GameDistribution] Message: Game is locally running"}));
}

TEST_F(MainStartupTest, SimulatedBannerReachesPauseAndResume) {
  // Has to be set before start. No event is raised by hand in this test; two ticks are enough for
  // the pause and the resume to come through.
  game_engine::tracking::GameDistribution::setSimulateBanner(true);
  start({platform(), game(true), adverts()});
  stage->tick();
  stage->tick();
  EXPECT_EQ(linesWith("Main: game"), (std::vector<std::string>{kMsg + "Main: gamePause", kMsg + "Main: gameResume"}));
}

TEST_F(MainStartupTest, AnUnsetGameIdentifierStopsOnlyTheAdverts) {
  start({platform(), game(true), adverts("")});
  stage->tick();
  // One warning takes the place of the advert tracking line, and the client is never started.
  // Tracking still reports that it is initialized, so an unset gid is not fatal.
  EXPECT_EQ(linesWith("Warning"), std::vector<std::string>{"[Game Distribution] Warning: gid is unset"});
  EXPECT_EQ(linesWith("[GoogleAnalytics]").size(), 1u) << "the analytics event was already sent";
  EXPECT_TRUE(linesWith("[GameDistribution]").empty());
  EXPECT_FALSE(runtime::services::Services::current().adverts->started());
  EXPECT_EQ(linesWith("Tracking initialized").size(), 1u);
}

TEST_F(MainStartupTest, TheAccountDependsOnThePortal) {
  using game_engine::tracking::GameDistribution;
  using game_engine::info::GameInfo;
  // The first portal has its own account; the other two fall back to the shared one.
  EXPECT_EQ(GameDistribution::accountFor(GameInfo::PORTAL_GLIMMO), "11111111-2222-3333-4444-555555555555-g1");
  EXPECT_EQ(GameDistribution::accountFor(GameInfo::PORTAL_PIPSEL), "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE-o1");
  EXPECT_EQ(GameDistribution::accountFor(GameInfo::PORTAL_TOVU), "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE-o1");
}

TEST_F(MainStartupTest, TheAdvertRecordKeepsItsFirstIdentifier) {
  auto record = runtime::make<game_engine::tracking::GameDistributionInfo>();
  // Null does not count as a first value, so "first" is still accepted; once a value is held,
  // "second" is ignored.
  record->gid(Value::null());
  record->gid(Value("first"));
  record->gid(Value("second"));
  EXPECT_EQ(record->gid(), "first");
}

}  // namespace
