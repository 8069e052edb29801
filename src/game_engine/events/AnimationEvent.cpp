/*
 * Sends animation events from clips and registers itself as the handler for the announcements that
 * timelines make.
 */
#include "game_engine/events/AnimationEvent.h"

namespace game_engine::events {

RT_REGISTER(AnimationEvent, "game_engine.events")

void AnimationEvent::announceDone(runtime::Clip& clip) { clip.dispatchEvent(std::make_shared<AnimationEvent>(ANIMATION_DONE)); }

void AnimationEvent::announceInfo(runtime::Clip& clip, const std::string& info) {
  // The text travels in the params, tagged as info; a done event carries no params.
  auto params = std::make_shared<AnimationEventParam>(AnimationEventParam::TYPE_INFO, runtime::Value(info));
  clip.dispatchEvent(std::make_shared<AnimationEvent>(ANIMATION_INFO, params));
}

namespace {
// The authored "announce done" / "announce info" actions of every timeline send these events.
const bool announcer_installed = [] {
  runtime::Clip::setAnnouncer([](runtime::Clip& clip, bool done, const std::string& info) {
    // When done is set, the info text is ignored.
    if (done) AnimationEvent::announceDone(clip);
    else AnimationEvent::announceInfo(clip, info);
  });
  return true;
}();
}  // namespace

}  // namespace game_engine::events
