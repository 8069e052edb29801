#include "runtime/content/ArrivingArt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_engine/error/ConsoleAndExitFixture.h"
#include "runtime/content/ArrivingContent.h"
#include "runtime/content/ContentLibrary.h"
#include "runtime/content/FakeArtSource.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Shape.h"

namespace runtime {
namespace {

// The example library's play button shows art/buttons.svg; here that file is still arriving
// when the library loads, as most art is in a page.
class ArrivingArtTest : public tests::error::ConsoleAndExitFixture {
 protected:
  const std::string dir = content_test::fixture("example");
  const std::string buttons = dir + "/art/buttons.svg";
  content_test::FakeArtSource art;

  std::shared_ptr<ContentLibrary> loadWithButtonsArriving() {
    ArrivingContent::expect({buttons});
    ContentErrors errors;
    auto library = ContentLibrary::load(dir, &art, errors);
    EXPECT_TRUE(library) << (errors.empty() ? "" : errors.front().what());
    return library;
  }
  static std::shared_ptr<Shape> upArt(const ContentLibrary& library) {
    auto button = std::dynamic_pointer_cast<Clip>(library.symbolClass("PlayButton_")->create());
    return button ? std::dynamic_pointer_cast<Shape>(button->getChildAt(0)) : nullptr;
  }
  std::size_t requestsOf(const std::string& file) const {
    std::size_t n = 0;
    for (const std::string& r : art.requests) n += r.rfind(file, 0) == 0;
    return n;
  }
  // The fault the load itself reports when buttons.svg is there from the start (a library with
  // faults defines nothing, so the load that follows starts as fresh).
  std::string faultAtLoad() {
    ContentErrors errors;
    EXPECT_FALSE(ContentLibrary::load(dir, &art, errors));
    return errors.empty() ? "" : errors.front().what();
  }
};

TEST_F(ArrivingArtTest, ArtIsReadWhenItsFileArrivesAndShapesMadeBeforeThenShowIt) {
  auto library = loadWithButtonsArriving();
  ASSERT_TRUE(library);
  EXPECT_EQ(requestsOf(buttons), 0u) << "read before it arrived";
  EXPECT_EQ(requestsOf(dir + "/art/scene.svg"), 1u);
  auto early = upArt(*library);
  ASSERT_TRUE(early);
  EXPECT_EQ(early->localBounds(false).width, 0);

  ArrivingContent::arrived(buttons);
  EXPECT_EQ(requestsOf(buttons), 3u) << "each element of the file read once";
  EXPECT_EQ(early->localBounds(false).width, 10);
  EXPECT_EQ(upArt(*library)->localBounds(false).width, 10);
  EXPECT_TRUE(exit_requests.empty());
}

// A fault of late art reads as the load's own fault would, place in the library included, and
// ends the game; a file that never came is one fault at its first placement.
TEST_F(ArrivingArtTest, AFaultOfArtThatArrivedLaterEndsTheGameWithItsPlace) {
  art.refuse = "play_over";
  const std::string expected = faultAtLoad();
  ASSERT_NE(expected.find("library.json:"), std::string::npos) << expected;

  ASSERT_TRUE(loadWithButtonsArriving());
  ArrivingContent::arrived(buttons);
  ASSERT_EQ(exit_requests, std::vector<int>{1});
  ASSERT_GE(lines().size(), 2u);
  EXPECT_EQ(lines()[lines().size() - 2], expected);
  EXPECT_EQ(lines().back(), "the content has faults; the game cannot go on");
}

TEST_F(ArrivingArtTest, ArtThatCouldNotBeDownloadedEndsTheGameSayingWhy) {
  art.refuse = "play_up";  // the first placement of the file: its place is where the load would point
  const std::string at_load = faultAtLoad();
  const std::string place = at_load.substr(0, at_load.find("cannot load art"));
  art.refuse = "";
  art.requests.clear();

  auto library = loadWithButtonsArriving();
  ASSERT_TRUE(library);
  ArrivingContent::missing(buttons, "HTTP 404 (tried 3 times)");
  EXPECT_EQ(requestsOf(buttons), 0u);
  ASSERT_EQ(exit_requests, std::vector<int>{1});
  ASSERT_GE(lines().size(), 2u);
  EXPECT_EQ(lines()[lines().size() - 2], place + "art file 'art/buttons.svg' could not be downloaded: HTTP 404 (tried 3 times)");
}

}  // namespace
}  // namespace runtime
