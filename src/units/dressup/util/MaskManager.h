#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Value.h"
#include "runtime/display/DisplayContainer.h"

namespace units::dressup::util {

// Lets one authored mask clip cut several clips at once and switches the cutting on and off
// as a whole. A node can mask only one clip, so the first clip registered with a mask uses the
// authored mask clip itself and every further clip a new instance of the mask's class, placed
// like it. Masks are known by instance name: two mask clips of one name are one mask here.
class MaskManager {
 public:
  // One registered clip and the mask node that cuts it.
  struct MaskPair {
    runtime::DisplayObjectPtr item;
    runtime::DisplayObjectPtr msk;
  };
  struct MaskRecord {
    bool active = false;
    // Where the mask nodes are put while the mask is on: the authored mask's parent.
    std::weak_ptr<runtime::DisplayContainer> parent;
    std::vector<MaskPair> msk_arr;
  };

  // `clips`: a display node or any nesting of lists of them; other values are skipped.
  // False (and nothing changes) when a mask of that name is registered already.
  bool registerMask(const runtime::DisplayObjectPtr& mask, const runtime::Value& clips);
  bool registerMask(const runtime::DisplayObjectPtr& mask, const std::vector<runtime::DisplayObjectPtr>& clips);

  // The three below throw std::runtime_error for a mask that is not registered.
  bool getMskStatus(const runtime::DisplayObjectPtr& mask) const;
  void setMskStatus(const runtime::DisplayObjectPtr& mask, bool on);
  void shiftMskStatus(const runtime::DisplayObjectPtr& mask);

  // The record of a registered mask, or null.
  const MaskRecord* record(const std::string& mask_name) const;

 private:
  MaskRecord& recordOf(const runtime::DisplayObjectPtr& mask);
  const MaskRecord& recordOf(const runtime::DisplayObjectPtr& mask) const;
  static void collectClips(const runtime::Value& clips, std::vector<runtime::DisplayObjectPtr>& out);
  static runtime::DisplayObjectPtr copyOf(const runtime::DisplayObject& mask);
  static void switchOn(MaskRecord& record);
  static void switchOff(MaskRecord& record);
  static void takeOffDisplay(const runtime::DisplayObjectPtr& node);

  std::map<std::string, MaskRecord> _mask_col;
};

}  // namespace units::dressup::util
