/*
 * Checks which addresses may be opened and how the logging opener records them. An address first
 * passes the refusal rules; an accepted one is appended to the log file and also remembered in
 * memory. The log keeps everything while the memory is bounded, and a failed write leaves no trace
 * in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/net/UrlLogOpener.h"

using runtime::net::UrlLogOpener;
using runtime::net::UrlOpener;

TEST(UrlOpenerTest, RefusesAddressesThatAreNotWebOrFileOrHoldControlCharacters) {
  struct Case {
    std::string url;
    bool accepted;
  };
  const Case cases[] = {
      {"http://portal.example/games", true},
      {"HTTPS://portal.example/?utm_content=simple|titlescreen", true},
      {"file:///home/kid/game/library.json", true},
      {"", false},
      {"javascript:alert(1)", false},
      {"ftp://files.example/", false},
      {"-x http://a.example", false},
      {"www.example.com", false},
      {"http://a.example/\nhttp://b.example/", false},
      {"http://a.example/\r", false},
      {"http://a.example/\x7F", false},
  };
  // An empty reason means the address is accepted.
  for (const Case& c : cases) EXPECT_EQ(UrlOpener::refusalReason(c.url).empty(), c.accepted) << c.url;
}

TEST(UrlLogOpenerTest, AppendsEachAcceptedAddressAsALine) {
  std::string log = (std::filesystem::temp_directory_path() / "dressup-url-log-test.txt").string();
  std::filesystem::remove(log);
  {
    // The unnamed stream closes at the end of the statement, so the earlier line is on disk before
    // the opener appends to it.
    std::ofstream(log) << "earlier\n";
  }
  UrlLogOpener opener(log);
  EXPECT_TRUE(opener.open("http://a.example/1"));
  // Written as it is, this address would add a second line, "forged", that looks like an opening
  // of its own.
  auto forged = opener.open("http://a.example/\nforged");
  EXPECT_FALSE(forged);
  EXPECT_NE(forged.reason().find("control character"), std::string::npos);
  EXPECT_FALSE(opener.open("mailto:x@example.com"));
  EXPECT_TRUE(opener.open("file:///x"));
  std::stringstream text;
  text << std::ifstream(log).rdbuf();
  EXPECT_EQ(text.str(), "earlier\nhttp://a.example/1\nfile:///x\n");
  EXPECT_EQ(opener.opened(), (std::vector<std::string>{"http://a.example/1", "file:///x"}));
  std::filesystem::remove(log);
}

TEST(UrlLogOpenerTest, AfterManyOpeningsOnlyTheLatestAreRememberedButTheLogHoldsAll) {
  std::string log = (std::filesystem::temp_directory_path() / "dressup-url-log-many-test.txt").string();
  std::filesystem::remove(log);
  UrlLogOpener opener(log);
  // More than three times the limit, so old entries must be dropped again and again. With a limit
  // of 10, for example, 35 addresses are opened and numbers 25 to 34 remain.
  const std::size_t total = UrlLogOpener::kRemembered * 3 + 5;
  for (std::size_t i = 0; i < total; ++i) ASSERT_TRUE(opener.open("https://a.example/" + std::to_string(i)));
  std::vector<std::string> latest;
  for (std::size_t i = total - UrlLogOpener::kRemembered; i < total; ++i) latest.push_back("https://a.example/" + std::to_string(i));
  EXPECT_EQ(opener.opened(), latest);
  std::ifstream in(log);
  std::size_t lines = 0;
  // The counter goes up after each comparison, so it is both the number expected on the line and,
  // at the end, the count of lines.
  for (std::string line; std::getline(in, line);) EXPECT_EQ(line, "https://a.example/" + std::to_string(lines++));
  EXPECT_EQ(lines, total);
  std::filesystem::remove(log);
}

TEST(UrlLogOpenerTest, AnUnwritableLogIsAFailureAndWithoutALogAddressesAreKept) {
  // A folder cannot be opened for writing as a file, so the failure does not depend on the user's
  // rights.
  UrlLogOpener broken(std::filesystem::temp_directory_path().string());  // a folder, not a file
  auto unwritten = broken.open("http://a.example/");
  EXPECT_FALSE(unwritten);
  EXPECT_NE(unwritten.reason().find("address log"), std::string::npos);
  EXPECT_TRUE(broken.opened().empty());
  // Without a log path there is nothing to write, and opening succeeds on memory alone.
  UrlLogOpener memory;
  EXPECT_TRUE(memory.open("https://b.example/"));
  EXPECT_EQ(memory.opened().size(), 1u);
}
