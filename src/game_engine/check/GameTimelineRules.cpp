// Rules of a game timeline (a symbol making game_engine.main::Game): where each unit's next
// move leads, which cover it names, and that the cover stands above the units it covers.

#include <algorithm>
#include <map>

#include "game_engine/check/Placements.h"
#include "game_engine/elements/Transition.h"
#include "game_engine/entity/Animation.h"
#include "game_engine/main/Game.h"
#include "game_engine/units/GameFrame.h"

namespace game_engine::check {

namespace {

using runtime::PlacementDef;
using runtime::RuleContext;
using runtime::SymbolDef;

// The transition's own name for the first clip of a two-clip cover.
const std::string kStartAnimation = "start_animation";

// The unit placements of a game timeline, by the frame where each stands first.
std::map<int, const PlacementDef*> unitsByFrame(RuleContext& context, const SymbolDef& game) {
  std::map<int, const PlacementDef*> units;
  for (const PlacementDef* p : Placements::making(context, game, units::GameFrame::classInfo())) {
    auto [first, last] = Placements::span(game, p->state.id);
    // emplace keeps an existing entry, so where two units share a frame, the one met first holds
    // it. A unit spanning frames 3 to 5 gets three entries, which lets a lookup by any of these
    // frames succeed.
    for (int f = first; f <= last; ++f) units.emplace(f, p);
  }
  return units;
}

// Gives text such as 1 ("menu"), 2, 3 for an error message. A label appears only beside the frame
// its keyframe starts on, so the later frames of a long unit are bare numbers. The map keeps the
// frames in ascending order.
std::string frameList(const SymbolDef& game, const std::map<int, const PlacementDef*>& units) {
  std::string out;
  for (const auto& [frame, unit] : units) {
    std::string label;
    for (const auto& key : game.frames) {
      if (key.frame == frame && !key.label.empty()) label = " (\"" + key.label + "\")";
    }
    out += (out.empty() ? "" : ", ") + std::to_string(frame) + label;
  }
  return out.empty() ? "none" : out;
}

void checkNextFrames(RuleContext& context, const SymbolDef& game, const std::map<int, const PlacementDef*>& units) {
  // Goes through the placements again instead of the map, because the map repeats a unit for every
  // frame it stands on and would report the same mistake several times.
  for (const PlacementDef* p : Placements::making(context, game, units::GameFrame::classInfo())) {
    const runtime::Value* next = Placements::param(*p, "next_frame");
    // An unset or non-numeric next_frame is left alone here, and 0 is a valid target, the level
    // select, so it must not be looked up as a frame.
    if (!next || !next->isNumber() || next->toNumber() == 0) continue;
    std::optional<uint32_t> frame = Placements::wholeNumber(*next);
    if (frame && units.count(static_cast<int>(*frame))) continue;
    // Picks the wording only; the value is already known to lead to no unit. With 10 frames and
    // units on 1 to 5, a next_frame of 7 is a frame without a unit and 12 is past the end. The
    // comparison is made in signed 64 bits, which holds either side without wrapping.
    bool past = !frame || static_cast<int64_t>(*frame) > game.totalFrames;
    std::string where = past ? "past the end of " + game.name + " (" + std::to_string(game.totalFrames) + " frames)"
                             : "a frame of " + game.name + " where no unit stands";
    context.error(Placements::paramPath(*p, "next_frame"), "next_frame " + next->toString() + " is " + where +
                                                               "; frames with a unit: " + frameList(game, units) +
                                                               " (0 leads to the level select)");
  }
}

// The transition's frames that hold a cover: an animation, or the start and end clips.
std::vector<int> coverFrames(RuleContext& context, const SymbolDef& transition) {
  std::vector<int> frames;
  for (const PlacementDef* p : Placements::of(transition)) {
    // Either test is enough: a clip named as the start animation counts even when its symbol does
    // not make an Animation.
    bool cover = (p->kind == PlacementDef::Kind::Symbol && context.makes(p->symbol, entity::Animation::classInfo())) ||
                 (p->hasName && p->name == kStartAnimation);
    if (!cover) continue;
    auto [first, last] = Placements::span(transition, p->state.id);
    for (int f = first; f <= last; ++f) frames.push_back(f);
  }
  // Covers may overlap, so their frames can repeat and come out of order. Spans 4 to 5 and 2 to 4
  // give 4, 5, 2, 3, 4, which becomes 2, 3, 4, 5. Sorting has to come first, since unique drops
  // only neighbouring repeats.
  std::sort(frames.begin(), frames.end());
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
  return frames;
}

std::string numberList(const std::vector<int>& numbers) {
  std::string out;
  for (int n : numbers) out += (out.empty() ? "" : ", ") + std::to_string(n);
  return out;
}

void checkCovers(RuleContext& context, const SymbolDef& game, const PlacementDef& transition) {
  const SymbolDef* symbol = context.symbol(transition.symbol);
  // With no symbol found there are no covers to compare with, so the check ends without an error.
  if (!symbol) return;
  std::vector<int> covers = coverFrames(context, *symbol);
  for (const PlacementDef* p : Placements::making(context, game, units::GameFrame::classInfo())) {
    const runtime::Value* no = Placements::param(*p, "transition_no");
    if (!no || !no->isNumber() || no->toNumber() == 0) continue;
    std::optional<uint32_t> frame = Placements::wholeNumber(*no);
    // A number that is not a whole one in range yields no frame, and so is reported like a frame
    // without a cover.
    if (frame && std::find(covers.begin(), covers.end(), static_cast<int>(*frame)) != covers.end()) continue;
    context.error(Placements::paramPath(*p, "transition_no"),
                  "transition_no " + no->toString() + " names no cover of " + transition.symbol +
                      "; its covers: " + (covers.empty() ? std::string("none") : numberList(covers)) + " (0: no cover)");
  }
}

void checkCoverAboveUnits(RuleContext& context, const SymbolDef& game, const PlacementDef& transition) {
  auto [first, last] = Placements::span(game, transition.state.id);
  for (const PlacementDef* p : Placements::making(context, game, units::GameFrame::classInfo())) {
    auto [unit_first, unit_last] = Placements::span(game, p->state.id);
    // Two closed frame ranges overlap when each starts no later than the other ends. A transition
    // on 1 to 10 and a unit on 8 to 12 meet, as 8 <= 10 and 1 <= 12; a unit on 11 to 12 does not.
    bool together = unit_first <= last && first <= unit_last;
    // Depth matters only while both are on stage, and the unit must be strictly lower to pass: an
    // equal depth is reported too.
    if (!together || p->state.depth < transition.state.depth) continue;
    context.error(transition.path, "the transition (depth " + std::to_string(transition.state.depth) + ") stands below the unit \"" +
                                       p->name + "\" of frame " + std::to_string(unit_first) + " (depth " +
                                       std::to_string(p->state.depth) +
                                       "), so its cover plays hidden; give the transition a higher id or \"depth\" than every unit");
  }
}

void checkGameTimelines(RuleContext& context) {
  for (const SymbolDef* game : Placements::symbolsMaking(context, main::Game::classInfo())) {
    // Built once per game and used for next frames, which are checked even when the game has no
    // transition. The two cover checks run for each transition placed, so without one they do not
    // run.
    auto units = unitsByFrame(context, *game);
    checkNextFrames(context, *game, units);
    for (const PlacementDef* transition : Placements::making(context, *game, elements::Transition::classInfo())) {
      checkCovers(context, *game, *transition);
      checkCoverAboveUnits(context, *game, *transition);
    }
  }
}

// Constructing this object is what enters the check among the content rules.
const runtime::ContentRules::Registration registration("game timeline", checkGameTimelines);

}  // namespace

}  // namespace game_engine::check
