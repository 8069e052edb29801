/*
 * Opens art files through a cache and hands out drawings of the whole document or of one element
 * by id. open() parses a file once and again only when its time or size changes. The importer then
 * builds each drawing on first request and keeps it, so repeated calls share the same art.
 */
#include "runtime/art/svg/SvgImporter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "runtime/art/svg/SvgDocumentReader.h"
#include "runtime/core/Suggestion.h"
#include "runtime/core/Player.h"

namespace runtime {

namespace {

struct CachedImport {
  std::filesystem::file_time_type modified;
  uintmax_t size = 0;
  std::shared_ptr<const SvgImporter> importer;
};

struct ImportCache {
  std::map<std::string, CachedImport> byPath;
};
// The cache hangs on the current player, so each player has its own.
std::map<std::string, CachedImport>& importCache() { return Player::current().attached<ImportCache>().byPath; }

}  // namespace

// file_name_ must be declared before doc_ in the class, since reading the document already uses
// it.
SvgImporter::SvgImporter(const std::string& text, std::string file_name)
    : file_name_(std::move(file_name)), doc_(SvgDocumentReader::read(text, file_name_)) {}

std::shared_ptr<const SvgImporter> SvgImporter::open(const std::string& path) {
  std::error_code ec;
  auto modified = std::filesystem::last_write_time(path, ec);
  // The size is asked for only when the first call succeeded, so that its error is not
  // overwritten.
  uintmax_t size = ec ? 0 : std::filesystem::file_size(path, ec);
  if (ec) throw ArtError(path, 0, 0, "cannot read the file: " + ec.message());
  // This makes an empty entry for a new path. If reading fails below, the entry keeps its old
  // state and the next call tries again.
  CachedImport& entry = importCache()[path];
  if (entry.importer && entry.modified == modified && entry.size == size) return entry.importer;

  std::ifstream in(path, std::ios::binary);
  if (!in) throw ArtError(path, 0, 0, "cannot read the file");
  // In one read of the size asked for: a stream copied through its buffer goes a character at a
  // time, slow in the browser build.
  std::string text(static_cast<std::size_t>(size), '\0');
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) throw ArtError(path, 0, 0, "cannot read the file");
  // Parsing may throw, so the time and size are stored only after it has succeeded.
  entry.importer = std::make_shared<const SvgImporter>(text, path);
  entry.modified = modified;
  entry.size = size;
  return entry.importer;
}

void SvgImporter::clearCache() { importCache().clear(); }

// The layers that reach into an element's items, cut to them and counted from its first: an
// enclosing group's opacity still fades the element's items together.
std::vector<ArtLayer> SvgImporter::layersWithin(const SvgDocument::ItemRange& range) const {
  std::vector<ArtLayer> out;
  for (const ArtLayer& layer : doc_.layers) {
    // For items 10 to 20, a layer from 5 to 13 is cut to 10..13 and comes out as 0..3.
    size_t begin = std::max(layer.begin, range.begin), end = std::min(layer.end, range.end);
    if (begin >= end) continue;
    ArtLayer cut = layer;
    cut.begin = begin - range.begin;
    cut.end = end - range.begin;
    out.push_back(std::move(cut));
  }
  return out;
}

std::shared_ptr<const VectorArt> SvgImporter::document() const {
  if (!document_) document_ = VectorArt::make(doc_.items, file_name_, doc_.layers);
  return document_;
}

std::string SvgImporter::suggestionFor(const std::string& id) const {
  return Suggestion::didYouMean(id, doc_.elementIds);
}

std::shared_ptr<const VectorArt> SvgImporter::element(const std::string& id) const {
  auto cached = element_art_.find(id);
  if (cached != element_art_.end()) return cached->second;
  auto it = doc_.elements.find(id);
  if (it == doc_.elements.end()) throw ArtError(file_name_, 0, 0, "no <g> or shape with id '" + id + "'" + suggestionFor(id));
  // The items are copied, so the element's art starts counting at 0, which is why its layers are
  // shifted to match.
  std::vector<ShapeItem> items(doc_.items.begin() + static_cast<std::ptrdiff_t>(it->second.begin),
                               doc_.items.begin() + static_cast<std::ptrdiff_t>(it->second.end));
  auto art = VectorArt::make(std::move(items), file_name_ + "#" + id, layersWithin(it->second));
  element_art_[id] = art;
  return art;
}

}  // namespace runtime
