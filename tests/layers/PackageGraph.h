#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace layers {

// The include graph of a source tree by folder: a folder is a package, an arrow is a quoted
// #include from a file of one folder to a file of another. Includes that resolve to no file of the
// tree (system and library headers) are no arrows.
class PackageGraph {
 public:
  struct Include {
    std::string file;  // relative to the tree
    int line = 0;
    std::string header;
  };

  static PackageGraph ofTree(const std::filesystem::path& root);

  const std::set<std::string>& folders() const { return folders_; }
  // Every include behind the arrow from one folder to another.
  const std::map<std::pair<std::string, std::string>, std::vector<Include>>& arrows() const { return arrows_; }
  // Groups of folders that reach each other through their arrows (strongly connected, more
  // than one folder), each sorted.
  std::vector<std::vector<std::string>> circles() const;

 private:
  void addFile(const std::filesystem::path& root, const std::filesystem::path& file);

  std::set<std::string> folders_;
  std::map<std::pair<std::string, std::string>, std::vector<Include>> arrows_;
};

// The layering written down for a tree: lines from the top layer down, each naming its folders.
// A folder may include from its own line (without circles) and from the lines below it.
class Layering {
 public:
  // The first fenced block after the heading `heading` in a Markdown text; text after "#" on a
  // line is a comment.
  static Layering fromMarkdown(const std::string& markdown, const std::string& heading);

  // One line per fault: a folder with no place, a place with no folder, an arrow up.
  std::vector<std::string> faults(const PackageGraph& graph) const;
  bool empty() const { return line_of_.empty(); }

 private:
  std::map<std::string, int> line_of_;  // 0 is the top line
};

}  // namespace layers
