#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game_engine/body/Body.h"
#include "game_engine/entity/Entity.h"
#include "game_engine/events/GameEvent.h"
#include "runtime/core/Class.h"
#include "runtime/display/Stage.h"
#include "runtime/timeline/Timeline.h"

namespace game_engine::testing {

// One authored child of a test screen: what it is made as, its instance name, place and the
// parameters the editor set on it.
struct Placed {
  const runtime::Class* cls = nullptr;
  std::string name;
  double x = 0, y = 0;
  std::vector<std::pair<std::string, runtime::Value>> params = {};
  bool visible = true;
};

// A content symbol extending the C++ class T with the given timeline.
template <class T>
const runtime::Class& symbol(const std::string& name, std::shared_ptr<const runtime::Timeline> timeline) {
  runtime::Class& c = runtime::Class::define(name, &T::classInfo(), [] {
    return std::static_pointer_cast<runtime::Object>(std::make_shared<T>());
  });
  c.setTimeline(std::move(timeline));
  return c;
}

// A one-frame timeline holding the given children, back to front.
std::shared_ptr<const runtime::Timeline> scene(const std::vector<Placed>& children);
// The art of a movie button: a 100 x 50 rectangle on each of three frames.
std::shared_ptr<const runtime::Timeline> buttonArt(int frames = 3);
// A symbol "tests.units::<Name>Art" of the button class T with button art.
template <class T>
const runtime::Class& buttonSymbol(const std::string& name, int frames = 3) {
  return symbol<T>("tests.units::" + name + "Art", buttonArt(frames));
}

// Stands in for the game entity: holds one screen on its only frame, records the game events
// that reach it, answers memory queries from `kept` and announces the end of a cover.
class TestGame : public entity::Entity {
  RT_OBJECT(TestGame, entity::Entity)

  TestGame() = default;
  explicit TestGame(std::shared_ptr<const runtime::Timeline> timeline) { setTimeline(std::move(timeline)); }
  void construct() override;

  // The end of the cover that brought the screen.
  void coverGone();
  std::vector<std::shared_ptr<events::GameEvent>> of(const std::string& type) const;

  std::vector<std::shared_ptr<events::GameEvent>> events;
  std::map<uint32_t, std::shared_ptr<body::Body>> kept;
  std::function<void(const events::GameEvent&)> on_output;

 private:
  void record(const std::shared_ptr<events::GameEvent>& event);
  void answerMemory(const std::shared_ptr<events::GameEvent>& event);
};

// A stage with a test game holding the screen made as `screen`.
struct GameWithScreen {
  runtime::StagePtr stage;
  std::shared_ptr<TestGame> game;
  template <class S>
  std::shared_ptr<S> screen() const {
    for (const auto& child : game->children()) {
      if (auto s = std::dynamic_pointer_cast<S>(child)) return s;
    }
    return nullptr;
  }
};
GameWithScreen placeScreen(const runtime::Class& screen, std::vector<std::pair<std::string, runtime::Value>> params = {},
                           const std::map<uint32_t, std::shared_ptr<body::Body>>& kept = {});

}  // namespace game_engine::testing
