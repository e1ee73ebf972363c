#pragma once
// The text side of settings files: finding and setting a key in a file's contents. A file shared
// with Windows programs holds lines in both encodings, so each line is read on its own: UTF-8
// where it is valid UTF-8, else Windows-1252. Names and values given and returned are UTF-8.
#include <optional>
#include <string>
#include <string_view>

namespace ini {

// The encoding the program's lines are written in. The registry product reads its settings file
// as Windows-1252, and the file it writes is often plain ASCII: only a file that already holds
// UTF-8 text beyond ASCII and nothing that is not UTF-8, or one that begins with a UTF-8
// byte-order mark, is written in UTF-8. `bytes` is the whole file.
enum class Encoding { Cp1252, Utf8 };
Encoding encodingOf(std::string_view bytes);

// The value of key in section, blanks around it removed; nullopt when missing.
// Names compare ignoring letter case; lines that are neither a section, a key, a comment nor
// blank are passed over.
std::optional<std::string> findValue(std::string_view content, std::string_view section, std::string_view key);

// content with key set to value in section; every other line kept byte for byte, line ends
// included. A missing key is added after the section's last line, a missing section at the end
// of the file. A line written is in `encoding`; a line that Windows-1252 cannot give back as it
// was (a character outside it, or bytes that would read as UTF-8) is UTF-8 alone. Line breaks
// inside value become blanks, so a value cannot add lines of its own.
std::string withValue(std::string_view content, Encoding encoding, std::string_view section, std::string_view key,
                      std::string_view value);

// A section or key name that can be written: not empty, no line break, no ']' or '[',
// not starting with ';' or '#', no blanks around it.
bool isValidName(std::string_view name);

// The first maxChars characters of UTF-8 text.
std::string cutToLength(std::string_view utf8, std::size_t maxChars);

}  // namespace ini
