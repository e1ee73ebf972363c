#include "import/sample_results.h"

#include <algorithm>

#include "platform/text/codepage.h"
#include "platform/text/number.h"

namespace import {

double resultNumber(std::string_view utf8) {
  if (utf8.find(',') == std::string_view::npos) return text::toNumber(utf8);
  // A result is short: the point goes into a copy on the stack, so the run's rows build no text.
  char buf[32];
  if (utf8.size() <= sizeof buf) {
    std::replace_copy(utf8.begin(), utf8.end(), buf, ',', '.');
    return text::toNumber(std::string_view(buf, utf8.size()));
  }
  std::string s(utf8);
  std::replace(s.begin(), s.end(), ',', '.');
  return text::toNumber(s);
}

void SampleResults::add(std::string_view code, std::string_view result) {
  code = text::trimRight(code);
  if (code.size() > 6) return;
  if (used_ == entries_.size()) entries_.emplace_back();
  Entry& e = entries_[used_++];
  e.code.assignRaw(code);
  if (!result.empty() && result[0] == '<') result.remove_prefix(1);
  e.text.assign(result);
  e.value = resultNumber(result);
}

}  // namespace import
