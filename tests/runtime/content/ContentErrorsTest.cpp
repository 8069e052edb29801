/*
 * Checks that faults in a content library come out as located errors: file, line, column, path in
 * the JSON and a message. Libraries come from fixture folders or are written as JSON text into the
 * temp folder, then given to ContentLibrary::load, to ContentLibrary::check or to both, which fill
 * a ContentErrors list. The tests compare the number of errors as well as their place, so one
 * fault must not set off further ones. The line breaks inside the JSON strings are therefore part
 * of the expectations: moving one moves the expected line.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "runtime/art/svg/SvgArtSource.h"
#include "runtime/content/ArtBudget.h"
#include "runtime/content/ContentLibrary.h"
#include "runtime/content/ContentLimits.h"
#include "runtime/content/FakeArtSource.h"

using namespace runtime;
using content_test::FakeArtSource;
using content_test::fixture;

namespace {

std::string describe(const ContentErrors& errors) {
  std::string all;
  for (const auto& e : errors) all += std::string(e.what()) + "\n";
  return all;
}

// One fixture folder under bad/ and the error it must give. `says` needs to be just a part of the
// message, while line and path must match exactly. The path is empty for broken JSON, where there
// is no parsed place to name.
struct BadCase {
  std::string dir;
  int line;
  std::string path;
  std::string says;
};

void expectOneError(const std::string& dir, const ContentErrors& errors, const BadCase& c) {
  // This comes first because errors.front() needs a list that is not empty. A failed ASSERT leaves
  // this helper alone, so the caller's loop still goes on to its next case.
  ASSERT_EQ(errors.size(), 1u) << c.dir << "\n" << describe(errors);
  const ContentError& e = errors.front();
  EXPECT_EQ(e.file(), dir + "/library.json") << c.dir;
  EXPECT_EQ(e.line(), c.line) << e.what();
  EXPECT_EQ(e.path(), c.path) << e.what();
  EXPECT_NE(e.message().find(c.says), std::string::npos) << e.what();
}

// Writes a library into a fresh folder of its own.
std::string writeLibrary(const std::string& name, const std::string& json) {
  // The folder keeps its name from run to run: library.json is overwritten, but other files a test
  // put there earlier remain. Tests that make links or pipes therefore remove them first.
  std::string dir = testing::TempDir() + "content_" + name;
  std::filesystem::create_directories(dir);
  // The temporary stream is closed at the end of this statement, so the text is on disk before a
  // caller loads it.
  std::ofstream(dir + "/library.json") << json;
  return dir;
}

}  // namespace

TEST(ContentErrors, EachBadFixtureGivesOneClearMessageWithFileAndLine) {
  const BadCase cases[] = {
      {"missing_symbol", 8, "symbols.BadMissing_.frames[0].placements[0].symbol", "unknown symbol 'NoSuchButton_'"},
      {"wrong_type", 10, "symbols.BadType_.frames[1].placements[0].x", "expected a number, found string"},
      {"unknown_key", 9, "symbols.BadKey_.frames[0].placements[0].scalex", "unknown key 'scalex'"},
      {"missing_art", 8, "symbols.BadArt_.frames[0].placements[0].art", "missing art file 'art/nowhere.svg'"},
      {"unknown_base", 5, "symbols.BadBase_.extends", "unknown base class 'runtime.display::Clipp'"},
      {"bad_frame", 8, "symbols.BadFrame_.frames[1].actions[0]", "frame 9 is past the last frame (3) of BadFrame_"},
      {"broken_json", 4, "", "invalid JSON"},
      {"missing_sound", 5, "sounds.Click", "missing sound file 'sounds/click.ogg'"},
      {"huge_bitmap", 8, "symbols.BadBitmap_.frames[0].placements[0].bitmap", "5000 x 5000 pixels, 95 MiB decoded; a bitmap takes at most 64 MiB"},
      {"unknown_label", 8, "symbols.BadLabel_.frames[1].actions[0]", "no label 'strat' in BadLabel_ (labels: start)"},
  };
  // With this importer the art faults depend on the library alone: whatever element is asked for
  // exists, unless it is called 'missing'.
  FakeArtSource art;
  for (const BadCase& c : cases) {
    std::string dir = fixture("bad/" + c.dir);
    ContentErrors errors;
    EXPECT_FALSE(ContentLibrary::load(dir, &art, errors)) << c.dir;
    expectOneError(dir, errors, c);
    // A fresh list, so that the count of 1 is for the check by itself and not added to what load
    // reported.
    ContentErrors checked;
    ContentLibrary::check(dir, &art, checked);
    EXPECT_EQ(checked.size(), 1u) << c.dir;
  }
  // Looked up after the whole loop: a load that fails at a late stage must not leave the classes
  // of its symbols registered behind it.
  EXPECT_FALSE(Class::forName("BadMissing_")) << "a refused library defines no class";
  EXPECT_FALSE(Class::forName("BadArt_"));
}

TEST(ContentErrors, FaultsFoundAfterParsingAreReportedAtTheirPlace) {
  // Each JSON text holds a single fault, and `line` is counted in that text from 1. In "overlap"
  // the first keyframe has duration 3 and so covers frames 1 to 3, which makes a second one at
  // frame 2 a fault. In "extends_cycle" two symbols extend each other, yet one error is expected,
  // at the first of them. A symbol without "extends", as in "bind_unknown", is taken to name a C++
  // class that must exist. "unknown_top" also names a document that it does not define, but the
  // unknown key is the one error expected.
  const struct {
    std::string name;
    std::string json;
    int line;
    std::string says;
  } cases[] = {
      {"no_document", "{\n \"symbols\": {}\n}", 1, "missing required key 'document'"},
      {"empty_document", "{\n \"symbols\": {},\n \"document\": \"\"\n}", 3, "expected the class name of the document"},
      {"unknown_top", "{\n \"document\": \"X\",\n \"symbol\": {}\n}", 3, "unknown key 'symbol'"},
      {"doc_unknown", "{\n \"document\": \"Nowhere_\"\n}", 2, "the document 'Nowhere_' is neither"},
      {"bind_unknown", "{\n \"document\": \"E1_\",\n \"symbols\": {\n  \"E1_\": {}\n }\n}", 4, "no C++ class E1_ to bind"},
      {"not_clip", "{\n \"document\": \"E2_\",\n \"symbols\": {\n  \"E2_\": {\"extends\": \"runtime.display::Shape\"}\n }\n}", 4,
       "not a clip"},
      {"extends_cycle",
       "{\n \"document\": \"E3_\",\n \"symbols\": {\n  \"E3_\": {\"extends\": \"E4_\"},\n  \"E4_\": {\"extends\": \"E3_\"}\n }\n}", 4,
       "extends itself"},
      {"places_itself",
       "{\n \"document\": \"E5_\",\n \"symbols\": {\n  \"E5_\": {\"extends\": \"runtime.display::Clip\",\n"
       "   \"frames\": [{\"placements\": [{\"id\": 1, \"symbol\": \"E5_\"}]}]}\n }\n}",
       4, "places itself (E5_ -> E5_)"},
      {"param_typo",
       "{\n \"document\": \"E6_\",\n \"symbols\": {\n  \"E6_\": {\"extends\": \"runtime.display::Clip\",\n"
       "   \"frames\": [{\"placements\": [{\"id\": 1, \"symbol\": \"runtime.display::Clip\",\n    \"params\": {\"buttonMod\": true}}]}]}\n }\n}",
       6,
       "has no editor-set parameter 'buttonMod' (it has no editor-set parameters; properties: x, y, scaleX, scaleY, "
       "rotation, alpha, visible, width, height, buttonMode, useHandCursor, enabled, mouseEnabled, mouseChildren)"},
      {"param_listed",
       "{\n \"document\": \"E6b_\",\n \"symbols\": {\n  \"E6b_\": {\"extends\": \"runtime.display::Clip\",\n"
       "   \"frames\": [{\"placements\": [{\"id\": 1, \"symbol\": \"units.dressup::ConfiguredDressup\",\n"
       "    \"params\": {\"onClick\": true}}]}]}\n }\n}",
       6, "has no editor-set parameter 'onClick' (parameters: categories, "},
      {"overlap",
       "{\n \"document\": \"E7_\",\n \"symbols\": {\n  \"E7_\": {\"extends\": \"runtime.display::Clip\",\n"
       "   \"frames\": [{\"duration\": 3},\n    {\"frame\": 2}]}\n }\n}",
       6, "frame 2 lies inside the keyframe before, which runs to frame 3"},
      {"tween_alone",
       "{\n \"document\": \"E8_\",\n \"symbols\": {\n  \"E8_\": {\"extends\": \"runtime.display::Clip\",\n"
       "   \"frames\": [{\"placements\": [{\"id\": 1, \"symbol\": \"runtime.display::Clip\", \"tween\": true}]}]}\n }\n}",
       5, "\"tween\": true needs the next keyframe of placement 1"},
      {"other_thing",
       "{\n \"document\": \"E9_\",\n \"symbols\": {\n  \"E9_\": {\"extends\": \"runtime.display::Clip\",\n"
       "   \"frames\": [{\"placements\": [{\"id\": 1, \"symbol\": \"runtime.display::Clip\"}]},\n"
       "    {\"placements\": [{\"id\": 1, \"textField\": {}}]}]}\n }\n}",
       6, "needs a placement id of its own"},
      {"two_things",
       "{\n \"document\": \"E10_\",\n \"symbols\": {\n  \"E10_\": {\"extends\": \"runtime.display::Clip\",\n"
       "   \"frames\": [{\"placements\": [{\"id\": 1, \"symbol\": \"runtime.display::Clip\", \"art\": \"a.svg\"}]}]}\n }\n}",
       5, "has both 'symbol' and 'art'"},
      {"outside", "{\n \"document\": \"runtime.display::Clip\",\n \"sounds\": {\"Boom\": \"../boom.wav\"}\n}", 3,
       "inside the content folder"},
      {"bad_action",
       "{\n \"document\": \"E11_\",\n \"symbols\": {\n  \"E11_\": {\"extends\": \"runtime.display::Clip\",\n"
       "   \"frames\": [{\"actions\": [\"stopp\"]}]}\n }\n}",
       5, "unknown action \"stopp\""},
  };
  for (const auto& c : cases) {
    std::string dir = writeLibrary(c.name, c.json);
    ContentErrors errors;
    // No art importer is given, since these faults must be found without one. Even "two_things",
    // which names an art file, has to fail for having both keys and not for the lack of an
    // importer.
    EXPECT_FALSE(ContentLibrary::load(dir, nullptr, errors)) << c.name;
    ASSERT_EQ(errors.size(), 1u) << c.name << "\n" << describe(errors);
    EXPECT_EQ(errors.front().line(), c.line) << c.name << ": " << errors.front().what();
    EXPECT_NE(errors.front().message().find(c.says), std::string::npos) << c.name << ": " << errors.front().what();
  }
}

TEST(ContentErrors, ArtTheImporterRefusesOrCannotReadIsReported) {
  std::string dir = writeLibrary("art_refused",
                                 "{\n \"document\": \"Ea_\",\n \"symbols\": {\n  \"Ea_\": {\"extends\": \"runtime.display::Clip\",\n"
                                 "   \"frames\": [{\"placements\": [{\"id\": 1, \"art\": \"a.svg#missing\"}]}]}\n }\n}");
  // The file has to exist, or the error would be about a missing file. Its content does not matter
  // here, as the fake importer refuses the element by its id without reading anything.
  std::ofstream(dir + "/a.svg") << "<svg/>";
  FakeArtSource art;
  ContentErrors refused;
  EXPECT_FALSE(ContentLibrary::load(dir, &art, refused));
  ASSERT_EQ(refused.size(), 1u) << describe(refused);
  EXPECT_EQ(refused.front().line(), 5);
  EXPECT_NE(refused.front().message().find("cannot load art 'a.svg#missing': no element with id 'missing'"), std::string::npos)
      << refused.front().what();
  // The same library without an importer: art that cannot be loaded for that reason is an error
  // too, not something silently left out.
  ContentErrors no_importer;
  EXPECT_FALSE(ContentLibrary::load(dir, nullptr, no_importer));
  ASSERT_EQ(no_importer.size(), 1u);
  EXPECT_NE(no_importer.front().message().find("no art importer"), std::string::npos);
}

TEST(ContentErrors, AFaultyArtFileIsReportedOnceWithTheCountOfItsPlacements) {
  std::string dir = writeLibrary("art_placed_often",
                                 "{\n \"document\": \"Ep_\",\n \"symbols\": {\n  \"Ep_\": {\"extends\": \"runtime.display::Clip\",\n"
                                 "   \"frames\": [{\"placements\": [\n"
                                 "    {\"id\": 1, \"art\": \"bad.svg#a\"},\n"
                                 "    {\"id\": 2, \"art\": \"bad.svg#b\"},\n"
                                 "    {\"id\": 3, \"art\": \"bad.svg#a\"},\n"
                                 "    {\"id\": 4, \"art\": \"good.svg#missing\"}]}]}\n }\n}");
  std::ofstream(dir + "/bad.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\">\n<rect wobble=\"1\"/>\n</svg>\n";
  std::ofstream(dir + "/good.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";
  // The real importer is needed here, because the expected message carries a position inside the
  // SVG file, 2:1 for the rect that opens its second line.
  SvgArtSource art;
  ContentErrors errors;
  EXPECT_FALSE(ContentLibrary::load(dir, &art, errors));
  // Four placements give two errors. Elements a, b and a of bad.svg share the fault of their file
  // and are folded into one error at the first of them; the missing element of good.svg is a fault
  // of its own.
  ASSERT_EQ(errors.size(), 2u) << describe(errors);
  EXPECT_EQ(errors[0].line(), 6);  // the first placement
  EXPECT_NE(errors[0].message().find("bad.svg:2:1: <rect>: unsupported attribute 'wobble'"), std::string::npos)
      << errors[0].what();
  EXPECT_NE(errors[0].message().find("the same fault for 3 placements"), std::string::npos) << errors[0].what();
  EXPECT_EQ(errors[1].line(), 9);
  // A fault met at a single placement carries no count, so the word must not appear.
  EXPECT_EQ(errors[1].message().find("placements"), std::string::npos) << errors[1].what();
}

TEST(ContentErrors, SeveralFaultsInOneLibraryAreAllReported) {
  std::string dir = writeLibrary("several",
                                 "{\n \"document\": \"S1_\",\n \"symbols\": {\n"
                                 "  \"S1_\": {\"extends\": \"runtime.display::Clip\", \"frame\": []},\n"
                                 "  \"S2_\": {\"extends\": \"runtime.display::Clip\", \"frames\": [{\"duration\": 0}]}\n }\n}");
  ContentErrors errors;
  EXPECT_FALSE(ContentLibrary::load(dir, nullptr, errors));
  // "frame" in S1_ is an unknown key and a duration of 0 in S2_ is out of range. Reading must go
  // on to the second symbol after the first has failed, and report them in the order of the file.
  ASSERT_EQ(errors.size(), 2u) << describe(errors);
  EXPECT_EQ(errors[0].line(), 4);
  EXPECT_EQ(errors[1].line(), 5);
}

// Faults of reading and faults of class names come out of one check: a symbol that cannot be read
// still stands for itself, so placing it is no fault of its own.
TEST(ContentErrors, ReadingAndNamingFaultsAreReportedTogether) {
  std::string dir = writeLibrary("stages",
                                 "{\n \"document\": \"T1_\",\n \"symbols\": {\n"
                                 "  \"T1_\": {\"extends\": \"runtime.display::Clip\", \"frames\": [{\"duration\": 0}]},\n"
                                 "  \"T2_\": {\"extends\": \"runtime.display::Clipp\"},\n"
                                 "  \"T3_\": {\"extends\": \"runtime.display::Clip\",\n"
                                 "   \"frames\": [{\"placements\": [{\"id\": 1, \"symbol\": \"T1_\"}, {\"id\": 2, \"symbol\": \"T9_\"}]}]}\n"
                                 " }\n}");
  ContentErrors errors;
  ContentLibrary::check(dir, nullptr, errors);
  // The three are the zero duration in T1_, the unknown base class of T2_ and the unknown symbol
  // T9_. T3_ also places T1_, and a fourth error would mean that the unreadable symbol had been
  // dropped from the known names.
  ASSERT_EQ(errors.size(), 3u) << describe(errors);
  EXPECT_EQ(errors[0].line(), 4) << "T1_ cannot be read";
  std::string all = describe(errors);
  EXPECT_NE(all.find("unknown base class 'runtime.display::Clipp'"), std::string::npos) << all;
  EXPECT_NE(all.find("'T9_'"), std::string::npos) << all;
  EXPECT_EQ(all.find("unknown symbol 'T1_'"), std::string::npos) << "the unreadable symbol is no unknown symbol: " << all;
}

TEST(ContentErrors, AMissingLibraryFileIsAnError) {
  ContentErrors errors;
  EXPECT_FALSE(ContentLibrary::load(testing::TempDir() + "no_such_content_dir", nullptr, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().message().find("cannot read"), std::string::npos);
}

namespace {

// A library whose document is one clip with one keyframe holding `placement` (a JSON object).
std::string oneClipLibrary(const std::string& keyframe) {
  return "{\n \"document\": \"H_\",\n \"symbols\": {\n  \"H_\": {\"extends\": \"runtime.display::Clip\",\n   \"frames\": [" +
         keyframe + "]}\n }\n}";
}

std::string clipPlacedWith(const std::string& extra) {
  return oneClipLibrary("{\"placements\": [{\"id\": 1, \"symbol\": \"runtime.display::Clip\",\n    " + extra + "}]}");
}

}  // namespace

TEST(ContentErrors, HostileSizesAndKindsAreRefusedAtTheirPlace) {
  // Columns point at the key at fault, or at the bracket that goes too deep. In "deep_nesting" the
  // first bracket is at column 13 and the outer object is already level 1, so the 256th bracket,
  // at 13 + 255 = 268, is level 257. In "keyframe_past_end" the last frame would be 99999 + 5000 -
  // 1 = 104998. In "placement_past_end" the extra text opens a second keyframe, whose placement
  // runs to 2 + 100000 - 1 = 100001. In "huge_stage" both sides are too large, but one error is
  // expected, at the width.
  const struct {
    std::string name;
    std::string json;
    int line;
    int column;
    std::string says;
  } cases[] = {
      {"deep_nesting", "{\n \"document\": \"X\",\n \"symbols\": " + std::string(60000, '[') + std::string(60000, ']') + "\n}", 3, 268,
       "nest deeper than 256 levels"},
      {"long_keyframe", oneClipLibrary("{\n    \"duration\": 1e9}"), 6, 5, "whole number from 1 to 100000"},
      {"keyframe_past_end", oneClipLibrary("{\"frame\": 99999,\n    \"duration\": 5000}"), 6, 5, "at most 100000 frames"},
      {"placement_past_end", clipPlacedWith("\"duration\": 100000}]},\n   {\"frame\": 2, \"placements\": [{\"id\": 1, \"duration\": 100000"),
       7, 42, "runs to frame 100001"},
      {"huge_stage", "{\n \"stage\": {\"width\": 100000,\n  \"height\": 100000},\n \"document\": \"runtime.display::Clip\"\n}", 2, 12,
       "whole number from 1 to 8192"},
      {"nested_list_x", clipPlacedWith("\"params\": {\"visible\": true,\n     \"x\": [[1],[2]]}"), 7, 6,
       "expected a number for 'x', found a list"},
      {"text_visible", clipPlacedWith("\"params\": {\n     \"visible\": \"no\"}"), 7, 6,
       "expected true or false for 'visible', found \"no\""},
      {"huge_font", oneClipLibrary("{\"placements\": [{\"id\": 1, \"textField\": {\n    \"size\": 1e7}}]}"), 6, 5,
       "font size above 0 and up to 1000"},
      {"huge_box", oneClipLibrary("{\"placements\": [{\"id\": 1, \"textField\": {\"width\": 100,\n    \"height\": 1e9}}]}"), 6, 5,
       "height from 0 to 8192"},
  };
  for (const auto& c : cases) {
    std::string dir = writeLibrary(c.name, c.json);
    ContentErrors checked;
    ContentLibrary::check(dir, nullptr, checked);
    ContentErrors errors;
    EXPECT_FALSE(ContentLibrary::load(dir, nullptr, errors)) << c.name;
    ASSERT_EQ(errors.size(), 1u) << c.name << "\n" << describe(errors);
    ASSERT_EQ(checked.size(), 1u) << c.name << "\n" << describe(checked);
    // The whole text is compared, place included, so that check and load cannot drift apart in
    // wording or position either.
    EXPECT_STREQ(checked.front().what(), errors.front().what()) << "the check refuses what play refuses";
    EXPECT_EQ(errors.front().line(), c.line) << c.name << ": " << errors.front().what();
    EXPECT_EQ(errors.front().column(), c.column) << c.name << ": " << errors.front().what();
    EXPECT_NE(errors.front().message().find(c.says), std::string::npos) << c.name << ": " << errors.front().what();
  }
}

TEST(ContentErrors, ASymbolicLinkOutOfTheContentFolderIsRefused) {
  std::string outside = testing::TempDir() + "content_elsewhere";
  std::filesystem::create_directories(outside);
  // The temp folder may still hold the copies of an earlier run, and copy_file without this option
  // fails on a file that exists.
  const auto overwrite = std::filesystem::copy_options::overwrite_existing;
  std::filesystem::copy_file(fixture("../sound/beep.wav"), outside + "/x.wav", overwrite);
  std::string dir = writeLibrary("linked", "{\n \"document\": \"X\",\n \"sounds\": {\n  \"In\": \"sounds/in.wav\",\n"
                                           "  \"Out\": \"sounds/out.wav\"\n }\n}");
  std::filesystem::create_directories(dir + "/sounds");
  // create_symlink fails if the name is taken, so links left by an earlier run go first. Removing
  // a name that is not there is no error.
  std::filesystem::remove(dir + "/sounds/out.wav");
  std::filesystem::remove(dir + "/sounds/in.wav");
  std::filesystem::create_symlink(outside + "/x.wav", dir + "/sounds/out.wav");
  std::filesystem::copy_file(fixture("../sound/beep.wav"), dir + "/real.wav", overwrite);
  // The target is relative to the folder of the link, so from sounds/ it leads to real.wav in the
  // library's own folder. The ".." alone must not get it refused: what counts is where the link
  // ends.
  std::filesystem::create_symlink("../real.wav", dir + "/sounds/in.wav");  // a link that stays inside is fine
  ContentErrors errors;
  ContentLibrary::check(dir, nullptr, errors);
  std::vector<std::string> about_sounds;
  // Only errors whose path starts with "sounds." are kept. The document 'X' is defined nowhere in
  // this library, so faults on other paths are no concern of this test.
  for (const auto& e : errors) if (e.path().rfind("sounds.", 0) == 0) about_sounds.push_back(e.what());
  ASSERT_EQ(about_sounds.size(), 1u) << describe(errors);
  EXPECT_NE(about_sounds.front().find(":5:"), std::string::npos) << about_sounds.front();
  EXPECT_NE(about_sounds.front().find("leads outside the content folder"), std::string::npos) << about_sounds.front();
}

// A path of more points than any art needs (drawing time grows with them) is refused where it is
// placed, in the check as in play.
TEST(ContentErrors, ArtOfTooManyPathPointsIsRefusedWhereItIsPlaced) {
  std::string dir = writeLibrary("long_path", "{\n \"document\": \"BadPath_\",\n \"symbols\": {\"BadPath_\": {\n"
                                              "  \"extends\": \"runtime.display::Clip\",\n"
                                              "  \"frames\": [{\"placements\": [{\"id\": 1,\n   \"art\": \"long.svg#scribble\"}]}]}}\n}");
  std::string path = "M0 0";
  // The starting point and kMaxPathPoints lines make 100001 points, just one over the limit; the
  // closing Z adds none. The remainders keep the coordinates inside the 1000 x 1000 picture, and
  // two different divisors keep the points from simply repeating after the first round.
  for (std::size_t i = 1; i <= ContentLimits::kMaxPathPoints; ++i) path += " L" + std::to_string(i % 997) + " " + std::to_string(i % 991);
  std::ofstream(dir + "/long.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"1000\">"
                                      "<path id=\"scribble\" d=\"" << path << " Z\"/></svg>";
  SvgArtSource art;
  ContentErrors loaded, checked;
  EXPECT_FALSE(ContentLibrary::load(dir, &art, loaded));
  ContentLibrary::check(dir, &art, checked);
  // load and check each filled their own list, and both must hold the same single error.
  for (const ContentErrors* errors : {&loaded, &checked}) {
    ASSERT_EQ(errors->size(), 1u) << describe(*errors);
    EXPECT_EQ(errors->front().line(), 6) << errors->front().what();
    EXPECT_NE(errors->front().message().find("art long.svg#scribble has 100001 path points; a piece of art has at most 100000"),
              std::string::npos)
        << errors->front().what();
  }
}

// All the decoded art of a library together stays within its budget: the art that would pass it
// is refused (and counts for nothing), what fits after it still does.
TEST(ContentErrors, DecodedArtKeepsWithinOneBudget) {
  ArtBudget budget;
  const std::size_t bitmap = ContentLimits::kMaxBitmapBytes;
  // 512 MiB / 64 MiB = 8, so the loop fills the budget to the last byte. An empty string from
  // addBitmap means accepted, and reaching the limit exactly is still allowed.
  const std::size_t fits = ContentLimits::kMaxDecodedArtBytes / bitmap;
  for (std::size_t i = 0; i < fits; ++i) EXPECT_EQ(budget.addBitmap("cover" + std::to_string(i) + ".png", bitmap), "");
  std::string over = budget.addBitmap("one-more.png", bitmap);
  EXPECT_NE(over.find("bitmap one-more.png takes 64 MiB decoded, past the budget of 512 MiB"), std::string::npos) << over;
  // The refused bitmap must not have been added to the sum, or art after it would be turned away
  // for bytes that were never taken.
  EXPECT_EQ(budget.used(), ContentLimits::kMaxDecodedArtBytes);
  // With no room left at all, even a tiny piece of vector art is refused, which shows that bitmaps
  // and vectors draw on the same budget.
  EXPECT_NE(budget.addVector("a.svg#b", 10), "") << "nothing more fits";
}

// The check decodes every sound as play will: a sound that play could not read is a located
// fault; one that it reads (24-bit) passes; a folder or FIFO in place of a file is named as such.
TEST(ContentErrors, TheCheckDecodesEverySoundAsPlayWill) {
  std::string dir = writeLibrary("sounds_decoded", "{\n \"document\": \"runtime.display::Clip\",\n \"sounds\": {\n"
                                                   "  \"Good\": \"sounds/good.wav\",\n  \"Cut\": \"sounds/cut.ogg\",\n"
                                                   "  \"Folder\": \"sounds/folder.wav\",\n  \"Pipe\": \"sounds/pipe.ogg\"\n }\n}");
  // A directory with the name of a sound file: it exists, so a test for existence alone would let
  // it through.
  std::filesystem::create_directories(dir + "/sounds/folder.wav");
  std::filesystem::copy_file(fixture("../sound/truncated.ogg"), dir + "/sounds/cut.ogg",
                             std::filesystem::copy_options::overwrite_existing);
  // mkfifo fails on a name that exists, so the pipe of an earlier run is removed. Opening a FIFO
  // for reading normally waits for a writer, so a check that opened it without looking at its kind
  // could hang here.
  std::filesystem::remove(dir + "/sounds/pipe.ogg");
  ASSERT_EQ(mkfifo((dir + "/sounds/pipe.ogg").c_str(), 0600), 0);
  {  // one frame of 24-bit mono
    std::ofstream wav(dir + "/sounds/good.wav", std::ios::binary);
    // Numbers are little-endian. The RIFF size is 4 + 24 + 11 = 39: the WAVE tag, the format chunk
    // and the data chunk with its 3 bytes. The one sample is 0x400000, half of the full 24-bit
    // scale.
    const unsigned char bytes[] = {'R', 'I', 'F', 'F', 39, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                   1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x8C, 0xE3, 1, 0, 3, 0, 24, 0, 'd', 'a', 't', 'a', 3, 0, 0, 0,
                                   0, 0, 0x40};
    wav.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }
  ContentErrors errors;
  ContentLibrary::check(dir, nullptr, errors);
  ASSERT_EQ(errors.size(), 3u) << describe(errors);
  std::map<int, std::string> by_line;
  // Keyed by line, so the checks below do not depend on the order in which the sounds are decoded.
  // A line without an error gives an empty message, on which the search fails instead of crashing.
  for (const auto& e : errors) by_line[e.line()] = e.message();
  EXPECT_NE(by_line[5].find("sound file 'sounds/cut.ogg' cannot be played"), std::string::npos) << describe(errors);
  EXPECT_NE(by_line[6].find("sound file 'sounds/folder.wav' is a directory, not a file"), std::string::npos) << describe(errors);
  EXPECT_NE(by_line[7].find("sound file 'sounds/pipe.ogg' is a FIFO, not a file"), std::string::npos) << describe(errors);
}
