#include <gtest/gtest.h>

#include "runtime/art/svg/XmlNestingScanner.h"

namespace runtime {
namespace {

TEST(XmlNestingScannerTest, FindsTheFirstElementOverTheLimitAsTheParserSeesTheMarkup) {
  struct Case {
    std::string text;
    std::optional<std::size_t> expected;  // with a limit of 2 levels
  };
  using namespace std::string_literals;
  const Case cases[] = {
      {"<a><b/></a>", std::nullopt},
      {"<a><b><c/></b></a>", 6},
      {"<a><b></b><b></b></a>", std::nullopt},  // closed levels are given back
      {"<a><b x='/>'><c/></b></a>", 13},          // quoted '>' does not end the tag
      {"<a><!-- <b><c> --></a>", std::nullopt},
      {"<a><![CDATA[<b><c>]]></a>", std::nullopt},
      {"<?xml version='1.0'?><!DOCTYPE a [<!ENTITY e '>'> ]><a><b><c/></b></a>", 58},
      {"<!X [ ><a><b><c/></b></a>", 13},  // only a DOCTYPE's brackets are skipped
      {"<a><b>\0<c><d>"s, std::nullopt},  // the parser stops at a NUL
      {"<a><b><c", 6},                    // unfinished text still counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(XmlNestingScanner::firstTooDeep(c.text, 2), c.expected);
  }
}

}  // namespace
}  // namespace runtime
