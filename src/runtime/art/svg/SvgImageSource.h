#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/art/ArtImage.h"
#include "runtime/art/svg/SvgXml.h"
#include "runtime/art/svg/SvgXmlSource.h"

namespace runtime {

// The pixels an <image> names: a data: address, or a file in the art file's folder or below it.
// Each is read once per document; faults are refused at the element.
class SvgImageSource {
 public:
  explicit SvgImageSource(const SvgXmlSource& source) : source_(source) {}

  std::shared_ptr<const ArtImage> imageAt(const XmlNode* node, const std::string& href);

 private:
  std::vector<unsigned char> fileBeside(const XmlNode* node, const std::string& href) const;

  const SvgXmlSource& source_;
  std::map<std::string, std::shared_ptr<const ArtImage>> images_;
};

}  // namespace runtime
