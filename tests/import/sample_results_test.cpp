#include "import/sample_results.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A sample row's fifteen pairs as the row holds them (blank-padded), the rest unused.
import::SampleResults rowOf(std::initializer_list<std::pair<const char*, const char*>> pairs){import::SampleResults r;
int used = 0;
for (const auto& [code, result] : pairs) {
  r.add(code, result);
  ++used;
}
for (; used < 15; ++used) r.add("      ", "     ");
return r;
}  // namespace

TEST(SampleResults, FindsTheFirstPairWithTheCode) {
  const auto row =
      rowOf({{"KOF   ", "120  "}, {"TOTP  ", "<0,5 "}, {"TOTP  ", "9,9  "}, {"SS    ", "<    "}, {"Ntot  ", "<12,3"}});
  const struct {
    const char* code;
    bool found;
    const char* text;
    double value;
  } cases[] = {
      {"KOF", true, "120  ", 120},   {"TOTP", true, "0,5 ", 0.5},  // the earlier of two columns, "<" removed
      {"TOTP  ", true, "0,5 ", 0.5},                               // trailing blanks do not count
      {"totp", false, "", 0},                                      // letter case does
      {" TOTP", false, "", 0},       {"SS", true, "    ", 0},      // "<" alone leaves a blank result
      {"Ntot", true, "12,3", 12.3},  {"PH", false, "", 0},
      {"", true, "     ", 0},  // a blank code equals the first unused pair
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const auto* e = row.find(text::Str<6>(c.code));
    ASSERT_EQ(e != nullptr, c.found);
    if (!e) continue;
    EXPECT_EQ(e->text, c.text);
    EXPECT_DOUBLE_EQ(e->value, c.value);
  }
}

TEST(SampleResults, ARowReadAgainForgetsThePreviousRow) {
  auto row = rowOf({{"KOF   ", "120  "}});
  row.clear();
  row.add("TOTP  ", "1,5  ");
  EXPECT_EQ(row.find(text::Str<6>("KOF")), nullptr);
  ASSERT_NE(row.find(text::Str<6>("TOTP")), nullptr);
  EXPECT_DOUBLE_EQ(row.find(text::Str<6>("TOTP"))->value, 1.5);
}

TEST(SampleResults, ResultsReadADecimalComma) {
  EXPECT_DOUBLE_EQ(import::resultNumber("0,5"), 0.5);
  EXPECT_DOUBLE_EQ(import::resultNumber("12,5 "), 12.5);
  EXPECT_DOUBLE_EQ(import::resultNumber("<0.5"), 0);  // the caller strips "<" first
  EXPECT_DOUBLE_EQ(import::resultNumber("abc"), 0);
}

}  // namespace
