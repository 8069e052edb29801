#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace runtime {

class Filter {
 public:
  virtual ~Filter() = default;
  virtual std::shared_ptr<Filter> clone() const = 0;

 protected:
  // Lets a filter default its own comparison; filters of different kinds are never compared.
  bool operator==(const Filter&) const = default;
};

// A glow: the node's alpha, blurred, scaled by strength and painted in `color` under the node.
class GlowFilter : public Filter {
 public:
  GlowFilter(uint32_t color = 0xFF0000, double alpha = 1, double blur_x = 6, double blur_y = 6, double strength = 2,
             int quality = 1, bool inner = false, bool knockout = false)
      : color(color), alpha(alpha), blurX(blur_x), blurY(blur_y), strength(strength), quality(quality), inner(inner),
        knockout(knockout) {}
  // Copies through the concrete type, so a caller holding a base pointer still gets all the glow's
  // fields.
  std::shared_ptr<Filter> clone() const override { return std::make_shared<GlowFilter>(*this); }
  bool operator==(const GlowFilter&) const = default;

  uint32_t color;
  double alpha;
  double blurX;
  double blurY;
  double strength;
  int quality;
  bool inner;
  bool knockout;
};

using FilterList = std::vector<std::shared_ptr<const Filter>>;

}  // namespace runtime
