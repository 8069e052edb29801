/*
 * Checks a tree that stores values under lists of keys, each key leading one level down to a
 * branch or a leaf. The cases cover storing, looking up, pruning on removal, the way keys are
 * compared, and the filtered walk over leaves. Each test builds its own tree, so none depends on
 * another.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game_engine/util/DictionaryTree.h"

using game_engine::util::DictionaryTree;
using runtime::Value;

namespace {
struct Owner : runtime::Object {
  void a() {}
  void b() {}
};
// A lookup gives nothing, a leaf value or a shared branch. This is true only for the branch, so a
// missing key and a leaf both answer false.
bool holdsBranch(const std::optional<DictionaryTree::Node>& n) {
  return n && std::holds_alternative<std::shared_ptr<DictionaryTree>>(*n);
}
}  // namespace

TEST(DictionaryTree, StoreRetrieveAndPruneOnRemove) {
  DictionaryTree tree;
  auto obj = std::make_shared<Owner>();
  tree.store({Value(obj), Value("t"), Value(true)}, Value(1));
  tree.store({Value(obj), Value("t"), Value(false)}, Value(2));
  tree.store({Value(obj), Value("u")}, Value(3));
  auto leaf = tree.retrieve({Value(obj), Value("t"), Value(false)});
  ASSERT_TRUE(leaf && std::holds_alternative<Value>(*leaf));
  EXPECT_TRUE(std::get<Value>(*leaf).looseEquals(Value(2)));
  EXPECT_TRUE(holdsBranch(tree.retrieve({Value(obj), Value("t")})));
  EXPECT_FALSE(tree.retrieve({Value(obj), Value("missing"), Value(true)}));
  EXPECT_FALSE(tree.retrieve({Value(obj), Value("u"), Value(true)})) << "a leaf has no branch below it";

  // Two leaves hang below "t", so the branch survives this first removal and goes with the second.
  tree.remove({Value(obj), Value("t"), Value(true)});
  tree.remove({Value(obj), Value("t"), Value(false)});
  EXPECT_FALSE(tree.retrieve({Value(obj), Value("t")})) << "an emptied branch is deleted";
  // This was the last leaf below obj, so pruning has to climb: the branch of obj empties and
  // disappears too, which leaves the whole tree empty.
  tree.remove({Value(obj), Value("u")});
  EXPECT_TRUE(tree.isEmpty());
}

TEST(DictionaryTree, StoringAtABranchReplacesIt) {
  DictionaryTree tree;
  tree.store({Value("a"), Value("b")}, Value(1));
  // The path {"a"} is a branch holding "b" at this point. Storing a value there drops the branch
  // with its leaf, so values() counts one entry and not two.
  tree.store({Value("a")}, Value(2));
  auto n = tree.retrieve({Value("a")});
  ASSERT_TRUE(n && std::holds_alternative<Value>(*n));
  EXPECT_EQ(tree.values().size(), 1u);
}

TEST(DictionaryTree, KeysAreIdentitiesOfFunctionsAndObjects) {
  DictionaryTree tree;
  auto o = std::make_shared<Owner>();
  tree.store({Value(runtime::fn(o.get(), &Owner::a))}, Value(1));
  // Each call of fn here binds afresh, yet the key is found, because object and method are the
  // same. The same object with method b is a different key.
  EXPECT_TRUE(tree.retrieve({Value(runtime::fn(o.get(), &Owner::a))})) << "another binding of the same method";
  EXPECT_FALSE(tree.retrieve({Value(runtime::fn(o.get(), &Owner::b))}));
  auto lambda = runtime::fn([] {});
  tree.store({Value(lambda)}, Value(2));
  EXPECT_TRUE(tree.retrieve({Value(lambda)}));
  // A lambda has no object and method to compare, so only the very function that was stored
  // matches, even though this one has the same empty body.
  EXPECT_FALSE(tree.retrieve({Value(runtime::fn([] {}))}));
  tree.store({Value(std::make_shared<Owner>())}, Value(3));
  EXPECT_FALSE(tree.retrieve({Value(std::make_shared<Owner>())}));
  tree.store({Value(1)}, Value(4));
  EXPECT_FALSE(tree.retrieve({Value("1")})) << "a text is not the number";
}

TEST(DictionaryTree, ForEachGivesFullKeyListsOfLeavesThatPassTheFilter) {
  struct OddOnly : DictionaryTree {
    // Lets odd numbers through: of the stored 1, 2 and 3, the leaf a/y with 2 is passed over by
    // forEach.
    bool filter(const Value& v) const override { return static_cast<int>(v.toNumber()) % 2 == 1; }
  } tree;
  tree.store({Value("a"), Value("x")}, Value(1));
  tree.store({Value("a"), Value("y")}, Value(2));
  tree.store({Value("b")}, Value(3));
  std::vector<std::string> seen;
  tree.forEach([&](const DictionaryTree::Keys& keys, const Value& v) {
    std::string path;
    for (const Value& k : keys) path += k.toString() + "/";
    seen.push_back(path + v.toString());
  });
  // Sorted first, so the check does not rest on the order in which the tree visits its leaves.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"a/x/1", "b/3"}));
  tree.flush();
  EXPECT_TRUE(tree.isEmpty());
}
