#include "runtime/art/svg/SvgArtSource.h"

#include "runtime/art/svg/SvgImporter.h"

namespace runtime {

std::shared_ptr<const Graphic> SvgArtSource::load(const std::string& file, const std::string& element_id,
                                                  std::string& error) {
  try {
    auto importer = SvgImporter::open(file);
    if (element_id.empty()) return importer->document();
    return importer->element(element_id);
  } catch (const ArtError& e) {
    error = e.what();
  } catch (const std::exception& e) {
    error = file + ": " + e.what();
  }
  return nullptr;
}

}  // namespace runtime
