/*
 * Orders two texts while ignoring letter case: trailing blanks are dropped, and each character is
 * compared after text::upper1252 mapping. A text that is a prefix of the other sorts first. A pair
 * of ASCII bytes is mapped directly; otherwise both sides decode one UTF-8 code point.
 * collateUpper1252 adapts the lengths and pointers of SQLite's collation callback to this.
 */
#include "platform/store/upper1252.h"

#include <cstdint>

#include "platform/text/case1252.h"

namespace store {

namespace {

// Next code point of UTF-8 text; a broken byte is taken as itself.
std::uint32_t nextCodePoint(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  // The lead byte sets the length: 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4, and anything else
  // is 1. A sequence cut off by the end also counts as one byte. For example, C3 A9 gives (0x03 <<
  // 6) | 0x29 = 0xE9.
  int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
  if (i + std::size_t(len) > s.size()) len = 1;
  std::uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
  for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + std::size_t(k)]) & 0x3Fu);
  i += std::size_t(len);
  return cp;
}

std::string_view withoutTrailingBlanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

int compareUpper1252(std::string_view a, std::string_view b) {
  a = withoutTrailingBlanks(a);
  b = withoutTrailingBlanks(b);
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[j]);
    std::uint32_t x, y;
    if (ca < 0x80 && cb < 0x80) {  // the common case without decoding
      x = text::upper1252(ca);
      y = text::upper1252(cb);
      ++i;
      ++j;
    } else {
      x = text::upper1252CodePoint(nextCodePoint(a, i));
      y = text::upper1252CodePoint(nextCodePoint(b, j));
    }
    if (x != y) return x < y ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

int collateUpper1252(void*, int na, const void* a, int nb, const void* b) {
  return compareUpper1252(std::string_view(static_cast<const char*>(a), std::size_t(na)),
                          std::string_view(static_cast<const char*>(b), std::size_t(nb)));
}

}  // namespace store
