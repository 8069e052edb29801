/*
 * Checks that a headless service set advances tweens, sound, HTTP errors and advert events only as
 * far as one manual tick drives them, and that installing a set swaps the process-wide current
 * one. The first test queues work on every service, steps once, then reads the results its
 * callbacks stored in locals.
 */
#include <gtest/gtest.h>

#include "runtime/net/OfflineHttpClient.h"
#include "runtime/net/UrlLogOpener.h"
#include "runtime/services/Services.h"

using runtime::services::Services;

namespace {

class Marker : public runtime::Object {
 public:
  // Returning false for names other than "x" reports the property as not handled.
  bool setProperty(const std::string& name, const runtime::Value& v) override {
    if (name != "x") return false;
    x = v.toNumber();
    return true;
  }
  runtime::Value getProperty(const std::string& name) const override {
    return name == "x" ? runtime::Value(x) : runtime::Value();
  }
  double x = 0;
};

}  // namespace

TEST(ServicesTest, TheHeadlessSetRunsOneTickAtATime) {
  Services s = Services::headless(10, "file:///game/library.json");
  ASSERT_TRUE(s.mixer && s.tweens && s.urlOpener && s.http && s.adverts && s.analytics);
  EXPECT_EQ(s.mixer->clocking(), runtime::sound::Mixer::Clocking::Virtual);
  EXPECT_EQ(s.jpeg, nullptr);

  auto marker = std::make_shared<Marker>();
  s.tweens->to(marker, {{"x", 10}}, 0.5, runtime::tween::Easing::Linear);
  bool soundEnded = false;
  // 8820 floats over 2 channels make 4410 frames, or 100 ms at 44100 Hz, so deliver(100) just
  // reaches the end.
  s.mixer->play(runtime::sound::SoundData::fromSamples(std::vector<float>(4410 * 2), 2, 44100), 0, 1,
                [&] { soundEnded = true; });  // 100 ms
  std::string postError;
  s.http->postForm("http://log.example/", {{"a", "b"}}, nullptr, [&](const std::string& e) { postError = e; });
  std::vector<runtime::net::AdvertEvent> adverts;
  s.adverts->setListener([&](runtime::net::AdvertEvent e) { adverts.push_back(e); });
  s.adverts->start({"gid", "account"});

  s.advanceTweens();
  s.deliver(100);
  // One tick at 10 per second covers 0.1 s of the 0.5 s tween: 10 * 0.1 / 0.5 = 2.
  EXPECT_NEAR(marker->x, 2.0, 1e-9);
  EXPECT_TRUE(soundEnded);
  EXPECT_EQ(postError, "network access is off");
  EXPECT_EQ(adverts, std::vector<runtime::net::AdvertEvent>{runtime::net::AdvertEvent::RunningLocally});
}

TEST(ServicesTest, InstalledServicesReplaceTheCurrentOnes) {
  Services replacement = Services::headless();
  auto opener = std::make_shared<runtime::net::UrlLogOpener>();
  replacement.urlOpener = opener;
  Services::install(std::move(replacement));
  EXPECT_TRUE(Services::current().urlOpener->open("https://portal.example/"));
  EXPECT_EQ(opener->opened().size(), 1u);
  // The current set outlives this test, so a fresh one replaces it and the opener isn't left
  // installed.
  Services::install(Services::headless());
  EXPECT_NE(Services::current().urlOpener, opener);
}
