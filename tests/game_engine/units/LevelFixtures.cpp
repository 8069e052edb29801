/*
 * Builds the timelines and runtime classes that the level-select tests put on stage. A choice's
 * class gets its two frames from choiceFrames, and screenFrames then places instances of such
 * classes side by side as a screen's one frame. The bodies from keptBody stay outside these
 * timelines until a choice takes one in. Classes are registered under a name and outlive a single
 * test, so the choice and button classes are looked up first or kept in a function-local static.
 */
#include "game_engine/units/LevelFixtures.h"

#include "game_engine/buttons/ButtonFixtures.h"
#include "game_engine/entity/Animation.h"
#include "game_engine/progress_bar/BarArt.h"

namespace tests::levels {

using runtime::FrameAction;
using runtime::TimelineBuilder;
using tests::flow::at;
using tests::flow::placement;

namespace {

// Frame 1 stops so that the clip waits until it is started, and frame 4 stops so that it does not
// loop. Without announce_sound nothing is dispatched, and the end shows only in the clip's resting
// frame.
TimelinePtr unlockFrames(bool announce_sound) {
  TimelineBuilder b(4);
  b.action(1, FrameAction::stop());
  if (announce_sound) b.action(2, FrameAction::announceInfo("sound"));
  b.action(4, FrameAction::stop());
  if (announce_sound) b.action(4, FrameAction::announceDone());
  return b.build();
}

// A button holding a Body placeholder of its own.
const runtime::Class& buttonWithBody() {
  // The static runs the lambda on the first call only, so the name is defined once however many
  // button choices are built.
  static const runtime::Class& c = [] () -> const runtime::Class& {
    runtime::Class& cls = runtime::Class::define(
        "tests.levels::ButtonWithBody", &game_engine::testing::TestBaseButton::classInfo(),
        [] { return std::static_pointer_cast<runtime::Object>(std::make_shared<game_engine::testing::TestBaseButton>()); });
    cls.setTimeline(TimelineBuilder(1)
                        .source(1, placement<game_engine::body::Body>("doll"))
                        .key(1, 1, at(1, 1, 10, 10))
                        .build());
    return cls;
  }();
  return c;
}

TimelinePtr choiceFrames(Unlock unlock, BodySpot spot, bool with_button) {
  TimelineBuilder b(2);
  // Without this stop an open choice would play on into its locked frame.
  b.action(1, FrameAction::stop());
  if (with_button) {
    if (spot == BodySpot::InButton) {
      runtime::PlacementSource s;
      // Instantiating through the class, not the C++ type, brings along the timeline that holds
      // the doll.
      s.make = [] { return std::dynamic_pointer_cast<runtime::DisplayObject>(buttonWithBody().instantiate()); };
      s.name = "choose_button";
      s.description = "test choose_button";
      b.source(1, s).key(1, 1, at(1, 5, 0, 0));
    } else {
      b.source(1, placement<game_engine::testing::TestBaseButton>("choose_button")).key(1, 1, at(1, 5, 0, 0));
    }
  }
  if (spot == BodySpot::OwnBody) b.source(2, placement<game_engine::body::Body>("doll")).key(1, 1, at(2, 2, 120, 10));
  // This spot and the locked one share a name but not a frame; x is 120 here and 150 there, so a
  // body's position tells which one it took.
  if (spot == BodySpot::NamedChild) b.source(2, placement<runtime::Clip>("n_body")).key(1, 1, at(2, 2, 120, 10));
  // Locked, the body stands in a named spot.
  b.source(3, placement<runtime::Clip>("n_body")).key(2, 1, at(3, 2, 150, 20));
  if (unlock == Unlock::Animation) {
    b.source(4, placement<game_engine::entity::Animation>("lock_anim", tests::flow::animationHolding(unlockFrames(true))))
        .key(2, 1, at(4, 4));
  } else if (unlock == Unlock::PlainClip) {
    b.source(4, placement<runtime::Clip>("lock_anim", unlockFrames(false))).key(2, 1, at(4, 4));
  }
  return b.build();
}

const runtime::Class& defineChoice(const std::string& name, TimelinePtr frames) {
  runtime::Class& c = runtime::Class::define(name, &game_engine::units::LevelChoice::classInfo(), [] {
    return std::static_pointer_cast<runtime::Object>(std::make_shared<game_engine::units::LevelChoice>());
  });
  c.setTimeline(std::move(frames));
  return c;
}

}  // namespace

const runtime::Class& choiceSymbol(Unlock unlock, BodySpot spot) {
  std::string name = "tests.levels::Choice_" + std::to_string(static_cast<int>(unlock)) + "_" +
                     std::to_string(static_cast<int>(spot));
  // The name encodes both enum values: Animation with OwnBody gives "Choice_1_0". A second request
  // for the same pair returns the registered class.
  if (const runtime::Class* known = runtime::Class::forName(name)) return *known;
  return defineChoice(name, choiceFrames(unlock, spot, true));
}

const runtime::Class& buttonlessChoiceSymbol() {
  static const runtime::Class& c =
      defineChoice("tests.levels::ButtonlessChoice", choiceFrames(Unlock::None, BodySpot::OwnBody, false));
  return c;
}

TimelinePtr screenFrames(const std::vector<ChoiceAt>& choices) {
  TimelineBuilder b(1);
  int id = 1;
  for (const ChoiceAt& c : choices) {
    runtime::PlacementSource s;
    // The lambda outlives this call, so it captures the class pointer by value and not the
    // reference into the caller's vector.
    const runtime::Class* cls = c.symbol;
    s.make = [cls] { return std::dynamic_pointer_cast<runtime::DisplayObject>(cls->instantiate()); };
    // The name follows child order and not the choice's id, so a first entry with id 3 is still
    // "level_1".
    s.name = "level_" + std::to_string(id);
    s.params = {{"id", c.id}, {"body_frame", c.body_frame}};
    s.description = "test level choice";
    // The counter starts at 1, so the third choice lands at x = 600, and buttonX(2) = 620 falls
    // inside its button.
    b.source(id, s).key(1, 1, at(id, id, 300.0 * (id - 1), 0));
    ++id;
  }
  return b.build();
}

std::shared_ptr<game_engine::body::Body> keptBody(const std::string& name) {
  auto body = runtime::make<game_engine::body::Body>();
  body->setName(name);
  return body;
}

}  // namespace tests::levels
