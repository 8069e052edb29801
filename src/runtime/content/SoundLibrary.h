#pragma once

#include <memory>
#include <string>
#include <vector>

namespace runtime {

// The library sounds: each a class name ("Click", as the runtime qualifies a sound outside
// any package) and the file that holds it. The sound service decodes them.
class SoundLibrary {
 public:
  struct Record {
    std::string className;
    std::string file;  // full path
  };

  void add(Record record);
  const std::vector<Record>& records() const { return records_; }
  // Null when the library has no sound of that class.
  const Record* find(const std::string& class_name) const;

  // The sounds of the running program's library.
  static const SoundLibrary& current();
  static void install(SoundLibrary library);

 private:
  std::vector<Record> records_;
};

}  // namespace runtime
