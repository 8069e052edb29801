#pragma once

namespace runtime {

enum class FillRule { NonZero, EvenOdd };

}  // namespace runtime
