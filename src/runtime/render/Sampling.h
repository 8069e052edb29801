#pragma once

namespace runtime {

// How a transformed raster is read: the nearest pixel, bilinear (fast, for what is in motion),
// or the best the backend has (a smoothed bitmap, which shows at rest).
enum class Sampling { Nearest, Bilinear, Best };

}  // namespace runtime
