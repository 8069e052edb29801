#pragma once

#include <memory>
#include <string>

#include "game_engine/entity/Entity.h"
#include "game_engine/events/AnimationEvent.h"

namespace game_engine::entity {

// An entity that plays and stops itself with its whole tree of nested clips, remembers whether
// it was hidden before it played, and turns the "done" and "info" announcements of its
// timelines (its own or any nested clip's) into callbacks.
class Animation : public Entity {
  RT_OBJECT(Animation, Entity)

  // Called with the animation.
  static inline const std::string CB_TYPE_DONE = "CB_TYPE_DONE";
  // Called with the animation when a timed play has ended.
  static inline const std::string CB_TYPE_PLAY_TIME = "CB_PLAY_TIME";
  // Called with the animation and the info text.
  static inline const std::string CB_TYPE_INFO = "CB_TYPE_INFO";
  static constexpr bool DEFAULT_STOP_AT_DESTROY = true;
  static constexpr bool DEFAULT_PLAY_CHILDREN_AFTER_DONE = false;

  Animation() = default;
  void construct() override;

  static void hideAnim(runtime::Clip& clip);
  static void showAnim(runtime::Clip& clip, bool play = false);
  static void announceDone(runtime::Clip& clip) { events::AnimationEvent::announceDone(clip); }
  static void announceInfo(runtime::Clip& clip, const std::string& info) { events::AnimationEvent::announceInfo(clip, info); }

  // Depth 0 plays only this timeline, 1 also the direct child clips, negative the whole tree.
  void playAnimation(int depth = -1);
  void stopAnimation(bool restore_visibility = true);
  // Stopped, visibility as before playing, and every clip of the tree back on frame 1.
  void resetAnimation();
  // Plays for that long from creation on, then resets and calls CB_TYPE_PLAY_TIME.
  void playTime(double seconds);

  bool isPlayingAnimation() const { return _playing; }
  bool stop_at_destroy() const { return _stop_at_destroy; }
  void stop_at_destroy(bool v) { _stop_at_destroy = v; }
  bool play_children_after_done() const { return _play_children_after_done; }
  void play_children_after_done(bool v) { _play_children_after_done = v; }

  void ensureDestroyed() override;

 protected:
  void setDefaults() override;
  virtual void animationDone() {}
  virtual void animationInfo(const runtime::Value& info) {}

 private:
  static void startTree(runtime::DisplayContainer& node, int depth);
  static void stopTree(runtime::DisplayContainer& node);
  static void rewindTree(runtime::DisplayContainer& node);
  void onDone(std::shared_ptr<events::AnimationEvent> event);
  void onInfo(std::shared_ptr<events::AnimationEvent> event);
  void startTimedPlay();
  void endTimedPlay();

  bool _stop_at_destroy = DEFAULT_STOP_AT_DESTROY;
  bool _play_children_after_done = DEFAULT_PLAY_CHILDREN_AFTER_DONE;
  bool _prev_inv = false;
  bool _playing = false;
  std::shared_ptr<timing::FrameTimer> _timer;
  double _play_time = 0;
};

}  // namespace game_engine::entity
