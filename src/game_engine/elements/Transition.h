#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game_engine/entity/Animation.h"
#include "game_engine/entity/Entity.h"

namespace game_engine::elements {

// The cover between two units. Each frame of its timeline holds one kind of cover: either two
// clips ("start_animation" covers, "end_animation" uncovers) or one `Animation` that announces
// "fill" when the screen is covered and done when it has uncovered. `go` plays a cover, calls
// `cb_fill` when the screen is covered (the cover then holds still for one frame tick while the
// unit underneath changes) and `cb_done` when the cover has gone. Number 0 means no cover.
class Transition : public entity::Entity {
  RT_OBJECT(Transition, entity::Entity)

  Transition() = default;
  void construct() override;

  // Returns at once; for number 0 both callbacks run before it returns. A new move replaces
  // the callbacks of one under way.
  void go(uint32_t frame, runtime::FunctionPtr cb_fill, runtime::FunctionPtr cb_done);

  // Public because they are frame scripts, callbacks and delayed calls.
  void fillTwoClips();
  void showEndClip();
  void endTwoClips();
  void fillSingleClip(const runtime::Value& animation, const runtime::Value& info);
  void replaySingleClip();
  void endSingleClip();

 private:
  static inline const std::string START_ANIMATION_NAME = "start_animation";
  static inline const std::string END_ANIMATION_NAME = "end_animation";
  static constexpr uint32_t NO_TRANSITION_FRAME = 0;

  runtime::ClipPtr namedClip(const std::string& name) const;
  void startTwoClips();
  void startSingleClip();
  static void call(const runtime::FunctionPtr& f);

  runtime::ClipPtr _start_animation;
  runtime::ClipPtr _end_animation;
  std::shared_ptr<entity::Animation> _animation;
  runtime::FunctionPtr _cb_fill;
  runtime::FunctionPtr _cb_done;
};

}  // namespace game_engine::elements
