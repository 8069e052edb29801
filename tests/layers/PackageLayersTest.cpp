/*
 * Holds the project's own src tree to the layering in docs/architecture.md, and tries the graph
 * and layering code on small trees written to the temporary folder. SourceTree writes the files,
 * ofTree scans them, and circles and faults are compared with exact lists. The tree must live
 * until the scan ends; the finished graph needs no files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "layers/PackageGraph.h"

namespace {

namespace fs = std::filesystem;

const char* const kHeading = "## Package layers";

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Joining lets a failed comparison with "" print each line of the list.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// A small tree written into a fresh folder: path -> text.
class SourceTree {
 public:
  // Needs a running test, since current_test_info() is null outside one. The test name keeps the
  // trees of different tests apart.
  explicit SourceTree(const std::map<std::string, std::string>& files)
      : root_(fs::temp_directory_path() / ("layers-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // Seed and name can repeat from run to run, so leftovers are cleared first.
    fs::remove_all(root_);
    for (const auto& [path, text] : files) {
      fs::create_directories((root_ / path).parent_path());
      // The temporary stream closes at the end of the statement, so the text is written out before
      // a scan.
      std::ofstream(root_ / path) << text;
    }
  }
  ~SourceTree() { fs::remove_all(root_); }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

const std::string kLayers = std::string(kHeading) + R"(

```
app          # the top
engine/ui engine/flow
engine/base
```
)";

}  // namespace

// The program's own tree: every folder has its place, no include goes up, no folders reach
// each other in a circle.
TEST(PackageLayers, TheSourceTreeFollowsTheLayeringOfTheArchitectureNotes) {
  const fs::path project = PROJECT_ROOT_DIR;
  auto layering = layers::Layering::fromMarkdown(readFile(project / "docs/architecture.md"), kHeading);
  // An empty layering would report each folder as having no place, so the test stops here instead.
  ASSERT_FALSE(layering.empty()) << "docs/architecture.md has no block under " << kHeading;
  auto graph = layers::PackageGraph::ofTree(project / "src");
  // An empty graph has no circles or arrows up, so a large count shows that the tree was read.
  EXPECT_GT(graph.arrows().size(), 100u) << "the include graph was not read";
  std::vector<std::string> circles;
  for (const auto& group : graph.circles()) {
    std::string line = "circle:";
    for (const auto& folder : group) line += " " + folder;
    circles.push_back(line);
  }
  EXPECT_EQ(joined(circles), "");
  EXPECT_EQ(joined(layering.faults(graph)), "");
}

TEST(PackageLayers, FindsCirclesArrowsUpAndFoldersWithoutAPlace) {
  SourceTree tree({
      {"app/Main.cpp", "#include \"engine/flow/Flow.h\"\n#include <vector>\n#include \"missing/Header.h\"\n"},
      {"engine/flow/Flow.h", "#pragma once\n#include \"engine/ui/Button.h\"\n"},
      // ui and flow reach each other: allowed on one line, but a circle
      {"engine/ui/Button.h", "#pragma once\n#include \"../flow/Flow.h\"\n"},
      // base reaches up to the flow
      {"engine/base/Base.cpp", "\n\n#include \"engine/flow/Flow.h\"\n"},
      {"engine/extra/Extra.h", "#pragma once\n"},
  });
  auto graph = layers::PackageGraph::ofTree(tree.root());
  // Button.h's "../flow/Flow.h" resolves beside the file and closes the circle.
  EXPECT_EQ(graph.circles(), (std::vector<std::vector<std::string>>{{"engine/flow", "engine/ui"}}));
  auto layering = layers::Layering::fromMarkdown("# Notes\n\n```\nnot this block\n```\n\n" + kLayers, kHeading);
  EXPECT_EQ(layering.faults(graph), (std::vector<std::string>{
                                        "folder engine/extra has no place in the layering",
                                        "arrow up from engine/base to engine/flow: engine/base/Base.cpp:3 includes "
                                        "engine/flow/Flow.h",
                                    }));
}

TEST(PackageLayers, APlaceWithoutAFolderIsAFaultAndDownwardArrowsAreNot) {
  SourceTree tree({
      {"app/Main.cpp", "#include \"engine/base/Base.h\"\n"},
      {"engine/ui/Button.h", "#include \"engine/base/Base.h\"\n"},
      {"engine/base/Base.h", "#pragma once\n"},
  });
  auto graph = layers::PackageGraph::ofTree(tree.root());
  EXPECT_TRUE(graph.circles().empty());
  // app on 0 and ui on 1 both include base on 2, so no arrow goes up.
  EXPECT_EQ(layers::Layering::fromMarkdown(kLayers, kHeading).faults(graph),
            (std::vector<std::string>{"the layering names engine/flow, which holds no source"}));
}
