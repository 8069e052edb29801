#include "runtime/content/ContentLibrary.h"

#include <filesystem>
#include <optional>

#include "runtime/content/ContentRules.h"
#include "runtime/content/LibraryBinder.h"
#include "runtime/content/LibraryParser.h"

namespace runtime {

namespace {

// The parsed library and its binder, kept together because the binder refers to both.
struct Reading {
  // Optional because a ContentSource cannot exist without text, and reading it may fail.
  std::optional<ContentSource> source;
  LibraryDef def;
  // Declared last so that it is destroyed before the source and definition it refers to.
  std::unique_ptr<LibraryBinder> binder;
};

std::unique_ptr<Reading> readAndCheck(const std::string& dir, ArtSource* art, ContentErrors& errors) {
  auto r = std::make_unique<Reading>();
  std::string path = (std::filesystem::path(dir) / ContentLibrary::kLibraryFile).string();
  try {
    r->source.emplace(ContentSource::read(path, path));
  } catch (const ContentError& e) {
    errors.push_back(e);
    return r;
  }
  r->def = LibraryParser::parse(*r->source, errors);
  r->binder = std::make_unique<LibraryBinder>(r->def, *r->source, dir, art);
  // Also where some of it could not be read: a symbol that could not be read is there with its
  // name and base, so the faults of the rest are all found in one check.
  if (r->def.topLevelRead) r->binder->check(errors);
  return r;
}

}  // namespace

int ContentLibrary::check(const std::string& dir, ArtSource* art, ContentErrors& errors, ContentErrors* warnings) {
  auto r = readAndCheck(dir, art, errors);
  if (r->binder) r->binder->checkSoundData(errors);
  if (warnings && r->source && r->def.topLevelRead) {
    RuleContext context(r->def, *r->source, errors, *warnings);
    ContentRules::run(context);
  }
  return static_cast<int>(r->def.symbols.size());
}

std::shared_ptr<ContentLibrary> ContentLibrary::load(const std::string& dir, ArtSource* art, ContentErrors& errors) {
  std::size_t before = errors.size();
  auto r = readAndCheck(dir, art, errors);
  if (errors.size() != before || !r->binder) return nullptr;
  // Nothing has been defined up to this point; the classes fetched below are asked for after this
  // step.
  r->binder->commit();
  auto lib = std::make_shared<ContentLibrary>();
  lib->dir_ = dir;
  lib->file_ = r->source->fileName();
  lib->stage_width_ = r->def.stageWidth;
  lib->stage_height_ = r->def.stageHeight;
  lib->frame_rate_ = r->def.frameRate;
  lib->background_ = r->def.backgroundColor;
  lib->document_ = r->binder->documentClass();
  // Names and classes are added in step, because symbolClass pairs them by index.
  for (const auto& [name, s] : r->def.symbols) {
    lib->symbols_.push_back(name);
    lib->classes_.push_back(r->binder->symbolClass(name));
  }
  lib->sounds_ = r->binder->sounds();
  return lib;
}

const Class* ContentLibrary::symbolClass(const std::string& name) const {
  for (std::size_t i = 0; i < symbols_.size(); ++i) {
    if (symbols_[i] == name) return classes_[i];
  }
  return nullptr;
}

}  // namespace runtime
