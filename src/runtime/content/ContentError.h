#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace runtime {

// A fault in the content: the file, the line and column (0 when unknown), the JSON path of the
// faulty value ("" when it is not about one value) and what was expected. Its text reads
// "file:line:column: path: message".
class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, int line, int column, std::string path, std::string message);

  const std::string& file() const { return file_; }
  int line() const { return line_; }
  int column() const { return column_; }
  const std::string& path() const { return path_; }
  const std::string& message() const { return message_; }

 private:
  static std::string compose(const std::string& file, int line, int column, const std::string& path,
                             const std::string& message);
  std::string file_;
  int line_;
  int column_;
  std::string path_;
  std::string message_;
};

using ContentErrors = std::vector<ContentError>;

}  // namespace runtime
