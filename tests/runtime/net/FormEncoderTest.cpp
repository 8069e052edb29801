/*
 * Checks form encoding in both directions: fields keep their order, a space becomes a plus, other
 * reserved bytes become percent escapes, and decoding restores the original text.
 */
#include <gtest/gtest.h>

#include "runtime/net/FormEncoder.h"

using runtime::net::FormEncoder;
using runtime::net::FormFields;

TEST(FormEncoderTest, EncodesFieldsInOrderWithFormEscapes) {
  // The literal is split after \xA9 because a following b would be read as another hex digit.
  FormFields fields = {{"button_name", "more games"},
                       {"domain_url", "http://host.example/game?x=1&y=2"},
                       {"zone", "a|b~c-d._e"},
                       {"name", "B\xC3\xA9" "b\xC3\xA9"},
                       {"empty", ""}};
  EXPECT_EQ(FormEncoder::encode(fields),
            "button_name=more+games&domain_url=http%3A%2F%2Fhost.example%2Fgame%3Fx%3D1%26y%3D2&zone=a%7Cb~c-d._e"
            "&name=B%C3%A9b%C3%A9&empty=");
  EXPECT_EQ(FormEncoder::encode({}), "");
}

TEST(FormEncoderTest, DecodeReadsWhatEncodeWrote) {
  FormFields fields = {{"a b", "1+1=2"}, {"line", "x\ny&z%"}, {"k", ""}};
  FormFields back = FormEncoder::decode(FormEncoder::encode(fields));
  ASSERT_EQ(back.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back[i].name, fields[i].name);
    EXPECT_EQ(back[i].value, fields[i].value);
  }
  // Malformed input is tolerated: a name without an equals sign still counts, a bad escape stays
  // as written, and the empty piece between the two ampersands yields no field.
  FormFields loose = FormEncoder::decode("flag&bad=%zz&&x=%41");
  ASSERT_EQ(loose.size(), 3u);
  EXPECT_EQ(loose[0].name, "flag");
  EXPECT_EQ(loose[1].value, "%zz");
  EXPECT_EQ(loose[2].value, "A");
}
