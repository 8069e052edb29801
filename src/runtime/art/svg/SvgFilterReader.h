#pragma once

#include <map>
#include <optional>
#include <string>

#include "runtime/art/ArtFilter.h"
#include "runtime/geom/Matrix.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/art/svg/SvgXml.h"
#include "runtime/art/svg/SvgXmlSource.h"

namespace runtime {

// Reads a <filter> as an element uses it: its primitives as the steps of a filter chain in the
// art's units, and its region, outside which nothing shows. Primitives that shadows and glows
// are made of are read (feGaussianBlur, feOffset, feFlood, feComposite, feMerge, feColorMatrix,
// and feDropShadow as the steps it stands for); any other is refused where it stands.
class SvgFilterReader {
 public:
  struct Use {
    Matrix ctm;               // the element's user space to the art's
    Rectangle box;            // the element's bounding box in its user space
    double viewportWidth = 0;  // for percentages in user space
    double viewportHeight = 0;
    Color currentColor;       // what currentColor stands for at the element
  };

  SvgFilterReader(const SvgXmlSource& source, const XmlNode* filter, const Use& use);

  ArtFilter steps();
  // The region in the element's user space; none when it is empty.
  std::optional<Rectangle> region() const;

 private:
  void readPrimitive(const XmlNode* node);
  void readBlur(const XmlNode* node);
  void readOffset(const XmlNode* node);
  void readFlood(const XmlNode* node);
  void readComposite(const XmlNode* node);
  void readMerge(const XmlNode* node);
  void readColorMatrix(const XmlNode* node);
  void readDropShadow(const XmlNode* node);

  // Adds a step and names its result; the index it has.
  int add(const XmlNode* node, FilterStep step);
  FilterStep stepOf(const XmlNode* node, FilterStep::Kind kind) const;
  int input(const XmlNode* node, const char* attribute) const;
  std::pair<double, double> deviation(const XmlNode* node, const char* fallback) const;
  std::pair<double, double> shift(const XmlNode* node, double fallback) const;
  Color flood(const XmlNode* node) const;
  double number(const XmlNode* node, const char* attribute, double fallback) const;
  // A property's value on the node: its style attribute wins over its presentation attribute.
  std::string property(const XmlNode* node, const char* name) const;
  bool linearLight(const XmlNode* node) const;
  double regionCoordinate(const char* attribute, bool horizontal, const char* fallback, double origin, double size) const;

  const SvgXmlSource& source_;
  const XmlNode* filter_;
  Use use_;
  bool userSpace_ = false;     // filterUnits
  bool primitiveBox_ = false;  // primitiveUnits
  ArtFilter result_;
  std::map<std::string, int> named_;
};

}  // namespace runtime
