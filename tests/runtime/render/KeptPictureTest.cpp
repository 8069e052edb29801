// Pictures of the stage that a backend composes and keeps on its side (the page's canvas of a
// save), read over only when asked for; and read copies of kept rasters let go.
#include <gtest/gtest.h>

#include <cmath>
#include <unordered_map>

#include "runtime/art/VectorArt.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayContainer.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/output/SaveDialog.h"
#include "runtime/render/Compositor.h"
#include "runtime/render/InkBoxRaster.h"
#include "runtime/render/RasterCache.h"
#include "runtime/render/RetainedRenderer.h"

namespace runtime {
namespace {

// The backend's side: pixels by id, and how often they were read over.
struct Kept {
  std::unordered_map<double, Raster> pixels;
  // Ids count up and are not reused, so a handle that goes late cannot erase the pixels of a newer
  // one.
  double next = 1;
  int reads = 0;
};

// A handle to pixels held in Kept. Its lifetime is theirs: the destructor erases the entry, and
// the shared pointer keeps the store alive until the last handle has gone.
class KeptImage : public RasterImage {
 public:
  KeptImage(std::shared_ptr<Kept> kept, double id) : kept_(std::move(kept)), id_(id) {}
  ~KeptImage() override { kept_->pixels.erase(id_); }
  double id() const override { return id_; }
  void readPixels(int width, int height, uint32_t* out) const override {
    ++kept_->reads;
    const Raster& r = kept_->pixels.at(id_);
    ASSERT_EQ(r.width, width);
    ASSERT_EQ(r.height, height);
    std::copy(r.pixels().begin(), r.pixels().end(), out);
  }

 protected:
  // Gives an empty run for each row, so a kept raster does not count as hiding what lies under it,
  // and nothing has to be read to find out.
  OpaqueRuns opaqueRuns(int, int, int rows) const override { return OpaqueRuns(static_cast<size_t>(rows)); }

 private:
  std::shared_ptr<Kept> kept_;
  double id_;
};

// Size and origin go into the handle before the pixels are moved into the store, as the moved
// raster must not be relied on afterwards. The caller must hold the handle or its image, or the
// entry is erased again.
Raster keep(const std::shared_ptr<Kept>& kept, Raster pixels) {
  double id = kept->next++;
  Raster handle(pixels.width, pixels.height, std::make_shared<KeptImage>(kept, id), pixels.originX, pixels.originY);
  kept->pixels.emplace(id, std::move(pixels));
  return handle;
}

// Art becomes its ink box in its first item's colour (half see-through where the art is), kept on
// the backend's side when `kept` is given, which then also composes and keeps pictures.
class BoxBackend : public RasterBackend {
 public:
  explicit BoxBackend(std::shared_ptr<Kept> kept = nullptr) : kept_(std::move(kept)) {}
  Raster rasterizeArt(const VectorArt& art, const Matrix& m, const ColorTransform& ct) override {
    Raster out = test_support::inkBoxRaster(art, m, ct);
    return kept_ ? keep(kept_, std::move(out)) : out;
  }
  Raster rasterizeText(const std::string&, const TextStyle&, double, double, const Matrix&, const ColorTransform&) override {
    return {};
  }
  std::shared_ptr<const RasterImage> keptPicture(int w, int h, uint32_t fill, const std::vector<Placed>& sources) override {
    if (!kept_) return RasterBackend::keptPicture(w, h, fill, sources);
    ++pictures;
    Raster picture(w, h);
    std::fill(picture.pixels().begin(), picture.pixels().end(), fill);
    for (const Placed& p : sources) {
      // A kept source is taken straight from the store; reading it through its raster would count
      // as a read and break the test that expects none.
      const Raster& from = p.raster->image() ? kept_->pixels.at(p.raster->image()->id()) : *p.raster;
      Compositor::over(picture, from, p.x, p.y, p.alpha, Compositor::extentOf(picture));
    }
    return keep(kept_, std::move(picture)).image();
  }
  int pictures = 0;

 private:
  std::shared_ptr<Kept> kept_;
};

std::shared_ptr<Shape> square(uint32_t rgb, double alpha, double size, double x, double y) {
  ShapeItem item;
  item.path.addRect(0, 0, size, size);
  item.fill = Paint::solid(Color::fromRgb(rgb, alpha));
  auto shape = std::make_shared<Shape>(VectorArt::make({item}));
  shape->setPosition(x, y);
  return shape;
}

// Holds one stage and two renderers of it that differ only in whether their backend keeps pixels,
// so reference gives the pixels that keeping must match. The members' order matters:
// keepingBackend takes kept, and keeping takes keepingBackend.
class KeptPictureTest : public ::testing::Test {
 protected:
  KeptPictureTest() {
    // The first square covers x from 10 to 160 and the second about 30 to 70, so pixel (100, 50)
    // shows only the first and (0, 0) shows neither.
    stage->addChild(square(0x3366CC, 1, 150, 10, 10));
    stage->addChild(square(0xFF0000, 0.5, 40, 30.4, 20));
    reference.render(*stage);
    keeping.render(*stage);
  }
  // The stage's picture as a save draws it, through `renderer`, into an opaque white bitmap.
  BitmapDataPtr picture(RetainedRenderer& renderer, const std::function<void(BitmapData&)>& before = {}) {
    auto bitmap = std::make_shared<BitmapData>(200, 100, false, 0xFFFFFFFF);
    if (before) before(*bitmap);
    renderer.drawToBitmap(*bitmap, *stage, Matrix{}, nullptr, false);
    return bitmap;
  }

  std::shared_ptr<Stage> stage = Stage::create(200, 100);
  std::shared_ptr<Kept> kept = std::make_shared<Kept>();
  std::shared_ptr<BoxBackend> keepingBackend = std::make_shared<BoxBackend>(kept);
  RetainedRenderer reference{std::make_shared<BoxBackend>()};
  RetainedRenderer keeping{keepingBackend};
};

TEST_F(KeptPictureTest, AFreshOpaquePictureStaysOnTheBackendUntilItsPixelsAreAskedFor) {
  BitmapDataPtr reference_picture = picture(reference);
  const BitmapData& expected = *reference_picture;
  // Rendering in the constructor may already have read rasters over, so reads are counted from
  // here.
  int readsBefore = kept->reads;
  BitmapDataPtr made = picture(keeping);
  BitmapData& bitmap = *made;
  ASSERT_TRUE(bitmap.keptImage()) << "the composed picture stays on the backend's side";
  EXPECT_EQ(keepingBackend->pictures, 1);
  EXPECT_EQ(kept->reads, readsBefore) << "neither the picture nor its rasters were read over";
  EXPECT_EQ(bitmap.getPixel32(100, 50), expected.getPixel32(100, 50));
  EXPECT_EQ(kept->reads, readsBefore + 1) << "the first question reads the picture over";
  // Once the pixels are here they can be written, so the backend's picture must no longer be
  // offered in their place.
  EXPECT_FALSE(bitmap.keptImage());
  EXPECT_EQ(bitmap.pixels(), expected.pixels());
  EXPECT_EQ(kept->reads, readsBefore + 1) << "and only once";
}

// A bitmap with pixels of its own (written, or see-through) keeps being painted here.
TEST_F(KeptPictureTest, ABitmapWrittenOnOrTransparentIsPaintedHere) {
  auto written = [](BitmapData& b) { b.setPixel32(0, 0, 0xFF00FF00u); };
  BitmapDataPtr reference_picture = picture(reference, written);
  const BitmapData& expected = *reference_picture;
  BitmapDataPtr made = picture(keeping, written);
  BitmapData& bitmap = *made;
  EXPECT_FALSE(bitmap.keptImage());
  EXPECT_EQ(bitmap.pixels(), expected.pixels());
  // No square reaches this pixel, so the green survives; a picture composed on the plain white
  // fill would have lost it.
  EXPECT_EQ(bitmap.getPixel32(0, 0), 0xFF00FF00u);

  BitmapData transparent(200, 100, true, 0);
  keeping.drawToBitmap(transparent, *stage, Matrix{}, nullptr, false);
  EXPECT_FALSE(transparent.keptImage());
  EXPECT_EQ(keepingBackend->pictures, 0);
}

TEST(BitmapDataFill, LastsUntilAnythingIsWritten) {
  struct Case {
    const char* what;
    std::function<void(BitmapData&)> write;
  };
  // In the second case pixels() hands out a reference and cannot see what is done with it, so the
  // call itself has to end the fill.
  for (const Case& c : std::vector<Case>{{"a pixel set", [](BitmapData& b) { b.setPixel32(1, 1, 0xFF000000u); }},
                                         {"the pixels written", [](BitmapData& b) { b.pixels()[0] = 0; }}}) {
    BitmapData bitmap(4, 4, false, 0x123456);
    ASSERT_EQ(bitmap.untouchedFill(), std::optional<uint32_t>(0xFF123456u)) << "an opaque fill is opaque";
    c.write(bitmap);
    EXPECT_FALSE(bitmap.untouchedFill()) << c.what;
  }
}

// A dialog that encodes itself (the default) reads a kept picture over first.
TEST_F(KeptPictureTest, ADialogThatEncodesHereReadsTheKeptPictureOver) {
  struct Encoder : output::JpegEncoder {
    std::vector<uint32_t> seen;
    output::JpegResult encode(const output::ImageView& image, int) override {
      const auto* p = reinterpret_cast<const uint32_t*>(image.data);
      // The view's bytes are copied as packed 32-bit pixels, width times height with no row
      // padding, so they compare directly with the bitmap's.
      seen.assign(p, p + static_cast<size_t>(image.width) * image.height);
      return {{0xFF, 0xD8}, ""};
    }
  };
  // Only save is overridden, so the call to savePicture below runs the inherited version, which
  // encodes through the encoder it is given.
  struct Dialog : output::SaveDialog {
    output::SaveResult save(const std::vector<std::uint8_t>&, const std::string& name) override {
      return output::SaveResult::saved(name);
    }
  } dialog;
  BitmapDataPtr reference_picture = picture(reference);
  const BitmapData& expected = *reference_picture;
  BitmapDataPtr made = picture(keeping);
  BitmapData& bitmap = *made;
  // The pixel list is empty, so the encoder can get the picture only through the kept image.
  output::PictureData data{{}, bitmap.width(), bitmap.height(), bitmap.keptImage()};
  ASSERT_TRUE(data.kept);
  auto encoder = std::make_shared<Encoder>();
  EXPECT_EQ(dialog.savePicture(std::move(data), 85, encoder, "look.jpg").status, output::SaveResult::Status::Saved);
  EXPECT_EQ(encoder->seen, expected.pixels());
}

TEST(RasterReadCopies, AreLetGoAndReadAgainWhenNeeded) {
  auto kept = std::make_shared<Kept>();
  Raster pixels(3, 2);
  std::fill(pixels.pixels().begin(), pixels.pixels().end(), 0xFF112233u);
  // A bound of 1 MiB is far above the raster's 24 bytes, so eviction plays no part in the copy
  // being let go.
  RasterCache cache(1 << 20);
  auto raster = std::make_shared<const Raster>(keep(kept, pixels));
  auto own = std::make_shared<const Raster>(pixels);
  cache.insert(RasterKey{}, raster);
  EXPECT_EQ(raster->pixel(1, 1), 0xFF112233u);
  EXPECT_EQ(kept->reads, 1);
  cache.dropReadCopies();
  EXPECT_FALSE(raster->resident());
  EXPECT_EQ(raster->pixel(2, 1), 0xFF112233u) << "read again";
  EXPECT_EQ(kept->reads, 2);
  // This raster has no image to read from again, so letting its pixels go would lose them; the
  // call must leave them alone.
  own->dropReadCopy();
  EXPECT_EQ(own->pixel(0, 0), 0xFF112233u) << "pixels only here are never let go";
}

}  // namespace
}  // namespace runtime
