#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/art/svg/SvgElementStyle.h"
#include "runtime/art/svg/SvgStyleSheet.h"
#include "runtime/art/svg/SvgViewport.h"
#include "runtime/art/svg/SvgXml.h"
#include "runtime/art/svg/SvgXmlSource.h"

namespace runtime {

// An element's style from its parent's, its presentation attributes, the style sheet's rules
// and its style attribute, in that order of strength. Every property is checked against the art
// subset: one not listed, or at a value that would draw differently, is refused at the element.
class SvgStyleReader {
 public:
  // Refuses a paint's reference to an element that paints nothing.
  using ReferenceCheck = std::function<void(const XmlNode*, const std::string&)>;

  // `clipping` and `masking` count the <clipPath>s and <mask>s being read around the elements.
  SvgStyleReader(const SvgXmlSource& source, const SvgStyleSheet& sheet, const SvgViewport& viewport,
                 const int& clipping, const int& masking, ReferenceCheck check_reference);

  ElementStyle styleOf(const XmlNode* node, const ElementStyle& parent) const;
  // A length property's value; a percentage is of the viewport along `axis`.
  double lengthValue(const XmlNode* node, const std::string& property, const std::string& value,
                     SvgViewport::Axis axis) const;

 private:
  void applyProperty(const XmlNode* node, const std::string& name, const std::string& raw, ElementStyle& s) const;
  PaintValue paintSpec(const XmlNode* node, const std::string& property, const std::string& value) const;
  std::string localReference(const XmlNode* node, const std::string& property, const std::string& value) const;
  Point origin(const XmlNode* node, const std::string& value) const;
  double fontSize(const XmlNode* node, const std::string& value, double inherited) const;
  std::vector<double> dashArray(const XmlNode* node, const std::string& value) const;
  double unitInterval(const XmlNode* node, const std::string& property, const std::string& value) const;

  const SvgXmlSource& source_;
  const SvgStyleSheet& sheet_;
  const SvgViewport& viewport_;
  const int& clipping_;
  const int& masking_;
  ReferenceCheck check_reference_;
};

}  // namespace runtime
