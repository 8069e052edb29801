#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"
#include "runtime/timeline/Timeline.h"

namespace tests::startup {

// A component on the document's first frame: its class, instance name and editor-set
// parameters.
struct Placed {
  const runtime::Class* cls;
  std::string name;
  std::vector<std::pair<std::string, runtime::Value>> params = {};
};

// A document timeline: the placed components on frame 1 only, a clip named "game" on frame 2.
inline std::shared_ptr<const runtime::Timeline> documentTimeline(const std::vector<Placed>& frame1) {
  runtime::TimelineBuilder builder(2);
  int id = 1;
  for (const Placed& p : frame1) {
    runtime::PlacementSource source;
    const runtime::Class* cls = p.cls;
    source.make = [cls] { return std::static_pointer_cast<runtime::DisplayObject>(cls->instantiate()); };
    source.name = p.name;
    source.params = p.params;
    runtime::PlacementState state;
    state.id = id;
    state.depth = id;
    builder.source(id, std::move(source)).key(1, 1, state);
    ++id;
  }
  runtime::PlacementSource game;
  game.make = [] { return std::static_pointer_cast<runtime::DisplayObject>(runtime::Clip::classInfo().instantiate()); };
  game.name = "game";
  runtime::PlacementState state;
  state.id = id;
  state.depth = id;
  state.spanStart = 2;
  builder.source(id, std::move(game)).key(2, 1, state);
  return builder.build();
}

// Makes a document of class D with that timeline and places it on the stage, as the program
// does: on the stage before it is constructed.
template <class D>
std::shared_ptr<D> placeDocument(runtime::Stage& stage, const std::vector<Placed>& frame1) {
  auto document = std::static_pointer_cast<D>(D::classInfo().instantiate());
  document->setTimeline(documentTimeline(frame1));
  stage.placeDocument(document);
  return document;
}

}  // namespace tests::startup
