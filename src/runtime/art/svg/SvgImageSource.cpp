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
    if (!media.empty() && media != "image/png" && media != "image/jpeg")
      source_.fail(node, "an embedded image must be image/png or image/jpeg, found '" + media + "' (save the picture as PNG)");
    name = "the embedded image";
  } else {
    bytes = fileBeside(node, href);
    name = href;
  }
  // The bytes say what the image is, whatever its name or media type claim.
  Result<BitmapDataPtr> read = BitmapDecoder::looksLikeJpeg(bytes) ? BitmapDecoder::decodeJpegBytes(bytes, name)
                                                                   : BitmapDecoder::decodePngBytes(bytes, name);
  if (!read) source_.fail(node, read.reason());
  const BitmapDataPtr& decoded = *read;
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
