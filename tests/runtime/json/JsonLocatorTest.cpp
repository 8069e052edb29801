/*
 * Checks that faults in content files can be traced to a place in the text. JsonLocator turns a
 * path such as list[1].deep into an offset and then into a line and column, both counted from 1.
 * ContentSource refuses broken or repeated keys when it is constructed, while ContentNode throws
 * during a typed read, and both report through ContentError.
 */
#include <gtest/gtest.h>

#include "runtime/content/ContentNode.h"
#include "runtime/content/ContentSource.h"
#include "runtime/json/JsonLocator.h"

using namespace runtime;

TEST(JsonLocator, LocatesMembersAndElementsPastCommentsAndTrickyStrings) {
  std::string text =
      "// a comment with { braces } and \"quotes\"\n"
      "{\n"
      "  \"a\": \"text with // and /* inside\",\n"
      "  /* block { */ \"list\": [1, {\"deep\": true}],\n"
      "  \"game.units::Menu\": {\"x\": 1}\n"
      "}\n";
  ContentSource source("f.json", text);
  auto where = [&](const std::string& path) {
    int line = 0, column = 0;
    auto offset = JsonLocator::find(text, path);
    EXPECT_TRUE(offset) << path;
    // A path that is not found falls back to offset 0, so the helper still returns a position
    // after the failure has been recorded.
    JsonLocator::lineColumn(text, offset.value_or(0), line, column);
    return std::to_string(line) + ":" + std::to_string(column);
  };
  EXPECT_EQ(where("a"), "3:3");
  // A member is located at the opening quote of its key, here after the 13-character comment in
  // columns 3 to 15 and a space; an element such as list[1] is located at its value.
  EXPECT_EQ(where("list"), "4:17");
  EXPECT_EQ(where("list[1]"), "4:29");
  EXPECT_EQ(where("list[1].deep"), "4:30");
  // A key that contains dots or colons is written quoted in brackets, so its dots do not split the
  // path.
  EXPECT_EQ(where("[\"game.units::Menu\"].x"), "5:24");
  EXPECT_FALSE(JsonLocator::find(text, "nothing"));
  EXPECT_FALSE(JsonLocator::firstDuplicateKey(text));
}

TEST(JsonLocator, BrokenJsonAndRepeatedKeysAreRefusedWithTheirLine) {
  try {
    ContentSource("f.json", "{\n  \"a\": 1,\n  \"b\": tru\n}");
    FAIL() << "broken JSON was accepted";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "f.json");
    EXPECT_EQ(e.line(), 3);
    EXPECT_NE(e.message().find("invalid JSON"), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).rfind("f.json:3:", 0), 0u) << e.what();
  }
  try {
    ContentSource("f.json", "{\n  \"a\": {\"x\": 1,\n         \"x\": 2}\n}");
    FAIL() << "a repeated key was accepted";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.line(), 3);
    EXPECT_EQ(e.path(), "a.x");
  }
}

TEST(ContentNode, TypedReadsNameThePathAndLineOfTheFault) {
  ContentSource source("f.json", "{\n \"n\": \"ten\",\n \"w\": 2.5,\n \"c\": \"#12345G\",\n \"o\": {\"typo\": 1}\n}");
  ContentNode root(source, source.root(), "");
  struct Case {
    std::function<void()> read;
    int line;
    std::string says;
  } cases[] = {
      {[&] { root.number("n", 0); }, 2, "expected a number, found string"},
      {[&] { root.wholeNumber("w", 0, 1); }, 3, "expected a whole number from 1"},
      {[&] { root.color("c", 0); }, 4, "expected a colour"},
      {[&] { root.member("o").allowKeys({"right"}); }, 5, "unknown key 'typo' (expected one of: right)"},
      {[&] { root.text("absent"); }, 1, "missing required key 'absent'"},
  };
  for (const Case& c : cases) {
    try {
      c.read();
      // Records a failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "no error for: " << c.says;
    } catch (const ContentError& e) {
      EXPECT_EQ(e.line(), c.line) << e.what();
      EXPECT_NE(e.message().find(c.says), std::string::npos) << e.what();
    }
  }
  // Giving a default makes a key optional: the same absence that is an error for text("absent")
  // returns 7 here.
  EXPECT_EQ(ContentNode(source, source.root(), "").number("missing", 7), 7);
}
