/*
 * Checks what Output makes of a clip when it saves or prints it. The fixture builds a small
 * two-coloured clip and installs headless services with a real JPEG encoder, a save dialog that
 * writes to a temporary folder and a printer that only records. Save tests decode the written file
 * and compare single pixels; print tests look at the recorded page and at the state of the clip
 * afterwards. Results and failures reach the player as console lines, which are captured and
 * compared too. Services, console and runtime version are shared by the process, so the fixture
 * puts them back after each test.
 */
#include "game_engine/elements/Output.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "game_engine/FlowFixtures.h"
#include "game_engine/elements/RuntimeVersion.h"
#include "game_engine/elements/Transition.h"
#include "game_engine/events/GameEvent.h"
#include "game_engine/events/GameEventUnitOutputParameter.h"
#include "game_engine/global/Globals.h"
#include "game_engine/info/GameInfo.h"
#include "game_engine/main/Game.h"
#include "runtime/native/TempFolder.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/native/output/FolderSaveDialog.h"
#include "runtime/native/output/TurboJpegEncoder.h"
#include "runtime/native/render/CairoRenderer.h"
#include "runtime/platform/Console.h"
#include "runtime/services/Services.h"

using game_engine::elements::Output;
using game_engine::elements::RuntimeVersion;
using runtime::Rectangle;
namespace out = runtime::output;

namespace outputtest {

// What an independent decoder reads back from a saved file.
struct Decoded {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // Gives the pixel as 0xRRGGBB. Rows lie one after another with three bytes a pixel: at(50, 25)
  // in a picture 200 wide starts at byte (25 * 200 + 50) * 3 = 15150. Nothing checks the range, so
  // x and y must be inside the picture.
  uint32_t at(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  }
};

// Bytes that cannot be decoded give a result without pixels, not an error, so tests should assert
// the size before they read a colour.
Decoded decodeJpeg(const std::string& bytes) {
  Decoded d;
  tjhandle h = tjInitDecompress();
  int subsamp = 0, colorspace = 0;
  auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (tjDecompressHeader3(h, data, bytes.size(), &d.width, &d.height, &subsamp, &colorspace) == 0) {
    d.rgb.resize(static_cast<std::size_t>(d.width) * d.height * 3);
    // The pitch of 0 means rows without padding, which is what at() counts on.
    if (tjDecompress2(h, data, bytes.size(), d.rgb.data(), d.width, 0, d.height, TJPF_RGB, 0) != 0) d = {};
  }
  tjDestroy(h);
  return d;
}

// Close enough after lossy compression.
::testing::AssertionResult near(uint32_t actual, uint32_t expected) {
  // Each channel is compared by itself and may be off by up to 24: 0xE8 passes for 0xFF (23
  // apart), 0xE6 does not (25 apart).
  for (int shift : {16, 8, 0}) {
    int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
    if (std::abs(a - e) > 24)
      return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
  }
  return ::testing::AssertionSuccess();
}

// Records the pages handed to it and the clip's look at that moment.
class RecordingPrinter : public out::Printer {
 public:
  out::PageFormat page;
  // Must be set before anything is printed, as print() reads through it without a check. It does
  // not own the clip.
  runtime::Clip* watched = nullptr;
  bool fail = false;
  struct Page {
    int width, height;
    out::PagePlacement placement;
    double scale_x, scale_y, rotation;
  };
  std::vector<Page> pages;

  out::PageFormat pageFormat() const override { return page; }
  out::PrintResult print(const out::ImageView& image, const out::PagePlacement& placement) override {
    // The scale and rotation have to be noted during the call, because Output sets the clip back
    // once printing is over.
    pages.push_back({image.width, image.height, placement, watched->scaleX(), watched->scaleY(), watched->rotation()});
    out::PrintResult r;
    r.status = fail ? out::PrintResult::Status::Failed : out::PrintResult::Status::Sent;
    if (fail) r.reason = "the spooler refused the job";
    return r;
  }
};

// A desktop chooser: answers later, from poll().
class LateSaveDialog : public out::SaveDialog {
 public:
  // Keeps the proposed file name and leaves the answer open, so Output has to return without
  // knowing the outcome.
  out::SaveResult save(const std::vector<std::uint8_t>&, const std::string& name) override {
    proposed = name;
    return out::SaveResult::pending();
  }
  // The answer comes through the finish handler, and it is a failure every time.
  void poll() override { finished(finishHandler(), out::SaveResult::failed("the disk is full")); }
  std::string proposed;
};

}  // namespace outputtest

using namespace outputtest;

namespace {

constexpr uint32_t RED = 0xFF0000, BLUE = 0x0000FF, WHITE = 0xFFFFFF;

class OutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::CairoRenderer::installBitmapDrawer();
    runtime::Console::setSink([](const std::string&) {});
    runtime::Console::startCapture();
    // Copied before the test services go in, so that TearDown can install the earlier set again.
    saved_services = runtime::services::Services::current();
    auto services = runtime::services::Services::headless();
    services.jpeg = std::make_shared<runtime::native::output::TurboJpegEncoder>();
    services.saveDialog = std::make_shared<runtime::native::output::FolderSaveDialog>(folder.path());
    printer = std::make_shared<RecordingPrinter>();
    services.printer = printer;
    runtime::services::Services::install(std::move(services));

    // The known scene: red on the left half, blue on the right, 200 x 50 from the origin.
    stage = runtime::Stage::create();
    scene = runtime::make<runtime::Clip>();
    scene->addChild(std::make_shared<runtime::Shape>(std::make_shared<runtime::RectGraphic>(Rectangle{0, 0, 100, 50}, RED)));
    scene->addChild(
        std::make_shared<runtime::Shape>(std::make_shared<runtime::RectGraphic>(Rectangle{100, 0, 100, 50}, BLUE)));
    stage->addChild(scene);
  }
  void TearDown() override {
    runtime::services::Services::install(saved_services);
    // One test sets the version text to an old runtime; if that stayed, later saves would silently
    // write nothing.
    RuntimeVersion::reset();
    runtime::Console::stopCapture();
    runtime::Console::setSink(nullptr);
  }
  // Uses EXPECT because the ASSERT macros return without a value and so cannot stand in a function
  // that returns a picture.
  Decoded savedPicture(const std::string& name) const {
    EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    return decodeJpeg(folder.read(name));
  }

  test_support::TempFolder folder;
  runtime::services::Services saved_services;
  std::shared_ptr<RecordingPrinter> printer;
  runtime::StagePtr stage;
  runtime::ClipPtr scene;
};

}  // namespace

// The number is read up to the first comma after the platform word. A missing number and one that
// is not a number both give -1, which is below any real version.
TEST(RuntimeVersionTest, MajorVersionIsTheNumberAfterThePlatformWord) {
  struct Case {
    std::string text;
    long major;
  } cases[] = {{"LNX 10,0,0,0", 10}, {"WIN 9,0,124,0", 9}, {"MAC 11,2,202,235", 11}, {"LNX", -1}, {"LNX x,1,2,3", -1}};
  for (const auto& c : cases) EXPECT_EQ(RuntimeVersion::majorVersion(c.text), c.major) << c.text;
  EXPECT_GE(RuntimeVersion::majorVersion(RuntimeVersion::ownText()), 10) << "this runtime saves";
}

TEST_F(OutputTest, SavedPictureOfTheWholeClipDecodesToItsSizeAndColours) {
  // Without a rectangle the whole clip is taken, here 200 x 50. The sample points are the middles
  // of the two halves, well away from the edge where compression blends the colours.
  Output(scene).save("Baby Party");
  EXPECT_EQ(folder.names(), (std::set<std::string>{"Baby Party.jpg"}));
  Decoded d = savedPicture("Baby Party.jpg");
  ASSERT_EQ(d.width, 200);
  ASSERT_EQ(d.height, 50);
  EXPECT_TRUE(near(d.at(50, 25), RED));
  EXPECT_TRUE(near(d.at(150, 25), BLUE));
  // One line says where the picture went.
  EXPECT_EQ(runtime::Console::lines(),
            (std::vector<std::string>{"[Output] Picture saved: " + (std::filesystem::path(folder.path()) / "Baby Party.jpg").string()}));
}

// The clip fills only the top left 200 x 50 of the 300 x 100 area, so (250, 25) lies to the right
// of it and (50, 80) below it.
TEST_F(OutputTest, AnAreaLargerThanTheClipIsWhiteWhereNothingIsDrawn) {
  Output(scene).save("big", Rectangle{0, 0, 300, 100});
  Decoded d = savedPicture("big.jpg");
  ASSERT_EQ(d.width, 300);
  ASSERT_EQ(d.height, 100);
  EXPECT_TRUE(near(d.at(50, 25), RED));
  EXPECT_TRUE(near(d.at(250, 25), WHITE));
  EXPECT_TRUE(near(d.at(50, 80), WHITE));
}

TEST_F(OutputTest, TheAreaIsTakenFromTheClipsOwnCorner) {
  // With the clip at (40, 30), the area's left edge of 140 is 140 - 40 = 100 in the clip's own
  // coordinates, just where blue begins. Were the position ignored, the area would start at 140
  // and run past the clip's edge at 200, leaving (90, 40) white.
  scene->setPosition(40, 30);
  // The stage area of the right half of the clip.
  Output(scene).save("right", Rectangle{140, 30, 100, 50});
  Decoded d = savedPicture("right.jpg");
  ASSERT_EQ(d.width, 100);
  EXPECT_TRUE(near(d.at(10, 10), BLUE));
  EXPECT_TRUE(near(d.at(90, 40), BLUE));
}

TEST_F(OutputTest, AnExistingFileIsKeptAndTheNewPictureTakesTheNextName) {
  folder.write("Baby Party.jpg", "keep me");
  Output(scene).save("Baby Party");
  EXPECT_EQ(folder.read("Baby Party.jpg"), "keep me");
  EXPECT_EQ(savedPicture("Baby Party (2).jpg").width, 200);
}

// The version text reads as major version 9, too old for saving. The call has to give up before it
// writes either a file or a console line.
TEST_F(OutputTest, AnOldRuntimeSavesNothingAndSaysNothing) {
  RuntimeVersion::setText("WIN 9,0,124,0");
  Output(scene).save("old");
  EXPECT_TRUE(folder.names().empty());
  EXPECT_TRUE(runtime::Console::lines().empty());
}

TEST_F(OutputTest, AFailedWriteIsOneConsoleLineSayingWhy) {
  // A file where the folder should be: nothing can be written there.
  folder.write("blocked", "");
  // Changes the installed services in place; TearDown replaces the whole set, so nothing has to be
  // undone here.
  runtime::services::Services::current().saveDialog =
      std::make_shared<runtime::native::output::FolderSaveDialog>(folder / "blocked");
  Output(scene).save("lost");
  ASSERT_EQ(runtime::Console::lines().size(), 1u);
  EXPECT_EQ(runtime::Console::lines()[0].rfind("[Output] Picture not saved: ", 0), 0u) << runtime::Console::lines()[0];
  // The reason itself depends on the system, so the test only asks that some text follows the
  // prefix.
  EXPECT_GT(runtime::Console::lines()[0].size(), std::string("[Output] Picture not saved: ").size());
}

// The save returns with the chooser still open, and the console must stay silent until deliver()
// lets the chooser answer. The reason given by the chooser then ends up in the line unchanged.
TEST_F(OutputTest, AChooserThatFailsLaterIsReportedWhenItAnswers) {
  auto chooser = std::make_shared<LateSaveDialog>();
  runtime::services::Services::current().saveDialog = chooser;
  Output(scene).save("Baby Party");
  EXPECT_EQ(chooser->proposed, "Baby Party.jpg");
  EXPECT_TRUE(runtime::Console::lines().empty()) << "nothing is known yet";
  runtime::services::Services::current().deliver(33);
  EXPECT_EQ(runtime::Console::lines(), (std::vector<std::string>{"[Output] Picture not saved: the disk is full"}));
}

TEST_F(OutputTest, PortraitPrintTurnsTheClipAndScalesItByTheSmallerRatio) {
  auto page_clip = runtime::make<runtime::Clip>();
  page_clip->addChild(
      std::make_shared<runtime::Shape>(std::make_shared<runtime::RectGraphic>(Rectangle{0, 0, 1024, 768}, RED)));
  printer->watched = page_clip.get();
  printer->page = {600, 900, "portrait"};
  Output(page_clip).print();
  ASSERT_EQ(printer->pages.size(), 1u);
  const auto& p = printer->pages[0];
  // The turned clip is 768 wide and 1024 high, so the ratios are 600 / 768 = 0.78125 and 900 /
  // 1024 = 0.879. The smaller one fits both ways and puts 600 x 800 on the 600 x 900 page.
  const double ratio = std::min(600.0 / 768, 900.0 / 1024);
  EXPECT_DOUBLE_EQ(p.scale_x, ratio);
  EXPECT_DOUBLE_EQ(p.scale_y, ratio);
  EXPECT_DOUBLE_EQ(p.rotation, 90);
  EXPECT_NEAR(p.placement.width, 768 * ratio, 1) << "turned: the clip's height runs across the page";
  EXPECT_NEAR(p.placement.height, 1024 * ratio, 1);
  EXPECT_GT(p.width, p.placement.width) << "drawn finer than a pixel per point";
  // The clip was turned and scaled only for the page; after print() it is upright and at scale 1
  // again.
  EXPECT_DOUBLE_EQ(page_clip->rotation(), 0);
  EXPECT_DOUBLE_EQ(page_clip->scaleX(), 1);
}

// Landscape needs no turn. The ratios are 800 / 100 = 8 and 400 / 25 = 16, and the smaller is
// multiplied with the scale the clip already has: 0.5 * 8 = 4.
TEST_F(OutputTest, PrintingLeavesTheClipAtScaleOneAndUnturnedEvenWhenItFails) {
  printer->watched = scene.get();
  printer->page = {800, 400, "landscape"};
  printer->fail = true;
  scene->setScaleX(0.5);
  scene->setScaleY(0.5);
  Output(scene).print();
  ASSERT_EQ(printer->pages.size(), 1u);
  // 100 x 25 on screen: the smaller ratio is 800 / 100.
  EXPECT_DOUBLE_EQ(printer->pages[0].scale_x, 0.5 * 8);
  EXPECT_DOUBLE_EQ(printer->pages[0].rotation, 0);
  EXPECT_EQ(runtime::Console::lines(), (std::vector<std::string>{"the spooler refused the job"}));
  // The clip ends at scale 1, not at the 0.5 it had before printing, and a refused job makes no
  // difference to that.
  EXPECT_DOUBLE_EQ(scene->scaleX(), 1);
  EXPECT_DOUBLE_EQ(scene->scaleY(), 1);
  EXPECT_DOUBLE_EQ(scene->rotation(), 0);
}

// Goes the whole way through Game: a unit sends a UNIT_OUTPUT event, and the game has the picture
// saved under the name held in the global GameInfo. The game name and the save name differ, so the
// file name shows which one was used.
TEST_F(OutputTest, TheGameSavesAUnitsPictureUnderTheSaveName) {
  using namespace game_engine::events;
  using namespace tests::flow;
  // Globals belong to the process, so they are cleared before the info is added and again after
  // the event has been handled.
  game_engine::global::Globals::reset();
  auto info = runtime::make<game_engine::info::GameInfo>();
  info->game_name("Sweet Baby");
  info->save_name("Baby Party");
  ASSERT_TRUE(game_engine::global::Globals::addObject(runtime::Value(info), game_engine::global::Globals::GAME_INFO));

  auto game = unbuilt<game_engine::main::Game>(
      TimelineBuilder(1)
          .source(1, placement<game_engine::entity::Entity>("unit"))
          .source(2, placement<game_engine::elements::Transition>("transition"))
          .key(1, 1, at(1, 1))
          .key(1, 1, at(2, 2))
          .build());
  stage->placeDocument(game);
  auto unit = std::static_pointer_cast<runtime::Clip>(game->getChildByName("unit"));
  scene->setPosition(0, 0);
  // The drawing becomes part of the unit, since the request names the unit as the clip to save.
  unit->addChild(scene);

  auto request = std::make_shared<GameEventUnitOutputParameter>(GameEventUnitOutputParameter::TYPE_SAVE);
  request->mc = unit;
  request->rect = Rectangle{0, 0, 1024, 768};
  unit->dispatchEvent(std::make_shared<GameEvent>(GameEvent::UNIT_OUTPUT, request, true));
  game_engine::global::Globals::reset();

  Decoded d = savedPicture("Baby Party.jpg");
  ASSERT_EQ(d.width, 1024);
  ASSERT_EQ(d.height, 768);
  EXPECT_TRUE(near(d.at(50, 25), RED));
  EXPECT_TRUE(near(d.at(150, 25), BLUE));
  // This point is inside the requested 1024 x 768 but outside the 200 x 50 drawing, so it must
  // come out white.
  EXPECT_TRUE(near(d.at(600, 400), WHITE));
}
