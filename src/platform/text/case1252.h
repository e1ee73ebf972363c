#pragma once
// Windows-1252 letter case, the one rule behind every case-insensitive comparison: the keys'
// collation (on UTF-8 code points) and the record buffers' comparisons (on Windows-1252 bytes).
// Header only, so the SQLite extension carries it without linking the text library.
#include <array>
#include <cstddef>

namespace text {

// Windows-1252 bytes 0x80..0x9F as code points; 0 marks the unassigned ones.
inline constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The code point of a Windows-1252 byte; 0 for the five unassigned ones.
constexpr char32_t cp1252CodePoint(unsigned char b) { return b < 0x80 || b >= 0xA0 ? b : kCp1252High[b - 0x80]; }

// The Windows-1252 byte of a code point; -1 when Windows-1252 has no such character.
constexpr int cp1252Byte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  if (cp < 0x100 || cp > 0x2122) return -1;  // the C1 controls; past the row's highest
  for (std::size_t k = 0; k < kCp1252High.size(); ++k)
    if (kCp1252High[k] == cp) return static_cast<int>(0x80 + k);
  return -1;
}

// Upper case of one Windows-1252 byte: a-z, the Latin-1 letters à..þ except ÷, and š œ ž ÿ.
constexpr unsigned char upper1252(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;
  }
}

// The same rule on a code point: a character of Windows-1252 upper-cased as its byte is, any
// other unchanged.
constexpr char32_t upper1252CodePoint(char32_t cp) {
  if (cp < 0x80) return (cp >= 'a' && cp <= 'z') ? cp - 32 : cp;
  const int b = cp1252Byte(cp);
  return b < 0 ? cp : cp1252CodePoint(upper1252(static_cast<unsigned char>(b)));
}

}  // namespace text
