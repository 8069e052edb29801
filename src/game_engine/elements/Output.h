#pragma once

#include <functional>
#include <optional>
#include <string>

#include "runtime/core/Result.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Clip.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/output/SaveResult.h"

namespace game_engine::elements {

// Turns a clip into something the player keeps: a JPEG picture of a screen area offered
// through the save service, or one printed page. Made for one output, then dropped. Neither
// operation reports to its caller; a failure is one console line.
class Output {
 public:
  static constexpr int JPEG_QUALITY = 85;
  // Printed pages are drawn at this many pixels per point, so they are sharper than 72 dpi.
  static constexpr double PRINT_PIXELS_PER_POINT = 2;

  explicit Output(runtime::ClipPtr mc) : _mc(std::move(mc)) {}

  // Draws the area (stage coordinates; the whole clip when none) on white, encodes it as JPEG
  // and offers it as `file_name` + ".jpg". Synchronous, so the caller can change the screen
  // just before and restore it just after. False when the picture could not be offered (the
  // console says why); a kept picture prints where it went. `ended`, when given, hears once how
  // the save ended (a chooser answers later: the player may still cancel it).
  using SaveEnded = std::function<void(const runtime::output::SaveResult&)>;
  bool save(const std::string& file_name, std::optional<runtime::Rectangle> rect = std::nullopt,
            SaveEnded ended = {});
  // Prints the whole clip on one page, scaled to fit (turned a quarter in portrait); the clip
  // is left unrotated at scale 1 afterwards. The print service always prints a raster, so
  // `bitmap` changes nothing there.
  void print(bool bitmap = false);

  // The picture `save` would encode, without encoding or saving it.
  runtime::BitmapDataPtr drawArea(std::optional<runtime::Rectangle> rect = std::nullopt) const;

 private:
  static inline const std::string SAVE_EXTENSION = ".jpg";

  static void report(const std::string& what, const std::string& why);
  static void reportEnd(const std::string& failure, const runtime::output::SaveResult& result);
  runtime::Result<void> printPage();

  runtime::ClipPtr _mc;
};

}  // namespace game_engine::elements
