#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace runtime {

// The rules of <style> sheets, with the simple selectors editors write: an element name, a
// class (Illustrator's ".st0"), an id, or one of each together ("path.st0#a"), "*", in lists
// ("a, .b"). Declarations come out in cascade order: by the weight of their selectors, then as written. Other
// selectors (descendants, attributes, pseudo-classes) and at-rules but @font-face and @media
// are refused with SvgSyntaxError.
class SvgStyleSheet {
 public:
  using Declarations = std::vector<std::pair<std::string, std::string>>;

  // Adds the rules of one sheet.
  void add(std::string_view css);
  bool empty() const { return rules_.empty(); }
  // The declarations that apply to an element, the weakest first.
  Declarations matching(const std::string& element, const std::string& id, const std::string& classes) const;

 private:
  struct Selector {
    std::string element;  // "" for any
    std::string id;
    std::vector<std::string> classes;
    int weight = 0;
  };
  struct Rule {
    Selector selector;
    size_t order = 0;
    Declarations declarations;
  };
  static Selector parseSelector(std::string_view text);
  static bool matches(const Selector& s, const std::string& element, const std::string& id,
                      const std::vector<std::string>& classes);

  std::vector<Rule> rules_;
};

}  // namespace runtime
