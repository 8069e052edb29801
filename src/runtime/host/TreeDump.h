#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "runtime/core/Result.h"

namespace runtime {

class DisplayObject;

// The display tree as JSON: for every node, back to front, its instance name, qualified class
// name, frames for clips, visibility, transform, alpha, bounds on the stage [x, y, width, height]
// for nodes on the stage, text for text fields, and children.
class TreeDump {
 public:
  static nlohmann::json toJson(const DisplayObject& node);
  static Result<void> write(const DisplayObject& root, const std::string& path);
};

}  // namespace runtime
