#include "runtime/core/Suggestion.h"

#include <gtest/gtest.h>

namespace runtime {
namespace {

TEST(Suggestion, ASlipFindsTheNameMeantAndAnotherNameFindsNothing) {
  const std::vector<std::string> known = {"next_button", "back_button", "cat_#", "item_#_#", "Hat1_"};
  struct Case {
    const char* name;
    std::optional<std::string> meant;
  };
  const std::vector<Case> cases = {
      {"itme_#_#", "item_#_#"},        // two letters swapped
      {"cta_#", "cat_#"},              // in a short name too
      {"nxt_button", "next_button"},   // a letter dropped
      {"Next_Button", "next_button"},  // case is no difference
      {"hat1_", "Hat1_"},
      {"next_button", std::nullopt},   // known: nothing to suggest
      {"reset_button", std::nullopt},  // another name, three letters away
      {"dog", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Suggestion::nearest(c.name, known), c.meant) << c.name;
  EXPECT_EQ(Suggestion::didYouMean("bakc_button", known), " (did you mean 'back_button'?)");
  EXPECT_EQ(Suggestion::didYouMean("title", known), "");
}

}  // namespace
}  // namespace runtime
