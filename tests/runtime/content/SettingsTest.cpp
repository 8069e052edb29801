/*
 * Checks how settings are read from a flat JSON object and then changed by text, as `override`
 * does. The kind of value found in the file decides which text a setting accepts later. A refused
 * override gives a reason and leaves the old value, while faults of the file itself go to a
 * ContentErrors list with their line.
 */
#include <gtest/gtest.h>

#include "runtime/content/Settings.h"
#include "runtime/content/FakeArtSource.h"

using namespace runtime;

TEST(Settings, ReadsTextsNumbersAndBooleansAndOverridesByKind) {
  ContentErrors errors;
  Settings s = Settings::load(content_test::fixture("play/settings.json"), "settings.json", errors);
  // The message is built only if the check fails, when the list is sure to have a first error.
  ASSERT_TRUE(errors.empty()) << errors.front().what();
  EXPECT_EQ(s.getString("portal_url"), "https://portal.example/games/");
  EXPECT_TRUE(s.getBool("tracking"));
  EXPECT_DOUBLE_EQ(s.getNumber("volume"), 0.5);
  EXPECT_FALSE(s.has("absent"));
  EXPECT_TRUE(s.get("absent").isUndefined());
  EXPECT_EQ(s.getString("absent", "fallback"), "fallback");

  EXPECT_TRUE(s.override("volume", "0.25"));
  EXPECT_DOUBLE_EQ(s.getNumber("volume"), 0.25);
  EXPECT_TRUE(s.override("tracking", "false"));
  EXPECT_FALSE(s.getBool("tracking"));
  EXPECT_TRUE(s.override("portal_url", "http://localhost/"));
  EXPECT_EQ(s.getString("portal_url"), "http://localhost/");

  EXPECT_NE(s.override("volume", "loud").reason().find("is a number"), std::string::npos);
  // A boolean takes the word "false" above, but "yes" is refused and not read as true.
  EXPECT_FALSE(s.override("tracking", "yes"));
  auto unknown = s.override("portl_url", "x");
  EXPECT_FALSE(unknown);
  EXPECT_NE(unknown.reason().find("unknown setting 'portl_url'"), std::string::npos) << unknown.reason();
  EXPECT_DOUBLE_EQ(s.getNumber("volume"), 0.25) << "a refused override changes nothing";
}

TEST(Settings, ANumberSettingRefusesWhatIsNoFiniteNumber) {
  ContentErrors errors;
  Settings s = Settings::parse("{\"volume\": 0.5}", "settings.json", errors);
  ASSERT_TRUE(errors.empty());
  // C's strtod accepts nan and inf and turns 1e999 into infinity, so a number that merely parses
  // is not enough.
  for (const char* text : {"nan", "NaN", "-nan", "inf", "-Infinity", "1e999", "0x1p99999"}) {
    auto set = s.override("volume", text);
    EXPECT_FALSE(set) << text;
    EXPECT_NE(set.reason().find("finite number"), std::string::npos) << text << ": " << set.reason();
  }
  EXPECT_DOUBLE_EQ(s.getNumber("volume"), 0.5);
  auto set = s.override("volume", "1e3");
  EXPECT_TRUE(set) << set.reason();
}

TEST(Settings, NestedValuesAndBrokenFilesAreRefusedWithTheirLine) {
  ContentErrors errors;
  Settings::parse("{\n \"a\": 1,\n \"b\": {\"c\": 2}\n}", "settings.json", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.front().line(), 3);
  // The list is emptied so that the next count is for one text alone.
  errors.clear();
  Settings::parse("{\n \"a\": 1\n \"b\": 2\n}", "settings.json", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.front().line(), 3);
  errors.clear();
  // Unlike a missing library, a missing settings file is no error: it gives settings without keys.
  Settings missing = Settings::load("/nonexistent/settings.json", "settings.json", errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(missing.keys().empty());
}
