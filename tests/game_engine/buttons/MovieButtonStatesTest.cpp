#include "game_engine/buttons/MovieButtonStates.h"

#include <gtest/gtest.h>

#include <string>

namespace game_engine::buttons {
namespace {

// Drives the rule the way a movie button does, with the frame it would show: each letter is
// a pointer notice (o roll-over, x roll-out elsewhere, s roll-out at the press position,
// p press, r release over the button, u release outside, which the button never hears).
struct Driver {
  MovieButtonStates states;
  int frame = MovieButtonStates::NORMAL_FRAME;
  bool over = false;
  int clicks = 0;

  void run(const std::string& letters) {
    for (char c : letters) step(c);
  }
  void step(char c) {
    switch (c) {
      case 'o':
        over = true;
        if (states.rollOver()) frame = MovieButtonStates::ROLL_FRAME;
        break;
      case 'x':
      case 's': {
        over = false;
        auto out = states.rollOut(c == 's' ? runtime::Point{5, 5} : runtime::Point{50, 5});
        if (out.click) ++clicks;
        if (out.accepted) frame = MovieButtonStates::NORMAL_FRAME;
        break;
      }
      case 'p':
        states.press({5, 5});
        frame = MovieButtonStates::CLICK_FRAME;
        break;
      case 'r':
        if (states.release(frame)) {
          frame = MovieButtonStates::NORMAL_FRAME;
          if (over) {
            frame = MovieButtonStates::ROLL_FRAME;
            states.setInside(true);
          }
          ++clicks;
        }
        break;
      default:
        break;
    }
  }
};

struct Case {
  const char* letters;
  int clicks;
  int frame;
  bool pending;
};

class MovieButtonStatesTable : public ::testing::TestWithParam<Case> {};

TEST_P(MovieButtonStatesTable, ClicksFramesAndPendingPress) {
  const Case& c = GetParam();
  Driver d;
  d.run(c.letters);
  EXPECT_EQ(d.clicks, c.clicks) << c.letters;
  EXPECT_EQ(d.frame, c.frame) << c.letters;
  EXPECT_EQ(d.states.pressPending(), c.pending) << c.letters;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, MovieButtonStatesTable,
    ::testing::Values(Case{"opr", 1, 2, false},        // press and release inside
                      Case{"opxor", 1, 2, false},      // one excursion
                      Case{"opxoxor", 0, 2, true},     // two excursions: no click, press stays
                      Case{"opxoxorpr", 1, 2, false},  // a new press starts afresh
                      Case{"opxu", 0, 1, true},        // released outside: pending
                      Case{"opxuor", 1, 2, false},     // completed by a later release inside
                      Case{"ops", 1, 1, false},        // roll-out where the press was
                      Case{"or", 0, 2, false},         // release without a press
                      Case{"oprr", 1, 2, false},       // a second release clicks no more
                      Case{"oo", 0, 2, false}),        // a second roll-over is not accepted
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.letters); });

TEST(MovieButtonStates, WithoutHoverRollOversAreRefusedAndRollOutsIgnored) {
  MovieButtonStates s;
  s.setSetHover(false);
  EXPECT_FALSE(s.rollOver());
  EXPECT_FALSE(s.inside());
  EXPECT_FALSE(s.rollOut({1, 1}).accepted);
  EXPECT_EQ(s.rollOutCounter(), 0u);
  s.press({1, 1});
  EXPECT_TRUE(s.release(MovieButtonStates::CLICK_FRAME));
}

}  // namespace
}  // namespace game_engine::buttons
