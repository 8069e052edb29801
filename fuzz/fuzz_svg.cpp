// SVG importer: a document read, then the art of the whole page and of every element.
#include "FuzzInput.h"
#include "runtime/art/svg/SvgImporter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    runtime::SvgImporter importer(fuzz::text(data, size), "fuzz.svg");
    importer.document();
    for (const std::string& id : importer.elementIds()) importer.element(id);
  } catch (const runtime::ArtError&) {
    // refused with its place
  }
  return 0;
}
