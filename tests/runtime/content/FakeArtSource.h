#pragma once

#include <string>
#include <vector>

#include "runtime/core/ArtSource.h"
#include "runtime/display/Graphic.h"

namespace content_test {

// Stands in for the SVG importer: every element is a 10 x 10 square, except the ids it is
// told to refuse. Records what it was asked for.
class FakeArtSource : public runtime::ArtSource {
 public:
  runtime::Result<std::shared_ptr<const runtime::Graphic>> load(const std::string& file,
                                                                const std::string& element_id) override {
    requests.push_back(file + "#" + element_id);
    if (element_id == refuse) return runtime::Failure{"no element with id '" + element_id + "'"};
    return std::shared_ptr<const runtime::Graphic>(std::make_shared<runtime::RectGraphic>(runtime::Rectangle{0, 0, 10, 10}, 0x336699));
  }
  std::vector<std::string> requests;
  std::string refuse = "missing";
};

inline std::string fixture(const std::string& name) { return std::string(TEST_FIXTURES_DIR) + "/content/" + name; }

}  // namespace content_test
