#pragma once

#include "runtime/output/Printer.h"

namespace runtime::web {

// Prints through the browser's print dialog, with the picture alone on the page.
class PrintDialogPrinter : public output::Printer {
 public:
  output::PrintResult print(const output::ImageView& image, const output::PagePlacement& placement = {}) override;
};

}  // namespace runtime::web
