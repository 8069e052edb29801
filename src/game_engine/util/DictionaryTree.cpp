/*
 * Stores values under lists of keys by nesting one hash map per key position. Storing, looking up
 * and removing go down one map per key, while flushing, expiry and iteration visit whole subtrees.
 * Branches are plain DictionaryTree objects held by shared pointers, so a branch handed out by a
 * lookup is the live one, not a copy.
 */
#include "game_engine/util/DictionaryTree.h"

namespace game_engine::util {

using runtime::Value;

void DictionaryTree::store(const Keys& keys, const Value& value) {
  if (keys.empty()) return;
  DictionaryTree* tree = this;
  // Stops before the last key, which names the leaf. A missing entry, or a leaf standing where a
  // branch is needed, is replaced by a new branch, so storing under [a, b] drops a value stored
  // under [a].
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    Node& node = tree->storage[DictionaryKey(keys[i])];
    auto* branch = std::get_if<std::shared_ptr<DictionaryTree>>(&node);
    if (!branch || !*branch) {
      node = std::make_shared<DictionaryTree>();
      branch = std::get_if<std::shared_ptr<DictionaryTree>>(&node);
    }
    tree = branch->get();
  }
  tree->storage[DictionaryKey(keys.back())] = value;
}

std::optional<DictionaryTree::Node> DictionaryTree::retrieve(const Keys& keys) const {
  if (keys.empty()) return std::nullopt;
  const DictionaryTree* tree = this;
  for (std::size_t i = 0;; ++i) {
    auto it = tree->storage.find(DictionaryKey(keys[i]));
    if (it == tree->storage.end()) return std::nullopt;
    if (i + 1 == keys.size()) return it->second;
    auto* branch = std::get_if<std::shared_ptr<DictionaryTree>>(&it->second);
    // A leaf met before the last key ends the search, as nothing can lie beneath it.
    if (!branch || !*branch) return std::nullopt;
    tree = branch->get();
  }
}

void DictionaryTree::remove(const Keys& keys) {
  if (!keys.empty()) removeFrom(keys, 0);
}

// Returns whether this tree became empty.
bool DictionaryTree::removeFrom(const Keys& keys, std::size_t at) {
  // A missing key still reports whether this map is empty, so the caller drops a branch that was
  // already empty.
  auto it = storage.find(DictionaryKey(keys[at]));
  if (it == storage.end()) return storage.empty();
  auto* branch = std::get_if<std::shared_ptr<DictionaryTree>>(&it->second);
  if (at + 1 == keys.size()) {
    if (branch && *branch) (*branch)->flush();
    storage.erase(it);
  } else if (branch && *branch) {
    std::shared_ptr<DictionaryTree> child = *branch;
    if (child->removeFrom(keys, at + 1)) storage.erase(it);
  }
  return storage.empty();
}

void DictionaryTree::flush() {
  for (auto& [key, node] : storage) {
    if (auto* branch = std::get_if<std::shared_ptr<DictionaryTree>>(&node); branch && *branch) (*branch)->flush();
  }
  storage.clear();
}

void DictionaryTree::removeExpired() {
  for (auto it = storage.begin(); it != storage.end();) {
    auto* branch = std::get_if<std::shared_ptr<DictionaryTree>>(&it->second);
    // Only branches under living keys are cleaned in depth; those under expired keys are flushed
    // whole below. Erasing returns the next iterator, so the loop must not advance again.
    if (!it->first.expired() && branch && *branch) {
      (*branch)->removeExpired();
      if ((*branch)->isEmpty()) {
        it = storage.erase(it);
        continue;
      }
    }
    if (it->first.expired()) {
      if (branch && *branch) (*branch)->flush();
      it = storage.erase(it);
    } else {
      ++it;
    }
  }
}

std::vector<Value> DictionaryTree::values() const {
  std::vector<Value> out;
  forEach([&](const Keys&, const Value& v) { out.push_back(v); });
  return out;
}

void DictionaryTree::forEach(const std::function<void(const Keys&, const Value&)>& callback) const {
  Keys prefix;
  walk(prefix, *this, callback);
}

void DictionaryTree::walk(Keys& prefix, const DictionaryTree& root,
                          const std::function<void(const Keys&, const Value&)>& callback) const {
  for (const auto& [key, node] : storage) {
    prefix.push_back(key.value());
    if (auto* branch = std::get_if<std::shared_ptr<DictionaryTree>>(&node)) {
      if (*branch) (*branch)->walk(prefix, root, callback);
    } else {
      const Value& v = std::get<Value>(node);
      // The filter asked is that of the tree where the walk began: branches are plain trees, so a
      // subclass's override would be lost on them.
      if (root.filter(v)) callback(Keys(prefix), v);
    }
    prefix.pop_back();
  }
}

}  // namespace game_engine::util
