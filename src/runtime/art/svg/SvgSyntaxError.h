#pragma once

#include <stdexcept>
#include <string>

namespace runtime {

// A malformed attribute value; the importer adds the file, line and element.
class SvgSyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace runtime
