/*
 * Checks a library definition against the registered C++ classes and the files in its content
 * folder, then turns its symbols into classes with timelines. check() collects faults instead of
 * stopping at the first, and on the way fills the shared caches: how each symbol resolved, the
 * files found, the art and the decoded bitmaps. commit() reads those caches with at(), which
 * throws on a missing entry, so it belongs after a check() that reported no errors.
 * checkSoundData() also depends on check(), since it loads only sounds whose files were found.
 */
#include "runtime/content/LibraryBinder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "runtime/content/ArtBudget.h"
#include "runtime/content/ArrivingArt.h"
#include "runtime/content/ArrivingContent.h"
#include "runtime/content/BitmapDecoder.h"
#include "runtime/core/Suggestion.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Graphic.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/platform/FileKind.h"
#include "runtime/sound/SoundData.h"

namespace runtime {

namespace {

// The classes defineSymbol() made from library symbols, as opposed to those written in C++. The
// set is shared by all binders in the process, so a later one can still tell the two kinds apart.
std::set<const Class*>& symbolClasses() {
  static std::set<const Class*> classes;
  return classes;
}

bool endsWithNoCase(const std::string& s, const std::string& suffix) {
  if (s.size() < suffix.size()) return false;
  // Compares from the back, so "INTRO.OGG" ends with ".ogg". The size test above is needed because
  // std::equal reads as many characters of s as the suffix has.
  return std::equal(suffix.rbegin(), suffix.rend(), s.rbegin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

// Properties that every placed node of a class takes by name besides its editor-set parameters.
// The display properties a placement's parameters may set besides the class's own parameters.
std::vector<std::string> acceptedProperties(const Class& c) {
  std::vector<std::string> names = {"x", "y", "scaleX", "scaleY", "rotation", "alpha", "visible", "width", "height"};
  if (c.isSubclassOf(Clip::classInfo()))
    names.insert(names.end(), {"buttonMode", "useHandCursor", "enabled", "mouseEnabled", "mouseChildren"});
  if (c.isSubclassOf(TextField::classInfo())) names.insert(names.end(), {"text", "maxChars"});
  return names;
}

bool acceptsProperty(const Class& c, const std::string& name) {
  std::vector<std::string> names = acceptedProperties(c);
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string describeValue(const Value& value) {
  if (value.isArray()) return "a list";
  // The quotes tell the text "5" from the number 5 in a message.
  if (value.isText()) return "\"" + value.toString() + "\"";
  return value.toString();
}

// What a property taken by name must be given, or "" when its value is as fine as any other.
std::string faultOfPropertyValue(const std::string& name, const Value& value) {
  // These sets and the two names handled below cover what acceptedProperties() lists. A property
  // added there but not here would take a value of any type.
  static const std::set<std::string> numbers = {"x", "y", "scaleX", "scaleY", "rotation", "alpha", "width", "height"};
  static const std::set<std::string> flags = {"visible", "buttonMode", "useHandCursor", "enabled", "mouseEnabled", "mouseChildren"};
  if (numbers.count(name) && !value.isNumber()) return "expected a number";
  if (flags.count(name) && !value.isBool()) return "expected true or false";
  if (name == "text" && !value.isText()) return "expected a text";
  if (name == "maxChars") {
    // A value that is not a number becomes -1 and fails the range. The negated test also refuses
    // NaN, for which each comparison is false; 12 passes, 2.5 does not, as its floor is 2.
    double n = value.isNumber() ? value.toNumber() : -1;
    if (!(n >= 0 && n <= 1e9 && n == std::floor(n))) return "expected a whole number from 0";
  }
  return "";
}

std::string join(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

LibraryBinder::LibraryBinder(const LibraryDef& def, const ContentSource& source, std::string content_dir, ArtSource* art)
    : def_(def), source_(source), dir_(std::move(content_dir)), art_(art) {}

bool LibraryBinder::isSymbolClass(const Class* c) { return symbolClasses().count(c) != 0; }

const Class* LibraryBinder::registered(const std::string& name) {
  const Class* c = Class::forName(name);
  // Class::forName also finds classes that an earlier commit() defined from symbols; hiding them
  // keeps a symbol from passing as a C++ class.
  return c && !isSymbolClass(c) ? c : nullptr;
}

std::string LibraryBinder::fullPath(const std::string& file) const { return (std::filesystem::path(dir_) / file).string(); }

void LibraryBinder::check(ContentErrors& errors) {
  // Each symbol is resolved once here and its result kept, so the later steps can ask for it again
  // without repeating its messages.
  for (const auto& [name, s] : def_.symbols) resolveSymbol(name, errors);
  for (const auto& [name, s] : def_.symbols) {
    // What a placement shows is given (and checked) on the first keyframe of its id.
    std::set<int> seen;
    for (const KeyframeDef& key : s.frames) {
      for (const PlacementDef& p : key.placements) {
        if (seen.insert(p.state.id).second) checkPlacement(p, errors);
      }
    }
  }
  checkPlacementCycles(errors);
  checkDocument(errors);
  checkSounds(errors);
}

// Finds the C++ class a symbol is finally made as, following "extends" depth first and keeping the
// result in info_. A symbol met again while still Visiting closes a circle: with A extending B and
// B extending A, resolving A visits B, which asks for A again. That reports one error, and both
// end as Done without ok.
const Class* LibraryBinder::resolveSymbol(const std::string& name, ContentErrors& errors) {
  SymbolInfo& info = info_[name];
  // A symbol that failed gives null without a message, since its fault was reported on the first
  // visit.
  if (info.visit == Visit::Done) return info.ok ? info.native : nullptr;
  const SymbolDef& s = def_.symbols.at(name);
  if (info.visit == Visit::Visiting) {
    errors.push_back(source_.errorAt(JsonLocator::memberPath(s.path, "extends"), "symbol " + name + " extends itself"));
    return nullptr;
  }
  info.visit = Visit::Visiting;
  const Class* native = checkBase(s, errors);
  // Looked up afresh, as checkBase() works on info_ too: it may add entries for base symbols and
  // sets binds on this one.
  SymbolInfo& done = info_[name];
  // Set before the tests below, so a symbol that fails one of them also counts as finished; ok
  // stays false for it.
  done.visit = Visit::Done;
  if (!native) return nullptr;
  if (!native->isSubclassOf(Clip::classInfo())) {
    errors.push_back(source_.errorAt(s.path, "symbol " + name + " is made as " + native->qualifiedName() +
                                                 ", which is not a clip (runtime.display::Clip or a subclass of it)"));
    return nullptr;
  }
  // A symbol bound to its own C++ class is exempt, because commit() gives only extending symbols a
  // maker that instantiates the base.
  if (!done.binds && !native->canCreate()) {
    errors.push_back(source_.errorAt(JsonLocator::memberPath(s.path, "extends"),
                                     native->qualifiedName() + " cannot be made without arguments, so no symbol can extend it"));
    return nullptr;
  }
  done.native = native;
  done.ok = true;
  return native;
}

// Decides between binding and extending. A symbol named like a registered C++ class binds to it,
// either without "extends" or with "extends" naming exactly that class's superclass. A symbol with
// a new name must extend a library symbol or a registered class, and then gets the C++ class found
// at the end of that chain.
const Class* LibraryBinder::checkBase(const SymbolDef& s, ContentErrors& errors) {
  std::string extends_path = JsonLocator::memberPath(s.path, "extends");
  const Class* same_name = registered(s.name);
  if (s.extends.empty()) {
    if (!same_name) {
      errors.push_back(source_.errorAt(s.path, "there is no C++ class " + s.name +
                                                   " to bind this symbol to; a new symbol names the class it extends with \"extends\""));
      return nullptr;
    }
    info_[s.name].binds = true;
    return same_name;
  }
  if (same_name) {
    const Class* super = same_name->superclass();
    if (super && super->qualifiedName() == s.extends) {
      info_[s.name].binds = true;
      return same_name;
    }
    errors.push_back(source_.errorAt(extends_path, s.name + " is a C++ class extending " + (super ? super->qualifiedName() : "nothing") +
                                                       "; leave out \"extends\" to bind the symbol to it"));
    return nullptr;
  }
  // registered() found nothing, so a class found here was made from a symbol by an earlier
  // commit(). Its name can be used again only with the same direct superclass: if Door was defined
  // extending Panel, a Door extending Clip is refused.
  const Class* earlier = Class::forName(s.name);
  if (earlier && (!earlier->superclass() || earlier->superclass()->qualifiedName() != s.extends)) {
    errors.push_back(source_.errorAt(extends_path, "class " + s.name + " was already defined in this run extending " +
                                                       (earlier->superclass() ? earlier->superclass()->qualifiedName() : "nothing")));
    return nullptr;
  }
  // A library symbol comes before a registered class of the same name, the same order
  // defineSymbol() uses.
  if (def_.symbols.count(s.extends)) return resolveSymbol(s.extends, errors);
  if (const Class* base = registered(s.extends)) return base;
  errors.push_back(source_.errorAt(extends_path, "unknown base class '" + s.extends +
                                                     "': neither a symbol of this library nor a registered class" +
                                                     Suggestion::didYouMean(s.extends, knownClassNames())));
  return nullptr;
}

std::vector<std::string> LibraryBinder::knownClassNames() const {
  std::vector<std::string> names;
  for (const auto& [name, s] : def_.symbols) names.push_back(name);
  for (const Class* c : Class::all()) {
    // Classes made from symbols are left out, since registered() would refuse them; this library's
    // own symbols were added above.
    if (!isSymbolClass(c)) names.push_back(c->qualifiedName());
  }
  return names;
}

// Null has two meanings: a library symbol whose fault is already reported, or a name nobody knows.
// Callers look the name up in def_.symbols to tell which, and report only the second.
const Class* LibraryBinder::nativeClassFor(const std::string& name, ContentErrors& errors) {
  if (def_.symbols.count(name)) return resolveSymbol(name, errors);
  return registered(name);
}

void LibraryBinder::checkPlacement(const PlacementDef& p, ContentErrors& errors) {
  const Class* cls = nullptr;
  switch (p.kind) {
    case PlacementDef::Kind::Symbol: {
      std::string at = JsonLocator::memberPath(p.path, "symbol");
      bool library_symbol = def_.symbols.count(p.symbol) != 0;
      cls = nativeClassFor(p.symbol, errors);
      if (!cls) {
        // A faulty library symbol has its own message already.
        if (!library_symbol) {
          errors.push_back(source_.errorAt(at, "unknown symbol '" + p.symbol + "': neither a symbol of this library nor a registered class" +
                                                   Suggestion::didYouMean(p.symbol, knownClassNames())));
        }
        return;
      }
      if (!cls->isSubclassOf(DisplayObject::classInfo())) {
        errors.push_back(source_.errorAt(at, p.symbol + " is not a display class, so it cannot be placed"));
        return;
      }
      if (!cls->canCreate()) {
        errors.push_back(source_.errorAt(at, cls->qualifiedName() + " cannot be made without arguments, so it cannot be placed"));
        return;
      }
      break;
    }
    case PlacementDef::Kind::Art:
      // The class is set even when the art turns out faulty, so the parameters are still checked
      // and both faults show in one run. Bitmaps work the same way.
      cls = &Shape::classInfo();
      checkArt(p, errors);
      break;
    case PlacementDef::Kind::Bitmap:
      cls = &Bitmap::classInfo();
      checkBitmap(p, errors);
      break;
    case PlacementDef::Kind::TextField: cls = &TextField::classInfo(); break;
    case PlacementDef::Kind::Unset: return;
  }
  checkParams(p, cls, errors);
}

// Looks at each name in turn: an editor-set parameter of the class is accepted without looking at
// its value, a display property has its value checked, and anything else is an error listing what
// would be accepted. For example, rotation given as "fast" yields: expected a number for
// 'rotation', found "fast".
void LibraryBinder::checkParams(const PlacementDef& p, const Class* cls, ContentErrors& errors) {
  if (!p.hasParams) return;
  for (const auto& [name, value] : p.params) {
    if (cls->findParameter(name)) continue;
    // Where the parameter stands, spelled out only past the usual case of a known parameter.
    std::string at = JsonLocator::memberPath(JsonLocator::memberPath(p.path, "params"), name);
    if (acceptsProperty(*cls, name)) {
      std::string fault = faultOfPropertyValue(name, value);
      if (!fault.empty()) errors.push_back(source_.errorAt(at, fault + " for '" + name + "', found " + describeValue(value)));
      continue;
    }
    std::vector<std::string> known = cls->parameterNames();
    // Sorted so that the message does not depend on the order in which the class returns its
    // parameters.
    std::sort(known.begin(), known.end());
    std::string parameters = known.empty() ? "it has no editor-set parameters" : "parameters: " + join(known);
    errors.push_back(source_.errorAt(at,
                                     p.describe() + " (" + cls->qualifiedName() + ") has no editor-set parameter '" + name +
                                         "' (" + parameters + "; properties: " + join(acceptedProperties(*cls)) + ")"));
  }
}

// Reports a fault at the given JSON path and returns false when the file cannot be used. A file
// still arriving returns true but is not entered in files_found_, which is how checkSoundData()
// knows to pass over it.
bool LibraryBinder::checkFile(const std::string& file, const std::string& path, const std::string& what, ContentErrors& errors) {
  // A page fetches some files (most art, the sounds) while the program starts; they come from the
  // page's own folder.
  if (ArrivingContent::isArriving(fullPath(file))) return true;
  if (files_found_.count(file)) return true;
  std::error_code ec;
  // The error_code overload makes a path that cannot be examined count as not regular instead of
  // throwing.
  if (!std::filesystem::is_regular_file(fullPath(file), ec)) {
    std::string kind = FileKind::nonRegular(fullPath(file));
    errors.push_back(source_.errorAt(path, kind.empty() ? "missing " + what + " file '" + file + "' (looked in " + dir_ + ")"
                                                        : what + " file '" + file + "' is " + kind + ", not a file"));
    return false;
  }
  // A symbolic link may point anywhere: what it leads to must lie inside the content folder too.
  std::error_code real_ec, folder_ec;
  // canonical() resolves symbolic links and ".." on both sides, so the two paths can be compared
  // part by part. If either cannot be resolved, the file is refused.
  std::filesystem::path real = std::filesystem::canonical(fullPath(file), real_ec);
  std::filesystem::path folder = std::filesystem::canonical(dir_, folder_ec);
  if (!real_ec && !folder_ec && isInside(real, folder)) {
    files_found_.insert(file);
    return true;
  }
  errors.push_back(source_.errorAt(path, what + " file '" + file + "' leads outside the content folder (to " + real.string() + ")"));
  return false;
}

bool LibraryBinder::isInside(const std::filesystem::path& real, const std::filesystem::path& folder) {
  // Compares whole path components: /data/lib2/a.png is not inside /data/lib, although the string
  // begins the same, because lib2 and lib differ as parts. Reaching the end of folder means that
  // all its parts matched.
  auto [in_folder, in_real] = std::mismatch(folder.begin(), folder.end(), real.begin(), real.end());
  return in_folder == folder.end();
}

void LibraryBinder::checkArt(const PlacementDef& p, ContentErrors& errors) {
  std::string at = JsonLocator::memberPath(p.path, "art");
  // One slot per file and element is shared by the placements that use it. sourceFor() builds the
  // same key, so the two must change together.
  std::string key = p.file + "#" + p.element;
  if (art_cache_.count(key)) return;
  if (!checkFile(p.file, at, "art", errors)) return;
  if (!art_) {
    errors.push_back(source_.errorAt(at, "no art importer is installed to read '" + p.file + "'"));
    return;
  }
  // Art still on its way is read when it arrives, and its faults reported from this place then.
  if (ArrivingContent::isArriving(fullPath(p.file))) {
    // The empty slot goes both to arriving_art_ and into the cache, so placements can be built now
    // and see the graphic once the slot is filled.
    auto slot = std::make_shared<ArtSlot>();
    arriving_art_.add(fullPath(p.file), p.file, p.element, slot, source_.errorAt(at, ""));
    art_cache_[key] = std::move(slot);
    return;
  }
  std::string message, reason;
  auto graphic = ArrivingArt::read(*art_, fullPath(p.file), p.file, p.element, message, &reason);
  if (!graphic) {
    art_faults_.add(errors, source_.errorAt(at, message), p.file, reason);
    return;
  }
  // An empty string means the art fits the budget. Art already in the cache returned earlier, so
  // reuse by another placement does not charge it again.
  if (std::string over = art_budget_.addVector(key, ArtBudget::pathPoints(*graphic)); !over.empty()) {
    errors.push_back(source_.errorAt(at, over));
    return;
  }
  art_cache_[key] = std::make_shared<ArtSlot>(std::move(graphic));
}

void LibraryBinder::checkBitmap(const PlacementDef& p, ContentErrors& errors) {
  std::string at = JsonLocator::memberPath(p.path, "bitmap");
  if (bitmaps_.count(p.file)) return;
  if (!checkFile(p.file, at, "bitmap", errors)) return;
  Result<BitmapDataPtr> decoded = BitmapDecoder::decodePng(fullPath(p.file));
  if (!decoded) {
    errors.push_back(source_.errorAt(at, decoded.reason()));
    return;
  }
  BitmapDataPtr data = *decoded;
  // Four bytes per pixel, so 1024 by 512 takes 2097152 bytes. The casts come before the
  // multiplication so that the product is not formed in a narrower type.
  std::size_t bytes = static_cast<std::size_t>(data->width()) * static_cast<std::size_t>(data->height()) * 4;
  if (std::string over = art_budget_.addBitmap(p.file, bytes); !over.empty()) {
    errors.push_back(source_.errorAt(at, over));
    return;
  }
  // Kept decoded, so that sourceFor() can share the pixels between placements without reading the
  // file again.
  bitmaps_[p.file] = std::move(data);
}

// Searches depth first through the library symbols that each symbol places, since making a symbol
// that contains itself would never end. trail holds the path from the starting symbol to the
// current one.
void LibraryBinder::checkPlacementCycles(ContentErrors& errors) {
  std::map<std::string, Visit> state;
  std::vector<std::string> trail;
  std::function<bool(const std::string&)> visit = [&](const std::string& name) {
    Visit& v = state[name];
    if (v == Visit::Done) return false;
    if (v == Visit::Visiting) {
      // The chain starts where the name first stands on the trail, leaving out symbols that merely
      // lead to the circle. With Room placing A, A placing B and B placing A, the trail is Room,
      // A, B and the message reads "A -> B -> A".
      auto from = std::find(trail.begin(), trail.end(), name);
      std::string chain;
      for (auto it = from; it != trail.end(); ++it) chain += *it + " -> ";
      const SymbolDef& s = def_.symbols.at(name);
      errors.push_back(source_.errorAt(s.path, "symbol " + name + " places itself (" + chain + name + "), so it could never be made"));
      return true;
    }
    v = Visit::Visiting;
    trail.push_back(name);
    bool cycle = false;
    for (const KeyframeDef& key : def_.symbols.at(name).frames) {
      for (const PlacementDef& p : key.placements) {
        // Once a circle is found no further symbol is entered, and the result passes up through
        // the callers.
        if (!cycle && p.kind == PlacementDef::Kind::Symbol && def_.symbols.count(p.symbol)) cycle = visit(p.symbol);
      }
    }
    trail.pop_back();
    state[name] = Visit::Done;
    return cycle;
  };
  for (const auto& [name, s] : def_.symbols) {
    // Ends at the first circle, so one check reports at most one.
    if (visit(name)) return;
  }
}

void LibraryBinder::checkDocument(ContentErrors& errors) {
  if (def_.document.empty()) return;  // already reported as missing
  bool library_symbol = def_.symbols.count(def_.document) != 0;
  const Class* cls = nativeClassFor(def_.document, errors);
  if (!cls) {
    if (!library_symbol) {
      errors.push_back(source_.errorAt(def_.documentPath, "the document '" + def_.document +
                                                              "' is neither a symbol of this library nor a registered class"));
    }
    return;
  }
  // A document needs only to be a display class; unlike a library symbol, it need not be a Clip.
  if (!cls->isSubclassOf(DisplayObject::classInfo()) || !cls->canCreate()) {
    errors.push_back(source_.errorAt(def_.documentPath, "the document '" + def_.document +
                                                            "' must be a display class that can be made without arguments"));
  }
}

void LibraryBinder::checkSounds(ContentErrors& errors) {
  for (const LibraryDef::SoundDef& s : def_.sounds) {
    // Only the file name is judged here; whether the content can be played is left to
    // checkSoundData().
    if (!endsWithNoCase(s.file, ".ogg") && !endsWithNoCase(s.file, ".wav")) {
      errors.push_back(source_.errorAt(s.path, "expected an OGG or WAV file, found '" + s.file + "'"));
      continue;
    }
    checkFile(s.file, s.path, "sound", errors);
  }
}

void LibraryBinder::checkSoundData(ContentErrors& errors) const {
  for (const LibraryDef::SoundDef& s : def_.sounds) {
    if (!files_found_.count(s.file)) continue;  // refused already, or still arriving
    try {
      sound::SoundData::load(fullPath(s.file));
    } catch (const sound::SoundFormatError& e) {
      std::string reason = e.what();
      // The message below already names the file, so a leading full path in the reason is cut off.
      std::string prefix = fullPath(s.file) + ": ";
      if (reason.rfind(prefix, 0) == 0) reason = reason.substr(prefix.size());
      errors.push_back(source_.errorAt(s.path, "sound file '" + s.file + "' cannot be played: " + reason));
    }
  }
}

// ---- commit ----

void LibraryBinder::commit() {
  // All classes are defined before the first timeline is built, because a timeline may place any
  // symbol of the library and sourceFor() finds it with classes_.at(). In a single pass, a symbol
  // placing one that is defined later would throw.
  for (const auto& [name, s] : def_.symbols) defineSymbol(name);
  for (const auto& [name, s] : def_.symbols) classes_.at(name)->setTimeline(buildTimeline(s));
  document_ = def_.symbols.count(def_.document) ? classes_.at(def_.document) : registered(def_.document);
  arriving_art_.bindOnArrival(art_);
}

// Defines a symbol's class after that of its base, whatever order the symbols are visited in, and
// returns the known class on a second call. The recursion ends because resolveSymbol() has refused
// circular "extends".
Class* LibraryBinder::defineSymbol(const std::string& name) {
  if (auto it = classes_.find(name); it != classes_.end()) return it->second;
  const SymbolDef& s = def_.symbols.at(name);
  Class* cls = nullptr;
  if (info_.at(name).binds) {
    cls = &Class::define(name, nullptr, {});  // the registered C++ class of that name
  } else {
    const Class* base = def_.symbols.count(s.extends) ? defineSymbol(s.extends) : registered(s.extends);
    // Making the symbol is left to its base, so the object comes from the C++ class at the end of
    // the chain, which resolveSymbol() found can be made without arguments.
    cls = &Class::define(name, base, [base] { return base->instantiate(); });
    // From here on registered() no longer returns this class, for this binder or a later one.
    symbolClasses().insert(cls);
  }
  classes_[name] = cls;
  return cls;
}

const Class* LibraryBinder::symbolClass(const std::string& name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : it->second;
}

std::shared_ptr<const Timeline> LibraryBinder::buildTimeline(const SymbolDef& s) const {
  TimelineBuilder b(s.totalFrames);
  std::set<int> sourced;
  for (const KeyframeDef& key : s.frames) {
    if (!key.label.empty()) b.label(key.frame, key.label);
    for (const ActionDef& a : key.actions) b.action(key.frame, a.action);
    for (const PlacementDef& p : key.placements) {
      // What an id shows is taken from its first keyframe, the same one check() examined; later
      // keyframes add only state and tween. With id 3 keyed on frames 1 and 10, there is one
      // source and two keys.
      if (sourced.insert(p.state.id).second) b.source(p.state.id, sourceFor(p));
      b.key(p.frame, p.duration, p.state, p.tween);
    }
  }
  return b.build();
}

// Describes how to make a placed object, to be run whenever one is needed. The makers capture what
// they use by value and not the binder, so they do not depend on its lifetime.
PlacementSource LibraryBinder::sourceFor(const PlacementDef& p) const {
  PlacementSource src;
  src.name = p.name;
  src.params = p.params;
  src.description = p.describe();
  switch (p.kind) {
    case PlacementDef::Kind::Symbol: {
      const Class* cls = def_.symbols.count(p.symbol) ? classes_.at(p.symbol) : registered(p.symbol);
      // checkPlacement() made sure that the class is a display class; for any other the cast would
      // give null.
      src.make = [cls] { return std::dynamic_pointer_cast<DisplayObject>(cls->instantiate()); };
      src.symbol = cls;
      break;
    }
    case PlacementDef::Kind::Art: {
      std::shared_ptr<ArtSlot> slot = art_cache_.at(p.file + "#" + p.element);
      // Captures the slot and not its graphic, so art that arrives after commit() is used by
      // shapes made from then on.
      src.make = [slot] { return std::static_pointer_cast<DisplayObject>(slot->makeShape()); };
      break;
    }
    case PlacementDef::Kind::Bitmap: {
      BitmapDataPtr data = bitmaps_.at(p.file);
      src.make = [data] {
        auto bitmap = std::make_shared<Bitmap>(data);
        // The object is constructed directly and not through its class's instantiate(), so
        // prepare() is called here; the text field below does the same.
        Bitmap::classInfo().prepare(*bitmap);
        return std::static_pointer_cast<DisplayObject>(bitmap);
      };
      break;
    }
    case PlacementDef::Kind::TextField: {
      TextFieldDef t = p.textField;
      src.make = [t] {
        auto field = std::make_shared<TextField>();
        TextField::classInfo().prepare(*field);
        field->setDefaultTextFormat(t.format);
        field->setBox(t.width, t.height);
        field->setInput(t.input);
        field->setMultiline(t.multiline);
        field->setSelectable(t.selectable);
        field->setText(t.text);
        field->setMaxChars(t.maxChars);
        return std::static_pointer_cast<DisplayObject>(field);
      };
      break;
    }
    // The source keeps its name and parameters but gets no maker.
    case PlacementDef::Kind::Unset: break;
  }
  return src;
}

SoundLibrary LibraryBinder::sounds() const {
  SoundLibrary library;
  // Passes on each listed sound without looking at what checkSounds() found, so the result is
  // meant for a library that passed the check.
  for (const LibraryDef::SoundDef& s : def_.sounds) library.add({s.className, fullPath(s.file)});
  return library;
}

}  // namespace runtime
