/*
 * Turns the JSON tree of a content library into a LibraryDef, section by section, collecting
 * faults in a list instead of stopping at the first. Helpers report a fault by throwing a
 * ContentError that carries the place in the JSON; parse catches it around each section, symbol
 * and sound, so reading goes on with the next one. A symbol is read keyframe by keyframe, and then
 * its whole timeline is checked, because placements continue over several keyframes and actions
 * may jump ahead. That check also fills in what later keyframes of a placement leave out. The
 * result is complete only when no error was added.
 */
#include "runtime/content/LibraryParser.h"

#include <algorithm>
#include <map>
#include <set>

#include "runtime/content/ContentLimits.h"

namespace runtime {

namespace {

// Compares from the last character backwards. The size test must come first, or a short `s` would
// be read past its beginning. The casts to unsigned char are needed because std::tolower is
// undefined for negative char values.
bool endsWithNoCase(const std::string& s, const std::string& suffix) {
  if (s.size() < suffix.size()) return false;
  return std::equal(suffix.rbegin(), suffix.rend(), s.rbegin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

// Name and params are left out on purpose: checkPlacementsAgree compares those separately, and
// only where a later keyframe writes them.
bool sameThingPlaced(const PlacementDef& a, const PlacementDef& b) {
  return a.kind == b.kind && a.symbol == b.symbol && a.file == b.file && a.element == b.element &&
         a.textField == b.textField;
}

}  // namespace

// Catches only ContentError; any other exception leaves parse. The sections are independent, so a
// broken stage does not keep the symbols from being read.
LibraryDef LibraryParser::parse(const ContentSource& source, ContentErrors& errors) {
  LibraryDef def;
  ContentNode root(source, source.root(), "");
  try {
    root.allowKeys({"stage", "document", "symbols", "sounds"});
  } catch (const ContentError& e) {
    errors.push_back(e);
    def.topLevelRead = false;
    // An unexpected key still leaves an object whose known sections can be read. Anything but an
    // object has no sections, so the defaults are returned with the one error.
    if (!root.json().is_object()) return def;
  }
  // Runs one piece of reading and records its fault. Calls are nested below: the inner one catches
  // the fault of a single symbol or sound, so the loop in the outer one carries on.
  auto attempt = [&](auto&& read) {
    try {
      read();
    } catch (const ContentError& e) {
      errors.push_back(e);
    }
  };
  attempt([&] {
    if (root.has("stage")) readStage(root.member("stage"), def);
  });
  attempt([&] {
    def.document = root.text("document");
    // Set only once the text has been read, so both fields stay empty when reading it throws.
    def.documentPath = "document";
    if (def.document.empty()) throw root.errorAt("document", "expected the class name of the document, found an empty text");
  });
  attempt([&] {
    if (!root.has("symbols")) return;
    for (const auto& [name, node] : root.member("symbols").members()) {
      // The init-captures are there because a C++17 lambda cannot capture structured bindings by
      // name.
      attempt([&, &name = name, &node = node] {
        try {
          // The right side is evaluated before the map is touched, so a symbol that throws leaves
          // no empty entry behind.
          def.symbols[name] = readSymbol(name, node);
        } catch (const ContentError&) {
          if (auto stand_in = standInSymbol(name, node)) def.symbols[name] = std::move(*stand_in);
          throw;
        }
      });
    }
  });
  attempt([&] {
    if (!root.has("sounds")) return;
    for (const auto& [name, node] : root.member("sounds").members()) {
      attempt([&, &name = name, &node = node] {
        std::string file = node.expect("string").json().get<std::string>();
        def.sounds.push_back({name, relativeFile(node, file), node.path()});
      });
    }
  });
  return def;
}

// Writes each field as it is read. After a fault, the fields before it keep what was read and
// those after it keep the defaults of LibraryDef.
void LibraryParser::readStage(const ContentNode& stage, LibraryDef& def) {
  stage.allowKeys({"width", "height", "frameRate", "color"});
  def.stageWidth = stage.wholeNumber("width", 1024, 1, ContentLimits::kMaxSide);
  def.stageHeight = stage.wholeNumber("height", 768, 1, ContentLimits::kMaxSide);
  def.frameRate = stage.number("frameRate", 30);
  if (def.frameRate <= 0 || def.frameRate > 240) throw stage.errorAt("frameRate", "expected a frame rate above 0 and up to 240");
  def.backgroundColor = stage.color("color", 0xFFFFFF);
}

// Builds the timeline in frame order, and checks it across keyframes only once all of them are
// there. A fault anywhere throws away the whole symbol, and parse then falls back on
// standInSymbol.
SymbolDef LibraryParser::readSymbol(const std::string& name, const ContentNode& node) {
  node.allowKeys({"extends", "frames"});
  if (name.empty() || name.find_first_of(" \t\n#") != std::string::npos) throw node.error("'" + name + "' is not a class name");
  SymbolDef symbol;
  symbol.name = name;
  symbol.path = node.path();
  symbol.extends = node.text("extends", "");
  if (node.has("frames")) {
    // The first frame after the keyframe before. A keyframe at frame 1 with duration 5 makes it 6,
    // and the next keyframe starts there unless it gives a frame of its own.
    int next_free = 1;
    long long placement_frames = 0;
    for (const ContentNode& k : node.member("frames").elements()) {
      symbol.frames.push_back(readKeyframe(k, next_free));
      const KeyframeDef& key = symbol.frames.back();
      next_free = key.frame + key.duration;
      symbol.totalFrames = std::max(symbol.totalFrames, key.frame + key.duration - 1);
      for (const PlacementDef& p : key.placements) {
        // A placement may outlast its keyframe and so lengthen the timeline. With a keyframe on
        // frames 1 to 5 and a placement of duration 10 on it, totalFrames becomes 10 while
        // next_free stays 6.
        symbol.totalFrames = std::max(symbol.totalFrames, p.frame + p.duration - 1);
        placement_frames += p.duration;
        // Tested after each placement, so the error points at the one that crosses the limit, and
        // no further keyframes are read.
        if (placement_frames > ContentLimits::kMaxPlacementFrames) {
          throw node.source().errorAt(p.path, "the placements of " + name + " show more than " +
                                                  std::to_string(ContentLimits::kMaxPlacementFrames) + " frames in all");
        }
      }
    }
  }
  // Both checks need the finished timeline: placements are compared across keyframes, and jump
  // targets are held against the final totalFrames and labels.
  checkPlacementsAgree(node, symbol);
  checkActionTargets(node, symbol);
  return symbol;
}

std::optional<SymbolDef> LibraryParser::standInSymbol(const std::string& name, const ContentNode& node) {
  // Must refuse the same names as readSymbol, or a name reported as no class name would still
  // enter the symbol map.
  if (name.empty() || name.find_first_of(" \t\n#") != std::string::npos) return std::nullopt;
  SymbolDef symbol;
  symbol.name = name;
  symbol.path = node.path();
  const nlohmann::json& j = node.json();
  // Reads the raw JSON instead of calling node.text, which could throw again on the very fault
  // being handled. A base that is not a text, such as "extends": 5, becomes the Clip class. The
  // `contains` test must come first, because operator[] on a const json needs the key to exist.
  if (j.is_object() && j.contains("extends"))
    symbol.extends = j["extends"].is_string() ? j["extends"].get<std::string>() : "runtime.display::Clip";
  return symbol;
}

// `first_free_frame` is both the default for "frame" and its lowest accepted value. Frame and
// duration are settled before the placements are read, since readPlacement takes its start and
// default duration from the key.
KeyframeDef LibraryParser::readKeyframe(const ContentNode& node, int first_free_frame) {
  node.allowKeys({"frame", "duration", "label", "actions", "placements"});
  KeyframeDef key;
  key.path = node.path();
  key.frame = node.wholeNumber("frame", first_free_frame, 1, ContentLimits::kMaxFrames);
  // Overlaps are refused, gaps are not. After a keyframe on frames 1 to 5, frame 3 is an error,
  // while frame 8 is accepted and leaves 6 and 7 without a keyframe.
  if (key.frame < first_free_frame) {
    throw node.errorAt("frame", "frame " + std::to_string(key.frame) + " lies inside the keyframe before, which runs to frame " +
                                    std::to_string(first_free_frame - 1) + " (keyframes go in frame order)");
  }
  key.duration = node.wholeNumber("duration", 1, 1, ContentLimits::kMaxFrames);
  // Frame and duration are each within the limit, but together they can still pass it. The last
  // frame is inclusive: frame 10 with duration 5 ends at 14.
  checkLastFrame(node, key.frame + key.duration - 1);
  key.label = node.text("label", "");
  // An empty label means "no label" to checkActionTargets, so one written as empty is refused here
  // instead of being silently skipped.
  if (node.has("label") && key.label.empty()) throw node.errorAt("label", "expected a label name, found an empty text");
  if (node.has("actions")) {
    for (const ContentNode& a : node.member("actions").elements()) key.actions.push_back(readAction(a));
  }
  if (node.has("placements")) {
    // Ids must be unique within one keyframe only. The same id on a later keyframe continues the
    // same placement.
    std::set<int> ids;
    for (const ContentNode& p : node.member("placements").elements()) {
      key.placements.push_back(readPlacement(p, key));
      if (!ids.insert(key.placements.back().state.id).second) {
        throw p.errorAt("id", "placement id " + std::to_string(key.placements.back().state.id) + " is used twice on this keyframe");
      }
    }
  }
  return key;
}

// An action is either a bare word or an object with exactly one key, the kind, whose value is the
// argument. Whether a jump target exists is not decided here, because the rest of the timeline has
// not been read yet.
ActionDef LibraryParser::readAction(const ContentNode& node) {
  static const char* kAllowed =
      "expected an action: \"stop\", \"play\", \"announceDone\", \"pointerOff\", {\"gotoAndPlay\": frame or label}, "
      "{\"gotoAndStop\": frame or label} or {\"announceInfo\": \"text\"}";
  ActionDef a;
  a.path = node.path();
  if (node.json().is_string()) {
    std::string s = node.json().get<std::string>();
    if (s == "stop") a.action = FrameAction::stop();
    else if (s == "play") a.action = FrameAction::play();
    else if (s == "announceDone") a.action = FrameAction::announceDone();
    else if (s == "pointerOff") a.action = FrameAction::pointerOff();
    else throw node.error("unknown action \"" + s + "\"; " + kAllowed);
    return a;
  }
  if (!node.json().is_object() || node.json().size() != 1) throw node.error(kAllowed);
  // Kept in a local because `kind` and `arg` refer into its first element.
  auto members = node.members();
  const auto& [kind, arg] = members.front();
  if (kind == "gotoAndPlay" || kind == "gotoAndStop") {
    bool play = kind == "gotoAndPlay";
    // A text is taken as a label even if it holds digits: {"gotoAndPlay": "5"} looks for a label
    // named 5, not for frame 5.
    if (arg.json().is_string()) {
      std::string label = arg.json().get<std::string>();
      a.action = play ? FrameAction::gotoAndPlay(label) : FrameAction::gotoAndStop(label);
    } else {
      // Frame numbers start at 1, which leaves 0 free to mark a jump by label in
      // checkActionTargets. The upper end is checked there too, against totalFrames.
      int frame = node.wholeNumber(kind, 1, 1);
      a.action = play ? FrameAction::gotoAndPlay(frame) : FrameAction::gotoAndStop(frame);
    }
  } else if (kind == "announceInfo") {
    a.action = FrameAction::announceInfo(node.text(kind));
  } else {
    throw node.errorAt(kind, "unknown action '" + kind + "'; " + kAllowed);
  }
  return a;
}

// Position, scale, rotation, alpha and color are complete on each keyframe. One that leaves out
// "x" gets 0, not the x of the placement's earlier keyframe, as checkPlacementsAgree carries over
// what is shown, the name and the params, but not the state.
PlacementDef LibraryParser::readPlacement(const ContentNode& node, const KeyframeDef& key) {
  node.allowKeys({"id", "depth", "symbol", "art", "textField", "bitmap", "name", "x", "y", "scaleX", "scaleY", "rotation",
                  "alpha", "visible", "color", "params", "tween", "duration"});
  PlacementDef p;
  p.path = node.path();
  if (!node.has("id")) throw node.error("missing required key 'id' (the placement id that ties its keyframes together)");
  PlacementState& s = p.state;
  s.id = node.wholeNumber("id", 0, 1);
  // Without a depth the id serves as one, so placement 7 goes to depth 7.
  s.depth = node.wholeNumber("depth", s.id, 0);
  s.x = node.number("x", 0);
  s.y = node.number("y", 0);
  s.scaleX = node.number("scaleX", 1);
  s.scaleY = node.number("scaleY", 1);
  s.rotation = node.number("rotation", 0);
  s.alpha = node.number("alpha", 1);
  if (s.alpha < 0 || s.alpha > 1) throw node.errorAt("alpha", "expected an alpha from 0 to 1");
  s.visible = node.boolean("visible", true);
  if (node.has("color")) s.colorTransform = readColor(node.member("color"));
  p.frame = key.frame;
  // Defaults to the duration of the keyframe, but may be shorter or longer than it.
  p.duration = node.wholeNumber("duration", key.duration, 1, ContentLimits::kMaxFrames);
  checkLastFrame(node, p.frame + p.duration - 1);
  p.tween = node.boolean("tween", false);
  // Leaves the kind Unset when nothing is named. That is accepted here and settled in
  // checkPlacementsAgree, which knows whether an earlier keyframe said what is shown.
  readWhatIsPlaced(node, p);
  // Kept apart from the name so that a later keyframe without a name differs from one that writes
  // an empty name: the first takes over the name, the second counts as renaming a named placement.
  p.hasName = node.has("name");
  p.name = node.text("name", "");
  if (node.has("params")) {
    p.hasParams = true;
    ContentNode params = node.member("params");
    // The dump serves to compare params between keyframes. Object keys come out sorted, so their
    // order in the file does not matter, but 1 and 1.0 give different texts and count as a change.
    p.paramsJson = params.expect("object").json().dump();
    for (const auto& [name, value] : params.members()) p.params.emplace_back(name, toValue(value));
  }
  return p;
}

void LibraryParser::readWhatIsPlaced(const ContentNode& node, PlacementDef& p) {
  std::vector<std::string> given;
  for (const char* k : {"symbol", "art", "textField", "bitmap"}) {
    if (node.has(k)) given.push_back(k);
  }
  // Counted before any of them is read, so that a placement with two is refused instead of the
  // first branch below winning.
  if (given.size() > 1) {
    throw node.errorAt(given[1], "a placement shows one thing (symbol, art, textField or bitmap), but this one has both '" +
                                     given[0] + "' and '" + given[1] + "'");
  }
  if (node.has("symbol")) {
    p.kind = PlacementDef::Kind::Symbol;
    p.symbol = node.text("symbol");
  } else if (node.has("art")) {
    p.kind = PlacementDef::Kind::Art;
    std::string ref = node.text("art");
    std::size_t hash = ref.find('#');
    // Splits at the first '#': "hero.svg#arm" gives the file "hero.svg" and the element "arm".
    // Without a '#', `hash` is npos, substr returns the whole text and the element stays empty.
    p.file = relativeFile(node.member("art"), ref.substr(0, hash));
    if (hash != std::string::npos) {
      p.element = ref.substr(hash + 1);
      if (p.element.empty()) throw node.errorAt("art", "expected \"file.svg#elementId\", found an empty element id");
    }
  } else if (node.has("bitmap")) {
    p.kind = PlacementDef::Kind::Bitmap;
    p.file = relativeFile(node.member("bitmap"), node.text("bitmap"));
    // Judged by the extension alone, in either case, so "Hero.PNG" passes.
    if (!endsWithNoCase(p.file, ".png")) throw node.errorAt("bitmap", "expected a PNG file, found '" + p.file + "'");
  } else if (node.has("textField")) {
    p.kind = PlacementDef::Kind::TextField;
    p.textField = readTextField(node.member("textField"));
  }
}

// Font, size, color, width and height fall back on the values a new TextFieldDef holds, so those
// defaults are changed there and not here.
TextFieldDef LibraryParser::readTextField(const ContentNode& node) {
  node.allowKeys({"font", "size", "color", "bold", "italic", "letterSpacing", "maxChars", "text", "align", "width", "height",
                  "type", "multiline", "selectable"});
  TextFieldDef t;
  t.format.font = node.text("font", t.format.font);
  t.format.size = node.number("size", t.format.size);
  if (t.format.size <= 0 || t.format.size > ContentLimits::kMaxFontSize) {
    throw node.errorAt("size", "expected a font size above 0 and up to " + std::to_string(int(ContentLimits::kMaxFontSize)));
  }
  t.format.color = node.color("color", t.format.color);
  t.format.bold = node.boolean("bold", false);
  t.format.italic = node.boolean("italic", false);
  t.format.letterSpacing = node.number("letterSpacing", 0);
  t.format.align = node.text("align", "left");
  if (t.format.align != "left" && t.format.align != "center" && t.format.align != "right") {
    throw node.errorAt("align", "expected \"left\", \"center\" or \"right\", found \"" + t.format.align + "\"");
  }
  t.maxChars = node.wholeNumber("maxChars", 0, 0);
  t.text = node.text("text", "");
  t.width = boxSide(node, "width", t.width);
  t.height = boxSide(node, "height", t.height);
  std::string type = node.text("type", "dynamic");
  if (type != "dynamic" && type != "input") throw node.errorAt("type", "expected \"dynamic\" or \"input\", found \"" + type + "\"");
  t.input = type == "input";
  t.multiline = node.boolean("multiline", false);
  t.selectable = node.boolean("selectable", true);
  return t;
}

// Unlike a side of the stage, a side of the box may be 0.
double LibraryParser::boxSide(const ContentNode& node, const std::string& key, double fallback) {
  double side = node.number(key, fallback);
  if (side < 0 || side > ContentLimits::kMaxSide) {
    throw node.errorAt(key, "expected a " + key + " from 0 to " + std::to_string(ContentLimits::kMaxSide) + " pixels");
  }
  return side;
}

void LibraryParser::checkLastFrame(const ContentNode& node, int last_frame) {
  if (last_frame <= ContentLimits::kMaxFrames) return;
  std::string message = "runs to frame " + std::to_string(last_frame) + "; a timeline has at most " +
                        std::to_string(ContentLimits::kMaxFrames) + " frames";
  // Points at "duration" when it is written. A duration taken by default has no place in the file,
  // so the error then goes to the keyframe or placement itself.
  throw node.has("duration") ? node.errorAt("duration", message) : node.error(message);
}

ColorTransform LibraryParser::readColor(const ContentNode& node) {
  if (node.has("tint")) {
    // A tint stands alone: narrowing the allowed keys makes a tint mixed with multipliers or
    // offsets an error instead of dropping them unnoticed.
    node.allowKeys({"tint"});
    return ColorTransform::tint(node.color("tint", 0));
  }
  node.allowKeys({"redMultiplier", "greenMultiplier", "blueMultiplier", "alphaMultiplier", "redOffset", "greenOffset",
                  "blueOffset", "alphaOffset"});
  ColorTransform c;
  // The defaults, multiplier 1 and offset 0, leave a channel as it is, so only the channels to be
  // changed need writing.
  c.redMultiplier = node.number("redMultiplier", 1);
  c.greenMultiplier = node.number("greenMultiplier", 1);
  c.blueMultiplier = node.number("blueMultiplier", 1);
  c.alphaMultiplier = node.number("alphaMultiplier", 1);
  c.redOffset = node.number("redOffset", 0);
  c.greenOffset = node.number("greenOffset", 0);
  c.blueOffset = node.number("blueOffset", 0);
  c.alphaOffset = node.number("alphaOffset", 0);
  return c;
}

// Holds the later keyframes of each placement against its first one, then completes them from it,
// so that afterwards each keyframe says by itself what it shows.
void LibraryParser::checkPlacementsAgree(const ContentNode& node, SymbolDef& symbol) {
  // Each list is in frame order, because the keyframes are and an id occurs once on each. The
  // pointers lead into the symbol's own vectors, which must not grow or shrink while this map is
  // in use.
  std::map<int, std::vector<PlacementDef*>> by_id;
  for (KeyframeDef& key : symbol.frames) {
    for (PlacementDef& p : key.placements) by_id[p.state.id].push_back(&p);
  }
  const ContentSource& src = node.source();
  for (auto& [id, keys] : by_id) {
    const PlacementDef& first = *keys.front();
    std::string which = "placement " + std::to_string(id);
    if (first.kind == PlacementDef::Kind::Unset) {
      throw src.errorAt(first.path, "the first keyframe of " + which + " must say what it shows: symbol, art, textField or bitmap");
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
      PlacementDef& later = *keys[i];
      // Naming the same thing again is allowed. A keyframe with kind Unset names nothing and takes
      // over the first one's below.
      if (later.kind != PlacementDef::Kind::Unset && !sameThingPlaced(first, later)) {
        throw src.errorAt(later.path, which + " shows " + first.describe() + " from frame " + std::to_string(first.frame) +
                                          "; showing " + later.describe() + " needs a placement id of its own");
      }
      if (later.hasName && later.name != first.name) {
        throw src.errorAt(later.path, which + " is named '" + first.name + "' on its first keyframe; a keyframe cannot rename it");
      }
      if (later.hasParams && later.paramsJson != first.paramsJson) {
        throw src.errorAt(later.path, which + " has its params set on its first keyframe; a later keyframe cannot change them");
      }
      // If frame 1 places id 3 as the symbol "Hero" and frame 6 gives only id 3 and an x, frame 6
      // shows "Hero" as well after this. hasParams is not copied, so checkParameterKinds reports a
      // wrong parameter only at keyframes that write it.
      later.kind = first.kind;
      later.symbol = first.symbol;
      later.file = first.file;
      later.element = first.element;
      later.textField = first.textField;
      later.name = first.name;
      later.params = first.params;
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const PlacementDef& k = *keys[i];
      if (!k.tween) continue;
      const PlacementDef* next = i + 1 < keys.size() ? keys[i + 1] : nullptr;
      int end = k.frame + k.duration - 1;
      // A tween on frames 1 to 5 has `end` 5 and needs the placement's next keyframe at frame 6 or
      // sooner; one at frame 8 would leave a gap with nothing to move towards. The last keyframe
      // of a placement can therefore never tween.
      if (!next || next->frame > end + 1) {
        throw src.errorAt(k.path, "\"tween\": true needs the next keyframe of " + which + " right after this one (at frame " +
                                      std::to_string(end + 1) + ") to move towards");
      }
    }
  }
}

// Works in two passes, because an action may jump to a label further on: all labels are collected
// before the first target is looked up.
void LibraryParser::checkActionTargets(const ContentNode& node, const SymbolDef& symbol) {
  const ContentSource& src = node.source();
  std::map<std::string, int> labels;
  for (const KeyframeDef& key : symbol.frames) {
    if (key.label.empty()) continue;
    // emplace leaves an existing entry alone, so the lookup in the message still gives the frame
    // that had the label first.
    if (!labels.emplace(key.label, key.frame).second) {
      throw src.errorAt(JsonLocator::memberPath(key.path, "label"),
                        "label '" + key.label + "' is already on frame " + std::to_string(labels[key.label]));
    }
  }
  for (const KeyframeDef& key : symbol.frames) {
    for (const ActionDef& a : key.actions) {
      bool go = a.action.kind == FrameAction::Kind::GotoAndPlay || a.action.kind == FrameAction::Kind::GotoAndStop;
      if (!go) continue;
      if (a.action.frame > symbol.totalFrames) {
        throw src.errorAt(a.path, "frame " + std::to_string(a.action.frame) + " is past the last frame (" +
                                      std::to_string(symbol.totalFrames) + ") of " + symbol.name);
      }
      // Frame 0 marks a target given as a label. It also passes the test above, which is meant for
      // frame numbers.
      if (a.action.frame == 0 && !labels.count(a.action.text)) {
        std::string known;
        for (const auto& [l, f] : labels) known += (known.empty() ? "" : ", ") + l;
        throw src.errorAt(a.path, "no label '" + a.action.text + "' in " + symbol.name +
                                      (known.empty() ? " (it has no labels)" : " (labels: " + known + ")"));
      }
    }
  }
}

// Calls itself for the items of a list, so lists may be nested, while an object is refused at any
// depth. Whole numbers become doubles like the others.
Value LibraryParser::toValue(const ContentNode& node) {
  const nlohmann::json& j = node.json();
  if (j.is_null()) return Value::null();
  if (j.is_boolean()) return Value(j.get<bool>());
  if (j.is_number()) return Value(j.get<double>());
  if (j.is_string()) return Value(j.get<std::string>());
  if (j.is_array()) {
    std::vector<Value> items;
    for (const ContentNode& e : node.elements()) items.push_back(toValue(e));
    return Value::array(std::move(items));
  }
  throw node.error("expected a parameter value: null, true/false, a number, a text or a list of them");
}

std::string LibraryParser::relativeFile(const ContentNode& node, const std::string& file) {
  if (file.empty()) throw node.error("expected a file name, found an empty text");
  // Reading file[0] relies on the test for an empty text above. A backslash is refused anywhere,
  // since the loop below splits at '/' only.
  bool escapes = file[0] == '/' || file.find('\\') != std::string::npos;
  std::size_t start = 0;
  // Looks at one path part at a time, so "art/../a.svg" is refused while "a..b.svg" passes. After
  // a trailing slash `start` equals the size, where substr still returns an empty part; any
  // further on it would throw.
  while (!escapes && start <= file.size()) {
    std::size_t slash = file.find('/', start);
    std::string part = file.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    escapes = part == "..";
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  if (escapes) throw node.error("expected a file inside the content folder (a relative path without '..'), found '" + file + "'");
  return file;
}

}  // namespace runtime
