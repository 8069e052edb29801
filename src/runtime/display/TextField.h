#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/TextFormat.h"

namespace runtime {

// One stretch of a field's text drawn in a colour of its own, to point at a place without
// changing the text: [begin, end) in bytes of the text.
struct TextMark {
  std::size_t begin = 0;
  std::size_t end = 0;
  uint32_t color = 0;  // 0xRRGGBB
  bool operator==(const TextMark&) const = default;
};

// A box of text with one format. Input fields accept typing when focused (the engine types
// into them itself, through `setText`).
class TextField : public InteractiveObject {
  RT_OBJECT(TextField, InteractiveObject)

  const std::string& text() const { return text_; }
  void setText(const std::string& text);
  const TextFormat& defaultTextFormat() const { return format_; }
  void setDefaultTextFormat(const TextFormat& f) {
    format_ = f;
    invalidate();
  }
  // 0 means no limit.
  int maxChars() const { return max_chars_; }
  void setMaxChars(int n) { max_chars_ = n; }
  double boxWidth() const { return box_width_; }
  double boxHeight() const { return box_height_; }
  void setBox(double w, double h) {
    box_width_ = w;
    box_height_ = h;
    invalidate();
  }
  bool selectable() const { return selectable_; }
  void setSelectable(bool v) { selectable_ = v; }
  bool isInput() const { return input_; }
  void setInput(bool v) { input_ = v; }
  // The stretch drawn in its own colour, if any.
  const std::optional<TextMark>& mark() const { return mark_; }
  void setMark(const std::optional<TextMark>& mark);
  bool multiline() const { return multiline_; }
  void setMultiline(bool v) {
    multiline_ = v;
    invalidate();
  }

  Rectangle localBounds(bool) const override { return {0, 0, box_width_, box_height_}; }
  // The right and bottom edges lie outside: in the default 100 by 20 box, (99, 19) hits and (100,
  // 19) does not.
  bool hitTestLocal(double x, double y) const override { return localBounds(false).contains(x, y); }
  bool setProperty(const std::string& name, const Value& value) override;
  Value getProperty(const std::string& name) const override;

 private:
  std::string text_;
  TextFormat format_;
  std::optional<TextMark> mark_;
  int max_chars_ = 0;
  double box_width_ = 100;
  double box_height_ = 20;
  bool selectable_ = true;
  bool input_ = false;
  bool multiline_ = false;
};

}  // namespace runtime
