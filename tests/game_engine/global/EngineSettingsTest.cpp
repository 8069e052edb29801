/*
 * Compares the shipped settings file with the engine's built-in defaults, checks the form of
 * single values, and proves that installed settings take precedence over the defaults. The fixture
 * loads the file afresh for each test but does not install it, so the form checks read what
 * EngineSettings::text gives without it. Installed settings outlive a test, which is why TearDown
 * puts empty ones back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "game_engine/global/EngineSettings.h"
#include "runtime/content/Settings.h"

using game_engine::global::EngineSettings;

namespace {

// The program's settings file and the engine's defaults describe the same services.
class EngineSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::ContentErrors errors;
    const std::string path = std::string(PROJECT_ROOT_DIR) + "/content/settings.json";
    file = runtime::Settings::load(path, "content/settings.json", errors);
    // A fatal failure in SetUp keeps the test body from running, so no test works on a file that
    // did not load.
    ASSERT_TRUE(errors.empty()) << errors.front().what();
  }
  void TearDown() override { runtime::Settings::install(runtime::Settings()); }
  runtime::Settings file;
};

TEST_F(EngineSettingsTest, TheSettingsFileGivesEveryKeySoEachCanBeSetOnTheCommandLine) {
  for (const auto& [key, value] : EngineSettings::defaults()) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(file.has(key));
    EXPECT_EQ(file.getString(key), value) << "the file and the defaults agree";
  }
}

TEST_F(EngineSettingsTest, ValuesHaveTheirExpectedForms) {
  // The groups give 8 + 4 + 4 + 4 + 12 = 32 digits, the 4 hyphens make 36, and three free
  // characters bring the length to the 39 checked below.
  const std::regex account("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}.{3}");
  const std::regex property("[A-Z]{2}-[0-9]{7}-[0-9]{2}");
  for (const std::string& key : {EngineSettings::GD_ACCOUNT_ID_GLIMMO, EngineSettings::GD_ACCOUNT_ID_OTHER}) {
    EXPECT_EQ(EngineSettings::text(key).size(), 39u);
    EXPECT_TRUE(std::regex_match(EngineSettings::text(key), account)) << key;
  }
  EXPECT_NE(EngineSettings::text(EngineSettings::GD_ACCOUNT_ID_GLIMMO), EngineSettings::text(EngineSettings::GD_ACCOUNT_ID_OTHER));
  EXPECT_TRUE(std::regex_match(EngineSettings::text(EngineSettings::GA_PROPERTY_ID), property));
  EXPECT_EQ(EngineSettings::text(EngineSettings::GAME_PORTAL_GLIMMO).back(), '/');
  EXPECT_EQ(EngineSettings::text(EngineSettings::GAME_PORTAL_PIPSEL).back(), '/');
  EXPECT_NE(EngineSettings::text(EngineSettings::GAME_PORTAL_TOVU).back(), '/');
  const std::string logger = EngineSettings::text(EngineSettings::LOGGER_SCRIPT_URL);
  EXPECT_EQ(logger.substr(logger.size() - std::string("/logging/log_script.php").size()), "/logging/log_script.php");
  const std::string domain = EngineSettings::text(EngineSettings::OUR_DOMAIN_URL);
  EXPECT_EQ(std::count(domain.begin(), domain.end(), '.'), 1) << "a short domain has two labels";
}

TEST_F(EngineSettingsTest, InstalledSettingsWinOverTheDefaults) {
  // The override alone changes only the loaded settings; text sees the new value once they are
  // installed.
  auto set = file.override(EngineSettings::OUR_DOMAIN_URL, "example.net");
  ASSERT_TRUE(set) << set.reason();
  runtime::Settings::install(file);
  EXPECT_EQ(EngineSettings::text(EngineSettings::OUR_DOMAIN_URL), "example.net");
  runtime::Settings::install(runtime::Settings());
  EXPECT_EQ(EngineSettings::text(EngineSettings::OUR_DOMAIN_URL), "korvelstudios.com");
}

}  // namespace
