/*
 * Plays navigation moves on a game state and compares its fields after each one. A Row pairs a
 * move with the expected state, and replay runs the rows in order on a single GameState, so a row
 * builds on those before it. The first run also serves as setup: runFirstRunTo replays its opening
 * rows to reach a known point, from which later tests try loops, reopened levels, selections out
 * of range and body queries. Keep two kinds of number apart: levels holds frame numbers, while the
 * stacks, ls_start, ls_end and index hold slots, which are positions in levels.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game_engine/main/GameState.h"
#include "game_engine/main/GameStateError.h"
#include "runtime/core/Class.h"

using game_engine::main::GameState;
using game_engine::main::GameStateError;
using Stacks = std::vector<std::vector<uint32_t>>;
using Ends = std::vector<std::optional<uint32_t>>;

namespace {

constexpr uint32_t TITLE = 1;
constexpr uint32_t CREDITS = 2;
// The state is never given this number; the moves below return it where the level select would be
// on screen.
constexpr uint32_t LEVEL_SELECT = 3;
// In ls_end this marks a level that was opened but not yet left.
constexpr std::optional<uint32_t> NONE = std::nullopt;

// Named bodies, so rows can list the kept bodies by name ("-" for none).
class Bodies {
 public:
  // Creates the body on first use and hands out the same pointer afterwards, so tests can compare
  // by identity as well as by name.
  GameState::BodyPtr operator[](const std::string& name) {
    auto& body = bodies_[name];
    if (!body) {
      body = runtime::make<runtime::DisplayObject>();
      body->setName(name);
    }
    return body;
  }
  // Turns pointers into names so that a mismatch prints readably; a null pointer becomes "-".
  static std::vector<std::string> names(const std::vector<GameState::BodyPtr>& list) {
    std::vector<std::string> out;
    for (const auto& b : list) out.push_back(b ? b->name() : "-");
    return out;
  }

 private:
  std::map<std::string, GameState::BodyPtr> bodies_;
};

// The frame the game shows after each kind of move: the level select stands in for 0 and for
// any move through it.
using Move = std::function<uint32_t(GameState&, Bodies&)>;

// The returned frame is worked out from the arguments alone, not read from the state.
// forward(true, 5, "A") gives 3, although 5 is stored as the start of the new level. The captures
// are copies because the move runs long after this call has returned.
Move forward(bool ls, uint32_t next_frame, std::string body = "") {
  return [=](GameState& s, Bodies& b) {
    s.stepForward(ls, next_frame, body.empty() ? nullptr : b[body]);
    return (ls || next_frame == 0) ? LEVEL_SELECT : next_frame;
  };
}
// stepBack answers 0 when the current level's stack has nothing left to go back to, as in row 11,
// where stack {2} stays as it is and 3 is shown.
Move back() {
  return [](GameState& s, Bodies&) {
    uint32_t frame = s.stepBack();
    return frame == 0 ? LEVEL_SELECT : frame;
  };
}
// Rows count levels from 1 and stepSelect counts from 0, so level must be at least 1: an unsigned
// 0 - 1 would wrap to the largest value.
Move choose(uint32_t level) {
  return [=](GameState& s, Bodies&) { return s.stepSelect(level - 1); };
}

// One move and the state after it. Fields left out are empty (no error, no level select passage).
struct Row {
  std::string move_name;
  Move move;
  std::optional<int32_t> error = std::nullopt;  // code the move must fail with
  std::vector<uint32_t> levels = {};
  // One entry per slot, parallel to levels: the body handed over when that slot's frame was last
  // left forward.
  std::vector<std::string> bodies = {};
  // Stack 0 is the path before the first level select and stack n is the path inside level n, both
  // as slots.
  Stacks stacks = {};
  // The slot of the first frame of each level, so entry 0 belongs to level 1.
  std::vector<uint32_t> ls_start = {};
  // The slot each level was last left from by a move through the level select or by one with no
  // next frame.
  Ends ls_end = {};
  uint32_t index = 0;
  uint32_t current_level = 0;
  // Set on reaching the level select and cleared by choosing a level; going back from the level
  // select leaves it set.
  bool ls_state = false;
  bool all_done = false;
  uint32_t shown = 0;  // unchecked when the move fails
  std::vector<std::string> level_bodies = {};  // getBodyIndex(0 .. ls_end.size() - 1)
};

// The rows share one Bodies, so a name means the same pointer throughout. The checks are
// non-fatal: after a mismatch the remaining rows still run, and the trace tells which row failed.
void replay(GameState& state, const std::vector<Row>& rows) {
  Bodies bodies;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.move_name);
    // The fields below are compared after a failing move too, which pins down what such a move
    // leaves behind.
    if (row.error) {
      try {
        row.move(state, bodies);
        ADD_FAILURE() << "move did not fail";
      } catch (const GameStateError& e) {
        EXPECT_EQ(e.code(), *row.error);
        EXPECT_STREQ(e.what(), "");
      }
    } else {
      // The move has to run before the field checks, since they read the state it produces.
      EXPECT_EQ(row.move(state, bodies), row.shown);
    }
    EXPECT_EQ(state.levels, row.levels);
    EXPECT_EQ(Bodies::names(state.bodies), row.bodies);
    EXPECT_EQ(state.indexStacks(), row.stacks);
    EXPECT_EQ(state.ls_start, row.ls_start);
    EXPECT_EQ(state.ls_end, row.ls_end);
    EXPECT_EQ(state.getLSLength(), row.ls_start.size());
    EXPECT_EQ(state.index, row.index);
    EXPECT_EQ(state.current_level, row.current_level);
    EXPECT_EQ(state.ls_state, row.ls_state);
    EXPECT_EQ(state.all_done, row.all_done);
    // Asks for the kept body level by level. With ls_end {3, none} the answers are the body in
    // slot 3 and null.
    std::vector<GameState::BodyPtr> per_level;
    for (uint32_t i = 0; i < state.ls_end.size(); ++i) per_level.push_back(state.getBodyIndex(i));
    EXPECT_EQ(Bodies::names(per_level), row.level_bodies);
  }
}

// Makes no move, so row 0 checks the state just as the constructor left it.
Move start() {
  return [](GameState& s, Bodies&) { return s.levels[s.index]; };
}

// Title 1, credits 2, level select 3, units A to D on frames 4 to 7. Title -> 4; A -> 5 through
// the level select; B -> 6; C -> 7 through the level select; D has no next frame.
std::vector<Row> firstRun() {
  // Row 7 shows the bookkeeping at its fullest. Leaving frame 6 in slot 3 keeps body C there and
  // sets level 1's end to 3; frame 7 is appended as slot 4, which becomes level 2's start, and an
  // empty stack is added. The index stays 3 until row 8 chooses the level and pushes slot 4. Row
  // 10 then cuts stack 1 back to its start, {2}, while the ends and bodies stay.
  return {
      {.move_name = "0 start", .move = start(), .levels = {1}, .bodies = {"-"}, .stacks = {{0}}, .index = 0,
       .current_level = 0, .ls_state = false, .all_done = false, .shown = 1},
      {.move_name = "1 title: next", .move = forward(false, 4), .levels = {1, 4}, .bodies = {"-", "-"},
       .stacks = {{0, 1}}, .index = 1, .current_level = 0, .ls_state = false, .all_done = false, .shown = 4},
      {.move_name = "2 A: next, body A", .move = forward(true, 5, "A"), .levels = {1, 4, 5},
       .bodies = {"-", "A", "-"}, .stacks = {{0, 1}, {}}, .ls_start = {2}, .ls_end = {NONE}, .index = 1,
       .current_level = 0, .ls_state = true, .all_done = false, .shown = 3, .level_bodies = {"-"}},
      {.move_name = "3 choose level 1", .move = choose(1), .levels = {1, 4, 5}, .bodies = {"-", "A", "-"},
       .stacks = {{0, 1}, {2}}, .ls_start = {2}, .ls_end = {NONE}, .index = 2, .current_level = 1,
       .ls_state = false, .all_done = false, .shown = 5, .level_bodies = {"-"}},
      {.move_name = "4 B: next, body B", .move = forward(false, 6, "B"), .levels = {1, 4, 5, 6},
       .bodies = {"-", "A", "B", "-"}, .stacks = {{0, 1}, {2, 3}}, .ls_start = {2}, .ls_end = {NONE},
       .index = 3, .current_level = 1, .ls_state = false, .all_done = false, .shown = 6, .level_bodies = {"-"}},
      {.move_name = "5 C: back", .move = back(), .levels = {1, 4, 5, 6}, .bodies = {"-", "A", "B", "-"},
       .stacks = {{0, 1}, {2}}, .ls_start = {2}, .ls_end = {NONE}, .index = 2, .current_level = 1,
       .ls_state = false, .all_done = false, .shown = 5, .level_bodies = {"-"}},
      {.move_name = "6 B: next, body B2", .move = forward(false, 6, "B2"), .levels = {1, 4, 5, 6},
       .bodies = {"-", "A", "B2", "-"}, .stacks = {{0, 1}, {2, 3}}, .ls_start = {2}, .ls_end = {NONE},
       .index = 3, .current_level = 1, .ls_state = false, .all_done = false, .shown = 6, .level_bodies = {"-"}},
      {.move_name = "7 C: next, body C", .move = forward(true, 7, "C"), .levels = {1, 4, 5, 6, 7},
       .bodies = {"-", "A", "B2", "C", "-"}, .stacks = {{0, 1}, {2, 3}, {}}, .ls_start = {2, 4},
       .ls_end = {3, NONE}, .index = 3, .current_level = 1, .ls_state = true, .all_done = false, .shown = 3,
       .level_bodies = {"C", "-"}},
      {.move_name = "8 choose level 2", .move = choose(2), .levels = {1, 4, 5, 6, 7},
       .bodies = {"-", "A", "B2", "C", "-"}, .stacks = {{0, 1}, {2, 3}, {4}}, .ls_start = {2, 4},
       .ls_end = {3, NONE}, .index = 4, .current_level = 2, .ls_state = false, .all_done = false, .shown = 7,
       .level_bodies = {"C", "-"}},
      {.move_name = "9 D: next, body D", .move = forward(false, 0, "D"), .levels = {1, 4, 5, 6, 7},
       .bodies = {"-", "A", "B2", "C", "D"}, .stacks = {{0, 1}, {2, 3}, {4}}, .ls_start = {2, 4},
       .ls_end = {3, 4}, .index = 4, .current_level = 2, .ls_state = true, .all_done = true, .shown = 3,
       .level_bodies = {"C", "D"}},
      {.move_name = "10 choose level 1", .move = choose(1), .levels = {1, 4, 5, 6, 7},
       .bodies = {"-", "A", "B2", "C", "D"}, .stacks = {{0, 1}, {2}, {4}}, .ls_start = {2, 4}, .ls_end = {3, 4},
       .index = 2, .current_level = 1, .ls_state = false, .all_done = true, .shown = 5,
       .level_bodies = {"C", "D"}},
      {.move_name = "11 B: back", .move = back(), .levels = {1, 4, 5, 6, 7},
       .bodies = {"-", "A", "B2", "C", "D"}, .stacks = {{0, 1}, {2}, {4}}, .ls_start = {2, 4}, .ls_end = {3, 4},
       .index = 2, .current_level = 1, .ls_state = false, .all_done = true, .shown = 3,
       .level_bodies = {"C", "D"}},
  };
}

// Runs the first worked run up to and including the row with that number.
void runFirstRunTo(GameState& state, std::size_t last_row) {
  std::vector<Row> rows = firstRun();
  // Rows count from 0, hence the + 1. last_row must not exceed 11: resize would otherwise append
  // rows whose empty move throws when called.
  rows.resize(last_row + 1);
  // The setup rows are checked as well. Their bodies come from a Bodies local to replay, so a
  // test's own Bodies yields different pointers even for equal names.
  replay(state, rows);
}

}  // namespace

TEST(GameState, FirstWorkedRunRowByRow) {
  GameState state(TITLE);
  replay(state, firstRun());
}

// Going back pops a slot from the stack but leaves its frame in levels: after the credits in slot
// 1 are left, frame 4 is appended as slot 2 and the stack reads {0, 2}.
TEST(GameState, SecondWorkedRunCreditsBackAndLoops) {
  GameState state(TITLE);
  // Backing out of the level select pops slot 3 and shows frame 4 with ls_state still set, so the
  // next forward changes nothing and body X is not kept. In the last row frame 4 is slot 2 on
  // stack 0, still part of the path to level 1, so moving there is a loop; U6 is kept all the
  // same.
  replay(state, {
      {.move_name = "back on a new state", .move = back(), .levels = {1}, .bodies = {"-"}, .stacks = {{0}},
       .index = 0, .current_level = 0, .ls_state = false, .all_done = false, .shown = 1},
      {.move_name = "title: credits", .move = forward(false, CREDITS), .levels = {1, 2}, .bodies = {"-", "-"},
       .stacks = {{0, 1}}, .index = 1, .current_level = 0, .ls_state = false, .all_done = false, .shown = 2},
      {.move_name = "credits: back", .move = back(), .levels = {1, 2}, .bodies = {"-", "-"}, .stacks = {{0}},
       .index = 0, .current_level = 0, .ls_state = false, .all_done = false, .shown = 1},
      {.move_name = "title: back", .move = back(), .levels = {1, 2}, .bodies = {"-", "-"}, .stacks = {{0}},
       .index = 0, .current_level = 0, .ls_state = false, .all_done = false, .shown = 1},
      {.move_name = "title: next", .move = forward(false, 4), .levels = {1, 2, 4}, .bodies = {"-", "-", "-"},
       .stacks = {{0, 2}}, .index = 2, .current_level = 0, .ls_state = false, .all_done = false, .shown = 4},
      {.move_name = "4: next", .move = forward(false, 5, "U4"), .levels = {1, 2, 4, 5},
       .bodies = {"-", "-", "U4", "-"}, .stacks = {{0, 2, 3}}, .index = 3, .current_level = 0,
       .ls_state = false, .all_done = false, .shown = 5},
      {.move_name = "5: through level select to 6", .move = forward(true, 6, "U5"), .levels = {1, 2, 4, 5, 6},
       .bodies = {"-", "-", "U4", "U5", "-"}, .stacks = {{0, 2, 3}, {}}, .ls_start = {4}, .ls_end = {NONE},
       .index = 3, .current_level = 0, .ls_state = true, .all_done = false, .shown = 3, .level_bodies = {"-"}},
      {.move_name = "level select: back", .move = back(), .levels = {1, 2, 4, 5, 6},
       .bodies = {"-", "-", "U4", "U5", "-"}, .stacks = {{0, 2}, {}}, .ls_start = {4}, .ls_end = {NONE},
       .index = 2, .current_level = 0, .ls_state = true, .all_done = false, .shown = 4, .level_bodies = {"-"}},
      {.move_name = "4: next is ignored", .move = forward(false, 5, "X"), .levels = {1, 2, 4, 5, 6},
       .bodies = {"-", "-", "U4", "U5", "-"}, .stacks = {{0, 2}, {}}, .ls_start = {4}, .ls_end = {NONE},
       .index = 2, .current_level = 0, .ls_state = true, .all_done = false, .shown = 5, .level_bodies = {"-"}},
      {.move_name = "choose level 1", .move = choose(1), .levels = {1, 2, 4, 5, 6},
       .bodies = {"-", "-", "U4", "U5", "-"}, .stacks = {{0, 2}, {4}}, .ls_start = {4}, .ls_end = {NONE},
       .index = 4, .current_level = 1, .ls_state = false, .all_done = false, .shown = 6, .level_bodies = {"-"}},
      {.move_name = "6: next to 4 on stack 0", .move = forward(false, 4, "U6"), .error = GameState::ERROR_LOOP,
       .levels = {1, 2, 4, 5, 6}, .bodies = {"-", "-", "U4", "U5", "U6"}, .stacks = {{0, 2}, {4}},
       .ls_start = {4}, .ls_end = {NONE}, .index = 4, .current_level = 1, .ls_state = false, .all_done = false,
       .shown = 0, .level_bodies = {"-"}},
  });
}

TEST(GameState, ForwardToAFrameLeftByBackReusesItsSlotAndBody) {
  GameState state(TITLE);
  runFirstRunTo(state, 5);  // back from 6 to 5, body B kept on slot 2
  EXPECT_EQ(state.getBodyFrame(5)->name(), "B");
  // Frame 6 has a slot but was never left forward, so no body was kept for it.
  EXPECT_EQ(state.getBodyFrame(6), nullptr);
  state.stepForward(false, 6, nullptr);  // null clears the body kept for 5
  // Frame 6 is found in slot 3 and that slot is pushed again, so levels keeps its four entries.
  EXPECT_EQ(state.index, 3u);
  EXPECT_EQ(state.levels.size(), 4u);
  EXPECT_EQ(state.getBodyFrame(5), nullptr);
}

TEST(GameState, LoopOnTheCurrentPathFailsAndKeepsTheBody) {
  GameState state(TITLE);
  runFirstRunTo(state, 4);  // level 1 at frame 6, path 1, 4 | 5, 6
  Bodies bodies;
  // The path covers stack 0 and the current level's stack, including the frame being left. One
  // state serves all four tries because a failed move changes only the kept body.
  for (uint32_t frame : {1u, 4u, 5u, 6u}) {
    SCOPED_TRACE(frame);
    try {
      state.stepForward(false, frame, bodies["C"]);
      ADD_FAILURE() << "no loop reported";
    } catch (const GameStateError& e) {
      EXPECT_EQ(e.code(), GameState::ERROR_LOOP);
    }
    EXPECT_EQ(state.index, 3u);
    EXPECT_EQ(state.indexStacks(), (Stacks{{0, 1}, {2, 3}}));
    EXPECT_EQ(state.bodies[3], bodies["C"]);
  }
}

TEST(GameState, LoopWhileOpeningALevelNotesTheEndButLeavesTheLevelSelectUnset) {
  GameState state(TITLE);
  runFirstRunTo(state, 4);  // in level 1, the newest, on frame 6
  Bodies bodies;
  // The inner try checks the code and rethrows, so that EXPECT_THROW still sees the exception.
  EXPECT_THROW(
      {
        try {
          state.stepForward(true, 4, bodies["C"]);  // the new level would start on frame 4, on level 0's path
        } catch (const GameStateError& e) {
          EXPECT_EQ(e.code(), GameState::ERROR_LOOP);
          throw;
        }
      },
      GameStateError);
  // The end of level 1, slot 3, is recorded before the loop is found, whereas the start, the stack
  // and ls_state of a new level would come after it.
  EXPECT_EQ(state.ls_end, (Ends{3}));
  EXPECT_EQ(state.ls_start, (std::vector<uint32_t>{2}));
  EXPECT_EQ(state.indexStacks().size(), 2u);
  EXPECT_FALSE(state.ls_state);
  EXPECT_EQ(state.bodies[3], bodies["C"]);
}

TEST(GameState, AFrameOfAHigherLevelIsNotOnThePath) {
  GameState state(TITLE);
  runFirstRunTo(state, 10);  // back in level 1 at frame 5; frame 7 belongs to level 2
  // Frame 7 sits in slot 4, which is on stack 2 only. From level 1 the path is stacks 0 and 1, so
  // the move is allowed and slot 4 now appears on both stacks.
  state.stepForward(false, 7, nullptr);
  EXPECT_EQ(state.index, 4u);
  EXPECT_EQ(state.indexStacks(), (Stacks{{0, 1}, {2, 4}, {4}}));
  // The null body cleared slot 2, the frame being left; slot 4 keeps the body from row 9.
  EXPECT_EQ(state.getBodyFrame(7)->name(), "D");
}

TEST(GameState, ChoosingALevelAgainRestartsItsStack) {
  GameState state(TITLE);
  runFirstRunTo(state, 10);  // level 1 chosen again: frame 6 (slot 3) was on its old stack
  // Had stack 1 still been {2, 3}, slot 3 would count as on the path and this would throw
  // ERROR_LOOP.
  EXPECT_NO_THROW(state.stepForward(false, 6, nullptr));
  EXPECT_EQ(state.indexStacks()[1], (std::vector<uint32_t>{2, 3}));
}

TEST(GameState, LeavingAnOlderLevelNotesItsEndButOpensNoLevel) {
  GameState state(TITLE);
  runFirstRunTo(state, 7);  // levels 1 and 2 opened, at the level select
  Bodies bodies;
  state.stepSelect(0);
  // Frame 4 is on level 0's path, yet nothing is stored: no level is opened from an older one.
  state.stepForward(true, 4, bodies["B3"]);
  EXPECT_EQ(state.ls_start, (std::vector<uint32_t>{2, 4}));
  // Level 1 was left from slot 3 before and now from slot 2; the later exit replaces the earlier
  // one.
  EXPECT_EQ(state.ls_end, (Ends{2, NONE}));
  EXPECT_EQ(state.getBodyIndex(0), bodies["B3"]);
  EXPECT_EQ(state.levels.size(), 5u);
  EXPECT_TRUE(state.ls_state);
  // Only leaving the newest level without a next frame finishes the game, and level 2 is still
  // open.
  EXPECT_FALSE(state.all_done);
}

TEST(GameState, OnceAllDoneNoFurtherLevelOpens) {
  GameState state(TITLE);
  runFirstRunTo(state, 9);  // level 2 left with no next frame
  state.stepSelect(1);
  // Level 2 is the newest, so this would open a third level if all_done were not set. Frame 8 is
  // not even stored in levels.
  state.stepForward(true, 8, nullptr);
  EXPECT_EQ(state.getLSLength(), 2u);
  EXPECT_EQ(state.levels, (std::vector<uint32_t>{1, 4, 5, 6, 7}));
  EXPECT_EQ(state.ls_end, (Ends{3, 4}));
  EXPECT_TRUE(state.all_done);
  EXPECT_TRUE(state.ls_state);
}

TEST(GameState, SelectingBeyondTheOpenedLevelsFailsBeforeAnyChange) {
  GameState state(TITLE);
  runFirstRunTo(state, 7);  // two levels opened
  // With two levels open the valid selections are 0 and 1, so 2 is the first one out of range.
  for (uint32_t selected : {2u, 3u, 100u}) {
    SCOPED_TRACE(selected);
    try {
      state.stepSelect(selected);
      ADD_FAILURE() << "no error";
    } catch (const GameStateError& e) {
      EXPECT_EQ(e.code(), GameState::ERROR_SELECTED);
    }
    EXPECT_EQ(state.current_level, 1u);
    EXPECT_EQ(state.index, 3u);
    EXPECT_TRUE(state.ls_state);
    EXPECT_EQ(state.indexStacks(), (Stacks{{0, 1}, {2, 3}, {}}));
  }
  // The highest valid selection still works after the failures: level 2 starts in slot 4, frame 7.
  EXPECT_EQ(state.stepSelect(1), 7u);

  GameState fresh(TITLE);
  // A new state has no opened level, so even 0 is out of range.
  EXPECT_THROW(fresh.stepSelect(0), GameStateError);
}

TEST(GameState, BodyQueriesAnswerNullOutsideWhatWasKept) {
  GameState state(TITLE);
  runFirstRunTo(state, 8);  // level 1 left from slot 3, level 2 never left
  EXPECT_EQ(state.getBodyIndex(0)->name(), "C");
  // Level 2 is open but was never left, so it has no end slot to take a body from; index 2 below
  // lies past the opened levels.
  EXPECT_EQ(state.getBodyIndex(1), nullptr);
  EXPECT_EQ(state.getBodyIndex(2), nullptr);
  EXPECT_EQ(state.getBodyFrame(42), nullptr);
  EXPECT_TRUE(state.getBodiesFrames({}).empty());
  // The answers follow the order of the request, repeats included, with null for the unknown frame
  // 42.
  EXPECT_EQ(Bodies::names(state.getBodiesFrames({6, 42, 4, 6})), (std::vector<std::string>{"C", "-", "A", "C"}));
}
