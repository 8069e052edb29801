/*
 * Opens an SVG file through its importer and returns the whole document when the element id is
 * empty, else that element, turning exceptions and a null result into a Failure.
 */
#include "runtime/art/svg/SvgArtSource.h"

#include "runtime/art/svg/SvgImporter.h"

namespace runtime {

Result<std::shared_ptr<const Graphic>> SvgArtSource::load(const std::string& file, const std::string& element_id) {
  try {
    auto importer = SvgImporter::open(file);
    std::shared_ptr<const Graphic> art = element_id.empty() ? importer->document() : importer->element(element_id);
    if (!art) return Failure{""};
    return art;
  } catch (const ArtError& e) {
    return Failure{e.what()};
  } catch (const std::exception& e) {
    return Failure{file + ": " + e.what()};
  }
}

}  // namespace runtime
