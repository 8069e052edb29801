#include "runtime/art/svg/SvgImageSource.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "runtime/art/svg/SvgDataUrl.h"
#include "runtime/content/BitmapDecoder.h"

namespace runtime {

// The pixels an href names, read once per document.
std::shared_ptr<const ArtImage> SvgImageSource::imageAt(const XmlNode* node, const std::string& href) {
  auto known = images_.find(href);
  if (known != images_.end()) return known->second;
  std::vector<unsigned char> bytes;
  std::string name;
  if (SvgDataUrl::is(href)) {
    std::string media;
    bytes = source_.parsing(node, "href", [&] { return SvgDataUrl::decode(href, media); });
    if (!media.empty() && media != "image/png")
      source_.fail(node, "an embedded image must be image/png, found '" + media + "' (save the picture as PNG)");
    name = "the embedded image";
  } else {
    bytes = fileBeside(node, href);
    name = href;
  }
  // PNG only: the JPEG decoder at hand is not safe on hostile files.
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
    source_.fail(node, "'" + name + "' is a JPEG image; images in art must be PNG (save the picture as PNG)");
  std::string error;
  BitmapDataPtr decoded = BitmapDecoder::decodePngBytes(bytes, name, error);
  if (!decoded) source_.fail(node, error);
  auto image = std::make_shared<ArtImage>(ArtImage{decoded->width(), decoded->height(), decoded->pixels()});
  images_[href] = image;
  return image;
}

// A file in the art file's folder or below it, after links are followed: an address, an absolute
// path or one that climbs out is refused.
std::vector<unsigned char> SvgImageSource::fileBeside(const XmlNode* node, const std::string& href) const {
  namespace fs = std::filesystem;
  if (href.empty() || href.find(':') != std::string::npos || href[0] == '/' || href[0] == '\\')
    source_.fail(node, "href must be a data: address or a file beside the art, found '" + href + "'");
  std::error_code ec;
  fs::path folder = fs::weakly_canonical(fs::absolute(fs::path(source_.file()).parent_path(), ec), ec);
  fs::path target = fs::weakly_canonical(folder / href, ec);
  fs::path rel = target.lexically_relative(folder);
  if (ec || rel.empty() || *rel.begin() == "..")
    source_.fail(node, "the image '" + href + "' lies outside the art's folder");
  // As large as a picture of the largest size could be, compressed or not: no more is read.
  constexpr std::uintmax_t kMaxImageBytes = std::uintmax_t{256} << 20;
  std::uintmax_t size = fs::file_size(target, ec);
  if (ec) source_.fail(node, "cannot read the image '" + href + "'");
  if (size > kMaxImageBytes) source_.fail(node, "the image '" + href + "' is larger than 256 MB");
  std::ifstream in(target, std::ios::binary);
  if (!in) source_.fail(node, "cannot read the image '" + href + "'");
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace runtime
