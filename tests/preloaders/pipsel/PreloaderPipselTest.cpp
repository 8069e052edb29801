/*
 * Drives the preloader through a stub document whose art is plain named rectangles, ticking the
 * stage by hand and checking frame numbers, opened links and logged posts. The fixture sets the
 * loader's byte counts, start() builds the document and keeps the preloader in p, and each test
 * then ticks and clicks. The delay passed to start() sets how many ticks loading takes, 30 for
 * each unit, and so whether it ends before or after the hold on frame 92.
 */
#include "preloaders/pipsel/PreloaderPipsel.h"

#include <gtest/gtest.h>

#include "game_engine/preloader/PreloaderStage.h"
#include "game_engine/units/LinkFixture.h"
#include "runtime/host/LoaderInfo.h"

namespace {

using preloaders::pipsel::PreloaderPipsel;
using tests::preloading::Document;
using tests::preloading::documentWith;
using tests::preloading::Painted;
using tests::preloading::preloaderArt;

constexpr int kFrames = 112;

// The portal's four category links and its logo on every frame; the play button from frame 100.
tests::flow::TimelinePtr pipselArt() {
  return preloaderArt(kFrames, {{"button_1", 20, 20, 80, 40},
                                {"button_2", 120, 20, 80, 40},
                                {"button_3", 220, 20, 80, 40},
                                {"button_4", 320, 20, 80, 40},
                                {"logo", 700, 20, 150, 60},
                                {"play_button", 450, 450, 100, 50, 100}});
}

class PreloaderPipselTest : public game_engine::testing::LinkFixture {
 protected:
  void SetUp() override {
    LinkFixture::SetUp();
    // The byte counts are static state, so they are set before a preloader is built and put back
    // to zero in TearDown.
    runtime::LoaderInfo::setBytes(2048, 2048);
  }
  void TearDown() override {
    runtime::LoaderInfo::setBytes(0, 0);
    LinkFixture::TearDown();
  }
  Document start(double delay) {
    Document d = documentWith<PreloaderPipsel>(pipselArt(), delay);
    p = d.preloader<PreloaderPipsel>();
    return d;
  }
  // Null until start() has run, so each test calls start() first.
  std::shared_ptr<PreloaderPipsel> p;
};

TEST_F(PreloaderPipselTest, WaitsOnFrame92UntilLoadingIsDoneThenRunsOnToThePlayButtonOn112) {
  Document d = start(5);  // 150 steps: loading ends long after frame 92
  d.tick(91);
  EXPECT_EQ(p->currentFrame(), 92);
  d.tick(40);
  EXPECT_EQ(p->currentFrame(), 92);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_FALSE(p->isLoadingDone());
  while (!p->isLoadingDone()) d.tick();
  EXPECT_EQ(d.stage->tickCount(), 151u);
  EXPECT_EQ(p->currentFrame(), 93);  // released at the tick, before the clips advance
  d.tick(18);
  EXPECT_EQ(p->currentFrame(), 111);
  d.tick();
  EXPECT_EQ(p->currentFrame(), 112);
  d.tick(10);
  EXPECT_EQ(p->currentFrame(), 112);
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(PreloaderPipselTest, LoadingDoneBeforeFrame92DoesNotStrandTheTimelineThere) {
  Document d = start(1);  // 30 steps
  d.tick(31);
  ASSERT_TRUE(p->isLoadingDone());
  EXPECT_TRUE(p->isPlaying());
  // 31 + 60 ticks make 91, which from frame 1 gives frame 92; 20 more give 112, so no tick is lost
  // at the hold.
  d.tick(60);
  EXPECT_EQ(p->currentFrame(), 92);
  d.tick(20);
  EXPECT_EQ(p->currentFrame(), 112);
  d.tick(5);
  EXPECT_EQ(p->currentFrame(), 112);
}

TEST_F(PreloaderPipselTest, CategoryLinksAndTheLogoOpenThePreloaderLinkAndLogAClickZone) {
  Document d = start(5);
  d.tick(2);
  // The opener reports failure, yet all five links must still be recorded and logged.
  opener->succeed = false;
  for (double x : {30.0, 130.0, 230.0, 330.0, 710.0}) d.click(x, 30);
  ASSERT_EQ(opener->opened.size(), 5u);
  for (const std::string& url : opener->opened) EXPECT_EQ(url.substr(url.rfind('|')), "|preloader") << url;
  ASSERT_EQ(http->posts.size(), 5u);
  for (const auto& post : http->posts) {
    EXPECT_EQ(field(post, "button_name"), "click_zone");
    EXPECT_EQ(field(post, "game_zone"), "preloader");
  }
}

TEST_F(PreloaderPipselTest, ThePlayButtonOnFrame112StartsTheGame) {
  Document d = start(2);
  // Frame 112 needs 111 ticks; the other four show that it rests there.
  d.tick(115);
  ASSERT_EQ(p->currentFrame(), 112);
  d.click(470, 470);
  EXPECT_EQ(d.document->currentFrame(), 2);
  EXPECT_NE(d.document->getChildByName("game"), nullptr);
  EXPECT_TRUE(opener->opened.empty());
}

}  // namespace
