#include <gtest/gtest.h>

#include "runtime/json/JsonLocator.h"
#include "runtime/json/JsonPlaces.h"

using namespace runtime;

namespace {

std::string lineColumnOfFind(const std::string& text, const std::string& path) {
  auto offset = JsonLocator::find(text, path);
  if (!offset) return "none";
  int line = 0, column = 0;
  JsonLocator::lineColumn(text, *offset, line, column);
  return std::to_string(line) + ":" + std::to_string(column);
}

std::string lineColumnOfPlaces(const JsonPlaces& places, const std::string& text, const std::string& path) {
  auto place = places.find(text, path);
  return place ? std::to_string(place->first) + ":" + std::to_string(place->second) : "none";
}

}  // namespace

// One walk must place every value where a walk for that value alone finds it: past comments,
// strings holding brackets, quoted keys, characters of several bytes, nested arrays, and under a
// key given twice (the first place of a path wins, as `find` stops there).
TEST(JsonPlaces, PlacesEveryValueAsFindingItAloneDoes) {
  std::string text =
      "// a comment with { braces } and \"quotes\"\n"
      "{\n"
      "  \"a\": \"text with // and /* inside\",\n"
      "  /* block { */ \"list\": [1, {\"deep\": true}, [[], [2, \"\\u00e9]\"]]],\n"
      "  \"caf\xc3\xa9\": {\"x\": \"\xc3\xa9\xc3\xa9\", \"y\": null},\n"
      "  \"game.units::Menu\": {\"x\": 1},\n"
      "  \"twice\": {\"first\": [0]},\n"
      "  \"twice\": {\"first\": [1], \"second\": 2}\n"
      "}\n";
  JsonPlaces places(text);
  const char* paths[] = {"",        "a",          "list",          "list[0]",          "list[1]",
                         "list[1].deep", "list[2]", "list[2][0]", "list[2][1][1]", "[\"caf\xc3\xa9\"].x",
                         "[\"caf\xc3\xa9\"].y", "[\"game.units::Menu\"].x", "twice", "twice.first[0]",
                         "twice.second", "nothing", "list[3]", "a.b"};
  for (const char* path : paths) EXPECT_EQ(lineColumnOfPlaces(places, text, path), lineColumnOfFind(text, path)) << path;
  // The fixture reaches what it means to: a value on a later line, one after characters of two bytes.
  EXPECT_EQ(lineColumnOfPlaces(places, text, "[\"caf\xc3\xa9\"].y"), "5:23");
  EXPECT_EQ(lineColumnOfPlaces(places, text, "twice.second"), "8:27");
  EXPECT_EQ(lineColumnOfPlaces(places, text, "nothing"), "none");
}
