#include "runtime/art/svg/SvgTextRows.h"

#include <algorithm>

namespace runtime {

void SvgTextRows::enter(Positions positions) { cursors_.push_back({std::move(positions), 0}); }

void SvgTextRows::leave() { cursors_.pop_back(); }

// The value the nearest element with one left gives the next character, if any.
std::optional<double> SvgTextRows::nextOf(std::vector<double> Positions::*list) const {
  for (auto it = cursors_.rbegin(); it != cursors_.rend(); ++it) {
    const std::vector<double>& values = it->positions.*list;
    if (it->next < values.size()) return values[it->next];
  }
  return std::nullopt;
}

void SvgTextRows::add(const XmlNode* owner, std::string_view raw, const ElementStyle& style, bool preserve) {
  std::string text = drawnText(raw, preserve);
  bool pieceStarted = false;
  for (size_t i = 0; i < text.size();) {
    size_t length = 1;
    while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) ++length;
    std::optional<double> x = nextOf(&Positions::x), y = nextOf(&Positions::y);
    double dx = nextOf(&Positions::dx).value_or(0), dy = nextOf(&Positions::dy).value_or(0);
    for (Cursor& c : cursors_) ++c.next;
    if (x || row_.empty()) {
      finish();
      double top = y.value_or(baseline_);
      row_.push_back({owner, style, preserve, {}, false, x.value_or(0) + dx, top + dy});
      baseline_ = top + dy;
    } else if (y || dx != 0 || dy != 0 || !pieceStarted) {
      double shiftY = (y ? *y - baseline_ : 0) + dy;
      row_.push_back({owner, style, preserve, {}, true, dx, shiftY});
      baseline_ += shiftY;
    }
    pieceStarted = true;
    row_.back().text.append(text, i, length);
    i += length;
  }
}

// White space as the drawing shows it: line breaks dropped and tabs made spaces; unless space is
// preserved, runs of spaces made one, across pieces, and the start trimmed.
std::string SvgTextRows::drawnText(std::string_view raw, bool preserve) {
  std::string out;
  for (char c : raw) {
    if (c == '\n' || c == '\r') {
      if (!preserve) continue;
      c = ' ';
    }
    if (c == '\t') c = ' ';
    if (!preserve && c == ' ' && space_before_) continue;
    space_before_ = c == ' ';
    out += c;
  }
  return out;
}

void SvgTextRows::finish() {
  std::vector<Run> runs = std::move(row_);
  row_.clear();
  while (!runs.empty() && !runs.back().preserve) {
    std::string& t = runs.back().text;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    if (!t.empty()) break;
    runs.pop_back();
  }
  if (!runs.empty()) done_(runs, rowBox(runs));
}

// Where the glyphs surely lie without knowing the font: an em wide for each character (wider
// than any advance but the widest glyphs'), shifts added, an em above the baseline and a half below.
Path SvgTextRows::rowBox(const std::vector<Run>& runs) {
  double x0 = runs.front().x, y = runs.front().y, pen = 0, lo = 0, hi = 0, top = y, bottom = y, size = 0;
  for (const Run& run : runs) {
    double em = run.style.inherited.fontSize;
    size = std::max(size, em);
    if (run.follows) pen += run.x, y += run.y;
    size_t characters = 0;
    for (unsigned char c : run.text) characters += (c & 0xC0) != 0x80;
    lo = std::min(lo, pen);
    pen += em * static_cast<double>(characters);
    hi = std::max(hi, pen);
    top = std::min(top, y), bottom = std::max(bottom, y);
  }
  TextAnchor anchor = runs.front().style.inherited.anchor;
  double shift = anchor == TextAnchor::Middle ? hi / 2 : anchor == TextAnchor::End ? hi : 0;
  Path box;
  box.addRect(x0 + lo - shift - size / 2, top - size, hi - lo + shift + size, bottom - top + size * 1.5);
  return box;
}

}  // namespace runtime
