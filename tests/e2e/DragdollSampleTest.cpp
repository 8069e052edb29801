/*
 * Runs the sample library headless with a script that drags one item onto the doll and back, and
 * judges the result by three tree dumps: before, after the first drag and after the second. An
 * item's button and its worn parts are separate nodes, so each drag has to flip their visible
 * flags in opposite directions. Screenshots are checked for existence and size, not for content.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;

// The first node of that instance name, front-most children last as the dump lists them.
const nlohmann::json* findNode(const nlohmann::json& node, const std::string& name) {
  // The node is tested before its children, and hidden nodes are found as well; judging visibility
  // is left to the caller.
  if (node.value("name", "") == name) return &node;
  if (!node.contains("children")) return nullptr;
  for (const auto& child : node["children"]) {
    if (const auto* found = findNode(child, name)) return found;
  }
  return nullptr;
}

// Reads the node's own flag, not those of its ancestors. A missing node records a failure here, so
// that a check for "not visible" can't pass just because the name is absent.
bool visibleIn(const fs::path& dump, const std::string& name) {
  std::ifstream in(dump);
  nlohmann::json tree = nlohmann::json::parse(in);
  const auto* node = findNode(tree, name);
  EXPECT_NE(node, nullptr) << name << " in " << dump;
  return node && node->value("visible", false);
}

}  // namespace

// The sample library played headless: the long hair dragged out of its button onto the doll,
// then off the doll back onto the buttons.
TEST(DragdollSample, AnItemIsDraggedOntoTheDollAndOffAgain) {
  fs::path dir = fs::path(testing::TempDir()) / "dragdoll_sample";
  // The folder name is fixed, so results of an earlier run are cleared lest they satisfy the
  // checks.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // File names are relative because the program is started inside this folder. Each drag is a
  // press, several moves with waits between them and a release; the first goes from 175, 125 to
  // 600, 200. The dump follows 30 waited steps after the release.
  std::ofstream(dir / "drag.script") << "wait 3\n"
                                        "dump start.json\n"
                                        "move 175 125\ndown\nwait 2\nmove 400 200\nwait 2\nmove 600 200\nwait 2\n"
                                        "shot dragging_on.png\n"
                                        "up\nwait 30\n"
                                        "dump on.json\nshot on.png\n"
                                        "move 600 80\ndown\nwait 2\nmove 300 150\nwait 2\nmove 130 200\nwait 2\n"
                                        "up\nwait 30\n"
                                        "dump off.json\nshot off.png\n"
                                        "quit\n";
  std::string command = "cd '" + dir.string() + "' && '" + DRESSUP_BINARY + "' --headless --content '" +
                        std::string(PROJECT_ROOT_DIR) + "/content/samples/dragdoll' --script drag.script > run.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  // The starting state is checked too, or the later checks wouldn't prove that the drag changed
  // something.
  EXPECT_FALSE(visibleIn(dir / "start.json", "item_2_1_1"));
  EXPECT_TRUE(visibleIn(dir / "start.json", "item_2_1"));

  EXPECT_TRUE(visibleIn(dir / "on.json", "item_2_1_1")) << "the hair's front part is on the doll";
  EXPECT_TRUE(visibleIn(dir / "on.json", "item_2_1_2")) << "and its back part";
  EXPECT_FALSE(visibleIn(dir / "on.json", "item_2_1")) << "its button is gone";

  EXPECT_FALSE(visibleIn(dir / "off.json", "item_2_1_1"));
  EXPECT_FALSE(visibleIn(dir / "off.json", "item_2_1_2"));
  EXPECT_TRUE(visibleIn(dir / "off.json", "item_2_1")) << "its button is back";

  for (const char* shot : {"dragging_on.png", "on.png", "off.png"}) {
    EXPECT_TRUE(fs::exists(dir / shot) && fs::file_size(dir / shot) > 1000) << shot;
  }
}
