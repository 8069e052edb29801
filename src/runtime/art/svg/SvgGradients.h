#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/art/Paint.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/art/svg/SvgViewport.h"
#include "runtime/art/svg/SvgXml.h"
#include "runtime/art/svg/SvgXmlSource.h"

namespace runtime {

// A document's gradients by id, each with the ones it inherits from through href, made into
// paints for the outlines that use them. Faults are refused at the gradient or at its user.
class SvgGradients {
 public:
  struct Gradient {
    const XmlNode* node = nullptr;
    bool radial = false;
  };

  // `by_id` holds every element with an id, to name what a paint wrongly refers to.
  SvgGradients(const SvgXmlSource& source, const SvgViewport& viewport, const std::map<std::string, const XmlNode*>& by_id)
      : source_(source), viewport_(viewport), by_id_(by_id) {}

  void add(const XmlNode* gradient);
  const Gradient& byId(const XmlNode* user, const std::string& id) const;
  // Checks a gradient once, where it stands, so faults name the gradient itself.
  void check(const XmlNode* gradient) const;
  // The paint for an outline whose own bounds are `box`; nothing when the gradient is in
  // bounding-box units and the box has no area.
  std::optional<Paint> paint(const XmlNode* user, const std::string& id, const Rectangle& box) const;

 private:
  std::vector<const XmlNode*> chainOf(const XmlNode* start) const;
  std::vector<GradientStop> stopsOf(const std::vector<const XmlNode*>& chain) const;
  GradientStop readStop(const XmlNode* stop, double previous_offset) const;

  const SvgXmlSource& source_;
  const SvgViewport& viewport_;
  const std::map<std::string, const XmlNode*>& by_id_;
  std::map<std::string, Gradient> gradients_;
};

}  // namespace runtime
