#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game_engine/FlowFixtures.h"
#include "game_engine/body/Body.h"
#include "game_engine/units/LevelChoice.h"
#include "game_engine/units/LevelSelect.h"
#include "runtime/core/Class.h"

// Authored level choices and level-select screens for the level-select tests. A choice is
// 200 x 100; its button (100 x 50) sits at the choice's origin on frame 1.
namespace tests::levels {

using tests::flow::TimelinePtr;

// How a choice unlocks.
enum class Unlock { None, Animation, PlainClip };
// Where a choice shows a kept body: a Body child of its own, a child named "n_body", or a
// Body child of its button.
enum class BodySpot { OwnBody, NamedChild, InButton };

// The symbol of a two-frame choice: frame 1 holds the button and the body spot, frame 2 the
// unlock animation (frames 1-4 of its own; "sound" on 2, done on 4) and a locked body spot.
const runtime::Class& choiceSymbol(Unlock unlock, BodySpot spot = BodySpot::OwnBody);
// A choice symbol whose open frame has no button.
const runtime::Class& buttonlessChoiceSymbol();

// One choice on a screen, 300 px apart from the next.
struct ChoiceAt {
  const runtime::Class* symbol;
  double id;
  double body_frame = 0;
};
// The one frame of a level-select screen holding the choices in child order; the editor sets
// each choice's `id` and `body_frame`.
TimelinePtr screenFrames(const std::vector<ChoiceAt>& choices);
// A kept body with that instance name, painted 40 x 80.
std::shared_ptr<game_engine::body::Body> keptBody(const std::string& name);

// Where a choice's button is on the stage, for a screen at the origin.
inline double buttonX(int index) { return 300.0 * index + 20; }
constexpr double kButtonY = 20;

}  // namespace tests::levels
