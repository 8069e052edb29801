#include <gtest/gtest.h>

#include <memory>

#include "runtime/core/Player.h"

// Every test plays a run of its own: a fresh player made before the test's fixture and destroyed
// after it, so nothing one test installs or leaves behind reaches the next.
namespace {

class RunPerTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { run_ = std::make_unique<runtime::Player>(); }
  void OnTestEnd(const ::testing::TestInfo&) override { run_.reset(); }

 private:
  std::unique_ptr<runtime::Player> run_;
};

[[maybe_unused]] const bool kAdded = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new RunPerTest);
  return true;
}();

}  // namespace
