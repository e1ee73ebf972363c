#pragma once
// The analysis results of one sample row: which result a row holds for an analysis code, the
// rule the import applies to every pair (a leading "<" dropped, a decimal comma read as the
// point).
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/str.h"

namespace import {

// A laboratory result as a number: a decimal comma counts as the point ("0,5" is 0.5).
double resultNumber(std::string_view utf8);

// The analyses of the current sample row, read once per row: each pair's code, its result as
// the row holds it (Windows-1252, a leading "<" dropped) and as a number (a decimal comma read
// as the point).
class SampleResults {
 public:
  struct Entry {
    text::Str<6> code;
    double value;
    std::string text;
  };
  void clear() { used_ = 0; }
  // One pair, both texts in Windows-1252 as the row holds them (blank-padded). A code wider
  // than a mapping's code can match none and is left out.
  void add(std::string_view code, std::string_view result);
  // The row's first pair with this code (trailing blanks do not count), nullptr when none.
  const Entry* find(const text::Str<6>& code) const {
    for (std::size_t i = 0; i < used_; ++i)
      if (std::memcmp(entries_[i].code.data(), code.data(), 6) == 0) return &entries_[i];  // both blank-padded
    return nullptr;
  }

 private:
  std::vector<Entry> entries_;  // kept between rows with their texts: a row allocates nothing
  std::size_t used_ = 0;
};

}  // namespace import
