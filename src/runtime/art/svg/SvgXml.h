#pragma once

#include <rapidxml.hpp>

#include <string>
#include <vector>

namespace runtime {

// The parsed XML the SVG readers walk, and the small questions they ask of its nodes.
using XmlNode = rapidxml::xml_node<char>;
using XmlAttribute = rapidxml::xml_attribute<char>;

namespace svg_xml {

inline const XmlAttribute* attributeOf(const XmlNode* node, const char* name) { return node->first_attribute(name); }
inline const char* valueOf(const XmlNode* node, const char* name) {
  const XmlAttribute* a = attributeOf(node, name);
  return a ? a->value() : "";
}
inline bool hasPrefix(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }
inline bool isMetadata(const std::string& n) { return n == "title" || n == "desc" || n == "metadata"; }
// Elements and attributes of other namespaces (Inkscape's, sodipodi's, Illustrator's i:, x:, rdf:)
// are the editors' bookkeeping, never drawn. xlink's href is the one that counts.
inline bool isEditorNamespaced(const std::string& name) {
  return name.find(':') != std::string::npos && !hasPrefix(name, "svg:") && name != "xlink:href";
}

// The id a reference (href, or the older xlink:href, which the plain one wins over) names; "" for
// none, and a leading '\x01' for one that is not local (#id).
inline std::string hrefOf(const XmlNode* node) {
  const char* h = attributeOf(node, "href") ? valueOf(node, "href") : valueOf(node, "xlink:href");
  std::string s = h;
  if (s.empty()) return s;
  return s[0] == '#' ? s.substr(1) : "\x01" + s;
}
// The first of a chain of elements that carries the attribute.
inline const XmlNode* withAttribute(const std::vector<const XmlNode*>& chain, const char* attr) {
  for (const XmlNode* n : chain)
    if (attributeOf(n, attr)) return n;
  return {};
}

}  // namespace svg_xml

}  // namespace runtime
