/*
 * Creates a new content folder by copying a template. run() reads the words of the command, finds
 * the templates folder from the program's own location and passes both to make(), which checks the
 * name and the target before it writes anything. Failures travel back as messages that run()
 * prints, together with an exit status.
 */
#include "runtime/host/NewGame.h"

#include <algorithm>

#include "runtime/content/ContentLibrary.h"

namespace fs = std::filesystem;

namespace runtime {

namespace {

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// Pictures and dumps of a template's own runs are no part of a new game.
bool isRunOutput(const fs::path& relative) { return !relative.empty() && *relative.begin() == "out"; }

}  // namespace

std::string NewGame::usage() { return "usage: dressup new DIR [--template NAME]"; }

fs::path NewGame::templatesDir() {
  std::error_code ec;
  // The link gives the program's real path, whatever the working directory is.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const fs::path bin = exe.parent_path();
  // The first folder that exists wins. For /usr/bin/dressup these are /usr/bin/templates,
  // /usr/templates and /usr/share/dressup/templates.
  for (const fs::path& dir : {bin / "templates", bin.parent_path() / "templates", bin.parent_path() / "share/dressup/templates"}) {
    if (fs::is_directory(dir, ec)) return dir;
  }
  return {};
}

std::vector<std::string> NewGame::templateNames(const fs::path& templates) {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list rather than an exception. Only entries
  // holding a library file count as templates.
  for (const auto& entry : fs::directory_iterator(templates, ec)) {
    if (fs::is_regular_file(entry.path() / ContentLibrary::kLibraryFile, ec)) names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified, so sorting keeps messages the same from run to run.
  std::sort(names.begin(), names.end());
  return names;
}

Result<void> NewGame::make(const fs::path& templates, const std::string& name, const fs::path& target) {
  std::vector<std::string> names = templateNames(templates);
  if (std::find(names.begin(), names.end(), name) == names.end())
    return Failure{"no template '" + name + "' (templates: " + joined(names) + ")"};
  std::error_code ec;
  if (fs::exists(target, ec) && !(fs::is_directory(target, ec) && fs::is_empty(target, ec)))
    return Failure{target.string() + " already exists and is not an empty folder"};
  const fs::path from = templates / name;
  fs::create_directories(target, ec);
  // A folder is visited before its contents, so it exists in the target by the time its files are
  // copied. The first error ends the loop, and what was copied up to then stays in the target.
  for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    fs::path relative = fs::relative(it->path(), from);
    if (isRunOutput(relative)) {
      // Skipping the folder alone would still visit its files. Only an "out" at the top of the
      // template is left out; "art/out" is copied.
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (it->is_directory()) fs::create_directories(target / relative, ec);
    else fs::copy_file(it->path(), target / relative, fs::copy_options::overwrite_existing, ec);
    if (ec) break;
  }
  if (ec) return Failure{"cannot write " + target.string() + ": " + ec.message()};
  return {};
}

int NewGame::run(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  std::string dir, name = kDefaultTemplate;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A --template without a name after it falls through to the usage message, as does a second
    // DIR. When --template is repeated, the last one counts.
    if (args[i] == "--template" && i + 1 < args.size()) name = args[++i];
    else if (dir.empty() && !args[i].empty() && args[i][0] != '-') dir = args[i];
    else {
      std::fprintf(err, "dressup: %s\n", usage().c_str());
      // Status 2 means the command line was wrong, 1 that the work itself failed.
      return 2;
    }
  }
  if (dir.empty()) {
    std::fprintf(err, "dressup: %s\n", usage().c_str());
    return 2;
  }
  fs::path templates = templatesDir();
  if (templates.empty()) {
    std::fprintf(err, "dressup: no templates folder beside the program\n");
    return 1;
  }
  if (Result<void> made = make(templates, name, dir); !made) {
    std::fprintf(err, "dressup: %s\n", made.reason().c_str());
    return 1;
  }
  std::fprintf(out, "made %s from the template '%s': see %s/README.md; play it with: dressup --content %s\n", dir.c_str(),
               name.c_str(), dir.c_str(), dir.c_str());
  return 0;
}

}  // namespace runtime
