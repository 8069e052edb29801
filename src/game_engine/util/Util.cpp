/*
 * Collects helpers for value lists, numbers and angles, classes and the display tree. Most work
 * only on their arguments and answer null, -1 or an empty list when they find nothing. The tree
 * helpers build on one another: points and matrices are converted between nodes through global
 * coordinates, and the insertion helpers use those conversions or a search up the parents to find
 * the right place. The one object kept between calls is the shared frame handler that holds back
 * frame ticks from nodes off the stage.
 */
#include "game_engine/util/Util.h"

#include <algorithm>
#include <cstdio>

#include "runtime/display/Graphic.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/Clock.h"
#include "runtime/platform/Console.h"
#include "runtime/platform/Random.h"

namespace game_engine::util {

using runtime::ArrayPtr;
using runtime::Class;
using runtime::Clip;
using runtime::DisplayContainer;
using runtime::DisplayObject;
using runtime::DisplayObjectPtr;
using runtime::Point;
using runtime::Rectangle;
using runtime::Value;
using runtime::ValueList;

namespace {
// Two digits are a minimum, not a limit: 7 gives "07" and 123 stays "123".
std::string pad2(long n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02ld", n);
  return buf;
}
// The remainder with the sign of the dividend.
double modKeepSign(double a, double b) { return std::fmod(a, b); }
}  // namespace

// ---- values and lists ----

int Util::checkType(const Value& value, const Classes& types) {
  // The first matching entry wins, so a subclass must stand before its base class in the list to
  // be told apart. Values that are not objects give -1, and null entries are skipped.
  auto object = value.asObject();
  if (!object) return -1;
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (types[i] && object->isInstanceOf(*types[i])) return static_cast<int>(i);
  }
  return -1;
}

void Util::applyFunc(const Value& anything, const Classes& types, const Functions& funcs, const Value& params) {
  // The index of the matched type picks both the function and its extra arguments. With params
  // [[1, 2], "x"], a match at 0 calls the first function with the value, 1 and 2; a match at 1
  // calls the second with the value and "x".
  int i = checkType(anything, types);
  if (i >= 0 && static_cast<std::size_t>(i) < funcs.size() && funcs[static_cast<std::size_t>(i)]) {
    auto list = params.asArray();
    // When params is not a list, or is too short to have an entry at this index, the whole of it
    // serves as the extra argument.
    Value extra = list && list->size() > static_cast<std::size_t>(i) ? list->items[static_cast<std::size_t>(i)] : params;
    ValueList args{anything};
    // A falsy extra, such as 0 or an empty text, is left out, so the function then gets the value
    // alone.
    if (extra.truthy()) {
      if (auto spread = extra.asArray()) args.insert(args.end(), spread->items.begin(), spread->items.end());
      else args.push_back(extra);
    }
    funcs[static_cast<std::size_t>(i)]->call(args);
    return;
  }
  if (auto list = anything.asArray()) {
    // A list that was not handled as a value itself is applied item by item, nested lists
    // included. The copy keeps the loop valid if a called function changes the list.
    ValueList items = list->items;
    for (const Value& item : items) applyFunc(item, types, funcs, params);
  }
}

Value Util::randomFromArray(const ArrayPtr& list) {
  if (!list || list->empty()) return Value::null();
  return list->items[runtime::Random::below(static_cast<uint32_t>(list->size()))];
}

// Both ends are included: 2 to 5 gives 2, 3, 4, 5, and a start above the end gives an empty list.
std::vector<int> Util::getRangeInt(int from, int to) {
  std::vector<int> range;
  for (long i = from; i <= to; ++i) range.push_back(static_cast<int>(i));
  return range;
}

void Util::clearArray(const ArrayPtr& list) {
  if (list) list->items.clear();
}

Value Util::lastElemArray(const ArrayPtr& list) {
  // An empty or null list gives a default-constructed value here, not the explicit null that the
  // random pickers return.
  if (!list || list->empty()) return Value();
  return list->items.back();
}

ArrayPtr Util::copyArray(const ArrayPtr& list) {
  return list ? std::make_shared<runtime::Array>(list->items) : nullptr;
}

bool Util::isPresent(const Value& value, const ArrayPtr& list) { return list && list->contains(value); }

// The -1 tells a null list from an empty one, which gives 0.
int Util::getObjectColLength(const ArrayPtr& list) { return list ? static_cast<int>(list->size()) : -1; }

bool Util::compareArrays(const ArrayPtr& a, const ArrayPtr& b) {
  if (!a || !b || a->size() != b->size()) return false;
  auto numeric = [](const Value& x, const Value& y) { return x.toNumber() < y.toNumber(); };
  // Sorting makes the comparison ignore order but not repeats: [3, 1] equals [1, 3], while [1, 1,
  // 2] differs from [1, 2, 2]. It works on the given arrays themselves, so callers see them
  // reordered when the sizes match.
  std::sort(a->items.begin(), a->items.end(), numeric);
  std::sort(b->items.begin(), b->items.end(), numeric);
  for (std::size_t i = 0; i < a->size(); ++i) {
    if (!a->items[i].looseEquals(b->items[i])) return false;
  }
  return true;
}

// Overwrites the slots already there; the length stays the same, so an empty list stays empty.
void Util::initArrayWithValue(const ArrayPtr& list, const Value& value) {
  if (list) std::fill(list->items.begin(), list->items.end(), value);
}

Value Util::popRandomFromArray(const ArrayPtr& list) {
  if (!list || list->empty()) return Value::null();
  std::size_t i = runtime::Random::below(static_cast<uint32_t>(list->size()));
  Value v = list->items[i];
  list->removeAt(i);
  return v;
}

ArrayPtr Util::getNDistinctRandomFromIntRange(int min, int max, int n) {
  // The range must hold at least n numbers: 1 to 6 has six, so asking for seven gives null instead
  // of a shorter list.
  if (n < 0 || static_cast<long>(max) - min + 1 < n) return nullptr;
  auto pool = std::make_shared<runtime::Array>();
  for (int v : getRangeInt(min, max)) pool->push(Value(v));
  return getNDistinctRandomFromArray(pool, n);
}

ArrayPtr Util::getNDistinctRandomFromArray(const ArrayPtr& list, int n) {
  if (!list || n < 0 || list->size() < static_cast<std::size_t>(n)) return nullptr;
  // Drawing removes items, so it works on a copy and the caller's list stays whole. Distinct means
  // distinct positions: a value that occurs twice in the list can be drawn twice.
  ArrayPtr pool = copyArray(list);
  auto out = std::make_shared<runtime::Array>();
  for (int i = 0; i < n; ++i) out->push(popRandomFromArray(pool));
  return out;
}

ArrayPtr Util::getEquidistantValues(double start, double end, int count) {
  if (start > end) return nullptr;
  auto out = std::make_shared<runtime::Array>();
  if (count <= 0) return out;
  if (count == 1) {
    out->push(Value(start));
    return out;
  }
  // There is one gap fewer than there are values: 0 to 10 with count 5 gives a step of 2.5 and the
  // values 0, 2.5, 5, 7.5, 10. The end is pushed as given, not computed, so rounding cannot shift
  // it.
  double step = (end - start) / (count - 1);
  for (int i = 0; i < count - 1; ++i) out->push(Value(start + step * i));
  out->push(Value(end));
  return out;
}

// ---- numbers ----

double Util::getDistance(const Point& a, const Point& b) { return std::hypot(b.x - a.x, b.y - a.y); }

double Util::randomRange(double min, double max) { return min + (max - min) * runtime::Random::next(); }

// Adding 1 before flooring gives the top value a share as wide as the others: for 1 to 6 the draw
// spans 1 to 7. Flooring also rounds negative draws down, where a plain cast would round towards
// zero.
int Util::randomRangeInt(int min, int max) { return static_cast<int>(std::floor(randomRange(min, max + 1.0))); }

int Util::sign(double n) { return n > 0 ? 1 : (n < 0 ? -1 : 0); }

// The lower limit is applied last, so it wins if the limits are crossed.
double Util::clamp(double n, double min, double max) { return std::max(min, std::min(max, n)); }

double Util::findBetterAngleTarget(double angle, double target) {
  // Moves the target into the same full turn as the angle, then shifts it by one turn if the way
  // round is shorter. For angle 350 and target 10 this starts at 10, which is 340 away, and ends
  // at 370, only 20 away.
  double better = angle + modKeepSign(target, 360) - modKeepSign(angle, 360);
  if (better - angle > 180) better -= 360;
  else if (angle - better > 180) better += 360;
  return better;
}

double Util::incrementAngleToTarget(double angle, double target, double step) {
  double goal = findBetterAngleTarget(angle, target);
  // The last step lands on the goal exactly instead of swinging around it. The result is not
  // wrapped: from 350 towards 10 with step 5 it goes 355, 360, 365 and ends at 370.
  if (std::fabs(goal - angle) <= step) return goal;
  return angle + (goal > angle ? step : -step);
}

void Util::rotateXY(double& x, double& y, double radians) {
  double c = std::cos(radians), s = std::sin(radians);
  // Both results are computed before either reference is written, since the second still needs the
  // old x. A quarter turn takes (1, 0) to about (0, 1).
  double nx = x * c - y * s, ny = x * s + y * c;
  x = nx;
  y = ny;
}

// In the four easing functions t is the elapsed time, b the start value, c the total change and d
// the duration. Each gives b at t = 0 and b + c at t = d; they differ only in between.
double Util::linearEase(double t, double b, double c, double d) { return b + c * t / d; }
double Util::sinEaseIn(double t, double b, double c, double d) { return -c * std::cos(t / d * (M_PI / 2)) + c + b; }
double Util::sinEaseOut(double t, double b, double c, double d) { return c * std::sin(t / d * (M_PI / 2)) + b; }
double Util::sinEaseInOut(double t, double b, double c, double d) { return -c / 2 * (std::cos(M_PI * t / d) - 1) + b; }

std::string Util::timeToString(double ms) {
  long seconds = static_cast<long>(std::floor(ms / 1000)) % 60;
  // The fraction of the second is counted in sixtieths: 61500 ms has 500 ms left over, which is
  // 30, and the whole minute is dropped, so the text is "01:30".
  long sixtieths = static_cast<long>(std::floor(std::fmod(ms, 1000) * 60 / 1000));
  return pad2(seconds) + ":" + pad2(sixtieths);
}

std::string Util::timeToString2(double ms) {
  // Minutes wrap at 100 to keep two digits, and 61500 ms gives "01:01". Putting the minutes before
  // timeToString, as the next method does, gives "01:01:30".
  long minutes = static_cast<long>(std::floor(ms / 60000)) % 100;
  long seconds = static_cast<long>(std::floor(ms / 1000)) % 60;
  return pad2(minutes) + ":" + pad2(seconds);
}

std::string Util::timeToString3(double ms) {
  long minutes = static_cast<long>(std::floor(ms / 60000)) % 100;
  return pad2(minutes) + ":" + timeToString(ms);
}

std::string Util::stripSpaces(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (!std::isspace(static_cast<unsigned char>(ch))) out.push_back(ch);
  }
  return out;
}

void Util::sleep(double ms) {
  double start = runtime::Clock::now();
  // The polling loop below would not end on a clock that stands still during the call, so a
  // virtual clock is advanced directly.
  if (runtime::Clock::isVirtual()) {
    runtime::Clock::sleep(ms);  // the virtual clock only moves when told to
    return;
  }
  while (runtime::Clock::now() - start < ms) {
  }
}

// ---- classes ----

runtime::ObjectPtr Util::sameInstance(const runtime::Object& object) { return object.getClass().create(); }

runtime::ObjectPtr Util::creatObjectByClassName(const std::string& qualified_name) {
  const Class* c = Class::forName(qualified_name);
  return c ? c->create() : nullptr;
}

bool Util::testClassExtendsClass(const Class* a, const Class* b) {
  if (!b) return false;
  // The root class counts as a base of everything, so this answers true even when the first class
  // is null.
  if (b == &runtime::Object::classInfo()) return true;
  return a && a->isSubclassOf(*b);
}

// ---- display nodes ----

void Util::remove(DisplayObject* node) {
  if (node && node->parent()) node->parent()->removeChild(node);
}

void Util::setPos(DisplayObject& destination, const DisplayObject& source) { destination.setPosition(source.x(), source.y()); }
void Util::setPos(DisplayObject& destination, const Point& source) { destination.setPosition(source.x, source.y); }

void Util::setDiffPos(DisplayObject& destination, const Point& d) {
  destination.setPosition(destination.x() + d.x, destination.y() + d.y);
}

// Wraps the angle into 0 up to 360: -90 becomes 270 and 450 becomes 90.
void Util::setRot(DisplayObject& node, double r) { node.setRotation(r - 360.0 * std::floor(r / 360.0)); }

void Util::copyInfo(DisplayObject& destination, const DisplayObject& source) {
  destination.setPosition(source.x(), source.y());
  destination.setScaleX(source.scaleX());
  destination.setScaleY(source.scaleY());
  destination.setRotation(source.rotation());
}

bool Util::clone(Clip& source, Clip& destination) {
  // Children are paired by index, which only makes sense between two instances of one class.
  // Frames are copied for the clips below the given pair; the destination's own frame is left
  // alone.
  if (&source.getClass() != &destination.getClass()) return false;
  for (int i = 0; i < source.numChildren(); ++i) {
    auto from = std::dynamic_pointer_cast<Clip>(source.getChildAt(i));
    if (!from) continue;
    auto to = std::dynamic_pointer_cast<Clip>(destination.getChildAt(i));
    if (!to) continue;
    // The frame is set before going deeper because a frame change can replace the children that
    // the recursion then visits.
    to->gotoAndStop(from->currentFrame());
    clone(*from, *to);
  }
  return true;
}

DisplayObject* Util::getRoot(DisplayObject* node) {
  if (!node) return nullptr;
  while (node->parent()) node = node->parent();
  return node;
}

// The document entity for a node on the stage, the top-most ancestor otherwise.
static DisplayObject* documentRoot(DisplayObject* node) {
  // Stops one level below the stage, so a node on the stage gives the document and not the stage
  // itself.
  DisplayObject* n = node;
  while (n->parent() && !dynamic_cast<runtime::Stage*>(n->parent())) n = n->parent();
  return n;
}

DisplayObject* Util::getParentByType(DisplayObject* node, const Class* type) {
  if (!node || !type) return nullptr;
  DisplayObject* root = documentRoot(node);
  // The search starts with the node itself and ends before the document root, so the root is not
  // returned even when it has the wanted type.
  for (DisplayObject* n = node; n && n != root; n = n->parent()) {
    if (n->isInstanceOf(*type)) return n;
  }
  return nullptr;
}

DisplayObject* Util::findAncestorOfClass(DisplayObject* node, const Class* type, bool self) {
  if (!node || !type) return nullptr;
  if (self && node->isInstanceOf(*type)) return node;
  // Unlike getParentByType, this climbs to the very top, so the document root and the stage can
  // match too.
  for (DisplayObject* n = node->parent(); n; n = n->parent()) {
    if (n->isInstanceOf(*type)) return n;
  }
  return nullptr;
}

DisplayObject* Util::getAncestorByName(DisplayObject* node, const std::string& name, bool name_tag) {
  if (!node) return nullptr;
  for (DisplayObject* n = node->parent(); n; n = n->parent()) {
    // With name_tag the text may stand anywhere in the name, so "zone" also finds "zone_1";
    // otherwise the whole name must match.
    if (name_tag ? n->name().find(name) != std::string::npos : n->name() == name) return n;
  }
  return nullptr;
}

DisplayObject* Util::findChildContaining(DisplayContainer& container, DisplayObject* node) {
  // Climbs from the node to the ancestor that sits directly in the container. A direct child gives
  // itself; the container itself, or a node outside it, gives null.
  for (DisplayObject* n = node; n; n = n->parent()) {
    if (n->parent() == &container) return n;
  }
  return nullptr;
}

Point Util::getUpperLeftCorner(const DisplayObject& node) {
  Rectangle r = node.getRect(node.parent());
  return {r.x, r.y};
}

Point Util::getLocalUpperLeftCorner(const DisplayObject& node) {
  Rectangle r = node.getRect(&node);
  return {r.x, r.y};
}

Rectangle Util::globalRectToLocalRect(const DisplayObject& clip, const Rectangle& stage_rect) {
  Point corner = clip.globalToLocal({stage_rect.x, stage_rect.y});
  Point local = getLocalUpperLeftCorner(clip);
  return {corner.x - local.x, corner.y - local.y, stage_rect.width, stage_rect.height};
}

Rectangle Util::bounds(const DisplayObject& node, bool stroke) {
  return stroke ? node.getBounds(&node) : node.getRect(&node);
}

static Point centre(const Rectangle& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

Point Util::getCenter(const DisplayObject& clip) { return centre(clip.getBounds(clip.parent())); }
Point Util::getLocalCenter(const DisplayObject& clip) { return centre(clip.getBounds(&clip)); }
Point Util::getGlobalCenter(const DisplayObject& clip) { return centre(clip.getBounds(nullptr)); }
Point Util::getGlobalPoint(const DisplayObject& node, const Point& point) { return node.localToGlobal(point); }

Point Util::getMouseStage(const DisplayObject& clip) {
  // A clip that is off the stage falls back to the current stage, so the mouse can still be read;
  // with no stage at all a default point is returned.
  runtime::Stage* stage = clip.stage() ? clip.stage() : runtime::Stage::current();
  return stage ? Point{stage->mouseX(), stage->mouseY()} : Point{};
}

void Util::applyBoundingBox(DisplayContainer& clip, double alpha, uint32_t colour) {
  Rectangle b = clip.getBounds(clip.parent());
  double sx = clip.scaleX(), sy = clip.scaleY();
  // The shape becomes a child of the clip, so the bounds are turned from the parent's units into
  // the clip's own. For a clip at x 100 with scale 2, bounds at x 120 and 40 wide become x 10 and
  // width 20.
  Rectangle box{(b.x - clip.x()) / sx, (b.y - clip.y()) / sy, b.width / sx, b.height / sy};
  auto shape = std::make_shared<runtime::Shape>(std::make_shared<runtime::RectGraphic>(box, colour, alpha));
  clip.addChild(shape);
}

std::shared_ptr<runtime::Bitmap> Util::createBitmapClone(const DisplayObject& target, const Point& location,
                                                         bool leftCorner, bool mirror) {
  runtime::Matrix m = target.concatenatedMatrix();
  if (mirror) m = m * runtime::Matrix::scaling(-1, 1);
  Rectangle b = target.getBounds(nullptr);
  Point origin = target.localToGlobal({0, 0});
  // Moves the drawing so that the upper left corner of the bounds falls on pixel (0, 0). With the
  // target's origin at x 50 and its bounds starting at x 30, the origin is drawn at x 20.
  m.tx = origin.x - b.x;
  m.ty = origin.y - b.y;
  // Rounding up keeps a partly covered last pixel, and the minimum of 1 gives an empty target a
  // bitmap of valid size.
  int w = std::max(1, static_cast<int>(std::ceil(b.width)));
  int h = std::max(1, static_cast<int>(std::ceil(b.height)));
  auto data = std::make_shared<runtime::BitmapData>(w, h, true, 0x00000000);
  data->draw(target, m);
  auto bitmap = std::make_shared<runtime::Bitmap>(data, true);
  bitmap->setScaleX(1.284);
  bitmap->setScaleY(1.284);
  runtime::Console::print(bitmap->toString());
  if (leftCorner) {
    bitmap->setPosition(location.x, location.y);
    runtime::Console::print(runtime::numberToString(location.x) + " " + runtime::numberToString(bitmap->x()));
  } else {
    // Here the location is the centre, so half of the displayed size is taken off. The factor must
    // stay equal to the scale set above, or the bitmap is no longer centred.
    bitmap->setPosition(location.x - w * 1.284 / 2, location.y - h * 1.284 / 2);
  }
  return bitmap;
}

void Util::addWeakEventListener(runtime::EventDispatcher& source, const std::string& type,
                                const runtime::FunctionPtr& handler) {
  // The last argument makes the registration weak: the source does not keep the handler alive, so
  // the caller must hold it for as long as it should run.
  source.addEventListener(type, handler, false, 0, true);
}

DisplayObject* Util::getDisplayObjectByPath(DisplayObject* start, const std::string& path, DisplayObject* root) {
  if (!start) return nullptr;
  DisplayObject* node = start;
  std::string rest = path;
  if (!rest.empty() && rest[0] == '/') {
    // A leading slash starts from the given root, or from the top-most ancestor if there is none.
    // Other paths start at the node, so "../panel/icon" looks in a sibling named "panel".
    node = root ? root : getRoot(start);
    rest = rest.substr(1);
  }
  // Every "/" separates two steps, so "/" alone leaves one empty step. An empty step names no
  // node: unnamed children are common and must not answer "/" or "a//b".
  std::size_t from = 0;
  while (true) {
    std::size_t at = rest.find('/', from);
    std::string step = rest.substr(from, at == std::string::npos ? std::string::npos : at - from);
    // This also covers an empty path and a trailing slash, so "panel/" gives null even when
    // "panel" exists.
    if (step.empty()) {
      return nullptr;
    } else if (step == "..") {
      node = node->parent();
    } else if (step != ".") {
      auto* container = dynamic_cast<DisplayContainer*>(node);
      node = container ? container->getChildByName(step).get() : nullptr;
    }
    if (!node) return nullptr;
    if (at == std::string::npos) return node;
    from = at + 1;
  }
}

void Util::addChildAtPos(DisplayContainer& container, const DisplayObjectPtr& child, const Point& position, int depth) {
  child->setPosition(position.x, position.y);
  if (depth < 0) container.addChild(child);
  else container.addChildAt(child, depth);
}

static void insertBeside(const DisplayObjectPtr& child, const DisplayObject& reference, bool pos, int offset) {
  DisplayContainer* parent = reference.parent();
  if (!parent) return;
  // The child leaves first because its removal can shift the reference's index, which is read
  // afterwards. With [child, a, reference] and offset 1, the reference moves to index 1 and the
  // child goes in at 2, directly above it.
  if (child->parent() == parent) parent->removeChild(child);
  parent->addChildAt(child, parent->getChildIndex(&reference) + offset);
  if (pos) child->setPosition(reference.x(), reference.y());
}

void Util::addChildUnder(const DisplayObjectPtr& child, const DisplayObject& reference, bool pos) {
  insertBeside(child, reference, pos, 0);
}

void Util::addChildAbove(const DisplayObjectPtr& child, const DisplayObject& reference, bool pos) {
  insertBeside(child, reference, pos, 1);
}

void Util::addChildAtPosOf(DisplayContainer& container, const DisplayObjectPtr& child, const DisplayObject& other,
                           int depth, const Point& point) {
  // The point is given in the other node's coordinates and converted into the container's before
  // the child is placed.
  addChildAtPos(container, child, localizePoint(container, other, point), depth);
}

void Util::addChildUnderNested(DisplayContainer& container, const DisplayObjectPtr& child, DisplayObject& reference,
                               bool pos) {
  // The reference may lie deep in the container; depth and, with pos, position are taken from the
  // direct child that holds it. Nothing happens if it lies outside.
  if (DisplayObject* ref = findChildContaining(container, &reference)) addChildUnder(child, *ref, pos);
}

void Util::addChildAboveNested(DisplayContainer& container, const DisplayObjectPtr& child, DisplayObject& reference,
                               bool pos) {
  if (DisplayObject* ref = findChildContaining(container, &reference)) addChildAbove(child, *ref, pos);
}

runtime::Matrix Util::localizeMatrix(const DisplayObject& to, const DisplayObject& from) {
  // Goes from the source's coordinates up to global ones and back down into the target's, so a
  // node given this matrix inside the target looks as it did in its old place.
  runtime::Matrix m = to.concatenatedMatrix().inverted() * from.concatenatedMatrix();
  // When either node is cached as a bitmap, the offset comes from converting the source's origin
  // as a point, replacing the one from the matrix product.
  if (to.cacheAsBitmap() || from.cacheAsBitmap()) {
    Point p = localizePoint(to, from);
    m.tx = p.x;
    m.ty = p.y;
  }
  return m;
}

void Util::relocate(const DisplayObjectPtr& node, DisplayContainer& container, int depth,
                    const runtime::FunctionPtr& callback) {
  if (!node) return;
  // The matrix is taken while the node still has its old ancestors, as removal cuts it off from
  // their transforms. The callback then runs while the node has no parent, and the matrix is
  // applied after it, so a transform set by the callback is overwritten.
  runtime::Matrix m = localizeMatrix(container, *node);
  remove(node.get());
  if (callback) callback->call({});
  node->setMatrix(m);
  if (depth < 0) container.addChild(node);
  else container.addChildAt(node, depth);
}

void Util::removeChildren(DisplayContainer& container) {
  while (container.numChildren() > 0) container.removeChildAt(0);
}

void Util::replace(const DisplayObjectPtr& old_node, const DisplayObjectPtr& new_node) {
  DisplayContainer* parent = old_node ? old_node->parent() : nullptr;
  if (!parent || !new_node) return;
  // The new node takes the old one's index and pushes it up by one, so the order of the other
  // children is kept. The old node's position and scale are not carried over.
  parent->addChildAt(new_node, parent->getChildIndex(old_node.get()));
  parent->removeChild(old_node);
}

Point Util::localizePoint(const DisplayObject& to, const DisplayObject& from, const Point& point) {
  return to.globalToLocal(from.localToGlobal(point));
}

double Util::globalRotation(const DisplayObject& node) {
  double r = 0;
  for (const DisplayObject* n = &node; n; n = n->parent()) r += n->rotation();
  return r;
}

double Util::localizeRotation(const DisplayObject& to, const DisplayObject& from, double r) {
  // Goes through global rotation: 30 degrees in a source turned by 90 in all, seen from a target
  // turned by 40, gives 80.
  return r + globalRotation(from) - globalRotation(to);
}

DisplayObjectPtr Util::getChildType(const DisplayContainer& container, const Class* type) {
  if (!type) return nullptr;
  for (const auto& child : container.children()) {
    if (child->isInstanceOf(*type)) return child;
  }
  return nullptr;
}

std::vector<DisplayObjectPtr> Util::getChildrenByName(const DisplayContainer& container, const std::string& text) {
  std::vector<DisplayObjectPtr> found;
  for (const auto& child : container.children()) {
    if (child->name().find(text) != std::string::npos) found.push_back(child);
  }
  return found;
}

bool Util::hasChildNameType(const DisplayContainer& container, const std::string& name, const Class* type) {
  DisplayObjectPtr child = container.getChildByName(name);
  return child && type && child->isInstanceOf(*type);
}

std::vector<DisplayObjectPtr> Util::getChildrenByNameRec(const DisplayContainer& container, const std::string& name,
                                                        bool name_tag) {
  std::vector<DisplayObjectPtr> found;
  for (const auto& child : container.children()) {
    if (auto* inner = dynamic_cast<DisplayContainer*>(child.get())) {
      // Matches inside a child come before the child itself, and the search goes on below a match.
      // The container passed in is not tested.
      auto deeper = getChildrenByNameRec(*inner, name, name_tag);
      found.insert(found.end(), deeper.begin(), deeper.end());
    }
    if (name_tag ? child->name().find(name) != std::string::npos : child->name() == name) found.push_back(child);
  }
  return found;
}

std::vector<DisplayObjectPtr> Util::getChildrenByTypeRec(const DisplayContainer& container, const Class* type) {
  std::vector<DisplayObjectPtr> found;
  if (!type) return found;
  for (const auto& child : container.children()) {
    if (auto* inner = dynamic_cast<DisplayContainer*>(child.get())) {
      auto deeper = getChildrenByTypeRec(*inner, type);
      found.insert(found.end(), deeper.begin(), deeper.end());
    }
    if (child->isInstanceOf(*type)) found.push_back(child);
  }
  return found;
}

void Util::traceTimeStamp(const ValueList& values) {
  std::string line = runtime::numberToString(std::floor(runtime::Clock::now()));
  for (const Value& v : values) line += " " + v.toString();
  runtime::Console::print(line);
}

std::vector<std::string> Util::traceChildrenTypeName(const DisplayContainer& container) {
  std::vector<std::string> lines;
  for (const auto& child : container.children()) {
    lines.push_back(child->qualifiedClassName() + " " + child->name());
    runtime::Console::print(lines.back());
  }
  return lines;
}

void Util::mergeObjects(const ArrayPtr& target, const ArrayPtr& source) {
  if (!target || !source) return;
  // The merge goes by index and only ever lengthens the target: [1, 2, 3] merged with [9] gives
  // [9, 2, 3].
  if (target->size() < source->size()) target->items.resize(source->size());
  for (std::size_t i = 0; i < source->size(); ++i) target->items[i] = source->items[i];
}

std::vector<std::string> Util::traceObject(const ArrayPtr& object) {
  std::vector<std::string> lines;
  if (!object) return lines;
  for (std::size_t i = 0; i < object->size(); ++i) {
    lines.push_back(std::to_string(i) + " " + object->items[i].toString());
    runtime::Console::print(lines.back());
  }
  return lines;
}

// ---- frame ticks of nodes off the stage ----

namespace {
// Held here for the whole run: nodes hold it only weakly.
const runtime::FunctionPtr& invisibleEnterFrameHandler() {
  // One function object serves all nodes, since removing a listener needs the same one that was
  // added.
  static const runtime::FunctionPtr handler = runtime::fn([](Value e) {
    if (auto event = e.as<runtime::Event>()) Util::checkInvisibleEnterFrame(*event);
  });
  return handler;
}
}  // namespace

void Util::stopInvisibleEnterFrame(runtime::EventDispatcher& node) {
  // The handler can only hold back listeners that run after it, so it is registered with a
  // priority of its own.
  node.addEventListener(runtime::Event::ENTER_FRAME, invisibleEnterFrameHandler(), false,
                        INVISIBLE_ENTER_FRAME_PRIORITY, true);
}

void Util::resumeInvisibleEnterFrame(runtime::EventDispatcher& node) {
  node.removeEventListener(runtime::Event::ENTER_FRAME, invisibleEnterFrameHandler());
}

void Util::checkInvisibleEnterFrame(runtime::Event& event) {
  auto* node = dynamic_cast<DisplayObject*>(event.currentTarget());
  // Stops the node's remaining listeners for this tick only. The check is made again on each tick,
  // so they run again once the node is back on the stage.
  if (node && !node->isOnStage()) event.stopImmediatePropagation();
}

// ---- objects under a point ----

std::vector<DisplayObjectPtr> Util::getObjectsUnderPointByClass(const DisplayContainer& container, const Point& stage_point,
                                                                const Class* type, int max, const ArrayPtr& exclude,
                                                                bool noAncestors) {
  std::vector<DisplayObjectPtr> found;
  if (!type) return found;
  ArrayPtr excluded = exclude ? exclude : runtime::make<runtime::Array>();
  std::vector<DisplayObjectPtr> under = container.getObjectsUnderPoint(stage_point);
  // Goes through the hits from the end of the list and climbs from each through its parents. The
  // climb does not stop at the container, so the container and its ancestors can be found as well.
  for (auto it = under.rbegin(); it != under.rend(); ++it) {
    for (DisplayObject* node = it->get(); node; node = node->parent()) {
      if (!node->isInstanceOf(*type)) continue;
      auto held = std::static_pointer_cast<DisplayObject>(node->shared_from_this());
      Value as_value(held);
      if (excluded->contains(as_value)) continue;
      found.push_back(held);
      // Recording the find keeps a shared ancestor from being reported once for each hit below it.
      // If the caller passed a list, that list grows, so using it again gives only objects not
      // found before.
      excluded->push(as_value);
      // A max of 0 or less means no limit.
      if (max > 0 && static_cast<int>(found.size()) >= max) return found;
      // Ends the climb at the first new match. A node skipped as excluded does not end it, so one
      // of its ancestors can still be reported.
      if (noAncestors) break;
    }
  }
  return found;
}

}  // namespace game_engine::util
