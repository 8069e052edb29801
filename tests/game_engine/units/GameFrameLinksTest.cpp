/*
 * Clicks each link button of a credits screen through three outcomes: the address opens, the
 * opener refuses it at once, or it accepts and fails later. The fixture's opener records the
 * addresses and decides the outcome, and its http object collects the log posts. The posts add up
 * over the test, so the expected counts 0, 1, 1 and 2 depend on the order of the steps.
 */
#include <gtest/gtest.h>

#include <string>

#include "game_engine/buttons/ButtonFixtures.h"
#include "game_engine/buttons/MovieButton.h"
#include "game_engine/buttons/YouTubeButton.h"
#include "game_engine/units/Credits.h"
#include "game_engine/units/LinkFixture.h"
#include "game_engine/units/UnitFixtures.h"

namespace game_engine::units {
namespace {

using game_engine::testing::buttonSymbol;
using game_engine::testing::Placed;
using game_engine::testing::scene;
using game_engine::testing::symbol;

// The buttons stand 200 px apart, and the x of each case is the left edge of its button; the test
// clicks 20 px further in.
const runtime::Class& creditsWithLinks() {
  const runtime::Class& movie = buttonSymbol<buttons::MovieButton>("Movie");
  static const runtime::Class& c = symbol<Credits>(
      "tests.links::Credits", scene({Placed{&movie, "facebook_button", 0, 0}, Placed{&movie, "more_games_button", 200, 0},
                                     Placed{&movie, "logo_button", 400, 0}, Placed{&movie, "korvel_logo_button", 600, 0},
                                     Placed{&buttonSymbol<buttons::YouTubeButton>("YouTube"), "youtube_button", 800, 0}}));
  return c;
}

struct LinkCase {
  double x;
  const char* button_name;
  const char* opened;  // the start of the address, or the part after "|"
};

class GameFrameLinks : public game_engine::testing::LinkFixture, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(GameFrameLinks, OpenTheirAddressAndLogOnlyAFailure) {
  auto g = game_engine::testing::placeScreen(creditsWithLinks());
  g.stage->tick();
  g.game->coverGone();
  auto click = [&] {
    g.stage->pointerMove(GetParam().x + 20, 20);
    g.stage->pointerDown();
    g.stage->pointerUp();
  };
  click();
  ASSERT_EQ(opener->opened.size(), 1u);
  const std::string opened = opener->opened[0];
  const std::string expected = GetParam().opened;
  // For "|credits" only the text from the first "|" of the opened address is compared, so the part
  // before it is left open. An address without a "|" makes substr throw, which also fails the
  // test.
  if (expected.rfind("|", 0) == 0) EXPECT_EQ(opened.substr(opened.find('|')), expected) << opened;
  else EXPECT_EQ(opened, expected);
  EXPECT_TRUE(http->posts.empty());

  opener->succeed = false;
  click();  // not one-time
  ASSERT_EQ(http->posts.size(), 1u);
  EXPECT_EQ(field(http->posts[0], "button_name"), GetParam().button_name);
  EXPECT_EQ(field(http->posts[0], "game_zone"), "credits");

  // An accepted click adds no post, so the count stays at 1 until failLastLate() reports the
  // failure; that late post must still name the button and the zone.
  opener->succeed = true;
  click();
  EXPECT_EQ(http->posts.size(), 1u) << "accepted: nothing to log yet";
  opener->failLastLate();
  ASSERT_EQ(http->posts.size(), 2u) << "the browser gave up: the click is logged then";
  EXPECT_EQ(field(http->posts[1], "button_name"), GetParam().button_name);
  EXPECT_EQ(field(http->posts[1], "game_zone"), "credits");
}

// The button name becomes the suffix of the test name. GoogleTest accepts only letters, digits and
// underscores there and wants each suffix once, so a new case needs a button name that fits.
INSTANTIATE_TEST_SUITE_P(Buttons, GameFrameLinks,
                         ::testing::Values(LinkCase{0, "facebook_button", "https://www.facebook.com/pipselgames"},
                                           LinkCase{200, "more_games_button", "|credits"},
                                           LinkCase{400, "logo_button", "|logo_button"},
                                           LinkCase{600, "korvel_logo_button", "https://www.korvelstudios.com"},
                                           LinkCase{800, "youtube_button", "https://www.youtube.com/watch?v=pQ4rZt8LmXc"}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.button_name); });

}  // namespace
}  // namespace game_engine::units
