/*
 * Steps through one string view with a single position that the reading and skipping methods all
 * move. number finds the end of its token by hand and converts only that slice, so whatever
 * follows stays for the next call. Bad input throws SvgSyntaxError with a character position
 * counted from 1.
 */
#include "runtime/art/svg/SvgNumberScanner.h"

#include <clocale>
#include <cstdlib>
#include <string>

#include "runtime/art/svg/SvgSyntaxError.h"

namespace runtime {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// `digits` is already checked to be [sign] digits [. digits] [e [sign] digits], so strtod reads
// no hex, inf or nan; the decimal point is swapped for the locale's, so any locale reads it alike.
double convert(std::string_view digits) {
  std::string copy(digits);
  const char* point = std::localeconv()->decimal_point;
  if (point && std::string_view(point) != ".") {
    size_t dot = copy.find('.');
    if (dot != std::string::npos) copy.replace(dot, 1, point);
  }
  return std::strtod(copy.c_str(), nullptr);
}

}  // namespace

void SvgNumberScanner::skipSpace() {
  while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
}

void SvgNumberScanner::skipSeparators() {
  skipSpace();
  // A second comma is left in place, and number or flag then refuses it.
  if (pos_ < text_.size() && text_[pos_] == ',') {
    ++pos_;
    skipSpace();
  }
}

bool SvgNumberScanner::atEnd() {
  skipSpace();
  return pos_ >= text_.size();
}

bool SvgNumberScanner::peekIsNumberStart() {
  skipSpace();
  // Only one character is looked at, so a lone "-" passes here and fails in number.
  char c = peek();
  return isDigit(c) || c == '-' || c == '+' || c == '.';
}

double SvgNumberScanner::number() {
  skipSpace();
  size_t start = pos_, i = pos_;
  if (i < text_.size() && (text_[i] == '-' || text_[i] == '+')) ++i;
  size_t digits = 0;
  while (i < text_.size() && isDigit(text_[i])) ++i, ++digits;
  // A second point ends the token, so "1.5.5" reads as 1.5 and then .5.
  if (i < text_.size() && text_[i] == '.') {
    ++i;
    while (i < text_.size() && isDigit(text_[i])) ++i, ++digits;
  }
  if (digits == 0) {
    std::string found = pos_ < text_.size() ? "'" + std::string(1, text_[pos_]) + "'" : "the end";
    throw SvgSyntaxError("expected a number at character " + std::to_string(start + 1) + ", found " + found);
  }
  if (i < text_.size() && (text_[i] == 'e' || text_[i] == 'E')) {
    size_t j = i + 1;
    if (j < text_.size() && (text_[j] == '-' || text_[j] == '+')) ++j;
    // The exponent is taken only when a digit follows, so "2em" reads as 2 and leaves "em".
    if (j < text_.size() && isDigit(text_[j])) {
      while (j < text_.size() && isDigit(text_[j])) ++j;
      i = j;
    }
  }
  double value = convert(text_.substr(start, i - start));
  pos_ = i;
  return value;
}

bool SvgNumberScanner::flag() {
  skipSpace();
  char c = peek();
  if (c != '0' && c != '1')
    throw SvgSyntaxError("expected an arc flag (0 or 1) at character " + std::to_string(pos_ + 1));
  // Just one character is taken, so "0110" can be read as the flags 0 and 1 and then the number
  // 10.
  ++pos_;
  return c == '1';
}

}  // namespace runtime
