#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game_engine/entity/Animation.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"
#include "runtime/timeline/Timeline.h"

// Small authored content built in code for the game-flow tests: clips with timelines, cover
// animations that announce "fill" and done, and placements that make them.
namespace tests::flow {

using runtime::DisplayObject;
using runtime::DisplayObjectPtr;
using runtime::FrameAction;
using runtime::PlacementSource;
using runtime::PlacementState;
using runtime::Timeline;
using runtime::TimelineBuilder;
using TimelinePtr = std::shared_ptr<const Timeline>;

// An instance that the timeline (or placeDocument) constructs itself.
template <class T>
std::shared_ptr<T> unbuilt(TimelinePtr timeline = nullptr, const std::string& name = "") {
  auto object = std::make_shared<T>();
  T::classInfo().prepare(*object);
  if constexpr (requires { object->setTimeline(timeline); }) {
    if (timeline) object->setTimeline(std::move(timeline));
  }
  object->setName(name);
  return object;
}

// A fully constructed instance with that timeline, as `make` gives.
template <class T>
std::shared_ptr<T> built(TimelinePtr timeline = nullptr, const std::string& name = "") {
  auto object = unbuilt<T>(std::move(timeline), name);
  object->construct();
  object->afterConstruct();
  return object;
}

// The registry's own (writable) entry of a class, for binding a symbol's timeline to it.
inline runtime::Class& writable(const runtime::Class& c) {
  return runtime::Class::define(c.qualifiedName(), c.superclass(), nullptr);
}

template <class T>
PlacementSource placement(const std::string& name, TimelinePtr timeline = nullptr,
                          std::vector<std::pair<std::string, runtime::Value>> params = {}) {
  PlacementSource s;
  s.make = [timeline] { return std::static_pointer_cast<DisplayObject>(unbuilt<T>(timeline)); };
  s.name = name;
  s.params = std::move(params);
  s.description = "test " + name;
  return s;
}

inline PlacementState at(int id, int depth, double x = 0, double y = 0) {
  PlacementState s;
  s.id = id;
  s.depth = depth;
  s.x = x;
  s.y = y;
  return s;
}

// A plain timeline of `frames` empty frames.
inline TimelinePtr plainFrames(int frames) { return TimelineBuilder(frames).build(); }

// The inner timeline of a single-clip cover: announces "fill" on `fill_frame`, stops and
// announces done on its last frame; other infos may be announced before.
inline TimelinePtr coverFrames(int frames, int fill_frame, std::vector<std::pair<int, std::string>> other_infos = {}) {
  TimelineBuilder b(frames);
  for (const auto& [frame, info] : other_infos) b.action(frame, FrameAction::announceInfo(info));
  b.action(fill_frame, FrameAction::announceInfo("fill"));
  b.action(frames, FrameAction::stop());
  b.action(frames, FrameAction::announceDone());
  return b.build();
}

// An Animation whose one child, "cover", runs the given inner timeline.
inline TimelinePtr animationHolding(TimelinePtr inner) {
  return TimelineBuilder(1).source(1, placement<runtime::Clip>("cover", std::move(inner))).key(1, 1, at(1, 0)).build();
}

}  // namespace tests::flow
