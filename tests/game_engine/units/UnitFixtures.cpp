#include "game_engine/units/UnitFixtures.h"

#include "game_engine/events/GameEventTransitionParameter.h"
#include "game_engine/events/GameEventUnitMemoryParameter.h"
#include "runtime/display/Shape.h"

namespace game_engine::testing {

RT_REGISTER(TestGame, "tests.units")

namespace {

runtime::PlacementState at(int id, double x, double y, bool visible) {
  runtime::PlacementState s;
  s.id = id;
  // The depth equals the id, so children numbered in list order are stacked in that order, the
  // last one in front.
  s.depth = id;
  s.x = x;
  s.y = y;
  s.visible = visible;
  return s;
}

}  // namespace

std::shared_ptr<const runtime::Timeline> scene(const std::vector<Placed>& children) {
  runtime::TimelineBuilder builder(1);
  int id = 1;
  for (const Placed& p : children) {
    runtime::PlacementSource source;
    const runtime::Class* cls = p.cls;
    // The lambda copies the class pointer, not the Placed entry, so the list may be gone when the
    // timeline makes its children. The class itself must still exist then, and cls must not be
    // null.
    source.make = [cls] { return std::dynamic_pointer_cast<runtime::DisplayObject>(cls->instantiate()); };
    source.name = p.name;
    source.params = p.params;
    builder.source(id, source).key(1, 1, at(id, p.x, p.y, p.visible));
    ++id;
  }
  return builder.build();
}

std::shared_ptr<const runtime::Timeline> buttonArt(int frames) {
  runtime::PlacementSource source;
  source.make = [] {
    return std::static_pointer_cast<runtime::DisplayObject>(std::make_shared<runtime::Shape>(
        std::make_shared<runtime::RectGraphic>(runtime::Rectangle{0, 0, 100, 50}, 0x3366CC)));
  };
  // One key covers frames 1 to the given count, so the same rectangle stays in place whichever
  // frame the button shows.
  return runtime::TimelineBuilder(frames).source(1, source).key(1, frames, at(1, 0, 0, true)).build();
}

void TestGame::construct() {
  entity::Entity::construct();
  // Keeps the game on its frame; moving the playhead is left to nobody but the test.
  stop();
  for (const auto* type : {&events::GameEvent::UNIT_DONE, &events::GameEvent::UNIT_REPLAY,
                           &events::GameEvent::UNIT_OUTPUT, &events::GameEvent::UNIT_MEMORY}) {
    addEventListener(*type, runtime::fn(this, &TestGame::record));
  }
}

void TestGame::record(const std::shared_ptr<events::GameEvent>& event) {
  // The game listens on itself for the same UNIT_MEMORY type it dispatches in answerMemory.
  // Without this check its own answers would land in events and be counted as coming from the
  // screen.
  if (!event || event->target() == this) return;  // our own answers
  events.push_back(event);
  if (event->type() == events::GameEvent::UNIT_MEMORY) answerMemory(event);
  if (event->type() == events::GameEvent::UNIT_OUTPUT && on_output) on_output(*event);
}

void TestGame::answerMemory(const std::shared_ptr<events::GameEvent>& event) {
  using events::GameEventUnitMemoryParameter;
  auto query = event->paramsAs<GameEventUnitMemoryParameter>();
  // Answers share the event type with queries, so the parameter's own type decides whether a reply
  // is due.
  if (!query || query->type != GameEventUnitMemoryParameter::TYPE_QUERY) return;
  auto answer = std::make_shared<GameEventUnitMemoryParameter>(GameEventUnitMemoryParameter::TYPE_ANSWER);
  for (uint32_t frame : query->requests) {
    auto it = kept.find(frame);
    // A frame with nothing kept gets a null body rather than being left out, so that answer i
    // belongs to request i. Requests {1, 2} with only frame 2 kept give {null, body of 2}.
    answer->bodies.push_back(it == kept.end() ? nullptr : it->second);
  }
  dispatchEvent(std::make_shared<events::GameEvent>(events::GameEvent::UNIT_MEMORY, answer));
}

void TestGame::coverGone() {
  using events::GameEventTransitionParameter;
  dispatchEvent(std::make_shared<events::GameEvent>(
      events::GameEvent::TRANSITION, std::make_shared<GameEventTransitionParameter>(GameEventTransitionParameter::TYPE_DONE)));
}

std::vector<std::shared_ptr<events::GameEvent>> TestGame::of(const std::string& type) const {
  std::vector<std::shared_ptr<events::GameEvent>> found;
  for (const auto& e : events) {
    if (e->type() == type) found.push_back(e);
  }
  return found;
}

GameWithScreen placeScreen(const runtime::Class& screen, std::vector<std::pair<std::string, runtime::Value>> params,
                           const std::map<uint32_t, std::shared_ptr<body::Body>>& kept) {
  GameWithScreen g;
  g.stage = runtime::Stage::create();
  g.game = runtime::make<TestGame>(scene({Placed{&screen, "screen", 0, 0, std::move(params)}}));
  // The bodies are set before the game joins the stage, so a query sent while the screen is being
  // added already finds them.
  g.game->kept = kept;
  g.stage->addChild(g.game);
  return g;
}

}  // namespace game_engine::testing
