/*
 * Runs the whole game document against a local HTTP server, with a real curl client and a real
 * child process in place of the browser. A click goes through OutgoingLink to the URL opener and
 * returns at once; later ticks run the services, and a command that turns out to have failed leads
 * to a post to the logging script. The tests tick until commands and posts have settled, then
 * decode what the server received. Addresses and openers are set before startGame, which builds
 * the document and makes the first tick. The stage must be ticked for results to arrive, so
 * waiting is done through tickUntil and tickFor.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game_engine/global/Globals.h"
#include "game_engine/global/StartupFixture.h"
#include "game_engine/info/GameInfoUI.h"
#include "game_engine/info/PlatformInfoUI.h"
#include "game_engine/log/LogOutgoing.h"
#include "game_engine/log/Logger.h"
#include "game_engine/main/DocumentBuilder.h"
#include "game_engine/main/Main.h"
#include "game_engine/network/Network.h"
#include "game_engine/tracking/GameDistributionUI.h"
#include "game_engine/network/OutgoingLink.h"
#include "runtime/native/TempFolder.h"
#include "runtime/native/net/CurlHttpClient.h"
#include "runtime/native/net/SpawnUrlOpener.h"
#include "runtime/native/net/TestHttpServer.h"
#include "runtime/net/FormEncoder.h"

using game_engine::global::Globals;
using game_engine::log::LogOutgoing;
using game_engine::network::Network;
using game_engine::network::OutgoingLink;
using runtime::Value;
using test_support::TestHttpServer;
using tests::startup::Placed;

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// A browser opener that counts how often it is polled.
class CountingOpener : public runtime::native::net::SpawnUrlOpener {
 public:
  using SpawnUrlOpener::SpawnUrlOpener;
  void poll() override {
    ++polls;
    SpawnUrlOpener::poll();
  }
  int polls = 0;
};

// The game as it runs: real form posts over curl to a server on this machine, a browser
// command that fails as soon as it has started, and the frame loop driving the services.
class ClickLogEndToEndTest : public tests::startup::StartupFixture {
 protected:
  void SetUp() override {
    // The base has to come first: it sets the console capture, the exit handler and the source
    // that reads the settings map.
    StartupFixture::SetUp();
    auto& services = runtime::services::Services::current();
    // The time-outs must end a post inside the 6000 ms that the hanging-server test allows.
    services.http = std::make_shared<runtime::native::net::CurlHttpClient>(runtime::net::HttpTimeouts{1000, 3000});
    // The Unix command false exits at once with status 1, so unless a test puts in another opener,
    // a link starts to open and then fails.
    services.urlOpener = std::make_shared<runtime::native::net::SpawnUrlOpener>(std::vector<std::string>{"false"});
    settings = {{"GAME_PORTAL_GLIMMO", "https://www.glimmo.com/"}, {"OUR_DOMAIN_URL", "korvelstudios.com"}};
  }

  void startGame(const std::string& host, const std::string& platform, bool tracking) {
    runtime::LoaderInfo::setUrl(host);
    services().adverts = std::make_shared<runtime::net::AdvertClient>(host);
    stage = runtime::Stage::create();
    // The services are looked up inside the work on each tick, so a test may put in another opener
    // or client without registering again.
    stage->addTickWork(runtime::Stage::TickPhase::Services, [] { runtime::services::Services::current().deliver(33); });
    // No portal is given, so the default glimmo applies and links lead to GAME_PORTAL_GLIMMO. The
    // game name also tests the form encoding: left unescaped, its & would cut the field short.
    tests::startup::placeDocument<game_engine::main::Main>(
        *stage, {{&game_engine::info::PlatformInfoUI::classInfo(), "platform", {{"platform", Value(platform)}}},
                 {&game_engine::info::GameInfoUI::classInfo(),
                  "info",
                  {{"game_name", Value("Baby & Me")}, {"tracking", Value(tracking)}}},
                 {&game_engine::tracking::GameDistributionUI::classInfo(), "gd", {{"gid", Value("abc123")}}}});
    stage->tick();
  }

  // What a more-games button does: open the portal, and log the click only when that fails.
  void clickMoreGames() { OutgoingLink::portal("titlescreen", "", "titlescreen", "more_games_button"); }

  // Ticks (with short real pauses, as frames have) until `done` holds or the time is up.
  template <class Done>
  bool tickUntil(Done done, int max_ms = 5000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_ms);
    // The condition is tested before the deadline, so one met by the last tick still counts, and
    // one that already holds returns true without a tick.
    while (!done()) {
      if (std::chrono::steady_clock::now() >= until) return false;
      stage->tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  void tickFor(int ms) {
    // The condition never holds, so this runs until the time is up and the false result is
    // ignored. Tests use it after the expected request to give an unwanted second one time to
    // appear.
    tickUntil([] { return false; }, ms);
  }
  bool settled() { return services().http->pending() == 0; }
  // The browser commands have ended or are past their window, and every post is done.
  bool clicksSettled() {
    auto spawn = std::dynamic_pointer_cast<runtime::native::net::SpawnUrlOpener>(services().urlOpener);
    return (!spawn || spawn->watched() == 0) && settled();
  }

  // Decodes the body into an ordered list, so comparisons cover the order and number of the fields
  // as well as their values, but not the way they were escaped.
  static Fields fieldsOf(const std::string& request) {
    Fields fields;
    for (const auto& f : runtime::net::FormEncoder::decode(TestHttpServer::bodyOf(request))) fields.emplace_back(f.name, f.value);
    return fields;
  }
  static runtime::services::Services& services() { return runtime::services::Services::current(); }

  runtime::StagePtr stage;
};

TEST_F(ClickLogEndToEndTest, AFailedLinkIsPostedOnceWithItsFourVariables) {
  TestHttpServer server(200, "logged");
  settings["LOGGER_SCRIPT_URL"] = server.url("/logging/log_script.php");
  startGame("https://games.example.org/baby/index.html", "web", false);
  ASSERT_NE(Globals::getLogger(), nullptr);

  clickMoreGames();
  ASSERT_TRUE(tickUntil([&] { return server.requests().size() >= 1 && clicksSettled(); }));
  tickFor(100);
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].rfind("POST /logging/log_script.php HTTP/1.1\r\n", 0), 0u) << requests[0];
  EXPECT_NE(requests[0].find("Content-Type: application/x-www-form-urlencoded"), std::string::npos);
  EXPECT_EQ(fieldsOf(requests[0]), (Fields{{"button_name", "more_games_button"},
                                           {"domain_url", "https://games.example.org/baby/index.html"},
                                           {"game_name", "Baby & Me"},
                                           {"game_zone", "titlescreen"}}));
  EXPECT_TRUE(linesWith("[Logger]").empty()) << "a delivered log prints nothing";
}

TEST_F(ClickLogEndToEndTest, AClickNeverWaitsForTheBrowserAndALateFailureIsLoggedOnceWithItsClick) {
  TestHttpServer server(200, "logged");
  settings["LOGGER_SCRIPT_URL"] = server.url("/logging/log_script.php");
  test_support::TempFolder dir;
  // A browser that gives up, but only once the test opens its gate.
  const std::string browser = dir.script("browser", "while [ ! -e '" + (dir / "gate") + "' ]; do sleep 0.01; done; exit 4");
  // The window of 20000 ms is longer than the test's own waits, so the opener is still watching
  // when the gate opens.
  auto opener = std::make_shared<CountingOpener>(std::vector<std::string>{browser}, std::chrono::milliseconds(20000));
  services().urlOpener = opener;
  startGame("https://games.example.org/baby/index.html", "web", false);
  const uint64_t ticks_before = stage->tickCount();
  const int polls_before = opener->polls;

  // The result is true although this browser will fail: it says only that the command was started.
  EXPECT_TRUE(OutgoingLink::portal("endscreen", "", "endscreen", "more_games_button"));
  EXPECT_EQ(opener->polls, polls_before) << "the click does not watch the browser";
  EXPECT_EQ(opener->watched(), 1u) << "the browser still runs: the click did not wait for it";
  EXPECT_EQ(stage->tickCount(), ticks_before);
  tickFor(150);
  EXPECT_TRUE(server.requests().empty()) << "nothing is logged while the browser runs";
  EXPECT_TRUE(linesWith("Network/gotoURL").empty());

  // The file ends the script's loop, and the script exits with status 4, the number expected in
  // the trace below.
  dir.write("gate", "");
  ASSERT_TRUE(tickUntil([&] { return server.requests().size() >= 1 && clicksSettled(); }));
  tickFor(150);
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(fieldsOf(requests[0]), (Fields{{"button_name", "more_games_button"},
                                           {"domain_url", "https://games.example.org/baby/index.html"},
                                           {"game_name", "Baby & Me"},
                                           {"game_zone", "endscreen"}}));
  auto traces = linesWith("could not be opened: the browser command failed with status 4");
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_EQ(traces[0].rfind("Error: the address https://www.glimmo.com/?utm_campaign=", 0), 0u) << traces[0];
  EXPECT_EQ(linesWith("\tat game_engine.network::Network/gotoURL()").size(), 1u);
  // A failed opening is dropped once it has been handled; a successful one stays until the next
  // click, as the next test shows.
  EXPECT_EQ(Network::singleton()->awaitedOpenings(), 0u);
}

TEST_F(ClickLogEndToEndTest, AnOpenedLinkIsNotLogged) {
  TestHttpServer server;
  settings["LOGGER_SCRIPT_URL"] = server.url("/logging/log_script.php");
  services().urlOpener = std::make_shared<runtime::native::net::SpawnUrlOpener>(std::vector<std::string>{"true"});
  startGame("https://games.example.org/baby/index.html", "mobile", false);
  clickMoreGames();
  ASSERT_TRUE(tickUntil([&] { return clicksSettled(); }));
  clickMoreGames();
  // The first click's record is cleared by the second click, which then adds its own, so the count
  // is 1 and not 2.
  EXPECT_EQ(Network::singleton()->awaitedOpenings(), 1u) << "the settled opening was forgotten at the next click";
  ASSERT_TRUE(tickUntil([&] { return clicksSettled(); }));
  tickFor(100);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(linesWith("Network/gotoURL").empty());
}

TEST_F(ClickLogEndToEndTest, AGameOnTheStudiosOwnSitePostsNothing) {
  TestHttpServer server;
  settings["LOGGER_SCRIPT_URL"] = server.url("/logging/log_script.php");
  // This host lies under OUR_DOMAIN_URL, korvelstudios.com, so no logger is registered. The click
  // still fails, and its trace is printed without one.
  startGame("https://play.korvelstudios.com/baby/index.html", "web", false);
  EXPECT_EQ(Globals::getLogger(), nullptr);
  clickMoreGames();
  ASSERT_TRUE(tickUntil([&] { return clicksSettled(); }));
  tickFor(100);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(linesWith("\tat game_engine.network::Network/gotoURL()").size(), 1u) << "the failure still shows";
}

TEST_F(ClickLogEndToEndTest, ADeadLoggingServerPrintsOneMessagePerFailedPost) {
  settings["LOGGER_SCRIPT_URL"] = "http://127.0.0.1:" + std::to_string(TestHttpServer::deadPort()) + "/logging/log_script.php";
  startGame("https://games.example.org/baby/index.html", "web", false);
  // Both clicks come before the next tick, so two openings are under way together; each must yield
  // its own post and its own message.
  clickMoreGames();
  clickMoreGames();
  ASSERT_TRUE(tickUntil([&] { return clicksSettled(); }));
  auto messages = linesWith("[Logger] Message: Input or output error received:");
  EXPECT_EQ(messages.size(), 2u);
}

TEST_F(ClickLogEndToEndTest, AHangingLoggingServerNeverHoldsAFrame) {
  TestHttpServer server(200, "", true);  // reads requests, never answers
  settings["LOGGER_SCRIPT_URL"] = server.url("/logging/log_script.php");
  startGame("https://games.example.org/baby/index.html", "web", false);
  clickMoreGames();
  ASSERT_TRUE(tickUntil([&] { return server.requests().size() == 1; }));
  const uint64_t ticks_before = stage->tickCount();
  // Had a tick waited for the answer, the post would have ended by now; that it is still pending
  // shows that these frames ran past it.
  for (int i = 0; i < 10; ++i) stage->tick();
  EXPECT_EQ(stage->tickCount(), ticks_before + 10);
  EXPECT_EQ(services().http->pending(), 1u) << "the post is still waiting while the frames go on";
  ASSERT_TRUE(tickUntil([&] { return settled(); }, 6000)) << "the total time-out ends it";
  EXPECT_EQ(linesWith("[Logger] Message: Input or output error received:").size(), 1u);
}

TEST_F(ClickLogEndToEndTest, TheAnalyticsEventArrivesForTheWebWithTracking) {
  TestHttpServer collector;
  settings["GA_COLLECTOR_URL"] = collector.url("/collect");
  settings["GA_PROPERTY_ID"] = "UA-7654321-09";
  // No click is needed: the event goes out while the game starts. Its label is the host of the
  // page address without scheme or path, and its category is the portal's address.
  startGame("https://games.example.org/baby/index.html", "web", true);
  ASSERT_TRUE(tickUntil([&] { return collector.requests().size() >= 1 && settled(); }));
  tickFor(100);
  auto requests = collector.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].rfind("POST /collect HTTP/1.1\r\n", 0), 0u);
  EXPECT_EQ(fieldsOf(requests[0]), (Fields{{"property", "UA-7654321-09"},
                                           {"category", "https://www.glimmo.com/"},
                                           {"action", "Baby & Me"},
                                           {"label", "games.example.org"}}));
}

TEST_F(ClickLogEndToEndTest, NothingIsContactedOnMobileOrWithTrackingOff) {
  // Each case turns off one condition and keeps the other, so either alone must be enough to keep
  // the game silent.
  for (const auto& [platform, tracking] : std::vector<std::pair<std::string, bool>>{{"mobile", true}, {"web", false}}) {
    SCOPED_TRACE(platform);
    // The first case's locked platform record would otherwise stay, and the second case would run
    // as mobile.
    Globals::reset();
    TestHttpServer collector;
    settings["GA_COLLECTOR_URL"] = collector.url("/collect");
    settings["LOGGER_SCRIPT_URL"] = collector.url("/logging/log_script.php");
    startGame("https://games.example.org/baby/index.html", platform, tracking);
    tickFor(300);
    EXPECT_TRUE(collector.requests().empty());
    EXPECT_FALSE(services().adverts->started());
  }
}

}  // namespace
