/*
 * Drives the static ArrivingContent registry through its cycle: expect() marks paths as on their
 * way, whenArrived() queues a call or runs it at once, and arrived() clears the mark and runs the
 * queue. The tests append labels to one vector, so its contents show both which calls ran and in
 * what order. The registry outlives a single test, which is why ProcessState::reset() runs on both
 * sides of each one.
 */
#include "runtime/host/ArrivingContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/host/ProcessState.h"

namespace runtime {
namespace {

class ArrivingContentTest : public ::testing::Test {
 protected:
  void SetUp() override { ProcessState::reset(); }
  // Calls still queued hold a pointer to this fixture, so they must be dropped before it is
  // destroyed.
  void TearDown() override { ProcessState::reset(); }
  std::vector<std::string> calls;
  ArrivingContent::Arrival note(std::string what) {
    return [this, what] { calls.push_back(what); };
  }
};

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

TEST_F(ArrivingContentTest, ACallMayAskAboutItsOwnFileWhichHasArrivedByThen) {
  ArrivingContent::expect({"a"});
  // The mark is gone before the queue runs, so isArriving() is false in here and the nested
  // whenArrived() runs its call at once, giving "arrived" and then "asked again".
  ArrivingContent::whenArrived("a", [this] {
    calls.push_back(ArrivingContent::isArriving("a") ? "still arriving" : "arrived");
    ArrivingContent::whenArrived("a", note("asked again"));
  });
  ArrivingContent::arrived("a");
  EXPECT_EQ(calls, (std::vector<std::string>{"arrived", "asked again"}));
}

TEST_F(ArrivingContentTest, TheProcessResetForgetsWhatWasArrivingAndWhoWaited) {
  ArrivingContent::expect({"a"});
  ArrivingContent::whenArrived("a", note("stale"));
  ProcessState::reset();
  EXPECT_FALSE(ArrivingContent::isArriving("a"));
  // Announcing the file after the reset would run "stale" if the queue had survived.
  ArrivingContent::arrived("a");
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace runtime
