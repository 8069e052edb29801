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
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return std::tolower(c); });
  return r;
}

const std::map<std::string, uint32_t>& namedColors() {
  static const std::map<std::string, uint32_t> names = {
      {"black", 0x000000}, {"silver", 0xC0C0C0}, {"gray", 0x808080},    {"grey", 0x808080},
      {"white", 0xFFFFFF}, {"maroon", 0x800000}, {"red", 0xFF0000},     {"purple", 0x800080},
      {"fuchsia", 0xFF00FF}, {"magenta", 0xFF00FF}, {"green", 0x008000}, {"lime", 0x00FF00},
      {"olive", 0x808000}, {"yellow", 0xFFFF00}, {"navy", 0x000080},    {"blue", 0x0000FF},
      {"teal", 0x008080},  {"aqua", 0x00FFFF},   {"cyan", 0x00FFFF},    {"orange", 0xFFA500},
      {"pink", 0xFFC0CB},  {"brown", 0xA52A2A},
  };
  return names;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

Color hexColor(std::string_view t, std::string_view whole) {
  std::string_view h = t.substr(1);
  bool valid = (h.size() == 3 || h.size() == 6) &&
               std::all_of(h.begin(), h.end(), [](char c) { return hexDigit(c) >= 0; });
  if (!valid) throw SvgSyntaxError("bad colour '" + std::string(whole) + "': expected #rgb or #rrggbb");
  uint32_t rgb = 0;
  if (h.size() == 3) {
    for (char c : h) rgb = (rgb << 8) | static_cast<uint32_t>(hexDigit(c) * 17);
  } else {
    for (char c : h) rgb = (rgb << 4) | static_cast<uint32_t>(hexDigit(c));
  }
  return Color::fromRgb(rgb);
}

Color functionalColor(std::string_view t, std::string_view whole) {
  if (t.back() != ')') throw SvgSyntaxError("bad colour '" + std::string(whole) + "': missing ')'");
  SvgNumberScanner scan(t.substr(4, t.size() - 5));
  double channel[3];
  for (int i = 0; i < 3; ++i) {
    if (i > 0) scan.skipSeparators();
    double v = scan.number();
    if (scan.peek() == '%') {
      scan.advance();
      v = v * 255 / 100;
    }
    channel[i] = std::clamp(v, 0.0, 255.0) / 255.0;
  }
  if (!scan.atEnd()) throw SvgSyntaxError("bad colour '" + std::string(whole) + "': expected rgb(r, g, b)");
  return {channel[0], channel[1], channel[2], 1};
}

Matrix transformFunction(const std::string& name, const std::vector<double>& a, std::string_view whole) {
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
    return Matrix::translation(a[0], a.size() > 1 ? a[1] : 0);
  }
  if (name == "scale") {
    need(1, 2);
    return Matrix::scaling(a[0], a.size() > 1 ? a[1] : a[0]);
  }
  if (name == "rotate") {
    if (a.size() != 1 && a.size() != 3) need(1, 1);
    double c = std::cos(rad(a[0])), s = std::sin(rad(a[0]));
    Matrix r{c, s, -s, c, 0, 0};
    if (a.size() == 3) return Matrix::translation(a[1], a[2]) * r * Matrix::translation(-a[1], -a[2]);
    return r;
  }
  if (name == "skewX") {
    need(1, 1);
    return {1, 0, std::tan(rad(a[0])), 1, 0, 0};
  }
  if (name == "skewY") {
    need(1, 1);
    return {1, std::tan(rad(a[0])), 0, 1, 0, 0};
  }
  throw SvgSyntaxError("bad transform '" + std::string(whole) + "': unknown function '" + name + "'");
}

}  // namespace

std::string_view SvgValueParser::trim(std::string_view t) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
  while (!t.empty() && space(t.front())) t.remove_prefix(1);
  while (!t.empty() && space(t.back())) t.remove_suffix(1);
  return t;
}

double SvgValueParser::number(std::string_view text) {
  std::string_view t = trim(text);
  if (t.size() > 2 && t.substr(t.size() - 2) == "px") t.remove_suffix(2);
  SvgNumberScanner scan(t);
  double v;
  try {
    v = scan.number();
  } catch (const SvgSyntaxError&) {
    throw SvgSyntaxError("expected a number, found '" + std::string(text) + "'");
  }
  if (!scan.atEnd()) throw SvgSyntaxError("expected a number, found '" + std::string(text) + "'");
  return v;
}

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
  std::string name = lower(t);
  if (name.rfind("rgb(", 0) == 0) return functionalColor(t, text);
  auto it = namedColors().find(name);
  if (it == namedColors().end()) throw SvgSyntaxError("unknown colour '" + std::string(text) + "'");
  return Color::fromRgb(it->second);
}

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
    while (!scan.atEnd() && scan.peek() != ')') {
      if (!args.empty()) scan.skipSeparators();
      args.push_back(scan.number());
    }
    if (scan.peek() != ')') throw SvgSyntaxError("bad transform '" + std::string(text) + "': missing ')'");
    scan.advance();
    m = m * transformFunction(name, args, text);
    scan.skipSeparators();
  }
  return m;
}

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
  if (n.size() % 2 != 0) throw SvgSyntaxError("odd count of coordinates in points list");
  std::vector<Point> out;
  for (size_t i = 0; i < n.size(); i += 2) out.push_back({n[i], n[i + 1]});
  return out;
}

std::vector<std::pair<std::string, std::string>> SvgValueParser::style(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find(';', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view decl = trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (decl.empty()) continue;
    size_t colon = decl.find(':');
    if (colon == std::string_view::npos)
      throw SvgSyntaxError("bad style declaration '" + std::string(decl) + "': expected name:value");
    out.emplace_back(std::string(trim(decl.substr(0, colon))), std::string(trim(decl.substr(colon + 1))));
  }
  return out;
}

}  // namespace runtime
