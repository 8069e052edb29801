#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_engine/error/ConsoleAndExitFixture.h"
#include "game_engine/warnings/Messenger.h"
#include "game_engine/warnings/Warning.h"

using game_engine::warnings::Messenger;
using game_engine::warnings::Warning;
using runtime::Value;
using Lines = std::vector<std::string>;

class ConsoleMessages : public tests::error::ConsoleAndExitFixture {
 protected:
  void SetUp() override {
    ConsoleAndExitFixture::SetUp();
    Messenger::first_message() = true;
  }
};

TEST_F(ConsoleMessages, WarningsJoinSenderHeaderAndValues) {
  Warning::show("Network", "Outgoing link attempted while GameInfo is not set");
  Warning::show("Clone", 3, true, Value::null(), 1.5);
  Warning::show("Only the sender");
  EXPECT_EQ(lines(), (Lines{"[Network] Warning: Outgoing link attempted while GameInfo is not set",
                            "[Clone] Warning: 3 true null 1.5", "[Only the sender] Warning:"}));
  EXPECT_TRUE(exit_requests.empty());
}

TEST_F(ConsoleMessages, OnlyTheFirstEngineMessageFollowsTheHyphenLine) {
  const Messenger tracking("Tracking");
  tracking.say("started", 2);
  Messenger::show("Game Name:", "Baby Names");
  Messenger::show("Portal:", 7);
  tracking.say();
  EXPECT_EQ(tracking.from(), "Tracking");
  EXPECT_EQ(lines(), (Lines{"[Tracking] Message: started 2", "------------------------",
                            "[Engine] Message: Game Name: Baby Names", "[Engine] Message: Portal: 7",
                            "[Tracking] Message: "}));
  EXPECT_FALSE(Messenger::first_message());
}
