/*
 * Checks how a proposed file name is reduced to a single harmless-looking base name and how a
 * number is added to it. Folders, leading dots, control and direction characters go, an empty stem
 * gets a fallback, and the length is held to a limit in bytes, at the cost of the stem and not the
 * extension.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/output/SafeFileName.h"

using runtime::output::SafeFileName;

TEST(SafeFileNameTest, ReducesProposedNamesToASafeBaseName) {
  struct Case {
    std::string proposed, expected;
  };
  const std::string longStem(300, 'a');
  const std::string umlauts = std::string(126, 'b') + "\xC3\xBC\xC3\xBC\xC3\xBC";  // 126 + 6 bytes
  // Only the part after the last slash or backslash counts. In ".bashrc" nothing precedes the last
  // dot, so the stem becomes "picture" and the rest stays as extension. "tricky. .jpg" needs both
  // the space and the dot before the extension trimmed. The 300-letter stem is cut to 251, which
  // with ".jpg" makes 255 bytes.
  const Case cases[] = {
      {"Baby Alice.jpg", "Baby Alice.jpg"},
      {"../../etc/passwd", "passwd"},
      {"/tmp/x/picture.jpg", "picture.jpg"},
      {"dir\\win\\name.jpg", "name.jpg"},
      {".hidden.jpg", "hidden.jpg"},
      {"...jpg", "picture.jpg"},
      {".bashrc", "picture.bashrc"},
      {".jpg", "picture.jpg"},
      {"", "picture"},
      {"..", "picture"},
      {"a/..", "picture"},
      {"line\nbreak\t\x01.jpg", "linebreak.jpg"},
      {"  spaced  .jpg", "spaced.jpg"},
      {"name.", "name"},
      {"tricky. .jpg", "tricky.jpg"},
      {"kept.tar.gz", "kept.tar.gz"},
      {"no ext here", "no ext here"},
      {"Pic\x7F.jpg", "Pic.jpg"},
      {"Alice\xE2\x80\xAE" "gpj.exe", "Alicegpj.exe"},  // U+202E would show it as "Aliceexe.jpg"
      {"a\xE2\x81\xA6" "b\xE2\x81\xA9\xE2\x80\x8F\xD8\x9C\xC2\x85" "c.jpg", "abc.jpg"},
      {"\xE2\x80\x94" "dash\xE2\x80\x99s.jpg", "\xE2\x80\x94" "dash\xE2\x80\x99s.jpg"},  // other punctuation stays
      {"B\xC3\xA9" "b\xC3\xA9.jpg", "B\xC3\xA9" "b\xC3\xA9.jpg"},
      {longStem + ".jpg", std::string(251, 'a') + ".jpg"},
  };
  for (const Case& c : cases) EXPECT_EQ(SafeFileName::reduce(c.proposed), c.expected) << "from '" << c.proposed << "'";
  EXPECT_EQ(SafeFileName::reduce(".jpg", "Doll"), "Doll.jpg");
  // The fallback is reduced as well; this one also comes to nothing, which leaves "file".
  EXPECT_EQ(SafeFileName::reduce("/", "../x/..//"), "file");
}

TEST(SafeFileNameTest, LengthLimitNeverCutsAUtf8Character) {
  // With ".jpg" the name has 257 bytes. Dropping the last two-byte character whole gives 249 + 2 +
  // 4 = 255.
  std::string stem = std::string(249, 'x') + "\xC3\xBC\xC3\xBC";  // 253 bytes
  std::string reduced = SafeFileName::reduce(stem + ".jpg");
  EXPECT_LE(reduced.size(), SafeFileName::kMaxBytes);
  EXPECT_EQ(reduced, std::string(249, 'x') + "\xC3\xBC" + ".jpg");
}

TEST(SafeFileNameTest, NumberedNamesKeepTheExtension) {
  EXPECT_EQ(SafeFileName::numbered("name.jpg", 2), "name (2).jpg");
  EXPECT_EQ(SafeFileName::numbered("name", 10), "name (10)");
  // Only the last dot starts the extension, so the number goes after "a.b".
  EXPECT_EQ(SafeFileName::numbered("a.b.pdf", 3), "a.b (3).pdf");
  // Already 255 bytes long: " (2)" needs four more, so the stem shrinks to 247 and 247 + 4 + 4 is
  // 255 again.
  std::string full = std::string(251, 'n') + ".jpg";
  std::string n = SafeFileName::numbered(full, 2);
  EXPECT_EQ(n.size(), SafeFileName::kMaxBytes);
  EXPECT_EQ(n.substr(n.size() - 8), " (2).jpg");
}
