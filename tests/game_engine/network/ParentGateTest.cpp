/*
 * Checks the question that stands between a link and its opening. With the gate switched on,
 * OutgoingLink puts a ParentGate on the stage instead of opening the address; two digits make an
 * answer, and only the right product opens the link and removes the gate. The tests type through
 * pressDigit, the tiles or the keyboard, then look at what the opener was asked to open and what
 * was posted as a log. The gate's timeline and the setting that turns it on are shared beyond a
 * single test, so the fixture installs and removes them around each one.
 */
#include "game_engine/network/ParentGate.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "game_engine/buttons/ButtonFixtures.h"
#include "game_engine/global/EngineSettings.h"
#include "game_engine/units/LinkFixture.h"
#include "game_engine/network/OutgoingLink.h"
#include "game_engine/units/UnitFixtures.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/platform/Random.h"

namespace game_engine::network {
namespace {

using global::EngineSettings;
using testing::Placed;

const std::string kVideo = "https://video.example.org/dolls";

// The gate as authored: the two fields, the tiles 0-9 in a row (100 apart) and the close button.
std::shared_ptr<const runtime::Timeline> gateTimeline() {
  std::vector<Placed> children = {{&runtime::TextField::classInfo(), ParentGate::QUESTION, 0, 200},
                                  {&runtime::TextField::classInfo(), ParentGate::ANSWER, 300, 200}};
  // Tile d begins at x = 100 * d, and tap relies on this spacing; changing it here means changing
  // the sum there.
  for (int d = 0; d <= 9; ++d) children.push_back({&testing::TestMovieButton::classInfo(), "num_" + std::to_string(d), 100.0 * d, 0});
  children.push_back({&testing::TestMovieButton::classInfo(), ParentGate::CLOSE_BUTTON, 0, 400});
  return testing::scene(children);
}

// Sets up each test with the gate turned on and its authored children in place; a test that wants
// it otherwise undoes that part itself.
class ParentGateTest : public testing::LinkFixture {
 public:  // the cases below drive the gate through the fixture
  void SetUp() override {
    LinkFixture::SetUp();
    stage = runtime::Stage::create();
    gateClass().setTimeline(gateTimeline());
    gateOn(true);
  }
  void TearDown() override {
    // A gate left open by a test is closed first, while its stage and class are still set up, so
    // that it cannot be found by the next test.
    if (auto gate = ParentGate::shown()) gate->close();
    gateClass().setTimeline(nullptr);
    EngineSettings::setSource(nullptr);
    LinkFixture::TearDown();
  }
  // classInfo hands out a const reference, but the timeline has to be swapped. The change applies
  // to the class itself and lasts until it is set back.
  static runtime::Class& gateClass() { return const_cast<runtime::Class&>(ParentGate::classInfo()); }
  static void gateOn(bool on) {
    // The flag is captured by value because the function is kept and called after gateOn has
    // returned. Other keys get no value from this source.
    EngineSettings::setSource([on](const std::string& key) -> std::optional<std::string> {
      if (key == EngineSettings::PARENT_GATE) return on ? "true" : "false";
      return std::nullopt;
    });
  }
  // The zone and button names given here are the ones expected in the log of a failed opening.
  void openVideo() { OutgoingLink::address(kVideo, "titlescreen", "youtube_button"); }
  // Types tens, then units: 54 becomes 5 and 4. The value must lie between 10 and 99. The local
  // pointer keeps the gate alive while the second digit may close it, and a failed ASSERT leaves
  // only this helper, not the test.
  void answer(int value) {
    auto gate = ParentGate::shown();
    ASSERT_NE(gate, nullptr);
    gate->pressDigit(value / 10);
    gate->pressDigit(value % 10);
  }
  // Needs a gate on show, since shown() is used without a check.
  int rightAnswer() const { return ParentGate::shown()->firstNumber() * ParentGate::shown()->secondNumber(); }
  // Both results have two digits, so the answer is complete and really gets judged.
  static int wrongAnswer(int right) { return right == 10 ? 11 : 10; }
  // Aims at the middle of the tile's width: digit 4 is pressed at x = 450. The pointer has to be
  // moved there before it goes down.
  void tap(int digit) {
    stage->pointerMove(100.0 * digit + 50, 20);
    stage->pointerDown();
    stage->pointerUp();
  }

  std::shared_ptr<runtime::Stage> stage;
};

TEST_F(ParentGateTest, OffByDefaultALinkOpensAtOnce) {
  EngineSettings::setSource(nullptr);
  EXPECT_FALSE(ParentGate::required());
  openVideo();
  EXPECT_EQ(opener->opened, (std::vector<std::string>{kVideo}));
  EXPECT_EQ(ParentGate::shown(), nullptr);
}

TEST_F(ParentGateTest, OnlyThePassedGateOpensTheLinkAndAFailedOpeningIsLoggedAsBefore) {
  openVideo();
  // Kept so that the gate can still be asked for its parent after it has left the stage.
  auto gate = ParentGate::shown();
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->parent(), stage.get()) << "in front of everything";
  EXPECT_TRUE(opener->opened.empty()) << "nothing opens before the gate is passed";
  answer(rightAnswer());
  EXPECT_EQ(opener->opened, (std::vector<std::string>{kVideo}));
  EXPECT_EQ(ParentGate::shown(), nullptr);
  EXPECT_EQ(gate->parent(), nullptr);
  EXPECT_TRUE(http->posts.empty());

  opener->succeed = false;
  openVideo();
  answer(rightAnswer());
  // The opener records the attempt even when it fails, so the count rises to two.
  EXPECT_EQ(opener->opened.size(), 2u);
  ASSERT_EQ(http->posts.size(), 1u) << "a failed opening is logged, as without the gate";
  EXPECT_EQ(field(http->posts[0], "button_name"), "youtube_button");
  EXPECT_EQ(field(http->posts[0], "game_zone"), "titlescreen");
}

TEST_F(ParentGateTest, AClosedGateOpensNothingAndLogsNothing) {
  struct Case {
    const char* how;
    std::function<void(ParentGateTest&)> close;
  } cases[] = {
      {"the close button", [](ParentGateTest& t) {
         // The point (50, 420) lies on the close button, which was placed at (0, 400).
         t.stage->pointerMove(50, 420);
         t.stage->pointerDown();
         t.stage->pointerUp();
       }},
      {"Escape", [](ParentGateTest& t) { t.stage->keyDown(ParentGate::KEY_ESCAPE, 0, false); }},
      {"another link's gate", [](ParentGateTest& t) { OutgoingLink::portal("titlescreen", "", "titlescreen", "logo_button"); }},
  };
  opener->succeed = false;  // a closed gate must not even try, so nothing could be logged
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    openVideo();
    stage->tick();
    auto gate = ParentGate::shown();
    ASSERT_NE(gate, nullptr);
    c.close(*this);
    EXPECT_EQ(gate->parent(), nullptr);
    // In the last case a second link replaces the gate with its own, which must go before the next
    // round.
    if (auto next = ParentGate::shown()) next->close();
  }
  EXPECT_TRUE(opener->opened.empty());
  EXPECT_TRUE(http->posts.empty());
}

// Guessing on never pays: each wrong answer clears the answer and asks another question, and
// only the answer to the question on show opens the link.
TEST_F(ParentGateTest, AWrongAnswerAsksANewQuestionAndOpensNothing) {
  openVideo();
  auto gate = ParentGate::shown();
  ASSERT_NE(gate, nullptr);
  auto question = std::dynamic_pointer_cast<runtime::TextField>(gate->getChildByName(ParentGate::QUESTION));
  auto typed = std::dynamic_pointer_cast<runtime::TextField>(gate->getChildByName(ParentGate::ANSWER));
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    const std::string asked = question->text();
    const int right = rightAnswer();
    answer(wrongAnswer(right));
    ASSERT_EQ(ParentGate::shown(), gate) << "the gate stays up";
    // The text has to change, but the product need not: six times nine and nine times six both
    // make 54.
    EXPECT_NE(question->text(), asked);
    EXPECT_EQ(question->text(), gate->question());
    EXPECT_EQ(gate->typed(), "");
    EXPECT_EQ(typed->text(), "__");
    // With equal products the old answer would be right for the new question and open the link, so
    // that round skips this step.
    if (rightAnswer() != right) {
      answer(right);  // the answer to the question before
      ASSERT_EQ(ParentGate::shown(), gate);
    }
  }
  EXPECT_TRUE(opener->opened.empty());
  answer(rightAnswer());
  EXPECT_EQ(opener->opened, (std::vector<std::string>{kVideo}));
}

TEST_F(ParentGateTest, TheTilesAndTheKeyboardTypeTheAnswer) {
  openVideo();
  stage->tick();  // the tiles are created on the stage
  int sum = rightAnswer();
  tap(sum / 10);
  EXPECT_EQ(ParentGate::shown()->typed(), std::to_string(sum / 10));
  // Key codes 48 to 57 are the digits 0 to 9. For 54 the tile gives 5 and key 52 gives the 4,
  // which shows that both inputs feed the same answer.
  stage->keyDown(48 + static_cast<uint32_t>(sum % 10), 0, false);
  EXPECT_EQ(opener->opened, (std::vector<std::string>{kVideo}));
}

// The question is a multiplication of two numbers from six to nine written in words: beyond a
// child of six to eight, and its answer always has two digits, so one tap decides nothing and a
// child tapping at random passes once in a hundred gates.
TEST_F(ParentGateTest, EveryQuestionIsAMultiplicationInWordsWithATwoDigitAnswer) {
  const std::map<std::string, int> words = {{"six", 6}, {"seven", 7}, {"eight", 8}, {"nine", 9}};
  std::set<std::string> asked;
  // Fixed seeds make the questions repeatable, and 200 of them are enough to bring up each pair.
  for (int seed = 0; seed < 200; ++seed) {
    runtime::Random::seed(seed);
    openVideo();
    auto gate = ParentGate::shown();
    const std::string question =
        std::dynamic_pointer_cast<runtime::TextField>(gate->getChildByName(ParentGate::QUESTION))->text();
    asked.insert(question);
    const auto times = question.find(" times ");
    ASSERT_NE(times, std::string::npos) << question;
    ASSERT_TRUE(words.count(question.substr(0, times))) << question;
    // " times " is seven characters long, so the second word starts at times + 7.
    ASSERT_TRUE(words.count(question.substr(times + 7))) << question;
    EXPECT_EQ(words.at(question.substr(0, times)), gate->firstNumber());
    EXPECT_EQ(words.at(question.substr(times + 7)), gate->secondNumber());
    EXPECT_EQ(question.find_first_of("0123456789"), std::string::npos) << "no figure to read off";
    const int product = rightAnswer();
    EXPECT_GE(product, 10);
    EXPECT_LE(product, 99);
    gate->pressDigit(product / 10);
    EXPECT_EQ(ParentGate::shown(), gate) << "one digit decides nothing";
    // Closing without a second digit leaves the link unopened and clears the way for the next
    // seed.
    gate->close();
  }
  // Four numbers in each place give 4 * 4 = 16 texts, with the two orders of a pair counted
  // separately.
  EXPECT_EQ(asked.size(), 16u) << "every pair of numbers comes up";
  EXPECT_TRUE(opener->opened.empty());
}

TEST_F(ParentGateTest, WithoutAGateInTheLibraryTheLinkStaysShutWithOneLine) {
  // Takes away what SetUp installed; the gate is still required, so the link must not fall back to
  // opening directly.
  gateClass().setTimeline(nullptr);
  openVideo();
  EXPECT_EQ(ParentGate::shown(), nullptr);
  EXPECT_TRUE(opener->opened.empty());
  // Fatal because back() on an empty list is undefined.
  ASSERT_FALSE(lines().empty());
  EXPECT_EQ(lines().back(), "[ParentGate] the library has no parent gate: the link stays closed");
}

}  // namespace
}  // namespace game_engine::network
