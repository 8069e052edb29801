#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Function.h"
#include "runtime/display/Clip.h"
#include "units/dressup/control/DependenceMap.h"
#include "units/dressup/util/CharItem.h"
#include "units/dressup/util/DressupButton.h"

namespace units::dressup::control {

// One saved item of the dressed state, kept under "<item id>_saved_item".
struct SavedItem {
  bool worn = false;
  uint32_t type = 1;
  // The item whose colour slots were saved (its own list, not a copy).
  util::CharItemPtr item;
  int32_t color_id = 0;
};

// What the controllers of the dress-up share: one value for the whole run, so that the body
// controller and the buttons controller of a unit see the same lists, and the palette, the
// saved table, the dependence map and the doll-creator flag outlive the unit.
//
// Lifetime of each value (the reset rules live in the two functions below):
//   items            set by each body controller's building
//   item_btns        none at start; a new list at each buttons controller's construction, then
//                    the buttons of the page shown; read back from the registry when missing
//   hidden_btns      emptied at every controller's construction and by a buttons reset
//   drag_btn_ids     emptied at every controller's construction
//   visited_frames   [1] at every controller's construction
//   dependences      an empty map at start; replaced at every existence check
//   cat_colors       only appended to, never emptied
//   saved_items      kept for the run
//   doll_creator     set by the body controller; switched off by a reset
//   drop_zone, drop_func  set at each buttons controller's construction
struct DressupState {
  std::vector<util::CharItemPtr> items;
  std::optional<std::vector<util::DressupButtonPtr>> item_btns;
  std::vector<int32_t> hidden_btns;
  std::vector<uint32_t> drag_btn_ids;
  std::vector<int> visited_frames;
  DependenceMapPtr dependences = std::make_shared<DependenceMap>();
  std::map<std::string, std::vector<uint32_t>> cat_colors;
  std::map<std::string, SavedItem> saved_items;
  bool doll_creator = false;
  runtime::ClipPtr drop_zone;
  runtime::FunctionPtr drop_func;

  // Every controller's construction.
  void resetForController() {
    hidden_btns.clear();
    drag_btn_ids.clear();
    visited_frames = {1};
  }
  // A buttons controller's construction, after the common reset.
  void resetForButtonsController(runtime::ClipPtr zone, runtime::FunctionPtr item_press) {
    item_btns = std::vector<util::DressupButtonPtr>{};
    drop_zone = std::move(zone);
    drop_func = std::move(item_press);
  }
};

}  // namespace units::dressup::control
