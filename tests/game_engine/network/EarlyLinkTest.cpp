#include <gtest/gtest.h>

#include "game_engine/global/Globals.h"
#include "game_engine/units/LinkFixture.h"
#include "game_engine/network/OutgoingLink.h"

namespace game_engine::network {
namespace {

// A child can press the loading screen's portal link on its first frame, before the game
// information is set: the press is ignored without a word (no warning, no log, nothing opened)
// and a press once the information is there opens the link.
class EarlyLinkTest : public testing::LinkFixture {};

TEST_F(EarlyLinkTest, APortalLinkPressedBeforeTheGameInformationIsSetIsIgnored) {
  runtime::Value info = global::Globals::getObject(global::Globals::GAME_INFO);
  global::Globals::reset();
  runtime::Console::startCapture();
  EXPECT_FALSE(OutgoingLink::portal("preloader", "", "preloader", "portal_link"));
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(opener->opened.empty());
  EXPECT_TRUE(http->posts.empty());
  EXPECT_TRUE(exit_requests.empty());

  global::Globals::addObject(info, global::Globals::GAME_INFO);
  EXPECT_TRUE(OutgoingLink::portal("preloader", "", "preloader", "portal_link"));
  EXPECT_EQ(opener->opened.size(), 1u);
}

}  // namespace
}  // namespace game_engine::network
