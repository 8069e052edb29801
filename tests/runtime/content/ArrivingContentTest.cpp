/*
 * Checks the record of files still on their way: who waits for them, when the waiting calls run,
 * and what is kept about a file that never came. A test announces paths with expect(), queues
 * calls with whenArrived(), then reports arrived() or missing() and compares the calls that ran.
 * The record is reached through static functions and belongs to the current run, so tests that
 * need it cleared create or destroy a Player. The last test loads a library while its sound is
 * still expected.
 */
#include "runtime/content/ArrivingContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/content/ContentLibrary.h"
#include "runtime/content/FakeArtSource.h"
#include "runtime/core/Player.h"

namespace runtime {
namespace {

class ArrivingContentTest : public ::testing::Test {
 protected:
  std::vector<std::string> calls;
  // The returned call holds the text by value but the fixture by pointer, so it must not run after
  // the test has ended.
  ArrivingContent::Arrival note(std::string what) {
    return [this, what] { calls.push_back(what); };
  }
};

// The two files' calls are queued interleaved, to show that an arrival runs its own file's calls
// and leaves the other's waiting.
TEST_F(ArrivingContentTest, WaitingCallsRunOnArrivalInTheirOrderAndOnlyOnce) {
  ArrivingContent::expect({"/content/sounds/Music.ogg", "/content/sounds/Click.ogg"});
  ArrivingContent::whenArrived("/content/sounds/Music.ogg", note("music 1"));
  ArrivingContent::whenArrived("/content/sounds/Click.ogg", note("click"));
  ArrivingContent::whenArrived("/content/sounds/Music.ogg", note("music 2"));
  EXPECT_TRUE(calls.empty());

  ArrivingContent::arrived("/content/sounds/Music.ogg");
  EXPECT_EQ(calls, (std::vector<std::string>{"music 1", "music 2"}));
  EXPECT_FALSE(ArrivingContent::isArriving("/content/sounds/Music.ogg"));
  EXPECT_TRUE(ArrivingContent::isArriving("/content/sounds/Click.ogg"));

  ArrivingContent::arrived("/content/sounds/Music.ogg");  // told twice: nothing runs again
  ArrivingContent::arrived("/content/sounds/Click.ogg");
  EXPECT_EQ(calls, (std::vector<std::string>{"music 1", "music 2", "click"}));
}

TEST_F(ArrivingContentTest, AFileNotArrivingIsThereAtOnce) {
  ArrivingContent::whenArrived("/content/library.json", note("at once"));
  EXPECT_EQ(calls, (std::vector<std::string>{"at once"}));
}

// The file is marked as arrived before its calls run. The inner request therefore runs at once
// instead of joining the queue being worked through.
TEST_F(ArrivingContentTest, ACallMayAskAboutItsOwnFileWhichHasArrivedByThen) {
  ArrivingContent::expect({"a"});
  ArrivingContent::whenArrived("a", [this] {
    calls.push_back(ArrivingContent::isArriving("a") ? "still arriving" : "arrived");
    ArrivingContent::whenArrived("a", note("asked again"));
  });
  ArrivingContent::arrived("a");
  EXPECT_EQ(calls, (std::vector<std::string>{"arrived", "asked again"}));
}

TEST_F(ArrivingContentTest, ANewRunForgetsWhatWasArrivingAndWhoWaited) {
  {
    Player first;
    ArrivingContent::expect({"a"});
    ArrivingContent::whenArrived("a", note("stale"));
  }
  Player next;
  EXPECT_FALSE(ArrivingContent::isArriving("a"));
  // Reporting the old file in the new run would run the stale call if it were still queued.
  ArrivingContent::arrived("a");
  EXPECT_TRUE(calls.empty());
}

// The page and the library may spell one file differently; a missing file says why to those
// who read it, and nothing of it outlives its run.
TEST_F(ArrivingContentTest, PathsMatchInTheirNormalFormAndAMissingFileKeepsItsReason) {
  auto run = std::make_unique<Player>();
  ArrivingContent::expect({"/content/art/hair.svg", "/content/art/bags.svg"});
  EXPECT_TRUE(ArrivingContent::isArriving("/content/art/./hair.svg"));
  ArrivingContent::whenArrived("/content/sounds/../art/hair.svg", note("hair"));
  // The reason must be stored before the waiting calls run, because this one reads it.
  ArrivingContent::whenArrived("/content/art/bags.svg", [this] { calls.push_back("bags: " + ArrivingContent::whyMissing("/content/art/bags.svg")); });

  ArrivingContent::arrived("/content//art/hair.svg");
  ArrivingContent::missing("/content/art/bags.svg", "HTTP 404");
  // No one expected this file, so no reason is kept for it.
  ArrivingContent::missing("/content/art/other.svg", "never expected");
  EXPECT_EQ(calls, (std::vector<std::string>{"hair", "bags: HTTP 404"}));
  EXPECT_EQ(ArrivingContent::whyMissing("/content/art/hair.svg"), "");
  EXPECT_EQ(ArrivingContent::whyMissing("/content/art/other.svg"), "");
  run.reset();
  EXPECT_EQ(ArrivingContent::whyMissing("/content/art/bags.svg"), "");
}

// The library names a sound whose file is not there yet: while it is arriving the library
// loads and names it; once the page gave up on it (it arrived missing) the check finds it missing.
TEST_F(ArrivingContentTest, ALibraryLoadsWhileItsSoundIsArrivingAndNamesItsPath) {
  const std::string dir = content_test::fixture("bad/missing_sound");
  const std::string sound = dir + "/sounds/click.ogg";
  content_test::FakeArtSource art;
  ContentErrors errors;
  // This must come before the load: without it the library is refused, as the second half shows.
  ArrivingContent::expect({sound});
  auto library = ContentLibrary::load(dir, &art, errors);
  ASSERT_TRUE(library) << (errors.empty() ? "" : errors.front().what());
  ASSERT_EQ(library->sounds().records().size(), 1u);
  EXPECT_EQ(library->sounds().records()[0].file, sound);

  // The file still does not exist on disk. Arrival just ends the waiting, so the next load looks
  // for the file and reports it.
  ArrivingContent::arrived(sound);
  // A fresh list, so the count below covers the second load alone.
  ContentErrors later;
  EXPECT_FALSE(ContentLibrary::load(dir, &art, later));
  ASSERT_EQ(later.size(), 1u);
  EXPECT_NE(std::string(later.front().what()).find("missing sound file 'sounds/click.ogg'"), std::string::npos);
}

}  // namespace
}  // namespace runtime
