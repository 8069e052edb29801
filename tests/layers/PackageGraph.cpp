/*
 * Scans a source tree's text for quoted includes, turns them into arrows between folders, and
 * holds those arrows against a layering read from Markdown. ofTree feeds each source file to
 * addFile, which fills the folder set and the arrow map; circles and faults only read them
 * afterwards. A circle within one layer is no fault of the layering, so a full check needs both
 * calls.
 */
#include "layers/PackageGraph.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace layers {

namespace fs = std::filesystem;

namespace {

std::string folderOf(const fs::path& root, const fs::path& file) {
  // A file directly in the root gets the folder name ".".
  return fs::relative(file.parent_path(), root).generic_string();
}

bool isSource(const fs::path& file) { return file.extension() == ".h" || file.extension() == ".cpp"; }

}  // namespace

PackageGraph PackageGraph::ofTree(const fs::path& root) {
  PackageGraph graph;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && isSource(entry.path())) files.push_back(entry.path());
  // Directory iteration has no set order; sorting keeps the includes behind an arrow, and so the
  // faults, in a stable order.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) graph.addFile(root, file);
  return graph;
}

void PackageGraph::addFile(const fs::path& root, const fs::path& file) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  const std::string from = folderOf(root, file);
  // Recorded before the includes are read, so a folder without arrows still needs a place.
  folders_.insert(from);
  std::ifstream in(file);
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    std::smatch match;
    if (!std::regex_search(text, match, kInclude)) continue;
    const std::string header = match[1];
    // The root wins over the including file's own folder when both hold the header.
    fs::path target = root / header;
    if (!fs::exists(target)) target = file.parent_path() / header;
    if (!fs::exists(target)) continue;
    const std::string to = folderOf(root, fs::weakly_canonical(target));
    if (to == from) continue;
    arrows_[{from, to}].push_back({fs::relative(file, root).generic_string(), line, header});
  }
}

std::vector<std::vector<std::string>> PackageGraph::circles() const {
  std::map<std::string, std::vector<std::string>> out;
  for (const auto& [arrow, includes] : arrows_) out[arrow.first].push_back(arrow.second);
  // Tarjan's strongly connected components.
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> on_stack;
  std::vector<std::vector<std::string>> found;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& folder) {
    index[folder] = low[folder] = next++;
    stack.push_back(folder);
    on_stack.insert(folder);
    // A folder without arrows gets an empty list here; map references stay valid while the
    // recursion adds more.
    for (const auto& to : out[folder]) {
      if (!index.count(to)) {
        visit(to);
        low[folder] = std::min(low[folder], low[to]);
      } else if (on_stack.count(to)) {
        // A target off the stack belongs to a finished group and must not lower this one. If flow
        // is 0 and ui is 1, ui's arrow back gives it low 0, so ui stays stacked until flow
        // collects both.
        low[folder] = std::min(low[folder], index[to]);
      }
    }
    if (low[folder] != index[folder]) return;
    std::vector<std::string> group;
    std::string member;
    do {
      member = stack.back();
      stack.pop_back();
      on_stack.erase(member);
      group.push_back(member);
    } while (member != folder);
    if (group.size() < 2) return;
    std::sort(group.begin(), group.end());
    found.push_back(group);
  };
  for (const auto& folder : folders_)
    if (!index.count(folder)) visit(folder);
  std::sort(found.begin(), found.end());
  return found;
}

Layering Layering::fromMarkdown(const std::string& markdown, const std::string& heading) {
  Layering layering;
  std::istringstream in(markdown);
  std::string text;
  bool under_heading = false, in_block = false;
  int line = 0;
  while (std::getline(in, text)) {
    // Inside the block a leading # starts a comment, so it must not end the section.
    if (!in_block && text.rfind("#", 0) == 0) under_heading = text == heading;
    if (!under_heading) continue;
    if (text.rfind("```", 0) == 0) {
      if (in_block) break;
      in_block = true;
      continue;
    }
    if (!in_block) continue;
    std::istringstream words(text.substr(0, text.find('#')));
    std::string folder;
    bool any = false;
    while (words >> folder) {
      // A folder named twice keeps its later line.
      layering.line_of_[folder] = line;
      any = true;
    }
    if (any) ++line;
  }
  return layering;
}

std::vector<std::string> Layering::faults(const PackageGraph& graph) const {
  std::vector<std::string> faults;
  for (const auto& folder : graph.folders())
    if (!line_of_.count(folder)) faults.push_back("folder " + folder + " has no place in the layering");
  for (const auto& [folder, line] : line_of_)
    if (!graph.folders().count(folder)) faults.push_back("the layering names " + folder + ", which holds no source");
  for (const auto& [arrow, includes] : graph.arrows()) {
    auto from = line_of_.find(arrow.first), to = line_of_.find(arrow.second);
    // A smaller number is higher: base on 2 including flow on 1 is a fault, 1 to 1 is not. Folders
    // without a place were reported above.
    if (from == line_of_.end() || to == line_of_.end() || to->second >= from->second) continue;
    for (const auto& include : includes)
      faults.push_back("arrow up from " + arrow.first + " to " + arrow.second + ": " + include.file + ":" +
                       std::to_string(include.line) + " includes " + include.header);
  }
  return faults;
}

}  // namespace layers
