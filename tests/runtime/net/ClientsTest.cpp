/*
 * Exercises the analytics and advert clients without a network. AnalyticsClient turns an event
 * into a form post, which OfflineHttpClient records for inspection and fails at the next poll.
 * AdvertClient queues events and hands them to its listener only from poll, so the tests check the
 * listener both before and after each poll.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime/net/AdvertClient.h"
#include "runtime/net/AnalyticsClient.h"
#include "runtime/net/OfflineHttpClient.h"

using runtime::net::AdvertClient;
using runtime::net::AdvertEvent;
using runtime::net::AnalyticsClient;
using runtime::net::OfflineHttpClient;

TEST(AnalyticsClientTest, PostsOneEventToTheCollector) {
  auto http = std::make_shared<OfflineHttpClient>();
  AnalyticsClient analytics(http, "https://collect.example/event");
  analytics.setPropertyId("AB-1234567-01");
  EXPECT_TRUE(analytics.trackEvent("http://portal.example", "Baby Dress Up", "host.example"));
  // Stops the test here if nothing was posted, because the next line takes a reference to the
  // first post.
  ASSERT_EQ(http->posts().size(), 1u);
  const auto& post = http->posts()[0];
  EXPECT_EQ(post.url, "https://collect.example/event");
  ASSERT_EQ(post.fields.size(), 4u);
  std::vector<std::pair<std::string, std::string>> got;
  // Copied into pairs so that names, values and their order are checked in one comparison.
  for (const auto& f : post.fields) got.emplace_back(f.name, f.value);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{{"property", "AB-1234567-01"},
                                                                    {"category", "http://portal.example"},
                                                                    {"action", "Baby Dress Up"},
                                                                    {"label", "host.example"}}));
  http->poll();  // the offline failure is dropped quietly
  // The count covers events handed to the HTTP client, so it stays at 1 although the post failed.
  EXPECT_EQ(analytics.eventsSent(), 1u);
}

TEST(AnalyticsClientTest, SendsNothingWithoutACollectorAddress) {
  auto http = std::make_shared<OfflineHttpClient>();
  AnalyticsClient analytics(http, "");
  // The return value tells the caller that the event went nowhere; with no address, not even a
  // post is attempted.
  EXPECT_FALSE(analytics.trackEvent("c", "a", "l"));
  EXPECT_TRUE(http->posts().empty());
}

TEST(AdvertClientTest, ReportsRunningLocallyOrServiceNotLoadedOnceStarted) {
  struct Case {
    const char* host;
    AdvertEvent expected;
  };
  for (const Case& c : {Case{"file:///home/kid/game/library.json", AdvertEvent::RunningLocally},
                        Case{"FILE:///x", AdvertEvent::RunningLocally},
                        Case{"https://games.example/baby/", AdvertEvent::ServiceNotLoaded}}) {
    AdvertClient adverts(c.host);
    std::vector<AdvertEvent> heard;
    adverts.setListener([&](AdvertEvent e) { heard.push_back(e); });
    adverts.poll();
    EXPECT_TRUE(heard.empty()) << "nothing before start";
    EXPECT_TRUE(adverts.start({"game-id", "ACCOUNT"}));
    EXPECT_TRUE(heard.empty()) << "events arrive at poll";
    adverts.poll();
    EXPECT_EQ(heard, std::vector<AdvertEvent>{c.expected}) << c.host;
    // A second start is refused: it queues no further event, and the options of the first call
    // stay in force.
    EXPECT_FALSE(adverts.start({"again", "again"}));
    adverts.poll();
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(adverts.options().gameId, "game-id");
  }
}

TEST(AdvertClientTest, RaisedBannerEventsReachTheListenerInOrder) {
  AdvertClient adverts("https://games.example/");
  std::vector<std::string> heard;
  adverts.setListener([&](AdvertEvent e) {
    heard.push_back(AdvertClient::nameOf(e));
    // An event raised from inside the listener has to wait for the next poll. The first poll
    // therefore delivers one event and the second poll the other.
    if (e == AdvertEvent::BannerStarted) adverts.raise(AdvertEvent::BannerClosed);  // raised during delivery
  });
  adverts.raise(AdvertEvent::BannerStarted);
  adverts.poll();
  EXPECT_EQ(heard, (std::vector<std::string>{"banner started"}));
  adverts.poll();
  EXPECT_EQ(heard, (std::vector<std::string>{"banner started", "banner closed"}));
}
