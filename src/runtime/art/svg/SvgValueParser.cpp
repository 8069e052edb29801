/*
 * Parses the values of SVG attributes and style declarations: numbers with units, colours,
 * transforms, lists, points and name:value pairs. The public methods trim or scan the text, hand
 * the special forms to the helpers above them, and build on one another, as points() does on
 * numberList(). Malformed input is reported by throwing SvgSyntaxError, mostly with the offending
 * text quoted, instead of returning a default. Apart from the colour table, which is built once,
 * no state is kept between calls.
 */
#include "runtime/art/svg/SvgValueParser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "runtime/art/svg/SvgNumberScanner.h"
#include "runtime/art/svg/SvgSyntaxError.h"

namespace runtime {

namespace {

std::string lower(std::string_view s) {
  std::string r(s);
  // Taken as unsigned char because std::tolower is undefined for negative values, which bytes
  // outside ASCII can be.
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return std::tolower(c); });
  return r;
}

// The keys are lower case, so a name must go through lower() before the lookup. The map is built
// on the first call and shared from then on.
const std::map<std::string, uint32_t>& namedColors() {
  // The CSS colour keywords.
  static const std::map<std::string, uint32_t> names = {
      {"aliceblue", 0xF0F8FF}, {"antiquewhite", 0xFAEBD7}, {"aqua", 0x00FFFF}, {"aquamarine", 0x7FFFD4},
      {"azure", 0xF0FFFF}, {"beige", 0xF5F5DC}, {"bisque", 0xFFE4C4}, {"black", 0x000000},
      {"blanchedalmond", 0xFFEBCD}, {"blue", 0x0000FF}, {"blueviolet", 0x8A2BE2}, {"brown", 0xA52A2A},
      {"burlywood", 0xDEB887}, {"cadetblue", 0x5F9EA0}, {"chartreuse", 0x7FFF00}, {"chocolate", 0xD2691E},
      {"coral", 0xFF7F50}, {"cornflowerblue", 0x6495ED}, {"cornsilk", 0xFFF8DC}, {"crimson", 0xDC143C},
      {"cyan", 0x00FFFF}, {"darkblue", 0x00008B}, {"darkcyan", 0x008B8B}, {"darkgoldenrod", 0xB8860B},
      {"darkgray", 0xA9A9A9}, {"darkgreen", 0x006400}, {"darkgrey", 0xA9A9A9}, {"darkkhaki", 0xBDB76B},
      {"darkmagenta", 0x8B008B}, {"darkolivegreen", 0x556B2F}, {"darkorange", 0xFF8C00}, {"darkorchid", 0x9932CC},
      {"darkred", 0x8B0000}, {"darksalmon", 0xE9967A}, {"darkseagreen", 0x8FBC8F}, {"darkslateblue", 0x483D8B},
      {"darkslategray", 0x2F4F4F}, {"darkslategrey", 0x2F4F4F}, {"darkturquoise", 0x00CED1}, {"darkviolet", 0x9400D3},
      {"deeppink", 0xFF1493}, {"deepskyblue", 0x00BFFF}, {"dimgray", 0x696969}, {"dimgrey", 0x696969},
      {"dodgerblue", 0x1E90FF}, {"firebrick", 0xB22222}, {"floralwhite", 0xFFFAF0}, {"forestgreen", 0x228B22},
      {"fuchsia", 0xFF00FF}, {"gainsboro", 0xDCDCDC}, {"ghostwhite", 0xF8F8FF}, {"gold", 0xFFD700},
      {"goldenrod", 0xDAA520}, {"gray", 0x808080}, {"grey", 0x808080}, {"green", 0x008000},
      {"greenyellow", 0xADFF2F}, {"honeydew", 0xF0FFF0}, {"hotpink", 0xFF69B4}, {"indianred", 0xCD5C5C},
      {"indigo", 0x4B0082}, {"ivory", 0xFFFFF0}, {"khaki", 0xF0E68C}, {"lavender", 0xE6E6FA},
      {"lavenderblush", 0xFFF0F5}, {"lawngreen", 0x7CFC00}, {"lemonchiffon", 0xFFFACD}, {"lightblue", 0xADD8E6},
      {"lightcoral", 0xF08080}, {"lightcyan", 0xE0FFFF}, {"lightgoldenrodyellow", 0xFAFAD2}, {"lightgray", 0xD3D3D3},
      {"lightgreen", 0x90EE90}, {"lightgrey", 0xD3D3D3}, {"lightpink", 0xFFB6C1}, {"lightsalmon", 0xFFA07A},
      {"lightseagreen", 0x20B2AA}, {"lightskyblue", 0x87CEFA}, {"lightslategray", 0x778899}, {"lightslategrey", 0x778899},
      {"lightsteelblue", 0xB0C4DE}, {"lightyellow", 0xFFFFE0}, {"lime", 0x00FF00}, {"limegreen", 0x32CD32},
      {"linen", 0xFAF0E6}, {"magenta", 0xFF00FF}, {"maroon", 0x800000}, {"mediumaquamarine", 0x66CDAA},
      {"mediumblue", 0x0000CD}, {"mediumorchid", 0xBA55D3}, {"mediumpurple", 0x9370DB}, {"mediumseagreen", 0x3CB371},
      {"mediumslateblue", 0x7B68EE}, {"mediumspringgreen", 0x00FA9A}, {"mediumturquoise", 0x48D1CC}, {"mediumvioletred", 0xC71585},
      {"midnightblue", 0x191970}, {"mintcream", 0xF5FFFA}, {"mistyrose", 0xFFE4E1}, {"moccasin", 0xFFE4B5},
      {"navajowhite", 0xFFDEAD}, {"navy", 0x000080}, {"oldlace", 0xFDF5E6}, {"olive", 0x808000},
      {"olivedrab", 0x6B8E23}, {"orange", 0xFFA500}, {"orangered", 0xFF4500}, {"orchid", 0xDA70D6},
      {"palegoldenrod", 0xEEE8AA}, {"palegreen", 0x98FB98}, {"paleturquoise", 0xAFEEEE}, {"palevioletred", 0xDB7093},
      {"papayawhip", 0xFFEFD5}, {"peachpuff", 0xFFDAB9}, {"peru", 0xCD853F}, {"pink", 0xFFC0CB},
      {"plum", 0xDDA0DD}, {"powderblue", 0xB0E0E6}, {"purple", 0x800080}, {"rebeccapurple", 0x663399},
      {"red", 0xFF0000}, {"rosybrown", 0xBC8F8F}, {"royalblue", 0x4169E1}, {"saddlebrown", 0x8B4513},
      {"salmon", 0xFA8072}, {"sandybrown", 0xF4A460}, {"seagreen", 0x2E8B57}, {"seashell", 0xFFF5EE},
      {"sienna", 0xA0522D}, {"silver", 0xC0C0C0}, {"skyblue", 0x87CEEB}, {"slateblue", 0x6A5ACD},
      {"slategray", 0x708090}, {"slategrey", 0x708090}, {"snow", 0xFFFAFA}, {"springgreen", 0x00FF7F},
      {"steelblue", 0x4682B4}, {"tan", 0xD2B48C}, {"teal", 0x008080}, {"thistle", 0xD8BFD8},
      {"tomato", 0xFF6347}, {"turquoise", 0x40E0D0}, {"violet", 0xEE82EE}, {"wheat", 0xF5DEB3},
      {"white", 0xFFFFFF}, {"whitesmoke", 0xF5F5F5}, {"yellow", 0xFFFF00}, {"yellowgreen", 0x9ACD32},
  };
  return names;
}

// Gives -1 for anything but a hex digit, which hexColor uses as its validity test.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// `t` is the trimmed text and starts with '#'; `whole` is the text as given, used only in the
// error message.
Color hexColor(std::string_view t, std::string_view whole) {
  std::string_view h = t.substr(1);
  bool valid = (h.size() == 3 || h.size() == 4 || h.size() == 6 || h.size() == 8) &&
               std::all_of(h.begin(), h.end(), [](char c) { return hexDigit(c) >= 0; });
  if (!valid) throw SvgSyntaxError("bad colour '" + std::string(whole) + "': expected #rgb or #rrggbb");
  uint32_t v = 0;
  if (h.size() <= 4) {
    // Times 17 doubles a digit, as 0xF * 17 is 0xFF. "#f80" thus gives the bytes FF, 88 and 00,
    // the same as "#ff8800".
    for (char c : h) v = (v << 8) | static_cast<uint32_t>(hexDigit(c) * 17);
  } else {
    for (char c : h) v = (v << 4) | static_cast<uint32_t>(hexDigit(c));
  }
  // With an alpha digit (#rgba, #rrggbbaa) the last byte is the alpha.
  if (h.size() == 4 || h.size() == 8) return Color::fromRgb(v >> 8, (v & 0xFF) / 255.0);
  return Color::fromRgb(v);
}

// rgb(), rgba(), hsl() and hsla(): three channels (numbers or percentages), then an optional alpha.
Color functionalColor(std::string_view t, std::string_view whole) {
  // The caller has matched a prefix that ends in '(', so `open` is always found.
  size_t open = t.find('(');
  std::string name = lower(t.substr(0, open));
  bool hsl = name == "hsl" || name == "hsla";
  if (t.back() != ')') throw SvgSyntaxError("bad colour '" + std::string(whole) + "': missing ')'");
  SvgNumberScanner scan(t.substr(open + 1, t.size() - open - 2));
  // The alpha starts at 1, so a colour with three channels is opaque.
  double channel[4] = {0, 0, 0, 1};
  int count = 0;
  while (!scan.atEnd() && count < 4) {
    if (count > 0) scan.skipSeparators();
    // Only steps over the slash; the number after it goes into the next free channel, which is the
    // alpha after three values.
    if (scan.peek() == '/') {  // the space-separated form's alpha
      scan.advance();
      scan.skipSeparators();
    }
    double v = scan.number();
    bool percent = scan.peek() == '%';
    if (percent) scan.advance();
    // Everything but the hue ends up in the scale 0 to 1. The rgb channel 50% becomes 127.5 / 255
    // = 0.5, and 51 becomes 0.2. Saturation and lightness are divided by 100 with or without '%',
    // while the hue stays in degrees.
    if (count == 3) v = percent ? v / 100 : v;
    else if (hsl) v = count == 0 ? v : v / 100;
    else v = (percent ? v * 255 / 100 : v) / 255;
    channel[count++] = v;
  }
  // The loop stops after four values, so a fifth shows up here as text left over.
  if (!scan.atEnd() || count < 3)
    throw SvgSyntaxError("bad colour '" + std::string(whole) + "': expected " + name + "(a, b, c[, alpha])");
  // The hue is left out of the clamp because it is an angle, which wraps around instead.
  for (int i = hsl ? 1 : 0; i < 4; ++i) channel[i] = std::clamp(channel[i], 0.0, 1.0);
  if (!hsl) return {channel[0], channel[1], channel[2], channel[3]};
  // The inner fmod keeps the sign, so 360 is added and the remainder taken again: -30 becomes 330,
  // and 390 becomes 30. Divided by 60, the hue is a sector from 0 up to but not including 6.
  double h = std::fmod(std::fmod(channel[0], 360.0) + 360.0, 360.0) / 60, sat = channel[1], light = channel[2];
  // Chroma is the spread between the strongest and weakest channel, and x is the middle one's
  // height above the weakest. For hsl(30, 100%, 25%), h is 0.5, chroma 0.5 and x 0.25.
  double chroma = (1 - std::fabs(2 * light - 1)) * sat, x = chroma * (1 - std::fabs(std::fmod(h, 2.0) - 1));
  double r = 0, g = 0, b = 0;
  // Each sector of 60 degrees has its own strongest and middle channel; the third stays 0.
  if (h < 1) r = chroma, g = x;
  else if (h < 2) r = x, g = chroma;
  else if (h < 3) g = chroma, b = x;
  else if (h < 4) g = x, b = chroma;
  else if (h < 5) r = x, b = chroma;
  else r = chroma, b = x;
  // Raises all three channels alike so that the strongest and weakest average to the lightness. At
  // lightness 0.75 and full saturation, chroma is 0.5 and m is 0.5, so the channels lie between
  // 0.5 and 1.
  double m = light - chroma / 2;
  return {r + m, g + m, b + m, channel[3]};
}

// Absolute units in user units (pixels) at 96 per inch.
double unitScale(std::string_view unit) {
  if (unit.empty() || unit == "px") return 1;
  // A point is 1/72 inch, so 12pt is 16 pixels.
  if (unit == "pt") return 96.0 / 72;
  if (unit == "pc") return 16;
  if (unit == "mm") return 96 / 25.4;
  if (unit == "cm") return 96 / 2.54;
  if (unit == "in") return 96;
  // No known unit has the scale 0, so number() takes it as the sign of an unknown one. Relative
  // units such as "em" end here too.
  return 0;
}

Matrix transformFunction(const std::string& name, const std::vector<double>& a, std::string_view whole) {
  // Must run before `a` is indexed, since nothing else checks the count of arguments.
  auto need = [&](size_t lo, size_t hi) {
    if (a.size() < lo || a.size() > hi)
      throw SvgSyntaxError("bad transform '" + std::string(whole) + "': " + name + " takes " +
                           (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) +
                           " numbers");
  };
  auto rad = [](double deg) { return deg * M_PI / 180.0; };
  if (name == "matrix") {
    need(6, 6);
    return {a[0], a[1], a[2], a[3], a[4], a[5]};
  }
  if (name == "translate") {
    need(1, 2);
    // A missing y shift is 0, while a missing y scale below repeats the x scale.
    return Matrix::translation(a[0], a.size() > 1 ? a[1] : 0);
  }
  if (name == "scale") {
    need(1, 2);
    return Matrix::scaling(a[0], a.size() > 1 ? a[1] : a[0]);
  }
  if (name == "rotate") {
    // One or three arguments are allowed but not two, which a single range cannot say; need(1, 1)
    // is called here just to throw.
    if (a.size() != 1 && a.size() != 3) need(1, 1);
    double c = std::cos(rad(a[0])), s = std::sin(rad(a[0]));
    Matrix r{c, s, -s, c, 0, 0};
    // Brings the centre (a[1], a[2]) to the origin, turns, and moves it back, so the centre itself
    // stays in place.
    if (a.size() == 3) return Matrix::translation(a[1], a[2]) * r * Matrix::translation(-a[1], -a[2]);
    return r;
  }
  if (name == "skewX") {
    need(1, 1);
    // The tangent stands where x takes a share of y; in skewY it stands where y takes a share of
    // x.
    return {1, 0, std::tan(rad(a[0])), 1, 0, 0};
  }
  if (name == "skewY") {
    need(1, 1);
    return {1, std::tan(rad(a[0])), 0, 1, 0, 0};
  }
  throw SvgSyntaxError("bad transform '" + std::string(whole) + "': unknown function '" + name + "'");
}

}  // namespace

// The result is a view into the caller's text and must not outlive it. Text of nothing but white
// space gives an empty view.
std::string_view SvgValueParser::trim(std::string_view t) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
  while (!t.empty() && space(t.front())) t.remove_prefix(1);
  while (!t.empty() && space(t.back())) t.remove_suffix(1);
  return t;
}

double SvgValueParser::number(std::string_view text) {
  std::string_view t = trim(text);
  // Walks back over the trailing letters to split off the unit: "10px" becomes "10" and "px". The
  // walk stops at an 'e', so that of "1e3px" stays with the number as its exponent.
  size_t unit = t.size();
  while (unit > 0 && std::isalpha(static_cast<unsigned char>(t[unit - 1])) && t[unit - 1] != 'e' && t[unit - 1] != 'E') --unit;
  double scale = unitScale(t.substr(unit));
  if (scale == 0) throw SvgSyntaxError("expected a number, found '" + std::string(text) + "'");
  SvgNumberScanner scan(t.substr(0, unit));
  double v;
  // The scanner sees only the part before the unit, so its error is replaced by one that quotes
  // the whole text.
  try {
    v = scan.number();
  } catch (const SvgSyntaxError&) {
    throw SvgSyntaxError("expected a number, found '" + std::string(text) + "'");
  }
  // Refuses leftovers such as the second value of "1 2", or a '%', which only numberOrPercent
  // accepts.
  if (!scan.atEnd()) throw SvgSyntaxError("expected a number, found '" + std::string(text) + "'");
  return v * scale;
}

// "50%" gives 0.5 and sets is_percent, leaving it to the caller to multiply by the length the
// percentage refers to. Other text gives number()'s value with the flag cleared.
double SvgValueParser::numberOrPercent(std::string_view text, bool& is_percent) {
  std::string_view t = trim(text);
  is_percent = !t.empty() && t.back() == '%';
  if (!is_percent) return number(t);
  return number(t.substr(0, t.size() - 1)) / 100.0;
}

Color SvgValueParser::color(std::string_view text) {
  std::string_view t = trim(text);
  if (t.empty()) throw SvgSyntaxError("expected a colour, found nothing");
  if (t[0] == '#') return hexColor(t, text);
  // Keywords and function names match in any case. The helpers still get the text as written, so
  // their messages quote it that way.
  std::string name = lower(t);
  if (name == "transparent") return {0, 0, 0, 0};
  // The '(' is part of each prefix, so a bare "rgb" falls through to the keyword lookup and is
  // refused there.
  for (const char* f : {"rgb(", "rgba(", "hsl(", "hsla("})
    if (name.rfind(f, 0) == 0) return functionalColor(t, text);
  auto it = namedColors().find(name);
  // Paint values that are not colours, such as "none", are refused here too, so a caller has to
  // handle them first.
  if (it == namedColors().end()) throw SvgSyntaxError("unknown colour '" + std::string(text) + "'");
  return Color::fromRgb(it->second);
}

// Functions are read one by one and multiplied in the order written; text with none gives the
// default Matrix.
Matrix SvgValueParser::transform(std::string_view text) {
  Matrix m;
  SvgNumberScanner scan(text);
  while (!scan.atEnd()) {
    std::string name;
    while (std::isalpha(static_cast<unsigned char>(scan.peek()))) {
      name += scan.peek();
      scan.advance();
    }
    if (name.empty())
      throw SvgSyntaxError("bad transform '" + std::string(text) + "': expected a function name at character " +
                           std::to_string(scan.position() + 1));
    scan.atEnd();  // skips space before '('
    if (scan.peek() != '(') throw SvgSyntaxError("bad transform '" + std::string(text) + "': expected '(' after " + name);
    scan.advance();
    std::vector<double> args;
    // Testing atEnd() as well stops the loop when the ')' is missing, which the check after it
    // then reports.
    while (!scan.atEnd() && scan.peek() != ')') {
      if (!args.empty()) scan.skipSeparators();
      args.push_back(scan.number());
    }
    if (scan.peek() != ')') throw SvgSyntaxError("bad transform '" + std::string(text) + "': missing ')'");
    scan.advance();
    // Multiplying on the right makes the last function written act on a point first:
    // "translate(10) scale(2)" takes x = 3 to 6 and then to 16.
    m = m * transformFunction(name, args, text);
    scan.skipSeparators();
  }
  return m;
}

// Runs of separators count as one, so "a, b" gives two items and no empty one between them.
std::vector<std::string> SvgValueParser::listItems(std::string_view text) {
  std::vector<std::string> out;
  std::string item;
  for (char c : text) {
    if (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (!item.empty()) out.push_back(std::move(item));
      // A moved-from string has no specified content, so it is cleared before the next item is
      // collected.
      item.clear();
    } else {
      item += c;
    }
  }
  if (!item.empty()) out.push_back(std::move(item));
  return out;
}

// Empty text gives an empty list. An error from the scanner goes on to the caller, and no partial
// list is returned.
std::vector<double> SvgValueParser::numberList(std::string_view text) {
  std::vector<double> out;
  SvgNumberScanner scan(text);
  while (!scan.atEnd()) {
    out.push_back(scan.number());
    scan.skipSeparators();
  }
  return out;
}

std::vector<Point> SvgValueParser::points(std::string_view text) {
  std::vector<double> n = numberList(text);
  // Refused as a whole instead of dropping the last number; the loop below also relies on it when
  // it reads n[i + 1].
  if (n.size() % 2 != 0) throw SvgSyntaxError("odd count of coordinates in points list");
  std::vector<Point> out;
  for (size_t i = 0; i < n.size(); i += 2) out.push_back({n[i], n[i + 1]});
  return out;
}

std::vector<std::pair<std::string, std::string>> SvgValueParser::style(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t pos = 0;
  // `pos` may equal the size, as after the final ';' of "a:b;", which gives one empty piece that
  // is skipped. After the last piece `pos` is one past the size, and the loop ends.
  while (pos <= text.size()) {
    size_t end = text.find(';', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view decl = trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (decl.empty()) continue;
    // Splits at the first colon only, so a value can hold more of them: "a:b:c" gives "a" and
    // "b:c".
    size_t colon = decl.find(':');
    if (colon == std::string_view::npos)
      throw SvgSyntaxError("bad style declaration '" + std::string(decl) + "': expected name:value");
    std::string_view value = trim(decl.substr(colon + 1));
    // The mark is cut off along with anything after it, so the pair carries only the plain value.
    size_t important = value.find("!important");
    if (important != std::string_view::npos) value = trim(value.substr(0, important));
    // Pairs keep their written order and repeated names are kept, so a caller that applies them in
    // turn lets the last one win.
    out.emplace_back(std::string(trim(decl.substr(0, colon))), std::string(value));
  }
  return out;
}

}  // namespace runtime
