#pragma once

#include <stdexcept>
#include <string>

namespace particles {

// A trail whose class names do not lead to library classes: its creation stops.
class MouseTrailError : public std::runtime_error {
 public:
  explicit MouseTrailError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace particles
