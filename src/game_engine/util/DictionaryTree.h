#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

#include "game_engine/util/DictionaryKey.h"

namespace game_engine::util {

// A tree of identity-keyed maps: each key leads to a branch (a nested tree) or to a stored
// value (a leaf). Lookups go branch by branch, so finding one record never scans the others.
// The order among the keys of one map is not defined.
class DictionaryTree {
 public:
  using Keys = std::vector<runtime::Value>;
  using Node = std::variant<std::shared_ptr<DictionaryTree>, runtime::Value>;

  DictionaryTree() = default;
  virtual ~DictionaryTree() = default;

  // Creates branches down the keys; the last key maps to the value (replacing a branch there).
  void store(const Keys& keys, const runtime::Value& value);
  // The leaf value, or the branch under the last key; nothing when a key on the way is missing.
  std::optional<Node> retrieve(const Keys& keys) const;
  // Deletes the last key (flushing its branch); branches left empty on the way are deleted too.
  void remove(const Keys& keys);
  bool isEmpty() const { return storage.empty(); }
  void flush();
  // Deletes the keys whose objects are gone, with everything under them.
  void removeExpired();
  // Every leaf value that passes `filter`.
  std::vector<runtime::Value> values() const;
  // Depth first over every leaf that passes `filter`, with a fresh copy of its key list.
  void forEach(const std::function<void(const Keys& keys, const runtime::Value& value)>& callback) const;
  virtual bool filter(const runtime::Value& value) const { return true; }

  std::unordered_map<DictionaryKey, Node, DictionaryKey::Hash> storage;

 private:
  bool removeFrom(const Keys& keys, std::size_t at);
  void walk(Keys& prefix, const DictionaryTree& root,
            const std::function<void(const Keys&, const runtime::Value&)>& callback) const;
};

}  // namespace game_engine::util
