/*
 * Turns path data into calls on a Path in one pass. read takes a command letter, or keeps the last
 * one when a number follows, and readArguments consumes one set of arguments for it. Both work
 * through command_, and the last control point is carried from curve to curve so that S and T can
 * reflect it. Malformed data throws out of the pass, so no partial path is returned.
 */
#include "runtime/art/svg/SvgPathParser.h"

#include <cctype>
#include <string>

#include "runtime/art/svg/SvgNumberScanner.h"
#include "runtime/art/svg/SvgSyntaxError.h"

namespace runtime {

namespace {

class PathDataReader {
 public:
  explicit PathDataReader(std::string_view data) : scan_(data) {}

  Path read() {
    if (scan_.atEnd()) return path_;
    char first = scan_.peek();
    if (first != 'M' && first != 'm')
      throw SvgSyntaxError("path data must start with a moveto (M or m), found '" + std::string(1, first) + "'");
    while (!scan_.atEnd()) {
      char c = scan_.peek();
      if (std::isalpha(static_cast<unsigned char>(c))) {
        command_ = c;
        scan_.advance();
        readArguments();
      } else if (command_ != 0 && command_ != 'Z' && command_ != 'z' && scan_.peekIsNumberStart()) {
        // An implicit repeat: in "L 1 1 2 2" the second pair runs with command_ still L. Numbers
        // after Z are refused, as a close takes none.
        readArguments();
      } else {
        throw SvgSyntaxError("unexpected '" + std::string(1, c) + "' at character " + std::to_string(scan_.position() + 1));
      }
      scan_.skipSeparators();
    }
    return path_;
  }

 private:
  double num() {
    scan_.skipSeparators();
    return scan_.number();
  }
  bool flag() {
    scan_.skipSeparators();
    return scan_.flag();
  }

  // One set of arguments for the current command.
  void readArguments() {
    bool rel = std::islower(static_cast<unsigned char>(command_));
    Point cur = path_.currentPoint();
    // Fixed before any argument is read, so the control points and the end point of one set all
    // count from the same point.
    double ox = rel ? cur.x : 0, oy = rel ? cur.y : 0;
    char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(command_)));
    Point ctrl = cur;  // reflection source for S and T
    switch (kind) {
      case 'M': {
        // Each declarator is finished before the next begins, which keeps x ahead of y. Calls to
        // num() passed directly as function arguments would have no fixed order.
        double x = num() + ox, y = num() + oy;
        path_.moveTo(x, y);
        // Further pairs after a moveto are linetos.
        command_ = rel ? 'l' : 'L';
        last_ctrl_valid_ = false;
        last_kind_ = 'M';
        return;
      }
      case 'L': {
        double x = num() + ox, y = num() + oy;
        path_.lineTo(x, y);
        break;
      }
      case 'H':
        path_.lineTo(num() + ox, cur.y);
        break;
      case 'V':
        path_.lineTo(cur.x, num() + oy);
        break;
      case 'C': {
        double x1 = num() + ox, y1 = num() + oy, x2 = num() + ox, y2 = num() + oy, x = num() + ox, y = num() + oy;
        path_.cubicTo(x1, y1, x2, y2, x, y);
        rememberControl('C', {x2, y2});
        return;
      }
      case 'S': {
        // With cur at (10, 0) and the last control point at (8, 3) the reflection is (12, -3).
        // After anything but a cubic, ctrl stays at cur.
        if (last_kind_ == 'C' && last_ctrl_valid_) ctrl = {2 * cur.x - last_ctrl_.x, 2 * cur.y - last_ctrl_.y};
        double x2 = num() + ox, y2 = num() + oy, x = num() + ox, y = num() + oy;
        path_.cubicTo(ctrl.x, ctrl.y, x2, y2, x, y);
        rememberControl('C', {x2, y2});
        return;
      }
      case 'Q': {
        double x1 = num() + ox, y1 = num() + oy, x = num() + ox, y = num() + oy;
        path_.quadTo(x1, y1, x, y);
        rememberControl('Q', {x1, y1});
        return;
      }
      case 'T': {
        if (last_kind_ == 'Q' && last_ctrl_valid_) ctrl = {2 * cur.x - last_ctrl_.x, 2 * cur.y - last_ctrl_.y};
        double x = num() + ox, y = num() + oy;
        path_.quadTo(ctrl.x, ctrl.y, x, y);
        // The reflected point is stored in its turn, so a run of T commands keeps reflecting.
        rememberControl('Q', ctrl);
        return;
      }
      case 'A': {
        // The radii and the rotation take no offset even for "a"; only the end point is relative.
        double rx = num(), ry = num(), rot = num();
        bool large = flag(), sweep = flag();
        double x = num() + ox, y = num() + oy;
        path_.arcTo(rx, ry, rot, large, sweep, x, y);
        break;
      }
      case 'Z':
        path_.close();
        break;
      default:
        // The letter has already been passed, so position() is its place counted from 1.
        throw SvgSyntaxError("unknown path command '" + std::string(1, command_) + "' at character " +
                             std::to_string(scan_.position()));
    }
    // Lines, arcs and closes break the chain of curves, so an S or T after them starts from the
    // current point.
    last_ctrl_valid_ = false;
    last_kind_ = kind;
  }

  void rememberControl(char kind, Point p) {
    last_kind_ = kind;
    last_ctrl_ = p;
    last_ctrl_valid_ = true;
  }

  SvgNumberScanner scan_;
  Path path_;
  char command_ = 0;
  char last_kind_ = 0;
  Point last_ctrl_;
  bool last_ctrl_valid_ = false;
};

}  // namespace

Path SvgPathParser::parse(std::string_view data) { return PathDataReader(data).read(); }

}  // namespace runtime
