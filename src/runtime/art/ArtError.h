#pragma once

#include <stdexcept>
#include <string>

namespace runtime {

// Bad art content: where it is (file, 1-based line and column; 0 when unknown) and what is wrong.
class ArtError : public std::runtime_error {
 public:
  ArtError(std::string file, int line, int column, std::string message);

  const std::string& file() const { return file_; }
  int line() const { return line_; }
  int column() const { return column_; }
  const std::string& message() const { return message_; }

 private:
  std::string file_;
  int line_;
  int column_;
  std::string message_;
};

}  // namespace runtime
