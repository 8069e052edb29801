/*
 * Checks that, with the gate switched on, an outgoing link opens only after an adult's sum is
 * answered. The link call shows a ParentGate on the stage, and the case then answers, taps, types
 * or closes it. Whether the link opened is read from the recording opener, and whether a click was
 * logged from the recording HTTP client. The gate's timeline, the settings source and the shown
 * gate are reached through static calls, so SetUp() and TearDown() have to set and clear them
 * around each case.
 */
#include "game_engine/units/ParentGate.h"

#include <gtest/gtest.h>

#include <set>

#include "game_engine/buttons/ButtonFixtures.h"
#include "game_engine/global/EngineSettings.h"
#include "game_engine/units/LinkFixture.h"
#include "game_engine/units/OutgoingLink.h"
#include "game_engine/units/UnitFixtures.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/platform/Random.h"

namespace game_engine::units {
namespace {

using global::EngineSettings;
using testing::Placed;

const std::string kVideo = "https://video.example.org/dolls";

// The gate as authored: the two fields, the tiles 0-9 in a row (100 apart) and the close button.
std::shared_ptr<const runtime::Timeline> gateTimeline() {
  std::vector<Placed> children = {{&runtime::TextField::classInfo(), ParentGate::QUESTION, 0, 200},
                                  {&runtime::TextField::classInfo(), ParentGate::ANSWER, 300, 200}};
  // The digit is both the end of the name and the place: num_7 stands at x 700.
  for (int d = 0; d <= 9; ++d) children.push_back({&testing::TestMovieButton::classInfo(), "num_" + std::to_string(d), 100.0 * d, 0});
  children.push_back({&testing::TestMovieButton::classInfo(), ParentGate::CLOSE_BUTTON, 0, 400});
  return testing::scene(children);
}

class ParentGateTest : public testing::LinkFixture {
 public:  // the cases below drive the gate through the fixture
  void SetUp() override {
    LinkFixture::SetUp();
    stage = runtime::Stage::create();
    // The timeline sits on the class itself, so it has to be there before a link asks for a gate.
    gateClass().setTimeline(gateTimeline());
    gateOn(true);
  }
  void TearDown() override {
    // Closed first, while its class still has a timeline and the stage still exists; otherwise the
    // gate would still be shown in the next case.
    if (auto gate = ParentGate::shown()) gate->close();
    gateClass().setTimeline(nullptr);
    EngineSettings::setSource(nullptr);
    LinkFixture::TearDown();
  }
  static runtime::Class& gateClass() { return const_cast<runtime::Class&>(ParentGate::classInfo()); }
  static void gateOn(bool on) {
    // Captures the value, since the source is called long after this method has returned. Other
    // keys get no value from it.
    EngineSettings::setSource([on](const std::string& key) -> std::optional<std::string> {
      if (key == EngineSettings::PARENT_GATE) return on ? "true" : "false";
      return std::nullopt;
    });
  }
  void openVideo() { OutgoingLink::address(kVideo, "titlescreen", "youtube_button"); }
  // Types tens, then units: 47 becomes 4 and 7. The value must lie between 10 and 99. The local
  // pointer keeps the gate alive, because the second digit may close it.
  void answer(int value) {
    auto gate = ParentGate::shown();
    ASSERT_NE(gate, nullptr);
    gate->pressDigit(value / 10);
    gate->pressDigit(value % 10);
  }
  // Needs a shown gate, so cases read it before answering.
  int rightAnswer() const { return ParentGate::shown()->firstNumber() + ParentGate::shown()->secondNumber(); }
  void tap(int digit) {
    // Aims 50 to the right of the tile's left edge: digit 3 is tapped at x 350.
    stage->pointerMove(100.0 * digit + 50, 20);
    stage->pointerDown();
    stage->pointerUp();
  }

  std::shared_ptr<runtime::Stage> stage;
};

TEST_F(ParentGateTest, OffByDefaultALinkOpensAtOnce) {
  // Removes the source SetUp() installed, so the engine's default decides.
  EngineSettings::setSource(nullptr);
  EXPECT_FALSE(ParentGate::required());
  openVideo();
  EXPECT_EQ(opener->opened, (std::vector<std::string>{kVideo}));
  EXPECT_EQ(ParentGate::shown(), nullptr);
}

TEST_F(ParentGateTest, OnlyThePassedGateOpensTheLinkAndAFailedOpeningIsLoggedAsBefore) {
  openVideo();
  auto gate = ParentGate::shown();
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->parent(), stage.get()) << "in front of everything";
  EXPECT_TRUE(opener->opened.empty()) << "nothing opens before the gate is passed";
  answer(rightAnswer());
  EXPECT_EQ(opener->opened, (std::vector<std::string>{kVideo}));
  EXPECT_EQ(ParentGate::shown(), nullptr);
  EXPECT_EQ(gate->parent(), nullptr);
  EXPECT_TRUE(http->posts.empty());

  // From here the opener refuses. The address is still recorded, so two are listed, and the
  // refusal brings the first logged click.
  opener->succeed = false;
  openVideo();
  answer(rightAnswer());
  EXPECT_EQ(opener->opened.size(), 2u);
  ASSERT_EQ(http->posts.size(), 1u) << "a failed opening is logged, as without the gate";
  EXPECT_EQ(field(http->posts[0], "button_name"), "youtube_button");
  EXPECT_EQ(field(http->posts[0], "game_zone"), "titlescreen");
}

TEST_F(ParentGateTest, AClosedGateOpensNothingAndLogsNothing) {
  // Each way of closing gets the fixture and acts on the gate then shown. The wrong answer is 10,
  // or 11 when 10 happens to be right, so it always has two digits.
  struct Case {
    const char* how;
    std::function<void(ParentGateTest&)> close;
  } cases[] = {
      {"a wrong answer", [](ParentGateTest& t) { t.answer(t.rightAnswer() == 10 ? 11 : 10); }},
      {"the close button", [](ParentGateTest& t) {
         // Lands on the close button, which is placed at 0, 400.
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
    // The other link leaves a gate of its own; it is closed so that the next round starts without
    // one.
    if (auto next = ParentGate::shown()) next->close();
  }
  EXPECT_TRUE(opener->opened.empty());
  EXPECT_TRUE(http->posts.empty());
}

TEST_F(ParentGateTest, TheTilesAndTheKeyboardTypeTheAnswer) {
  openVideo();
  stage->tick();  // the tiles are created on the stage
  int sum = rightAnswer();
  tap(sum / 10);
  EXPECT_EQ(ParentGate::shown()->typed(), std::to_string(sum / 10));
  // 48 is the code of the key 0, so a last digit of 7 is sent as 55. The tens came from a tile,
  // which shows that both inputs fill the same answer.
  stage->keyDown(48 + static_cast<uint32_t>(sum % 10), 0, false);
  EXPECT_EQ(opener->opened, (std::vector<std::string>{kVideo}));
}

// One tap at random never passes: every answer has two digits, so a child tapping at random
// passes once in a hundred gates.
TEST_F(ParentGateTest, EverySumHasATwoDigitAnswer) {
  std::set<int> sums;
  for (int seed = 0; seed < 200; ++seed) {
    // A fixed seed per round gives the same sums on every run.
    runtime::Random::seed(seed);
    openVideo();
    int sum = rightAnswer();
    sums.insert(sum);
    // Types 1 for sums from 10 to 19, where it is the right first digit, and 9 for the others: 14
    // gets 1, 23 gets 9. Right or wrong, a single digit must leave the gate open.
    ParentGate::shown()->pressDigit(sum / 10 == 1 ? 1 : 9);
    EXPECT_NE(ParentGate::shown(), nullptr) << "one digit decides nothing";
    ParentGate::shown()->close();
  }
  // The set is sorted, so its two ends are the smallest and the largest sum.
  EXPECT_GE(*sums.begin(), 10);
  EXPECT_LE(*sums.rbegin(), 99);
  EXPECT_GE(sums.size(), 5u) << "the sums vary";
  EXPECT_TRUE(opener->opened.empty());
}

TEST_F(ParentGateTest, WithoutAGateInTheLibraryTheLinkStaysShutWithOneLine) {
  // The class remains but has no timeline, which counts as having no gate. The link then stays
  // shut instead of opening unasked.
  gateClass().setTimeline(nullptr);
  openVideo();
  EXPECT_EQ(ParentGate::shown(), nullptr);
  EXPECT_TRUE(opener->opened.empty());
  ASSERT_FALSE(lines().empty());
  EXPECT_EQ(lines().back(), "[ParentGate] the library has no parent gate: the link stays closed");
}

}  // namespace
}  // namespace game_engine::units
