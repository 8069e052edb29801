/*
 * Checks the filling of markers in a text with a list of values, in order and as text. A table
 * covers the default marker; further cases cover markers given as patterns and reuse of one
 * replacer.
 */
#include <gtest/gtest.h>

#include "game_engine/util/MarkerReplacer.h"

using game_engine::util::MarkerReplacer;
using runtime::Value;

TEST(MarkerReplacer, FillsMarkersLeftToRightWithTheValuesAsText) {
  struct Case {
    std::string text;
    runtime::ValueList values;
    std::string result;
  };
  // Markers left over when the values run out stay in the text, and spare values are ignored. In
  // "%%%" the three texts "1", "2.5" and "true" simply join into "12.5true".
  const std::vector<Case> cases = {
      {"a % b % c", {"x", "y"}, "a x b y c"},
      {"% and %", {"one"}, "one and %"},
      {"%%%", {1, 2.5, true}, "12.5true"},
      {"no markers", {"x"}, "no markers"},
      {"% %", {}, "% %"},
      {"%", {Value::null()}, "null"},
      {"%|%", {"%", "y"}, "%|y"},  // a value holding the marker is not filled again
      {"", {"x"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MarkerReplacer().replace(c.text, c.values), c.result);
  }
}

TEST(MarkerReplacer, TheMarkerIsAPattern) {
  EXPECT_EQ(MarkerReplacer().marker(), "%");
  // The digit inside the braces does not choose a value; the order of the matches does. With two
  // values the third match stays as it is.
  EXPECT_EQ(MarkerReplacer("\\{\\d\\}").replace("{0} then {1} then {2}", {"a", "b"}), "a then b then {2}");
  // The pattern takes a run of signs as one marker, so "##" uses up one value, not two.
  EXPECT_EQ(MarkerReplacer("#+").replace("x ## y # z", {1, 2}), "x 1 y 2 z");
}

TEST(MarkerReplacer, EachReplaceStartsFromTheFirstValue) {
  MarkerReplacer replacer;
  EXPECT_EQ(replacer.replace("% %", {"a", "b"}), "a b");
  EXPECT_EQ(replacer.replace("%", {"c"}), "c");
}
