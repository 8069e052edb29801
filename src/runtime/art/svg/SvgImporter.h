#pragma once

#include <map>
#include <memory>
#include <string>

#include "runtime/art/ArtError.h"
#include "runtime/art/VectorArt.h"
#include "runtime/art/svg/SvgDocument.h"

namespace runtime {

// Turns an SVG file of the art subset into vector art: the whole document, or one `g` or
// shape by its id. The whole file is read and checked at once, so a fault anywhere in it is
// reported (as ArtError naming the file, line and element) when it is imported, not when a
// piece of it is first shown. Art is in the document's coordinates (every ancestor's and the
// element's own transform applied), so a piece appears where it was drawn on the page.
class SvgImporter {
 public:
  // Parses SVG text; `file_name` is used in messages only.
  SvgImporter(const std::string& text, std::string file_name);

  // Reads a file, or answers the import already made of it while the file is unchanged.
  static std::shared_ptr<const SvgImporter> open(const std::string& path);
  static void clearCache();

  const std::string& fileName() const { return file_name_; }
  std::shared_ptr<const VectorArt> document() const;
  bool hasElement(const std::string& id) const { return doc_.elements.count(id) != 0; }
  // Throws ArtError when no `g` or shape has this id.
  std::shared_ptr<const VectorArt> element(const std::string& id) const;

  // Ids of the drawable elements, in document order.
  const std::vector<std::string>& elementIds() const { return doc_.elementIds; }
  // The root's size in pixels (0 when not given) and viewBox (empty when none).
  double width() const { return doc_.width; }
  double height() const { return doc_.height; }
  const Rectangle& viewBox() const { return doc_.viewBox; }

 private:
  std::vector<ArtLayer> layersWithin(const SvgDocument::ItemRange& range) const;
  // A "did you mean" among the document's ids.
  std::string suggestionFor(const std::string& id) const;

  std::string file_name_;
  SvgDocument doc_;
  // Made when first asked for: most files are only ever shown by their elements.
  mutable std::shared_ptr<const VectorArt> document_;
  mutable std::map<std::string, std::shared_ptr<const VectorArt>> element_art_;
};

}  // namespace runtime
