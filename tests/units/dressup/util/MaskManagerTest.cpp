/*
 * Checks how masks are registered by name against clips and then switched on and off. Registration
 * pairs the first clip with the authored mask and later clips with copies, and takes that mask off
 * the tree. Switching on puts the masks back into the authored mask's parent and assigns them;
 * switching off undoes this for clips that still wear their own mask. The record's pairs keep clip
 * and mask together between the two, so tests register first and then inspect the record, the
 * clips and the holder.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game_engine/items/ItemFixture.h"
#include "runtime/core/Array.h"
#include "units/dressup/util/MaskManager.h"

using runtime::ClipPtr;
using runtime::DisplayObjectPtr;
using runtime::Value;
using units::dressup::util::MaskManager;

namespace {

// A mask symbol with a class of its own: a 50 x 50 box.
const runtime::Class& maskSymbol() {
  // Defined once and shared by later calls. A class of its own lets tests recognise copies, which
  // are checked by class.
  static runtime::Class& symbol = []() -> runtime::Class& {
    auto& c = runtime::Class::define("TestMaskShape_", &runtime::Clip::classInfo(),
                                     [] { return std::static_pointer_cast<runtime::Object>(std::make_shared<runtime::Clip>()); });
    runtime::PlacementSource box;
    box.make = [] { return items_tests::rectShape(0, 0, 50, 50); };
    runtime::PlacementState s;
    s.id = 1;
    s.depth = 1;
    c.setTimeline(runtime::TimelineBuilder(1).source(1, box).key(1, 1, s).build());
    return c;
  }();
  return symbol;
}

}  // namespace

// A body-like clip holding three sleeves and the authored mask "mask_4_5", placed at (30, 40),
// scaled 2 x 0.5 and turned 10 degrees.
class MaskManagerFixture : public items_tests::ItemStage {
 protected:
  void SetUp() override {
    ItemStage::SetUp();
    for (int i = 0; i < 3; ++i) {
      auto sleeve = runtime::make<runtime::Clip>();
      sleeve->setName("item_4_1_" + std::to_string(i + 1));
      sleeve->addChild(items_tests::rectShape(0, 0, 100, 100));
      holder->addChild(sleeve);
      sleeves.push_back(sleeve);
    }
    mask = authoredMask("mask_4_5");
  }
  // The uneven scale and the rotation make a copy that missed part of the placement show up. Masks
  // made under other names get the same placement and parent.
  ClipPtr authoredMask(const std::string& name) {
    auto m = std::dynamic_pointer_cast<runtime::Clip>(maskSymbol().create());
    m->setName(name);
    m->setPosition(30, 40);
    m->setScaleX(2);
    m->setScaleY(0.5);
    m->setRotation(10);
    holder->addChild(m);
    return m;
  }
  // Registration is expected to flatten this to three clips in order 0, 1, 2 and to skip the 7.
  Value sleevesValue() const {
    // Nested lists and a stray number, as a configuration may give them.
    return Value::array({Value(sleeves[0]), Value::array({Value(sleeves[1]), Value(7), Value(sleeves[2])})});
  }
  int masksInHolder() const {
    int n = 0;
    // A mask counts by name or by class. The authored mask matches both ways but adds one, because
    // the two tests are joined before the sum.
    for (const auto& child : holder->children()) n += child->name() == "mask_4_5" || child->isInstanceOf(maskSymbol());
    return n;
  }

  // A new fixture object is built for each test, so registrations do not carry over.
  MaskManager manager;
  std::vector<ClipPtr> sleeves;
  ClipPtr mask;
};

TEST_F(MaskManagerFixture, ThreeClipsUseTheAuthoredMaskThenCopiesAndNothingIsCutYet) {
  EXPECT_TRUE(manager.registerMask(mask, sleevesValue()));
  const auto* record = manager.record("mask_4_5");
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->msk_arr.size(), 3u);
  EXPECT_EQ(record->msk_arr[0].item, sleeves[0]);
  EXPECT_EQ(record->msk_arr[0].msk, mask);
  for (int i = 1; i < 3; ++i) {
    const auto& copy = record->msk_arr[i].msk;
    EXPECT_EQ(record->msk_arr[i].item, sleeves[i]);
    EXPECT_NE(copy, mask);
    // Compares the two copies with each other: i = 1 looks at index 2, and i = 2 looks at index 1.
    EXPECT_NE(copy, record->msk_arr[1 + i % 2].msk);
    EXPECT_EQ(&copy->getClass(), &maskSymbol());
    EXPECT_EQ(std::dynamic_pointer_cast<runtime::Clip>(copy)->numChildren(), 1) << "a copy draws the mask's shape";
    EXPECT_DOUBLE_EQ(copy->x(), 30);
    EXPECT_DOUBLE_EQ(copy->y(), 40);
    EXPECT_DOUBLE_EQ(copy->scaleX(), 2);
    EXPECT_DOUBLE_EQ(copy->scaleY(), 0.5);
    EXPECT_DOUBLE_EQ(copy->rotation(), 10);
    // Copies stay off the tree until the mask is switched on.
    EXPECT_EQ(copy->parent(), nullptr);
  }
  EXPECT_EQ(mask->parent(), nullptr) << "the authored mask leaves the tree at once";
  EXPECT_FALSE(manager.getMskStatus(mask));
  for (const auto& s : sleeves) EXPECT_EQ(s->mask(), nullptr);
}

TEST_F(MaskManagerFixture, ASecondMaskOfTheSameNameIsRefusedAndChangesNothing) {
  ASSERT_TRUE(manager.registerMask(mask, Value(sleeves[0])));
  auto twin = authoredMask("mask_4_5");
  // The refusal rests on the name alone, since the twin is a different object with a different
  // clip list. The record keeps its single pair rather than growing to three.
  EXPECT_FALSE(manager.registerMask(twin, sleevesValue()));
  const auto* record = manager.record("mask_4_5");
  ASSERT_EQ(record->msk_arr.size(), 1u);
  EXPECT_EQ(record->msk_arr[0].msk, mask);
  EXPECT_EQ(twin->parent(), holder.get()) << "the refused mask stays where it was";
  // The twin is the same mask to the manager: it switches the first registration.
  manager.setMskStatus(twin, true);
  EXPECT_EQ(sleeves[0]->mask(), mask);
  EXPECT_TRUE(manager.getMskStatus(mask));
}

TEST_F(MaskManagerFixture, AMaskWithNoClipsStaysWhereItWas) {
  // An empty list still registers the mask and returns true. With no pair to use it, the mask is
  // not taken off the tree, and switching on changes the status alone.
  EXPECT_TRUE(manager.registerMask(mask, Value::array({})));
  EXPECT_EQ(mask->parent(), holder.get());
  manager.setMskStatus(mask, true);
  EXPECT_TRUE(manager.getMskStatus(mask));
  EXPECT_EQ(mask->parent(), holder.get());
}

TEST_F(MaskManagerFixture, SwitchingOnTwiceDoesTheWorkOnceAndOffTwiceLikewise) {
  manager.registerMask(mask, sleevesValue());
  // A reference into the manager's own record, so it follows later changes. No further mask is
  // registered while it is in use.
  const auto& pairs = manager.record("mask_4_5")->msk_arr;
  manager.setMskStatus(mask, true);
  int children_after_first = holder->numChildren();
  EXPECT_EQ(masksInHolder(), 3);
  for (const auto& pair : pairs) {
    EXPECT_EQ(pair.item->mask(), pair.msk);
    EXPECT_EQ(pair.msk->parent(), holder.get());
  }
  // On top of the authored mask's parent, in pair order.
  EXPECT_EQ(holder->getChildAt(holder->numChildren() - 1), pairs[2].msk);

  // The status is already on, so the holder must keep the same child count and the same top child.
  manager.setMskStatus(mask, true);
  EXPECT_EQ(holder->numChildren(), children_after_first);
  EXPECT_EQ(holder->getChildAt(holder->numChildren() - 1), pairs[2].msk) << "nothing was raised again";

  manager.setMskStatus(mask, false);
  EXPECT_FALSE(manager.getMskStatus(mask));
  EXPECT_EQ(masksInHolder(), 0);
  for (const auto& s : sleeves) EXPECT_EQ(s->mask(), nullptr);
  manager.setMskStatus(mask, false);
  EXPECT_EQ(masksInHolder(), 0);

  // Shifting flips the current status, here from off to on, and has to do the full work of
  // switching on.
  manager.shiftMskStatus(mask);
  EXPECT_TRUE(manager.getMskStatus(mask));
  EXPECT_EQ(masksInHolder(), 3);
}

TEST_F(MaskManagerFixture, SwitchingOnReplacesAClipsEarlierMaskAndTakesThatMaskOffTheTree) {
  manager.registerMask(mask, sleevesValue());
  auto earlier = items_tests::rectShape(0, 0, 5, 5, 0, "earlier");
  holder->addChild(earlier);
  // Gives the middle clip a mask the manager knows nothing about, so the replacement is tested
  // away from the authored mask's own pair.
  sleeves[1]->setMask(earlier);

  manager.setMskStatus(mask, true);
  EXPECT_EQ(earlier->parent(), nullptr);
  EXPECT_EQ(sleeves[1]->mask(), manager.record("mask_4_5")->msk_arr[1].msk);
}

TEST_F(MaskManagerFixture, SwitchingOffLeavesAloneAClipWhoseMaskSomethingElseChanged) {
  manager.registerMask(mask, sleevesValue());
  const auto& pairs = manager.record("mask_4_5")->msk_arr;
  manager.setMskStatus(mask, true);
  auto other = items_tests::rectShape(0, 0, 5, 5, 0, "other");
  holder->addChild(other);
  // Changes the third clip's mask while the registration is on. Switching off compares each clip's
  // current mask with its pair, so the first two are undone and this one is skipped, yet the
  // status still goes off.
  sleeves[2]->setMask(other);

  manager.setMskStatus(mask, false);
  EXPECT_EQ(sleeves[0]->mask(), nullptr);
  EXPECT_EQ(sleeves[1]->mask(), nullptr);
  EXPECT_EQ(sleeves[2]->mask(), other);
  EXPECT_EQ(other->parent(), holder.get());
  EXPECT_EQ(pairs[0].msk->parent(), nullptr);
  EXPECT_EQ(pairs[1].msk->parent(), nullptr);
  EXPECT_EQ(pairs[2].msk->parent(), holder.get()) << "its mask clip is not the clip's mask any more: left as it is";
  EXPECT_FALSE(manager.getMskStatus(mask));
}

TEST_F(MaskManagerFixture, AnUnregisteredMaskRaisesTheNotRegisteredErrorAndChangesNothing) {
  manager.registerMask(mask, Value(sleeves[0]));
  auto stranger = authoredMask("mask_9");
  // Pairs a label with a call, so that one loop can demand the same error from the three entry
  // points and name the one that failed.
  struct Case {
    const char* what;
    std::function<void()> call;
  };
  const std::vector<Case> cases = {
      {"get", [&] { manager.getMskStatus(stranger); }},
      {"set", [&] { manager.setMskStatus(stranger, true); }},
      {"shift", [&] { manager.shiftMskStatus(stranger); }},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      // Records a failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << c.what << " did not throw";
    } catch (const std::runtime_error& e) {
      // The message shows the class of the mask, not its instance name "mask_9".
      EXPECT_STREQ(e.what(), "[MaskManager] [object TestMaskShape_] is not registered") << c.what;
    }
  }
  try {
    // A null mask takes the same error path, with "null" in place of the object text.
    manager.setMskStatus(nullptr, true);
    ADD_FAILURE() << "no mask did not throw";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "[MaskManager] null is not registered");
  }
  EXPECT_EQ(stranger->parent(), holder.get());
  EXPECT_EQ(manager.record("mask_9"), nullptr);
  // The failed calls must not have switched the mask that is registered.
  EXPECT_FALSE(manager.getMskStatus(mask));
}
