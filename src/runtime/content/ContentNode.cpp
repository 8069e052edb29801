/*
 * Reads values out of parsed JSON while carrying each value's path, so that a refusal can be
 * reported at its place in the file. Callers step down through child nodes or read scalars
 * directly by key; both routes throw a ContentError built by the source from the path. Nodes only
 * point at the source and the JSON tree, so both must outlive every node made from them.
 */
#include "runtime/content/ContentNode.h"

#include <cmath>

namespace runtime {

ContentNode::ContentNode(const ContentSource& source, const nlohmann::json& value, std::string path)
    : source_(&source), value_(&value), path_(std::move(path)) {}

ContentError ContentNode::error(const std::string& message) const { return source_->errorAt(path_, message); }

ContentError ContentNode::errorAt(const std::string& key, const std::string& message) const {
  return source_->errorAt(JsonLocator::memberPath(path_, key), message);
}

std::string ContentNode::kindOf(const nlohmann::json& value) {
  if (value.is_number()) return "number";
  return value.type_name();
}

// Answers the node itself, so a check can be chained with a read. The first letter picks the
// article: "an array", "a string".
const ContentNode& ContentNode::expect(const char* kind) const {
  if (kindOf(*value_) != kind) throw error(std::string("expected ") + (kind[0] == 'a' || kind[0] == 'o' ? "an " : "a ") + kind +
                                           ", found " + kindOf(*value_));
  return *this;
}

// Throws at the first unlisted key, placed at that key rather than at the object.
void ContentNode::allowKeys(std::initializer_list<const char*> keys) const {
  expect("object");
  for (const auto& [key, value] : value_->items()) {
    bool known = false;
    for (const char* k : keys) known = known || key == k;
    if (known) continue;
    std::string list;
    for (const char* k : keys) list += std::string(list.empty() ? "" : ", ") + k;
    throw errorAt(key, "unknown key '" + key + "' (expected one of: " + list + ")");
  }
}

bool ContentNode::has(const std::string& key) const { return find(key) != nullptr; }

// A missing key has no place of its own, so the error points at the object that should hold it.
ContentNode ContentNode::member(const std::string& key) const {
  expect("object");
  auto it = value_->find(key);
  if (it == value_->end()) throw error("missing required key '" + key + "'");
  return ContentNode(*source_, *it, JsonLocator::memberPath(path_, key));
}

// nlohmann::json keeps object keys sorted, so the pairs come in key order, not in file order.
std::vector<std::pair<std::string, ContentNode>> ContentNode::members() const {
  expect("object");
  std::vector<std::pair<std::string, ContentNode>> out;
  for (const auto& [key, value] : value_->items()) out.emplace_back(key, ContentNode(*source_, value, JsonLocator::memberPath(path_, key)));
  return out;
}

std::vector<ContentNode> ContentNode::elements() const {
  expect("array");
  std::vector<ContentNode> out;
  for (std::size_t i = 0; i < value_->size(); ++i) out.emplace_back(*source_, (*value_)[i], JsonLocator::indexPath(path_, i));
  return out;
}

// Null for an absent key and also for a value that is not an object. A key holding JSON null does
// count as present, so the typed reads refuse it instead of taking their fallback.
const nlohmann::json* ContentNode::find(const std::string& key) const {
  if (!value_->is_object()) return nullptr;
  auto it = value_->find(key);
  return it == value_->end() ? nullptr : &*it;
}

// Scalars are read without making child nodes: their paths are only built for a message.
const nlohmann::json& ContentNode::scalar(const std::string& key, const char* kind) const {
  const nlohmann::json* v = find(key);
  if (!v) throw error("missing required key '" + key + "'");
  if (kindOf(*v) != kind) throw errorAt(key, std::string("expected a ") + kind + ", found " + kindOf(*v));
  return *v;
}

std::string ContentNode::text(const std::string& key) const { return scalar(key, "string").get<std::string>(); }

std::string ContentNode::text(const std::string& key, const std::string& fallback) const {
  return find(key) ? text(key) : fallback;
}

double ContentNode::number(const std::string& key, double fallback) const {
  return find(key) ? scalar(key, "number").get<double>() : fallback;
}

int ContentNode::wholeNumber(const std::string& key, int fallback, int minimum, int maximum) const {
  if (!find(key)) return fallback;
  double v = scalar(key, "number").get<double>();
  // The range is tested on the double, before the cast, because converting 1e300 to int would be
  // undefined. 2.0 passes as 2; 2.5 is refused. The fallback is not tested.
  if (std::floor(v) != v || v < minimum || v > maximum) {
    throw errorAt(key, "expected a whole number from " + std::to_string(minimum) + " to " + std::to_string(maximum) +
                           ", found " + find(key)->dump());
  }
  return static_cast<int>(v);
}

bool ContentNode::boolean(const std::string& key, bool fallback) const {
  return find(key) ? scalar(key, "boolean").get<bool>() : fallback;
}

uint32_t ContentNode::color(const std::string& key, uint32_t fallback) const {
  if (!has(key)) return fallback;
  ContentNode v = member(key);
  // Only non-negative integers count as numbers here: 255 passes, while 255.0 and -1 end in the
  // error below.
  if (v.json().is_number_unsigned() && v.json().get<uint64_t>() <= 0xFFFFFF) return v.json().get<uint32_t>();
  if (v.json().is_string()) {
    std::string s = v.json().get<std::string>();
    bool ok = s.size() == 7 && s[0] == '#';
    for (std::size_t i = 1; ok && i < s.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
    // Six hex digits are certain by now, so stoul cannot throw: "#FF8000" gives 0xFF8000.
    if (ok) return static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16));
  }
  throw v.error("expected a colour \"#RRGGBB\" (or a number up to 0xFFFFFF), found " + v.json().dump());
}

}  // namespace runtime
