/*
 * Exercises Network, from cutting domains out of addresses and building tagged links to opening
 * them, along with the logging of clicks. An outgoing link is built from the GameInfo record
 * registered in Globals and handed to the URL opener installed in Services. SetUp installs an
 * opener that only notes addresses and an HTTP client that stays offline. Two tests replace the
 * opener with one that starts real commands; their late failures surface only while
 * Services::deliver() is called, so those tests run that loop themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "game_engine/global/Globals.h"
#include "game_engine/global/StartupFixture.h"
#include "game_engine/info/GameInfo.h"
#include "game_engine/log/LogOutgoing.h"
#include "game_engine/log/Logger.h"
#include "game_engine/network/Network.h"
#include "runtime/native/TempFolder.h"
#include "runtime/native/net/SpawnUrlOpener.h"
#include "runtime/net/OfflineHttpClient.h"
#include "runtime/net/UrlLogOpener.h"

using game_engine::global::Globals;
using game_engine::info::GameInfo;
using game_engine::network::Network;
using runtime::Value;

namespace {

class NetworkTest : public tests::startup::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    opener = std::make_shared<runtime::net::UrlLogOpener>();
    http = std::make_shared<runtime::net::OfflineHttpClient>();
    auto& services = runtime::services::Services::current();
    services.urlOpener = opener;
    services.http = http;
    // One address ends in a slash and the other does not, so the link tests cover both ways of
    // joining a path to it.
    settings = {{"GAME_PORTAL_GLIMMO", "https://www.glimmo.com/"}, {"GAME_PORTAL_TOVU", "https://www.tovu.com"}};
  }
  // Builds a record without registering it. taggedLink() takes the record directly, while
  // outgoing() looks it up in Globals, so a test of outgoing() has to add it there first.
  std::shared_ptr<GameInfo> info(const std::string& name, const std::string& host, const std::string& content,
                                 const std::string& portal = GameInfo::PORTAL_GLIMMO) {
    auto record = runtime::make<GameInfo>();
    record->host_url(Value(host));
    record->game_name(Value(name));
    record->game_content(Value(content));
    record->game_portal(Value(portal));
    return record;
  }
  std::shared_ptr<runtime::net::UrlLogOpener> opener;
  std::shared_ptr<runtime::net::OfflineHttpClient> http;
};

TEST_F(NetworkTest, DomainsOfAddresses) {
  struct Case {
    std::string url, domain, short_domain;
  };
  const std::vector<Case> cases = {
      {"http://www.glimmo.com/games/dressup.html", "www.glimmo.com", "glimmo.com"},
      {"https://play.games.korvelstudios.com/", "play.games.korvelstudios.com", "korvelstudios.com"},
      {"https://korvelstudios.com", "korvelstudios.com", "korvelstudios.com"},
      {"http://localhost:8080/index.html", "localhost:8080", "localhost:8080"},
      {"http://127.0.0.1:8080/x", "127.0.0.1:8080", "0.1:8080"},
      {"file:///home/player/game/library.json", "file:", "file:"},
      {"www.example.com/games/x", "www.example.com", "example.com"},
      {"shttp-less-host/a", "", ""},  // "http" appears, so the third piece is taken (none here)
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(Network::getDomain(c.url), c.domain);
    EXPECT_EQ(Network::getShortDomain(c.url), c.short_domain);
  }
  // An empty or oddly shaped address gives an empty domain in silence. Only a missing one is
  // reported, as the next test shows.
  EXPECT_TRUE(lines().empty());
}

TEST_F(NetworkTest, AMissingAddressPrintsATraceAndGivesNoDomain) {
  // A missing value is not the same as an empty text: both give an empty domain, but this one also
  // prints an error and a trace line.
  EXPECT_EQ(Network::getDomain(std::nullopt), "");
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_EQ(lines()[0], "Error: the address is missing");
  EXPECT_EQ(lines()[1], "\tat game_engine.network::Network/getDomain()");
}

// Two slashes followed by a name point to a host, so only the form with three slashes counts as
// local.
TEST_F(NetworkTest, LocalAddresses) {
  EXPECT_TRUE(Network::isLocalURL("file:///home/a/library.json"));
  EXPECT_FALSE(Network::isLocalURL("file://host/share"));
  EXPECT_FALSE(Network::isLocalURL("https://www.glimmo.com/"));
}

TEST_F(NetworkTest, TaggedLinks) {
  struct Case {
    const char* what;
    std::shared_ptr<GameInfo> record;
    std::string zone, domain_path, link;
  };
  // The source is the full domain, not the short one. Name, source and zone are percent-encoded
  // one by one, but the bar between content and zone is added raw. The zone "end|screen#1"
  // therefore becomes "simple|end%7Cscreen%231", where the first bar is still the only separator.
  // A local file gets no query at all, and a path is joined to the portal address with exactly one
  // slash.
  const std::vector<Case> cases = {
      {"a web address gets the campaign query and the zone",
       info("Baby Dress Up", "https://games.example.org/play/index.html", GameInfo::CONTENT_COBRAND), "titlescreen", "",
       "https://www.glimmo.com/?utm_campaign=Baby%20Dress%20Up&utm_source=games.example.org&utm_medium=game_referral"
       "&utm_content=cobrand|titlescreen"},
      {"the domain path comes before the query",
       info("G", "http://www.host.example.com/g.html", GameInfo::CONTENT_SIMPLE), "thumb_2", "games/princess",
       "https://www.glimmo.com/games/princess?utm_campaign=G&utm_source=www.host.example.com"
       "&utm_medium=game_referral&utm_content=simple|thumb_2"},
      {"values that would break the query are encoded",
       info("Me & You=Friends?", "http://a.example.com:8080/", GameInfo::CONTENT_SIMPLE), "end|screen#1", "",
       "https://www.glimmo.com/?utm_campaign=Me%20%26%20You%3DFriends%3F&utm_source=a.example.com%3A8080"
       "&utm_medium=game_referral&utm_content=simple|end%7Cscreen%231"},
      {"a local file gets the bare portal address and the domain path",
       info("G", "file:///home/player/content/library.json", GameInfo::CONTENT_SIMPLE, GameInfo::PORTAL_TOVU),
       "titlescreen", "/games", "https://www.tovu.com/games"},
      {"an empty domain path adds nothing",
       info("G", "file:///tmp/library.json", GameInfo::CONTENT_SIMPLE), "credits", "", "https://www.glimmo.com/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Network::taggedLink(*c.record, c.zone, c.domain_path), c.link);
  }
}

TEST_F(NetworkTest, OutgoingOpensTheTaggedLinkOfTheRegisteredGame) {
  auto record = info("G", "https://games.example.org/", GameInfo::CONTENT_SIMPLE);
  // Asserted because outgoing() would find no game without this record and the later checks would
  // say nothing.
  ASSERT_TRUE(Globals::addObject(Value(record), Globals::GAME_INFO, false, true));
  EXPECT_TRUE(Network::singleton()->outgoing("story"));
  // The expected link comes from taggedLink() itself, so this checks which link is opened and
  // leaves its form to the table above. A call with only a zone means an empty domain path.
  EXPECT_EQ(opener->opened(), (std::vector<std::string>{Network::taggedLink(*record, "story", "")}));
}

TEST_F(NetworkTest, OutgoingWithoutGameInformationWarnsAndOpensNothing) {
  // Starts a fresh capture, so the warning has to be the only line.
  runtime::Console::startCapture();
  EXPECT_FALSE(Network::singleton()->outgoing("titlescreen"));
  EXPECT_EQ(lines(), std::vector<std::string>{"[Network] Warning: Outgoing link attempted while GameInfo is not set"});
  EXPECT_TRUE(opener->opened().empty());
}

// There are two kinds of refusal. A missing or empty address returns false quietly, while an
// address the opener rejects returns false and prints an error with a trace.
TEST_F(NetworkTest, GotoURLRefusals) {
  auto network = Network::singleton();
  EXPECT_FALSE(network->gotoURL(std::nullopt));
  EXPECT_FALSE(network->gotoURL(""));
  EXPECT_TRUE(lines().empty()) << "a missing address is no error";
  EXPECT_TRUE(network->gotoURL("https://www.facebook.com/glimmogames"));
  EXPECT_FALSE(network->gotoURL("javascript:alert(1)"));
  EXPECT_EQ(opener->opened(), std::vector<std::string>{"https://www.facebook.com/glimmogames"});
  ASSERT_EQ(lines().size(), 2u);
  // rfind() with position 0 can match only at the start of the line, so this is a prefix test. The
  // reason after the colon belongs to the opener and is left open.
  EXPECT_EQ(lines()[0].rfind("Error: the address javascript:alert(1) could not be opened: ", 0), 0u) << lines()[0];
  EXPECT_EQ(lines()[1], "\tat game_engine.network::Network/gotoURL()");
}

TEST_F(NetworkTest, ABrowserThatCannotStartIsARefusalAndOneThatGivesUpIsALateFailure) {
  struct Case {
    std::vector<std::string> command;
    bool accepted;      // what gotoURL answers, at once
    bool fails_later;   // the trace and the caller's late-failure call come from the frame loop
  };
  // The opener adds the address as the last argument. For the "sh" row the word "browser" becomes
  // $0 and the address $1, and the script ignores both and exits with 3. The last row names a
  // command that does not exist, so it cannot be started and is refused at once.
  const std::vector<Case> cases = {
      {{"true"}, true, false},
      {{"false"}, true, true},
      {{"sh", "-c", "exit 3", "browser"}, true, true},
      {{"/nonexistent/browser-command"}, false, false},
  };
  const std::string trace = "\tat game_engine.network::Network/gotoURL()";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command.front() + " " + (c.command.size() > 1 ? c.command[1] : ""));
    // Hides the fixture's opener of the same name; the loop below needs watched() of this one.
    auto opener = std::make_shared<runtime::native::net::SpawnUrlOpener>(c.command);
    runtime::services::Services::current().urlOpener = opener;
    runtime::Console::startCapture();
    int late_calls = 0;
    // The callback writes to late_calls by reference, and that variable lives for this round only,
    // so the command has to be followed to its end before the round is over.
    EXPECT_EQ(Network::singleton()->gotoURL("https://www.glimmo.com/", [&] { ++late_calls; }), c.accepted);
    EXPECT_EQ(linesWith(trace).size(), c.accepted ? 0u : 1u) << "a refusal shows at once, nothing else does";
    // The frame loop, until the command has ended or is past its window.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The time limit turns a command that hangs into failed checks instead of a test that never
    // ends.
    while (opener->watched() > 0 && std::chrono::steady_clock::now() < deadline) {
      // No stage ticks here, so the frame's share of the services' work is done by hand.
      runtime::services::Services::current().deliver(33);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One more round after the last command is gone, so that a report put off to the next delivery
    // is counted too.
    runtime::services::Services::current().deliver(33);
    EXPECT_EQ(late_calls, c.fails_later ? 1 : 0);
    // A refused address keeps its one immediate trace, a late failure adds one after the fact, and
    // a command that ends well has none.
    EXPECT_EQ(linesWith(trace).size(), c.accepted && !c.fails_later ? 0u : 1u);
    if (c.fails_later) {
      EXPECT_EQ(linesWith("Error: the address https://www.glimmo.com/ could not be opened: the browser command").size(), 1u);
    }
  }
}

TEST_F(NetworkTest, ALateFailureReachesTheCallerOfItsOwnOpeningOnly) {
  test_support::TempFolder dir;
  // Fails for addresses that end in "fail", after the test has started every opening.
  const std::string browser = dir.script(
      "browser", "while [ ! -e '" + (dir / "gate") + "' ]; do sleep 0.01; done; case \"$1\" in *fail) exit 1;; esac");
  // The watching window of 20 seconds is longer than the five seconds allowed below, so the opener
  // does not give up on a script that is still waiting at the gate.
  auto opener = std::make_shared<runtime::native::net::SpawnUrlOpener>(std::vector<std::string>{browser},
                                                                        std::chrono::milliseconds(20000));
  runtime::services::Services::current().urlOpener = opener;
  std::vector<std::string> heard;
  auto network = Network::singleton();
  // The same two addresses are opened repeatedly with different callbacks. A callback stored by
  // address would be called for the wrong opening, or be overwritten by a later one.
  ASSERT_TRUE(network->gotoURL("https://a.example/ok", [&] { heard.push_back("first ok"); }));
  ASSERT_TRUE(network->gotoURL("https://a.example/fail", [&] { heard.push_back("first fail"); }));
  ASSERT_TRUE(network->gotoURL("https://a.example/ok", [&] { heard.push_back("second ok"); }));
  ASSERT_TRUE(network->gotoURL("https://a.example/fail"));  // nobody waits for this one
  ASSERT_TRUE(network->gotoURL("https://a.example/fail", [&] { heard.push_back("third fail"); }));
  // Five openings were made, but the one without a callback is not kept. No script can end before
  // the gate exists, so the count is stable here.
  EXPECT_EQ(network->awaitedOpenings(), 4u);
  // Creating the file releases all the waiting scripts together.
  dir.write("gate", "");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (opener->watched() > 0 && std::chrono::steady_clock::now() < deadline) {
    runtime::services::Services::current().deliver(33);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The scripts run side by side and may end in any order, so the names are sorted before they are
  // compared.
  std::sort(heard.begin(), heard.end());
  EXPECT_EQ(heard, (std::vector<std::string>{"first fail", "third fail"}));
  // The trace does not depend on a callback: the failed opening that nobody waits for counts as
  // the third.
  EXPECT_EQ(linesWith("\tat game_engine.network::Network/gotoURL()").size(), 3u) << "every failure shows its trace";
  // Each failure takes its own entry with it, which leaves 4 - 2 = 2 for the openings that
  // succeeded.
  EXPECT_EQ(network->awaitedOpenings(), 2u) << "the two that opened wait to be forgotten";
  runtime::services::Services::current().urlOpener = std::make_shared<runtime::net::UrlLogOpener>();
  ASSERT_TRUE(network->gotoURL("https://a.example/ok", [&] { heard.push_back("headless"); }));
  // The clean-up happens inside the gotoURL() call just made. Its own callback is not kept either,
  // as this opener has no late failures to report.
  EXPECT_EQ(network->awaitedOpenings(), 0u) << "settled openings and other openers are forgotten";
}

TEST_F(NetworkTest, ClicksAreLoggedOnlyThroughARegisteredLogger) {
  game_engine::log::LogOutgoing::logClick("titlescreen", "logo_button");
  // Without a registered logger a click is dropped silently and no post is made.
  EXPECT_TRUE(http->posts().empty());
  auto logger = runtime::make<game_engine::log::Logger>("G", "http://host.example.com/g.html", "http://log.test/s.php");
  ASSERT_TRUE(Globals::addObject(Value(logger), Globals::LOGGER, false, true));
  game_engine::log::LogOutgoing::logClick("titlescreen", "logo_button");
  ASSERT_EQ(http->posts().size(), 1u);
  const auto& post = http->posts()[0];
  EXPECT_EQ(post.url, "http://log.test/s.php");
  // Copied into plain pairs so that names and values can be compared as one list. The order counts
  // as well: the fields are sent sorted by name.
  std::vector<std::pair<std::string, std::string>> fields;
  for (const auto& f : post.fields) fields.emplace_back(f.name, f.value);
  EXPECT_EQ(fields, (std::vector<std::pair<std::string, std::string>>{{"button_name", "logo_button"},
                                                                        {"domain_url", "http://host.example.com/g.html"},
                                                                        {"game_name", "G"},
                                                                        {"game_zone", "titlescreen"}}));
  // The new capture starts before the poll, because the failure is reported only when the client
  // is polled and not when the post is made.
  runtime::Console::startCapture();
  http->poll();  // the offline client fails the post
  EXPECT_EQ(lines(), std::vector<std::string>{"[Logger] Message: Input or output error received: network access is off"});
}

TEST_F(NetworkTest, ConstructingAnotherInstanceIsTheSingletonError) {
  auto network = Network::singleton();
  EXPECT_EQ(Network::singleton(), network);
  // The instance from singleton() already exists, so constructing a second one is fatal. The
  // fixture only notes the exit request, which lets the test go on and read both lines.
  runtime::make<Network>();
  EXPECT_EQ(lines(), (std::vector<std::string>{">>> Error [Type: Internal] [Code: 2] Class \"game_engine.network::Network\" "
                                               "implements singleton and thus cannot be directly instantiated.",
                                               "Forced program termination."}));
}

}  // namespace
