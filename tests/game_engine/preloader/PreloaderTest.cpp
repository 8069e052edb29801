/*
 * Runs a preloader with link buttons on the first frame of a two-frame document and checks its
 * loading bar, its links, its pointer and the move on to the game. The document is placed and the
 * stage stepped by hand: the first tick creates the preloader, the second attaches its button
 * listeners and can give the bar its first step. Opened links and log posts are then read back
 * from the fixture's recorders. Byte counts and pointer are shared by the whole program, so the
 * fixture resets them around each test.
 */
#include "game_engine/preloader/Preloader.h"

#include <gtest/gtest.h>

#include "game_engine/preloader/PreloaderStage.h"
#include "game_engine/units/LinkFixture.h"
#include "runtime/host/LoaderInfo.h"
#include "runtime/platform/Cursor.h"

namespace tests::preloading {

// A preloader with two link buttons, one of them with a zone suffix of its own.
class LinkPreloader : public game_engine::preloader::Preloader {
  RT_OBJECT(LinkPreloader, game_engine::preloader::Preloader)

  void construct() override {
    Preloader::construct();
    button_list = std::vector<std::string>{"link_games", "link_more"};
    // The suffix is joined to the zone with an underscore, so this button opens "preloader_games";
    // link_more has none and opens plain "preloader".
    addNameSuffix("link_games", "games");
  }
  // Gives the tests access to the inherited flag. It starts on: the background opens its link in a
  // test that never calls this.
  void clickZone(bool on) { click_zone_activated = on; }
  int loading_done_calls = 0;

 protected:
  void loadingDone() override { ++loading_done_calls; }
};
RT_REGISTER(LinkPreloader, "tests.preloading")

namespace {

using runtime::Cursor;
using runtime::LoaderInfo;

const Painted kTitle{"game_title", 350, 100, 300, 100};
const Painted kGamesLink{"link_games", 50, 300, 100, 50};
const Painted kMoreLink{"link_more", 50, 400, 100, 50, 3, 4};  // only on frames 3 and 4
const Painted kPlay{"play", 450, 450, 100, 50};
// Clear of the four clips and of the bar, so a press here falls on the background shape alone.
// Keep it so when moving a clip.
constexpr double kBackgroundX = 900, kBackgroundY = 50;

TimelinePtr linkArt() { return preloaderArt(4, {kTitle, kGamesLink, kMoreLink, kPlay}); }

class PreloaderTest : public game_engine::testing::LinkFixture {
 protected:
  void SetUp() override {
    LinkFixture::SetUp();
    LoaderInfo::setBytes(0, 0);
    Cursor::set(Cursor::Kind::Auto);
  }
  void TearDown() override {
    LoaderInfo::setBytes(0, 0);
    Cursor::set(Cursor::Kind::Auto);
    LinkFixture::TearDown();
  }
  // Places the document and keeps its preloader in `p`, which is there before any tick. Byte
  // counts needed from the beginning must be set before this call. The caller has to hold the
  // returned Document, since its stage is what the ticks go to.
  Document start(double delay = 2) {
    Document d = documentWith<LinkPreloader>(linkArt(), delay);
    p = d.preloader<LinkPreloader>();
    return d;
  }
  // The zone follows the last '|': "...=simple|preloader_games" gives "preloader_games". With no
  // '|', npos + 1 wraps to 0 and the whole address comes back. at() throws when fewer links were
  // opened.
  std::string zoneOfOpened(std::size_t i) const {
    const std::string& url = opener->opened.at(i);
    return url.substr(url.rfind('|') + 1);
  }

  std::shared_ptr<LinkPreloader> p;
};

// ---- loading ----

TEST_F(PreloaderTest, HoldsTheDocumentOnItsFrame) {
  Document d = start();
  d.tick(5);
  EXPECT_EQ(d.document->currentFrame(), 1);
  EXPECT_FALSE(d.document->isPlaying());
}

TEST_F(PreloaderTest, TwoSecondsAtThirtyFramesAreSixtyStepsAndTheBarIsFullNoSoonerThanSixtyTicks) {
  LoaderInfo::setBytes(4096, 4096);  // the file has arrived whole
  Document d = start(2);
  d.tick();  // creation
  ASSERT_TRUE(p->created());
  // 2 s at 30 frames per second give 60 steps. The creation tick moves nothing, so the bar shows k
  // after tick k + 1 and is full at the 61st.
  EXPECT_EQ(p->loadingBar()->steps(), 60u);
  for (uint32_t k = 1; k < 60; ++k) {
    d.tick();
    ASSERT_EQ(p->loadingBar()->count(), k);
  }
  EXPECT_FALSE(p->isLoadingDone());
  EXPECT_EQ(p->loading_done_calls, 0);
  d.tick();
  EXPECT_TRUE(p->isLoadingDone());
  d.tick(5);
  EXPECT_EQ(p->loading_done_calls, 1);
  EXPECT_EQ(p->loadingBar()->count(), 60u);
}

TEST_F(PreloaderTest, HalfLoadedTheBarWaitsAtHalfAndGoesOnWhenTheRestArrives) {
  LoaderInfo::setBytes(500, 1000);
  Document d = start(2);
  // 500 of 1000 bytes allow half of the 60 steps. The bar is at 30 after 31 ticks, and the
  // remaining ticks leave it there.
  d.tick(120);
  EXPECT_EQ(p->loadingBar()->count(), 30u);
  EXPECT_FALSE(p->isLoadingDone());
  LoaderInfo::setBytes(1000, 1000);
  // The bar does not jump when the bytes come: the 30 steps left still take one tick each, so 29
  // ticks are one short.
  d.tick(29);
  EXPECT_FALSE(p->isLoadingDone());
  d.tick();
  EXPECT_TRUE(p->isLoadingDone());
}

// Past 59 of 60 the fraction would give the last step; it waits for the last byte, so the game
// never goes on with content still arriving. A bar of one step waits for all of it.
TEST_F(PreloaderTest, TheLastStepWaitsForTheLastByte) {
  // A delay of 2 makes 60 steps and 1/30 makes a single one, so the bar has to wait at 59 and at 0
  // respectively.
  for (double delay : {2.0, 1.0 / 30}) {
    LoaderInfo::setBytes(999, 1000);
    Document d = start(delay);
    d.tick(120);
    uint32_t steps = p->loadingBar()->steps();
    EXPECT_EQ(p->loadingBar()->count(), steps - 1) << steps << " steps";
    EXPECT_FALSE(p->isLoadingDone()) << steps << " steps";
    LoaderInfo::setBytes(1000, 1000);
    d.tick();
    EXPECT_TRUE(p->isLoadingDone()) << steps << " steps";
  }
}

TEST_F(PreloaderTest, WithoutBothByteCountsTheBarMakesOneStepATick) {
  // A fraction needs both counts above zero. Here a delay of 1 makes 30 steps: 10 ticks after
  // creation show 10, and 20 more fill the bar.
  for (auto [loaded, total] : {std::pair<uint64_t, uint64_t>{0, 0}, {0, 1000}, {1000, 0}}) {
    LoaderInfo::setBytes(loaded, total);
    Document d = start(1);
    d.tick();
    d.tick(10);
    EXPECT_EQ(p->loadingBar()->count(), 10u) << loaded << " of " << total;
    d.tick(20);
    EXPECT_TRUE(p->isLoadingDone()) << loaded << " of " << total;
  }
}

TEST_F(PreloaderTest, APreloaderWithoutALoadingBarIsAFatalError) {
  documentWith<LinkPreloader>(preloaderArt(1, {kTitle}, false), 2);
  EXPECT_EQ(exit_requests.size(), 1u);
  ASSERT_GE(lines().size(), 2u);
  // The message stands on the line before the last; the size check above keeps the unsigned
  // subtraction from wrapping. No tick was needed, as placing the document already raises the
  // error.
  const std::string& sentence = lines()[lines().size() - 2];
  EXPECT_NE(sentence.find("game_engine.progress_bar::LoadingBar"), std::string::npos) << sentence;
}

// ---- links ----

TEST_F(PreloaderTest, LinkButtonsGetTheHandAndOpenThePreloaderLinkWithTheirSuffix) {
  Document d = start();
  d.tick();  // creation
  d.tick();  // attachment
  auto games = std::dynamic_pointer_cast<runtime::Clip>(p->getChildByName("link_games"));
  EXPECT_TRUE(games->buttonMode());
  EXPECT_TRUE(games->useHandCursor());
  d.click(60, 310);
  ASSERT_EQ(opener->opened.size(), 1u);
  EXPECT_EQ(opener->opened[0],
            "https://www.pipsel.com/?utm_campaign=DollDress&utm_source=games.example.org&utm_medium=game_referral"
            "&utm_content=simple|preloader_games");
  EXPECT_TRUE(http->posts.empty());
}

TEST_F(PreloaderTest, ALinkThatFailsToOpenIsLoggedAsAClickZoneOfThePreloader) {
  Document d = start();
  d.tick(2);
  opener->succeed = false;
  d.click(60, 310);
  ASSERT_EQ(http->posts.size(), 1u);
  EXPECT_EQ(field(http->posts[0], "game_zone"), "preloader");
  // The log has the general name, not "link_games". Of the presses tested here, the title alone is
  // logged under its own name.
  EXPECT_EQ(field(http->posts[0], "button_name"), "click_zone");
}

TEST_F(PreloaderTest, ButtonsThatComeOnLaterFramesAreAttachedOnceTheyAppear) {
  Document d = start();
  d.tick(2);  // created, then the first attachments; frame 3 brings the second link
  ASSERT_EQ(p->currentFrame(), 3);
  ASSERT_NE(p->getChildByName("link_more"), nullptr);
  // The button is on show since the last tick but has no listener yet. The next tick attaches it,
  // and the same click then opens the link.
  d.click(60, 410);
  EXPECT_TRUE(opener->opened.empty());
  d.tick();
  ASSERT_EQ(p->currentFrame(), 4);
  d.click(60, 410);
  ASSERT_EQ(opener->opened.size(), 1u);
  EXPECT_EQ(zoneOfOpened(0), "preloader");  // no suffix recorded for it
}

TEST_F(PreloaderTest, AttachingOnEveryTickAttachesEachListenerOnce) {
  Document d = start();
  d.tick(10);
  d.click(60, 310);
  EXPECT_EQ(opener->opened.size(), 1u);
}

TEST_F(PreloaderTest, APressOnTheTitleOpensThePreloaderLinkAndLogsTheTitle) {
  Document d = start();
  d.tick(2);
  opener->succeed = false;
  d.press(400, 150);
  ASSERT_EQ(opener->opened.size(), 1u);
  EXPECT_EQ(zoneOfOpened(0), "preloader");
  ASSERT_EQ(http->posts.size(), 1u);
  EXPECT_EQ(field(http->posts[0], "button_name"), "game_title");
  EXPECT_EQ(field(http->posts[0], "game_zone"), "preloader");
}

TEST_F(PreloaderTest, APressOnTheBackgroundOpensTheBackgroundSuffixAndLogsAClickZone) {
  Document d = start();
  d.tick(2);
  opener->succeed = false;
  d.press(kBackgroundX, kBackgroundY);
  ASSERT_EQ(opener->opened.size(), 1u);
  EXPECT_EQ(zoneOfOpened(0), "preloader_acc");
  ASSERT_EQ(http->posts.size(), 1u);
  EXPECT_EQ(field(http->posts[0], "button_name"), "click_zone");
}

TEST_F(PreloaderTest, WithTheClickZoneOffTheBackgroundOpensNothingButTheTitleStillDoes) {
  Document d = start();
  d.tick(2);
  p->clickZone(false);
  d.press(kBackgroundX, kBackgroundY);
  // Releases the button, so that the press on the title below is a new one.
  d.stage->pointerUp();
  EXPECT_TRUE(opener->opened.empty());
  d.press(400, 150);
  EXPECT_EQ(opener->opened.size(), 1u);
}

// ---- the pointer over the title ----

TEST_F(PreloaderTest, ThePointerIsAHandOverTheTitleAndAutomaticOffIt) {
  Document d = start();
  d.tick();
  d.stage->pointerMove(400, 150);
  d.tick();
  EXPECT_EQ(Cursor::current(), Cursor::Kind::Hand);
  d.stage->pointerMove(kBackgroundX, kBackgroundY);
  d.tick();
  EXPECT_EQ(Cursor::current(), Cursor::Kind::Auto);
  // Leaving it alone afterwards: the preloader does not keep resetting the pointer.
  Cursor::set(Cursor::Kind::Arrow);
  d.tick();
  EXPECT_EQ(Cursor::current(), Cursor::Kind::Arrow);
}

TEST_F(PreloaderTest, PlayMovesTheDocumentOnAndTheRemovedPreloaderResetsThePointer) {
  Document d = start();
  d.tick(2);
  d.stage->pointerMove(400, 150);
  d.tick();
  ASSERT_EQ(Cursor::current(), Cursor::Kind::Hand);
  // The click takes the pointer from the title to the play button. No tick runs before the checks,
  // so the frame change, the removal and the pointer reset all happen within the click.
  d.click(460, 460);
  EXPECT_EQ(d.document->currentFrame(), 2);
  EXPECT_EQ(d.document->getChildByName("preloader"), nullptr);
  EXPECT_NE(d.document->getChildByName("game"), nullptr);
  EXPECT_EQ(Cursor::current(), Cursor::Kind::Auto);
  EXPECT_TRUE(opener->opened.empty());
}

TEST_F(PreloaderTest, ThePlayButtonWorksWhileLoadingToo) {
  LoaderInfo::setBytes(10, 1000);
  Document d = start();
  d.tick(2);
  ASSERT_FALSE(p->isLoadingDone());
  d.click(460, 460);
  EXPECT_EQ(d.document->currentFrame(), 2);
}

}  // namespace
}  // namespace tests::preloading
