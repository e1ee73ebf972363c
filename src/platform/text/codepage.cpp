/*
 * Converts between UTF-8 and Windows-1252 with one decoder and one encoder. decodeUtf8 reads a
 * code point and turns each broken sequence into U+FFFD, and encode1252 maps a code point to its
 * byte, or to '?', through case1252.h. The conversion, the outside-characters report and the
 * validity check all walk the text with decodeUtf8, so they agree on where characters start.
 */
#include "platform/text/codepage.h"

#include <cstdint>

namespace text {
namespace {

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 character at s[i]; advances i. Returns U+FFFD for a broken sequence.
char32_t decodeUtf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  int extra = 0;
  char32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size()) return 0xFFFD;
    const auto b = static_cast<unsigned char>(s[i]);
    // A byte that is not a continuation ends the sequence without being consumed, so the next call
    // reads it as the start of a new character.
    if ((b & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (b & 0x3F);
    ++i;
  }
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms, surrogates and values past U+10FFFF: C0 80 builds 0, which is below
  // the two-byte minimum 0x80, so it gives U+FFFD.
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

char encode1252(char32_t cp) {
  const int b = cp1252Byte(cp);
  return b < 0 ? '?' : static_cast<char>(b);
}

}  // namespace

std::string toCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) out += encode1252(decodeUtf8(utf8, i));
  return out;
}

std::string outsideCp1252(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = decodeUtf8(utf8, i);
    // A literal '?' also encodes to '?', so it is excluded. U+FFFD from a broken sequence has no
    // Windows-1252 byte and is reported.
    if (cp != '?' && encode1252(cp) == '?') appendUtf8(out, cp);
  }
  return out;
}

bool fitsCp1252(std::string_view utf8) { return outsideCp1252(utf8).empty(); }

std::string fromCp1252(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size() + cp1252.size() / 4);
  for (char ch : cp1252) {
    const auto b = static_cast<unsigned char>(ch);
    const char32_t cp = cp1252CodePoint(b);
    // Byte 0 is code point 0 and stays as it is; only the unassigned bytes, whose table entry is
    // also 0, become U+FFFD.
    appendUtf8(out, cp == 0 && b != 0 ? 0xFFFD : cp);
  }
  return out;
}

std::string upper1252(std::string_view cp1252) {
  std::string out(cp1252);
  for (auto& ch : out) ch = static_cast<char>(upper1252(static_cast<unsigned char>(ch)));
  return out;
}

bool isValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = utf8Length(bytes, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// Counts the bytes decodeUtf8 consumed: C3 A5 gives 2, a lone E5 at the end gives 0, and the
// encoded U+FFFD itself gives 3.
std::size_t utf8Length(std::string_view s, std::size_t i) {
  const std::size_t start = i;
  // A broken sequence decodes as U+FFFD too; only the character's own three bytes are one.
  if (decodeUtf8(s, i) == 0xFFFD && s.substr(start, i - start) != "\xEF\xBF\xBD") return 0;
  return i - start;
}

}  // namespace text
