/*
 * Turns style sheet text into a flat list of weighted rules and finds the declarations that apply
 * to an element. add() strips the comments, then walks the text block by block: the head before
 * each '{' gives one rule for each selector in its list, and the body goes through
 * SvgValueParser::style. matching() filters the stored rules and sorts them by weight and order,
 * so a caller that applies the result from front to back lets the strongest win. Sheets can be
 * added in several calls, whose order decides between selectors of equal weight.
 */
#include "runtime/art/svg/SvgStyleSheet.h"

#include <algorithm>
#include <cctype>

#include "runtime/art/svg/SvgSyntaxError.h"
#include "runtime/art/svg/SvgValueParser.h"

namespace runtime {

namespace {

std::string withoutComments(std::string_view css) {
  std::string out;
  for (size_t i = 0; i < css.size(); ++i) {
    if (css.compare(i, 2, "/*") == 0) {
      size_t end = css.find("*/", i + 2);
      if (end == std::string_view::npos) throw SvgSyntaxError("a comment in the style sheet is not closed");
      // On the closing '/', as the loop's own ++i then steps past it.
      i = end + 1;
      continue;
    }
    out += css[i];
  }
  return out;
}

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

std::vector<std::string> splitBy(std::string_view text, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    out.emplace_back(SvgValueParser::trim(text.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

// The block that starts at `open` ('{'), its braces balanced; answers the offset after its '}'.
size_t blockEnd(const std::string& css, size_t open) {
  // The depth lets a block hold whole rules: in "{a{b:c}}" the first '}' only brings it back to 1,
  // and the second ends the block.
  int depth = 0;
  for (size_t i = open; i < css.size(); ++i) {
    if (css[i] == '{') ++depth;
    else if (css[i] == '}' && --depth == 0) return i + 1;
  }
  throw SvgSyntaxError("a rule of the style sheet is not closed with '}'");
}

}  // namespace

// One id (10000) outweighs classes (100 each), and a class outweighs an element name (1), while a
// selector has fewer than a hundred classes. "path.st0#a" weighs 10101, and "*" weighs 0.
SvgStyleSheet::Selector SvgStyleSheet::parseSelector(std::string_view text) {
  Selector s;
  if (text == "*") return s;
  size_t i = 0;
  // Reads the name at i and moves i past it. An empty one, as after the dot in "a.", is refused.
  auto name = [&] {
    size_t start = i;
    while (i < text.size() && isNameChar(text[i])) ++i;
    if (i == start) throw SvgSyntaxError("unsupported selector '" + std::string(text) + "' in the style sheet");
    return std::string(text.substr(start, i - start));
  };
  if (i < text.size() && isNameChar(text[i])) {
    s.element = name();
    s.weight += 1;
  }
  while (i < text.size()) {
    char c = text[i++];
    if (c == '.') {
      s.classes.push_back(name());
      s.weight += 100;
    } else if (c == '#' && s.id.empty()) {
      s.id = name();
      s.weight += 10000;
    } else {
      // A second '#' also lands here, as do the space, '>', '[' and ':' of the selectors not
      // supported.
      throw SvgSyntaxError("unsupported selector '" + std::string(text) +
                           "' in the style sheet (element, .class and #id only)");
    }
  }
  return s;
}

void SvgStyleSheet::add(std::string_view text) {
  std::string css = withoutComments(text);
  size_t pos = 0;
  while (pos < css.size()) {
    size_t open = css.find('{', pos);
    std::string_view head = SvgValueParser::trim(std::string_view(css).substr(pos, open == std::string::npos ? std::string::npos : open - pos));
    if (open == std::string::npos) {
      if (!head.empty()) throw SvgSyntaxError("the style sheet ends in the middle of a rule");
      return;
    }
    size_t end = blockEnd(css, open);
    // `end` is past the '}', so 2 takes off both braces: "a{x}" has open 1 and end 4, which leaves
    // one character.
    std::string body = css.substr(open + 1, end - open - 2);
    // Moved on before the at-rule branches, whose `continue` would otherwise meet the same block
    // forever.
    pos = end;
    if (!head.empty() && head[0] == '@') {
      // Fonts are the painter's to find; a media rule's sheet is the one a screen sees.
      if (head.rfind("@font-face", 0) == 0) continue;
      if (head.rfind("@media", 0) == 0) {
        // The media query is not evaluated: the inner rules join the list in their written place,
        // with no extra weight.
        add(body);
        continue;
      }
      throw SvgSyntaxError("unsupported rule '" + std::string(head.substr(0, head.find(' '))) + "' in the style sheet");
    }
    Declarations declarations = SvgValueParser::style(body);
    // The order is the count of rules so far, so it keeps rising through a selector list, nested
    // blocks and later sheets.
    for (const std::string& selector : splitBy(head, ','))
      rules_.push_back({parseSelector(selector), rules_.size(), declarations});
  }
}

bool SvgStyleSheet::matches(const Selector& s, const std::string& element, const std::string& id,
                            const std::vector<std::string>& classes) {
  // An empty field of the selector sets no condition; the others compare case-sensitively.
  if (!s.element.empty() && s.element != element) return false;
  if (!s.id.empty() && s.id != id) return false;
  return std::all_of(s.classes.begin(), s.classes.end(),
                     [&](const std::string& c) { return std::find(classes.begin(), classes.end(), c) != classes.end(); });
}

SvgStyleSheet::Declarations SvgStyleSheet::matching(const std::string& element, const std::string& id,
                                                    const std::string& class_list) const {
  std::vector<std::string> classes = SvgValueParser::listItems(class_list);
  // The pointers stay valid because nothing is added to rules_ during the call.
  std::vector<const Rule*> found;
  for (const Rule& r : rules_)
    if (matches(r.selector, element, id, classes)) found.push_back(&r);
  std::stable_sort(found.begin(), found.end(), [](const Rule* a, const Rule* b) {
    return a->selector.weight != b->selector.weight ? a->selector.weight < b->selector.weight
                                                              : a->order < b->order;
  });
  Declarations out;
  // A property set by several rules stays in the list several times, the strongest last.
  for (const Rule* r : found) out.insert(out.end(), r->declarations.begin(), r->declarations.end());
  return out;
}

}  // namespace runtime
