/*
 * Replays stored inputs against the parsers and decoders they once broke, then pins down how
 * particular ones are refused. The first test walks the fixture folders: a folder's name picks the
 * harness and its files are the inputs, so a new finding for a known harness needs only a new
 * file. The later tests call the runtime code directly and check the line, column or wording of
 * the error. Two of them also read good sounds from the content folder, to show that the checks
 * don't refuse too much.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "FuzzTargets.h"
#include "runtime/content/ContentSource.h"

// Inputs that once made a fuzz harness fail (a crash, a hang or a sanitizer report), kept with
// the harness they failed in. The sanitized test run replays them with every check on.

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line-end bytes untouched. A file that can't be opened gives an empty vector,
// not an error.
std::vector<uint8_t> readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// The files come in no particular order, and a missing folder makes directory_iterator throw.
std::vector<fs::path> findings(const std::string& harness) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(TEST_FIXTURES_DIR) / "fuzz" / harness)) files.push_back(entry.path());
  return files;
}

// A new harness folder needs a branch here, or the replay test fails on its files. FAIL returns
// from this function only, so the caller goes on to the next file.
void feed(const std::string& harness, const std::vector<uint8_t>& input) {
  const uint8_t* data = input.data();
  if (harness == "fuzz_library") fuzz::library(data, input.size(), PROJECT_ROOT_DIR "/content");
  else if (harness == "fuzz_settings") fuzz::settings(data, input.size());
  else if (harness == "fuzz_design") fuzz::designCheck(data, input.size(), PROJECT_ROOT_DIR "/content");
  else if (harness == "fuzz_preferences") fuzz::preferences(data, input.size());
  else if (harness == "fuzz_svg") fuzz::svg(data, input.size());
  else if (harness == "fuzz_svg_draw") fuzz::svgDrawn(data, input.size());
  else if (harness == "fuzz_script") fuzz::script(data, input.size());
  else if (harness == "fuzz_wav") fuzz::sound<fuzz::Wav>(data, input.size());
  else if (harness == "fuzz_ogg") fuzz::sound<fuzz::Ogg>(data, input.size());
  else if (harness == "fuzz_png") fuzz::png(data, input.size());
  else if (harness == "fuzz_jpeg") fuzz::jpeg(data, input.size());
  else FAIL() << "no harness " << harness;
}

}  // namespace

TEST(FuzzFindings, EveryInputOnceFoundToFailIsReadToAnEndQuickly) {
  for (const auto& dir : fs::directory_iterator(fs::path(TEST_FIXTURES_DIR) / "fuzz")) {
    const std::string harness = dir.path().filename().string();
    for (const fs::path& file : findings(harness)) {
      const auto started = std::chrono::steady_clock::now();
      feed(harness, readBytes(file));
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      // The time is judged once feed has returned; a slow input is reported, not interrupted.
      EXPECT_LT(seconds, 10) << harness << "/" << file.filename().string() << " is still slow";
    }
  }
}

TEST(FuzzFindings, JsonWithClosersAndColonsOutOfPlaceIsRefusedAtItsLine) {
  const struct {
    std::string file;
    int line;
  } cases[] = {{"fuzz_settings/stray-closer.json", 3}, {"fuzz_library/stray-closers.json", 3}};
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = readBytes(fs::path(TEST_FIXTURES_DIR) / "fuzz" / c.file);
    try {
      // The constructor itself must throw, so a temporary is enough.
      runtime::ContentSource("f.json", std::string(bytes.begin(), bytes.end()));
      ADD_FAILURE() << c.file << " was taken for JSON";
    } catch (const runtime::ContentError& e) {
      EXPECT_EQ(e.line(), c.line) << e.what();
      EXPECT_NE(e.message().find("invalid JSON"), std::string::npos) << e.what();
    }
  }
  // Each text breaks nesting or punctuation in its own way: "[}" closes an array with an object's
  // brace. The two JsonLocator scans must come back empty without throwing, even on such text;
  // only ContentSource raises the error.
  for (const char* broken : {"[1 / 2]", "[}", "{\"a\": ]", "{\"a\" 1 ]", "[:", "{,,}"}) {
    EXPECT_FALSE(runtime::JsonLocator::firstDuplicateKey(broken)) << broken;
    EXPECT_FALSE(runtime::JsonLocator::find(broken, "a.b")) << broken;
    EXPECT_THROW(runtime::ContentSource("f.json", broken), runtime::ContentError) << broken;
  }
}

TEST(FuzzFindings, ANumberTooLargeForADoubleIsRefusedAtItsPlace) {
  try {
    runtime::ContentSource("f.json", "{\n  \"a\": 1,\n  \"b\": 2e999\n}");
    FAIL() << "1e999 was taken for a number";
  } catch (const runtime::ContentError& e) {
    EXPECT_EQ(e.line(), 3) << e.what();
    EXPECT_EQ(e.column(), 8) << e.what();
    EXPECT_NE(e.message().find("number overflow"), std::string::npos) << e.what();
  }
  // Errors are collected in this list, so its size is asserted before front(), which needs an
  // element.
  runtime::ContentErrors errors;
  std::vector<uint8_t> found = readBytes(fs::path(TEST_FIXTURES_DIR) / "fuzz/fuzz_settings/number-overflow.json");
  runtime::Settings::parse(std::string(found.begin(), found.end()), "settings.json", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.front().line(), 1) << errors.front().what();
}

// A PNG chunk states its length ahead of its data, so the claim can be compared with the bytes
// left. The reason text shows that this comparison, not a later decoding step, refused the file.
TEST(FuzzFindings, APngChunkClaimingMoreThanTheFileHoldsIsRefusedBeforeItIsAllocated) {
  for (const char* file : {"chunk-longer-than-file.png", "last-chunk-longer-than-file.png"}) {
    auto read = runtime::BitmapDecoder::decodePngBytes(readBytes(fs::path(TEST_FIXTURES_DIR) / "fuzz/fuzz_png" / file), "x.png");
    EXPECT_FALSE(read);
    EXPECT_NE(read.reason().find("a chunk runs past the end of the file"), std::string::npos) << file << ": " << read.reason();
  }
}

TEST(FuzzFindings, OggCommentsLongerThanTheirPacketAreRefusedBeforeTheyAreAllocated) {
  try {
    runtime::sound::SoundData::decode(readBytes(fs::path(TEST_FIXTURES_DIR) / "fuzz/fuzz_ogg/vendor-length-past-packet.ogg"), "x.ogg");
    FAIL() << "the file was decoded";
  } catch (const runtime::sound::SoundFormatError& e) {
    EXPECT_NE(std::string(e.what()).find("OGG comments are longer than their packet"), std::string::npos) << e.what();
  }
  // Good files must pass too, so a check made too strict is noticed here.
  for (const char* sound : {"Click.ogg", "Music.ogg", "PutItemDressup.ogg"}) {
    std::vector<uint8_t> bytes = readBytes(fs::path(PROJECT_ROOT_DIR) / "content/sounds" / sound);
    EXPECT_TRUE(runtime::sound::OggDecoder::commentsFitTheirPacket(bytes)) << sound;
  }
}

// A length near 2^32 that the decoder turns into a negative table size: refused as an unreadable
// stream (under the address sanitizer the unbounded request aborted the program).
TEST(FuzzFindings, AnOggTableSizeThatOverflowsIsRefusedNotAllocated) {
  for (const char* file : {"vendor-length-overflows-int.ogg", "vendor-length-overflows-int-2.ogg"}) {
    try {
      runtime::sound::SoundData::decode(readBytes(fs::path(TEST_FIXTURES_DIR) / "fuzz/fuzz_ogg" / file), "x.ogg");
      ADD_FAILURE() << file << " was decoded";
    } catch (const runtime::sound::SoundFormatError& e) {
      EXPECT_NE(std::string(e.what()).find("not a readable OGG Vorbis stream"), std::string::npos) << file << ": " << e.what();
    }
  }
  // Here the same sounds go through the whole decoder, not just the comment check.
  for (const char* sound : {"Click.ogg", "Music.ogg", "PutItemDressup.ogg"}) {
    EXPECT_NO_THROW(runtime::sound::SoundData::decode(readBytes(fs::path(PROJECT_ROOT_DIR) / "content/sounds" / sound), sound)) << sound;
  }
}

TEST(FuzzFindings, AGradientTransformThatDoesNotParseIsALocatedArtError) {
  for (const char* file : {"gradient-transform-unparsable.svg", "gradient-transform-bad-function.svg"}) {
    std::vector<uint8_t> bytes = readBytes(fs::path(TEST_FIXTURES_DIR) / "fuzz/fuzz_svg" / file);
    try {
      // Both the constructor and document() are inside the try, so either may raise the error.
      runtime::SvgImporter importer(std::string(bytes.begin(), bytes.end()), "x.svg");
      importer.document();
      ADD_FAILURE() << file << " was imported";
    } catch (const runtime::ArtError& e) {
      EXPECT_NE(std::string(e.what()).find("gradientTransform"), std::string::npos) << file << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find("x.svg:"), std::string::npos) << file << ": " << e.what();
    }
  }
}

TEST(FuzzFindings, AnEmptyChunkInAPngIsRefusedWithAReason) {
  // This covers every file in the folder, including the two with oversized chunks, whose reason
  // must therefore hold this general sentence as well as the chunk detail. A PNG added there must
  // be one that is refused.
  for (const fs::path& file : findings("fuzz_png")) {
    auto read = runtime::BitmapDecoder::decodePngBytes(readBytes(file), "x.png");
    EXPECT_FALSE(read);
    EXPECT_NE(read.reason().find("'x.png' is not a PNG image we can read"), std::string::npos) << read.reason();
  }
}
