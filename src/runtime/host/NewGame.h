#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/core/Result.h"

namespace runtime {

// `dressup new DIR [--template NAME]`: writes a new content folder from one of the templates
// installed beside the program (templates/NAME), ready to check and play.
class NewGame {
 public:
  static constexpr const char* kVerb = "new";
  static constexpr const char* kDefaultTemplate = "dressup";

  // `args` are the words after "new". Answers the exit status.
  static int run(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
  static std::string usage();

  // The templates folder beside the program: in its project or installed; "" when none.
  static std::filesystem::path templatesDir();
  static std::vector<std::string> templateNames(const std::filesystem::path& templates);
  // Copies template `name` into `target`, which must not exist or be empty, or says why not.
  static Result<void> make(const std::filesystem::path& templates, const std::string& name,
                           const std::filesystem::path& target);
};

}  // namespace runtime
