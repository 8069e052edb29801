/*
 * Runs the content check over a scratch copy of the template, once untouched and once for each row
 * of a table of mistakes. A row is a text replacement in library.json plus the message and the
 * kind of finding it must cause; the expected line is worked out from the changed text, so editing
 * the template does not mean renumbering the table. The untouched run matters to the others: only
 * because the template gives no findings can a finding be put down to the row's change.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/art/svg/SvgArtSource.h"
#include "runtime/art/svg/SvgImporter.h"
#include "runtime/content/ContentLibrary.h"

// Each mistake an author makes in a dress-up game, made once in the dress-up template: the check
// reports it at its place in library.json, as an error or a warning, with what would be right.

namespace {

namespace fs = std::filesystem;

const fs::path kTemplate = fs::path(PROJECT_ROOT_DIR) / "templates/dressup";

// A file that cannot be opened gives an empty string and no error; the table test would then stop
// at its first row, whose text is not found.
std::string readText(const fs::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

int lineOf(const std::string& text, std::size_t offset) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// The find text has to match library.json exactly, spaces included, and its first occurrence is
// the one replaced. The expected message is matched as a part of the reported one, so a row may
// leave out pieces that do not matter.
struct Mistake {
  const char* what;
  std::string find;
  std::string replace;
  bool warning;
  std::string says;
  // Text of the changed library on whose line the finding stands ("" : the replacement's line).
  std::string at = "";
};

struct Findings {
  runtime::ContentErrors errors, warnings;
  std::string text;
};

class ContentRulesTest : public ::testing::Test {
 protected:
  // The process id keeps test processes that run at the same time out of each other's folder, and
  // remove_all clears what an aborted run with the same id may have left.
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("content_rules_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::copy(kTemplate, dir_, fs::copy_options::recursive);
    original_ = readText(dir_ / "library.json");
  }
  void TearDown() override { fs::remove_all(dir_); }

  Findings check(const std::string& text) {
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before the check reads it.
    std::ofstream(dir_ / "library.json") << text;
    // One process checks many versions of the content, so each check starts without art kept from
    // the one before.
    runtime::SvgImporter::clearCache();
    runtime::SvgArtSource art;
    Findings f;
    f.text = text;
    runtime::ContentLibrary::check(dir_.string(), &art, f.errors, &f.warnings);
    return f;
  }

  fs::path dir_;
  std::string original_;
};

// Used in failure messages only, so that a wrong or missing finding shows everything that was
// reported.
std::string listed(const runtime::ContentErrors& findings) {
  std::string out;
  for (const auto& e : findings) out += std::string("  ") + e.what() + "\n";
  return out;
}

TEST_F(ContentRulesTest, TheTemplateAsItIsHasNoFinding) {
  Findings f = check(original_);
  EXPECT_TRUE(f.errors.empty()) << listed(f.errors);
  EXPECT_TRUE(f.warnings.empty()) << listed(f.warnings);
}

TEST_F(ContentRulesTest, EachMistakeIsFoundAtItsPlaceWithWhatWouldBeRight) {
  // The exact text of the button's second and third frames, line breaks and indentation included.
  // Replacing it with the closing brackets alone leaves valid JSON with a single frame.
  const std::string next_hover = R"(,
      { "label": "hover", "placements": [ { "id": 3, "art": "art/game.svg#button_hover" }, { "id": 2, "symbol": "NextLabel_" } ] },
      { "label": "pressed", "placements": [ { "id": 5, "art": "art/game.svg#button_pressed" }, { "id": 2, "symbol": "NextLabel_", "y": 2 } ] } ] },)";
  // Rows with an extra last text expect the finding away from the edit. Taking 6 out of the
  // categories, for example, is reported at the button item_6_1_1, which has lost its use, and not
  // at the list. The two rows with huge numbers make sure that such values end in an ordinary
  // finding.
  const std::vector<Mistake> mistakes = {
      {"a misspelt item button", R"("name": "item_5_1")", R"("name": "itme_5_1")", false,
       "the dress-up button \"itme_5_1\" is read by its name: item_<item>_<type> for an item, type_<type>_<category>_<slot> for a colour; did you mean \"item_5_1\"?"},
      {"a category naming an item the body lacks", R"("categories": [[1, 2, 3], [4, 5, 6]])", R"("categories": [[1, 2, 3, 9], [4, 5, 6]])",
       false, "item 9 is not on the body Figure_, whose items are 1, 2, 3, 4, 5, 6"},
      {"a misspelt category tab", R"("name": "cat_2")", R"("name": "cta_2")", true,
       "\"cta_2\" is no name the unit reads; did you mean \"cat_2\"?"},
      {"an item in no category", R"("categories": [[1, 2, 3], [4, 5, 6]])", R"("categories": [[1, 2, 3], [4, 5]])", true,
       "item 6 of Figure_ is in no category of 'categories', so no button puts it on", R"("name": "item_6_1_1")"},
      {"a next button with only its normal frame", next_hover, " ] },", false,
       "the movie button NextButton_ has 1 frame, so a press never becomes a click: it needs frame 1 \"normal\", 2 \"hover\" and 3 \"pressed\"",
       R"("NextButton_": {)"},
      {"a flag written as a word", R"("next_frame": 4, "through_LS": false)", R"("next_frame": 4, "through_LS": "no")", false,
       "expected true or false for 'through_LS' of game_engine.units::TitleScreen, found the text \"no\""},
      {"categories written as text", R"("categories": [[1, 2, 3], [4, 5, 6]])", R"("categories": "1,2,3")", false,
       "'categories' must be a list of lists of item ids, such as [[1, 2], [3]], found the text \"1,2,3\""},
      {"a next frame past the timeline", R"("next_frame": 5, "through_LS": false)", R"("next_frame": 9, "through_LS": false)", false,
       "next_frame 9 is past the end of Game_ (5 frames); frames with a unit: 1 (\"title\"), 4 (\"dressup\"), 5 (\"end\") (0 leads to the level select)"},
      {"a next frame where no unit stands", R"("next_frame": 5, "through_LS": false)", R"("next_frame": 2, "through_LS": false)", false,
       "next_frame 2 is a frame of Game_ where no unit stands"},
      {"a transition number naming no cover", R"("transition_no": 1, "home_button")", R"("transition_no": 2, "home_button")", false,
       "transition_no 2 names no cover of Transition_; its covers: 1 (0: no cover)"},
      {"the transition below the units", R"({ "id": 100, "symbol": "Transition_")", R"({ "id": 100, "depth": 0, "symbol": "Transition_")",
       false, "the transition (depth 0) stands below the unit \"unit\" of frame 1 (depth 1), so its cover plays hidden"},
      {"a next button named as a back button", R"("symbol": "NextButton_", "name": "next_button", "x": 400)",
       R"("symbol": "NextButton_", "name": "back_button", "x": 400)", true,
       "\"back_button\" makes a NextButton, and its class wins: it acts as next_button; name it \"next_button\" or make it a BackButton"},
      {"a game content that is no word of the engine's", R"("game_content": "simple")", R"("game_content": "simpel")", false,
       "'game_content' must be one of \"simple\", \"cobrand\", found \"simpel\" (did you mean 'simple'?)"},
      {"a random button naming no child", R"("random_button": "random_button")", R"("random_button": "random_buton")", false,
       "'random_button' names \"random_buton\", which Dressup_ does not place (did you mean 'random_button'?)"},
      {"a misspelt base class", R"("extends": "game_engine.units::ConfiguredEndScreen")", R"("extends": "game_engine.units::ConfiguredEndscreen")",
       false, "did you mean 'game_engine.units::ConfiguredEndScreen'?"},
      {"a misspelt symbol", R"("symbol": "Hat1_")", R"("symbol": "Hta1_")", false, "did you mean 'Hat1_'?"},
      {"a next frame too large for any number", R"("next_frame": 5, "through_LS": false)", R"("next_frame": 1e300, "through_LS": false)",
       false, " is past the end of Game_ (5 frames)"},
      {"an element id too large for any number", R"("name": "item_6_1_1")", R"("name": "item_99999999999999999999_1_1")", false,
       "item 6 is not on the body Figure_, whose items are 1, 2, 3, 4, 5", R"("categories": [[1, 2, 3], [4, 5, 6]])"},
      {"a misspelt art id", R"("art/game.svg#bg_end")", R"("art/game.svg#bg_edn")", false, "(did you mean 'bg_end'?)"},
  };
  for (const Mistake& m : mistakes) {
    // Every row starts again from the original text, so mistakes never add up. A find text that
    // the template no longer contains stops the whole table, since the row would test nothing.
    std::size_t pos = original_.find(m.find);
    ASSERT_NE(pos, std::string::npos) << m.what;
    std::string text = original_;
    text.replace(pos, m.find.size(), m.replace);
    Findings f = check(text);
    // The mistake must be reported as the right kind, and the other list must stay empty. Further
    // findings of the same kind are allowed, as one mistake can have several effects.
    const runtime::ContentErrors& wanted = m.warning ? f.warnings : f.errors;
    const runtime::ContentErrors& other = m.warning ? f.errors : f.warnings;
    // Text before pos is unchanged, so pos is also where the replacement begins in the changed
    // text. Other places have to be searched for there, as a replacement may remove lines: the
    // next-button row drops two line breaks.
    const std::size_t at = m.at.empty() ? pos : text.find(m.at);
    ASSERT_NE(at, std::string::npos) << m.what;
    const int line = lineOf(text, at);
    bool found = false;
    // Text and line must agree in one and the same finding; the right message on a wrong line does
    // not count.
    for (const auto& e : wanted) found = found || (e.message().find(m.says) != std::string::npos && e.line() == line);
    EXPECT_TRUE(found) << m.what << ": expected at line " << line << ": " << m.says << "\nfound " << (m.warning ? "warnings" : "errors")
                       << ":\n" << listed(wanted);
    EXPECT_TRUE(other.empty()) << m.what << ": " << listed(other);
  }
}

}  // namespace
