// The collation of case-insensitive keys: upper case by Windows-1252 rules, then code points,
// trailing blanks left out.
#include <gtest/gtest.h>

#include <string>

#include "platform/store/upper1252.h"
#include "platform/text/codepage.h"
#include "platform/text/str.h"

namespace {

TEST(CollationTest, ComparesUpperCasedCodePoints) {
  struct Case {
    std::string a, b;
    int want;
  };
  const Case cases[] = {
      {"abc", "ABC", 0},
      {"æøå", "ÆØÅ", 0},
      {"ÿ", "Ÿ", 0},
      {"šœž", "ŠŒŽ", 0},
      {"a", "b", -1},
      {"Z", "a", 1},
      {"å", "Æ", -1},  // Å U+00C5 before Æ U+00C6
      {"é", "Z", 1},
      {"ab", "abc", -1},
      {"", "a", -1},
      {"ÿ", "€", -1},  // Ÿ U+0178 < € U+20AC
      {"ß", "SS", 1},
      {"\xC3", "\xC3", 0},  // a broken sequence compares as its byte, equal to itself
      // Trailing blanks never count; other blanks and trailing tabs do.
      {"FJL", "fjl  ", 0},
      {" ", "", 0},
      {"FJL ", "FJLA", -1},
      {"FJL\t", "FJL ", 1},
      {" A", "A", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " / " + c.b);
    EXPECT_EQ(store::compareUpper1252(c.a, c.b), c.want);
    EXPECT_EQ(store::compareUpper1252(c.b, c.a), -c.want);
  }
}

// The keys (UTF-8, through the collation) and the record buffers (Windows-1252, as the cascades
// compare the fields that link records) take the same two characters as one letter, for every
// pair of Windows-1252 characters, so a cascade finds exactly the records the key finds.
TEST(CollationTest, KeysAndRecordBuffersAgreeOnLetterCase) {
  const auto assigned = [](int c) { return text::cp1252CodePoint(static_cast<unsigned char>(c)) != 0; };
  for (int a = 1; a < 256; ++a)
    for (int b = 1; b < 256; ++b) {
      if (!assigned(a) || !assigned(b)) continue;
      const std::string x(1, static_cast<char>(a)), y(1, static_cast<char>(b));
      const bool byKey = store::compareUpper1252(text::fromCp1252(x), text::fromCp1252(y)) == 0;
      const bool byBuffer = text::compareBlankPaddedNoCase(x, y) == 0;
      ASSERT_EQ(byKey, byBuffer) << a << " " << b;
    }
}

}  // namespace
