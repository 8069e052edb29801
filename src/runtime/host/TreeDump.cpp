/*
 * Writes a display node and everything below it as JSON, for inspection outside the program.
 * toJson builds the whole tree in memory by calling itself for each child, and write() puts the
 * result in a file.
 */
#include "runtime/host/TreeDump.h"

#include <fstream>

#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"

namespace runtime {

nlohmann::json TreeDump::toJson(const DisplayObject& node) {
  nlohmann::json j;
  j["name"] = node.name();
  j["class"] = node.qualifiedClassName();
  // The casts to clip, text field and container are separate tests, so a node that is several of
  // these gets the keys of each.
  if (auto* clip = dynamic_cast<const Clip*>(&node)) {
    j["currentFrame"] = clip->currentFrame();
    j["totalFrames"] = clip->totalFrames();
    j["enabled"] = clip->enabled();
  }
  j["visible"] = node.visible();
  j["x"] = node.x();
  j["y"] = node.y();
  j["scaleX"] = node.scaleX();
  j["scaleY"] = node.scaleY();
  j["rotation"] = node.rotation();
  j["alpha"] = node.alpha();
  if (node.stage()) {
    Rectangle r = node.getBounds(reinterpret_cast<const DisplayObject*>(node.stage()));
    j["bounds"] = {r.x, r.y, r.width, r.height};
  }
  if (auto* text = dynamic_cast<const TextField*>(&node)) {
    j["text"] = text->text();
    // Without a mark the key is left out, not written as null.
    if (const auto& mark = text->mark()) j["mark"] = {{"begin", mark->begin}, {"end", mark->end}, {"color", mark->color}};
  }
  if (auto* container = dynamic_cast<const DisplayContainer*>(&node)) {
    nlohmann::json kids = nlohmann::json::array();
    for (const auto& c : container->children()) kids.push_back(toJson(*c));
    j["children"] = std::move(kids);
  }
  return j;
}

Result<void> TreeDump::write(const DisplayObject& root, const std::string& path) {
  std::ofstream out(path);
  if (!out) return Failure{"cannot write '" + path + "'"};
  out << toJson(root).dump(1) << "\n";
  // Tested again because a file that opened can still fail while being written.
  if (!out) return Failure{"cannot write '" + path + "'"};
  return {};
}

}  // namespace runtime
