#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/core/Array.h"
#include "runtime/core/Function.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Clip.h"
#include "runtime/platform/Console.h"

namespace game_engine::util {

// The engine's toolbox of static operations over display nodes, lists and numbers.
class Util {
 public:
  static constexpr double D2R = M_PI / 180.0;
  static constexpr double R2D = 180.0 / M_PI;
  static constexpr double PI2 = 2.0 * M_PI;

  using Classes = std::vector<const runtime::Class*>;
  using Functions = std::vector<runtime::FunctionPtr>;

  // ---- values and lists ----
  // A value of the i-th listed class goes to funcs[i] (with params[i], or params); lists are
  // walked in order at any depth; values of unlisted classes are skipped.
  static void applyFunc(const runtime::Value& anything, const Classes& types, const Functions& funcs,
                        const runtime::Value& params = runtime::Value::null());
  // Index of the first listed class the value is an instance of, -1 when none.
  static int checkType(const runtime::Value& value, const Classes& types);
  static int checkType(const runtime::Value& value, const runtime::Class* type) { return checkType(value, Classes{type}); }
  static runtime::Value randomFromArray(const runtime::ArrayPtr& list);
  static std::vector<int> getRangeInt(int from, int to);
  static void clearArray(const runtime::ArrayPtr& list);
  static runtime::Value lastElemArray(const runtime::ArrayPtr& list);
  static runtime::ArrayPtr copyArray(const runtime::ArrayPtr& list);
  static bool isPresent(const runtime::Value& value, const runtime::ArrayPtr& list);
  template <class Map>
  static bool dictionaryIsEmpty(const Map& map) {
    return map.empty();
  }
  // The number of values of a list (-1 for null).
  static int getObjectColLength(const runtime::ArrayPtr& list);
  static bool compareArrays(const runtime::ArrayPtr& a, const runtime::ArrayPtr& b);
  // Copies every key of the source into the target; a key the target has takes the source's
  // value. For lists the keys are the positions (the target grows as needed).
  template <class Map>
    requires requires(const Map& m) { m.begin(); }
  static void mergeObjects(Map& target, const Map& source) {
    for (const auto& [key, value] : source) target.insert_or_assign(key, value);
  }
  static void mergeObjects(const runtime::ArrayPtr& target, const runtime::ArrayPtr& source);
  static void initArrayWithValue(const runtime::ArrayPtr& list, const runtime::Value& value);
  static runtime::Value popRandomFromArray(const runtime::ArrayPtr& list);
  // n distinct values drawn without replacement, in random order; null when there are fewer.
  static runtime::ArrayPtr getNDistinctRandomFromIntRange(int min, int max, int n);
  static runtime::ArrayPtr getNDistinctRandomFromArray(const runtime::ArrayPtr& list, int n);
  // Null when start > end; `count` equal steps from start, the last exactly end.
  static runtime::ArrayPtr getEquidistantValues(double start, double end, int count);

  // ---- numbers ----
  static double getDistance(const runtime::Point& a, const runtime::Point& b);
  static double randomRange(double min, double max);
  static int randomRangeInt(int min, int max);
  static int sign(double n);
  static double clamp(double n, double min, double max);
  static double findBetterAngleTarget(double angle, double target);
  static double incrementAngleToTarget(double angle, double target, double step);
  static void rotateXY(double& x, double& y, double radians);
  static double linearEase(double t, double b, double c, double d);
  static double sinEaseIn(double t, double b, double c, double d);
  static double sinEaseOut(double t, double b, double c, double d);
  static double sinEaseInOut(double t, double b, double c, double d);
  static std::string timeToString(double ms);
  static std::string timeToString2(double ms);
  static std::string timeToString3(double ms);
  static std::string stripSpaces(const std::string& text);
  // Busy-waits on the runtime clock.
  static void sleep(double ms);

  // ---- classes ----
  static const runtime::Class& getClass(const runtime::Object& object) { return object.getClass(); }
  static runtime::ObjectPtr sameInstance(const runtime::Object& object);
  static runtime::ObjectPtr creatObjectByClassName(const std::string& qualified_name);
  static bool testClassExtendsClass(const runtime::Class* a, const runtime::Class* b);

  // ---- display nodes ----
  static void remove(runtime::DisplayObject* node);
  static void setPos(runtime::DisplayObject& destination, const runtime::DisplayObject& source);
  static void setPos(runtime::DisplayObject& destination, const runtime::Point& source);
  static runtime::Point getPos(const runtime::DisplayObject& node) { return {node.x(), node.y()}; }
  static void setDiffPos(runtime::DisplayObject& destination, const runtime::Point& difference);
  static void setRot(runtime::DisplayObject& node, double degrees);
  static void copyInfo(runtime::DisplayObject& destination, const runtime::DisplayObject& source);
  // Copies the pose of a clip tree (frames, stopped); false for clips of different classes.
  static bool clone(runtime::Clip& source, runtime::Clip& destination);
  // The nearest of the node and its ancestors of the class, below the node's document root.
  static runtime::DisplayObject* getParentByType(runtime::DisplayObject* node, const runtime::Class* type);
  static runtime::DisplayObject* findAncestorOfClass(runtime::DisplayObject* node, const runtime::Class* type,
                                                     bool self = false);
  static runtime::DisplayObject* getRoot(runtime::DisplayObject* node);
  static runtime::DisplayObject* getAncestorByName(runtime::DisplayObject* node, const std::string& name,
                                                   bool name_tag = false);
  static runtime::DisplayObject* findChildContaining(runtime::DisplayContainer& container, runtime::DisplayObject* node);
  // Top-left of the bounds without strokes, in the parent's / the node's own coordinates.
  static runtime::Point getUpperLeftCorner(const runtime::DisplayObject& node);
  static runtime::Point getLocalUpperLeftCorner(const runtime::DisplayObject& node);
  static runtime::Rectangle globalRectToLocalRect(const runtime::DisplayObject& clip, const runtime::Rectangle& stage_rect);
  static runtime::Rectangle bounds(const runtime::DisplayObject& node, bool stroke = false);
  static runtime::Point getCenter(const runtime::DisplayObject& clip);
  static runtime::Point getLocalCenter(const runtime::DisplayObject& clip);
  static runtime::Point getGlobalCenter(const runtime::DisplayObject& clip);
  static runtime::Point getGlobalPoint(const runtime::DisplayObject& node, const runtime::Point& point);
  static runtime::Point getMouseStage(const runtime::DisplayObject& clip);
  // A rectangle in the colour at the alpha over the clip's bounds: it widens the pointer area.
  static void applyBoundingBox(runtime::DisplayContainer& clip, double alpha = 0, uint32_t colour = 0xFF0000);
  // A bitmap copy of the target as it shows on the stage, scaled by 1.284, placed at the
  // location (centred on it unless `leftCorner`).
  static std::shared_ptr<runtime::Bitmap> createBitmapClone(const runtime::DisplayObject& target,
                                                            const runtime::Point& location, bool leftCorner = false,
                                                            bool mirror = false);
  static void addWeakEventListener(runtime::EventDispatcher& source, const std::string& type,
                                   const runtime::FunctionPtr& handler);
  static void killEvent(runtime::Event& event) { event.stopImmediatePropagation(); }
  // While the node is off the stage, a frame-tick handler heard before all others (priority
  // INVISIBLE_ENTER_FRAME_PRIORITY, weakly held) keeps the tick from the node's other handlers.
  static constexpr int INVISIBLE_ENTER_FRAME_PRIORITY = 9999999;
  static void stopInvisibleEnterFrame(runtime::EventDispatcher& node);
  static void resumeInvisibleEnterFrame(runtime::EventDispatcher& node);
  // That handler: stops the tick at once when the node hearing it is not on the stage.
  static void checkInvisibleEnterFrame(runtime::Event& event);
  // Objects of the class under the stage point, front-most first. For each node that the
  // container reports there, from the front, the node and then its ancestors are walked and
  // every one of the class not yet in `exclude` is collected (with `noAncestors` only the first
  // per node); each one found is added to `exclude` (a given list is extended). Stops once
  // `max` (> 0) are found.
  static std::vector<runtime::DisplayObjectPtr> getObjectsUnderPointByClass(
      const runtime::DisplayContainer& container, const runtime::Point& stage_point, const runtime::Class* type,
      int max = 0, const runtime::ArrayPtr& exclude = nullptr, bool noAncestors = true);
  // "/" separated steps: ".." up, "." stay, any other step the child of that name; a leading "/"
  // starts at `root` (or the top-most ancestor). Null when a step cannot be taken; an empty step
  // ("/" alone, "a//b") never matches, not even an unnamed child.
  static runtime::DisplayObject* getDisplayObjectByPath(runtime::DisplayObject* start, const std::string& path,
                                                        runtime::DisplayObject* root = nullptr);
  static void addChildAtPos(runtime::DisplayContainer& container, const runtime::DisplayObjectPtr& child,
                            const runtime::Point& position, int depth = -1);
  static void addChildUnder(const runtime::DisplayObjectPtr& child, const runtime::DisplayObject& reference,
                            bool pos = true);
  static void addChildAbove(const runtime::DisplayObjectPtr& child, const runtime::DisplayObject& reference,
                            bool pos = true);
  static void addChildAtPosOf(runtime::DisplayContainer& container, const runtime::DisplayObjectPtr& child,
                              const runtime::DisplayObject& other, int depth = -1, const runtime::Point& point = {});
  // As addChildUnder/Above, relative to the reference's ancestor that is a child of the container.
  static void addChildUnderNested(runtime::DisplayContainer& container, const runtime::DisplayObjectPtr& child,
                                  runtime::DisplayObject& reference, bool pos = true);
  static void addChildAboveNested(runtime::DisplayContainer& container, const runtime::DisplayObjectPtr& child,
                                  runtime::DisplayObject& reference, bool pos = true);
  // Moves the node into the container keeping where it shows on the stage; the callback runs
  // between removal and insertion.
  static void relocate(const runtime::DisplayObjectPtr& node, runtime::DisplayContainer& container, int depth = -1,
                       const runtime::FunctionPtr& callback = nullptr);
  // From's stage transform expressed in to's coordinates.
  static runtime::Matrix localizeMatrix(const runtime::DisplayObject& to, const runtime::DisplayObject& from);
  static void removeChildren(runtime::DisplayContainer& container);
  static void replace(const runtime::DisplayObjectPtr& old_node, const runtime::DisplayObjectPtr& new_node);
  static runtime::Point localizePoint(const runtime::DisplayObject& to, const runtime::DisplayObject& from,
                                      const runtime::Point& point = {});
  static double localizeRotation(const runtime::DisplayObject& to, const runtime::DisplayObject& from, double r = 0);
  static double globalRotation(const runtime::DisplayObject& node);
  static runtime::DisplayObjectPtr getChildType(const runtime::DisplayContainer& container, const runtime::Class* type);
  // Children whose instance names contain the text.
  static std::vector<runtime::DisplayObjectPtr> getChildrenByName(const runtime::DisplayContainer& container,
                                                                  const std::string& text);
  static bool hasChildNameType(const runtime::DisplayContainer& container, const std::string& name,
                               const runtime::Class* type);
  // Every descendant, deepest first within each child, named so (or containing it with name_tag).
  static std::vector<runtime::DisplayObjectPtr> getChildrenByNameRec(const runtime::DisplayContainer& container,
                                                                     const std::string& name, bool name_tag = false);
  static std::vector<runtime::DisplayObjectPtr> getChildrenByTypeRec(const runtime::DisplayContainer& container,
                                                                     const runtime::Class* type);
  // Prints the values after the current time in milliseconds.
  static void traceTimeStamp(const runtime::ValueList& values);
  static std::vector<std::string> traceChildrenTypeName(const runtime::DisplayContainer& container);
  // Prints one line per key of the object: the key, a space and the value; returns the lines.
  template <class Map>
    requires requires(const Map& m) { m.begin(); }
  static std::vector<std::string> traceObject(const Map& object) {
    std::vector<std::string> lines;
    for (const auto& [key, value] : object) {
      lines.push_back(textOf(key) + " " + textOf(value));
      runtime::Console::print(lines.back());
    }
    return lines;
  }
  // A list's keys are its positions; null prints nothing.
  static std::vector<std::string> traceObject(const runtime::ArrayPtr& object);

 private:
  // The console's text form of a key or a value.
  template <class T>
  static std::string textOf(const T& v) {
    if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
    else if constexpr (std::is_arithmetic_v<T>) return runtime::numberToString(static_cast<double>(v));
    else if constexpr (std::is_convertible_v<const T&, std::string>) return std::string(v);
    else if constexpr (requires { v.value().toString(); }) return v.value().toString();
    else if constexpr (requires { v.toString(); }) return v.toString();
    else return v ? v->toString() : "null";
  }
};

}  // namespace game_engine::util
