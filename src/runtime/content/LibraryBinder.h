#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "runtime/content/ArrivingArt.h"
#include "runtime/content/ArtBudget.h"
#include "runtime/content/ArtFaultTally.h"
#include "runtime/content/ArtSlot.h"
#include "runtime/content/ContentSource.h"
#include "runtime/content/LibraryDef.h"
#include "runtime/content/SoundLibrary.h"
#include "runtime/core/ArtSource.h"
#include "runtime/core/Class.h"
#include "runtime/display/BitmapData.h"

namespace runtime {

class Graphic;

// Turns a library's symbols into classes. `check` resolves every class name, file and piece
// of art and records what is wrong without touching the class registry; `commit` then defines
// the symbol classes (or binds symbols to the C++ classes of their name) and gives each its
// timeline. Art whose file is still arriving is read when the file comes.
class LibraryBinder {
 public:
  LibraryBinder(const LibraryDef& def, const ContentSource& source, std::string content_dir, ArtSource* art);

  void check(ContentErrors& errors);
  // Decodes every sound file the check found as play will, each fault at its sound's entry (the
  // content check's part: play decodes them once, as the sound loader defines them).
  void checkSoundData(ContentErrors& errors) const;
  // Only after a check without faults.
  void commit();

  // After commit: the class of a symbol or of the document.
  const Class* symbolClass(const std::string& name) const;
  const Class* documentClass() const { return document_; }
  SoundLibrary sounds() const;

  // Whether a class was defined from a library symbol (rather than registered by C++ code).
  static bool isSymbolClass(const Class* c);

 private:
  enum class Visit { None, Visiting, Done };
  struct SymbolInfo {
    const Class* native = nullptr;  // the C++ class made for its instances
    bool binds = false;             // the symbol carries the name of that C++ class
    bool ok = false;
    Visit visit = Visit::None;
  };

  static const Class* registered(const std::string& name);
  const Class* resolveSymbol(const std::string& name, ContentErrors& errors);
  const Class* checkBase(const SymbolDef& s, ContentErrors& errors);
  // The C++ class a name makes (for a library symbol, the class it is made from); null when unknown.
  const Class* nativeClassFor(const std::string& name, ContentErrors& errors);
  // The library's symbols and the registered classes, for a "did you mean".
  std::vector<std::string> knownClassNames() const;
  void checkPlacement(const PlacementDef& p, ContentErrors& errors);
  void checkParams(const PlacementDef& p, const Class* cls, ContentErrors& errors);
  void checkArt(const PlacementDef& p, ContentErrors& errors);
  void checkBitmap(const PlacementDef& p, ContentErrors& errors);
  bool checkFile(const std::string& file, const std::string& path, const std::string& what, ContentErrors& errors);
  static bool isInside(const std::filesystem::path& real, const std::filesystem::path& folder);
  void checkPlacementCycles(ContentErrors& errors);
  void checkDocument(ContentErrors& errors);
  void checkSounds(ContentErrors& errors);

  Class* defineSymbol(const std::string& name);
  std::shared_ptr<const Timeline> buildTimeline(const SymbolDef& s) const;
  PlacementSource sourceFor(const PlacementDef& p) const;
  std::string fullPath(const std::string& file) const;

  const LibraryDef& def_;
  const ContentSource& source_;
  std::string dir_;
  ArtSource* art_;
  std::map<std::string, SymbolInfo> info_;
  std::map<std::string, std::shared_ptr<ArtSlot>> art_cache_;
  ArrivingArt arriving_art_;
  ArtFaultTally art_faults_;
  std::map<std::string, BitmapDataPtr> bitmaps_;
  // Files that passed checkFile: many placements name one art file, and resolving a path is slow
  // where the file system is the browser's.
  std::set<std::string> files_found_;
  ArtBudget art_budget_;
  std::map<std::string, Class*> classes_;
  const Class* document_ = nullptr;
};

}  // namespace runtime
