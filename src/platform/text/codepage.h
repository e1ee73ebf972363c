#pragma once
// Conversions between UTF-8 (every boundary of the program) and the single-byte code pages
// the stored data uses: Windows-1252 for the program's own text, OEM pages for dBase tables.
#include <string>
#include <string_view>

#include "platform/text/case1252.h"

namespace text {

// UTF-8 to Windows-1252; a character outside Windows-1252 (or a broken sequence) becomes '?'.
std::string toCp1252(std::string_view utf8);
// True when toCp1252 keeps every character: valid UTF-8 and nothing outside Windows-1252.
bool fitsCp1252(std::string_view utf8);
// The characters of the text that Windows-1252 cannot hold, in order, in UTF-8 (a broken
// sequence shows as U+FFFD); empty when it fits.
std::string outsideCp1252(std::string_view utf8);
// Windows-1252 to UTF-8; the five unassigned bytes map to U+FFFD.
std::string fromCp1252(std::string_view cp1252);

// Windows-1252 text upper-cased byte by byte (upper1252 of case1252.h).
std::string upper1252(std::string_view cp1252);

// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);
// Length of the well-formed UTF-8 character at s[i]; 0 when the bytes there are not one.
std::size_t utf8Length(std::string_view s, std::size_t i);

}  // namespace text
