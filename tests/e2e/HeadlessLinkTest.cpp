#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/host/ProgramRun.h"
#include "runtime/native/net/TestHttpServer.h"
#include "runtime/net/FormEncoder.h"

namespace {

namespace fs = std::filesystem;

// The game's own content played headless with these arguments and the title's route.
test_support::ProgramRun playTitle(const std::string& name, const std::string& args) {
  fs::path script = fs::path(testing::TempDir()) / (name + std::to_string(getpid()) + ".script");
  std::ofstream(script) << "wait 120\nclick play_button\nwait 60\nclick more_games_button\nwait 5\n";
  return test_support::runProgram("--content " + std::string(PROJECT_ROOT_DIR) + "/content --headless " + args +
                                  " --script " + script.string());
}

}  // namespace

// The game played headless with a browser that fails and the network switched on: the failed
// more-games link posts its click log before the run ends.
TEST(HeadlessLink, AFailedLinkPostsItsClickLog) {
  test_support::TestHttpServer server(200, "logged");
  auto [status, output] = playTitle("link", "--browser false --set HEADLESS_NETWORK=true --set LOGGER_SCRIPT_URL=" +
                                                 server.url("/logging/log_script.php"));
  ASSERT_EQ(status, 0) << output;
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u) << output;
  EXPECT_EQ(requests[0].rfind("POST /logging/log_script.php", 0), 0u) << requests[0];
  std::string fields;
  for (const auto& f : runtime::net::FormEncoder::decode(test_support::TestHttpServer::bodyOf(requests[0])))
    fields += f.name + "=" + f.value + ";";
  EXPECT_NE(fields.find("button_name=more_games_button;"), std::string::npos) << fields;
  EXPECT_NE(fields.find("game_zone=titlescreen;"), std::string::npos) << fields;
  EXPECT_NE(output.find("the browser command failed with status 1"), std::string::npos) << output;
}

// Without the switch a headless run reaches no network, browser or not.
TEST(HeadlessLink, WithoutTheNetworkSwitchNothingIsPosted) {
  test_support::TestHttpServer server(200, "logged");
  auto [status, output] = playTitle("offline", "--browser false --set LOGGER_SCRIPT_URL=" + server.url("/logging/log_script.php"));
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(server.requests().empty());
}
