#pragma once
// Settings files by section and key ("[Section]" lines, "key=value" lines).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ini {

// Values longer than this are cut when read.
inline constexpr std::size_t kMaxValueLength = 1023;

// A settings file larger than this cannot be read: real ones hold a few kilobytes, and one of
// hundreds of megabytes must not take the program's memory.
inline constexpr std::uint64_t kMaxFileSize = std::uint64_t{4} << 20;

// A bare file name (no '/') lies in the system settings directory: $LAB2SIV_SYSTEM_DIR when
// set, else $XDG_CONFIG_HOME, else ~/.config. A name with a directory part is used as it is.
std::filesystem::path resolve(std::string_view file);

// A settings file as read once: its look-ups read the file no more.
class Contents {
 public:
  // Why the file could not be read ("Permission denied", a file beyond kMaxFileSize), "" when
  // it was. Only a missing file reads as empty; any other file that cannot be read is never
  // written (putValue fails).
  const std::string& problem() const { return problem_; }
  // The value of `key` in `section` (names compared ignoring letter case), blanks around it
  // removed, cut to kMaxValueLength; `def` when the file, the section or the key is missing, or
  // the file could not be read. Each line is read in its own encoding: UTF-8 where it is valid
  // UTF-8, else Windows-1252 (a file shared with Windows programs holds both).
  std::string value(std::string_view section, std::string_view key, std::string_view def) const;

 private:
  friend Contents read(std::string_view file);
  std::string lines_;  // the file without its byte-order mark
  std::string problem_;
};
Contents read(std::string_view file);

// read(file).problem() and read(file).value(...), for a single look-up.
std::string readProblem(std::string_view file);
std::string getValue(std::string_view file, std::string_view section, std::string_view key, std::string_view def);

// Writes `key=value` into `section`, keeping every other line byte for byte; adds a missing
// section or key, creates a missing file and its directory. The line is written in Windows-1252,
// as the registry product reads it, unless the file already holds UTF-8 text (encodingOf in
// ini_text.h). The file is replaced atomically, and writers in this process and in others are
// serialised through "<file>.lock", which is never opened through a link. False when it could
// not be written, and when the file is there but cannot be read: writing it then would lose
// every other line.
bool putValue(std::string_view file, std::string_view section, std::string_view key, std::string_view value);

// Writes several keys, in their order, as putValue does but with one replacement of the
// file: all are written or none. When it fails and `why` is given, it says why.
struct Entry {
  std::string section;
  std::string key;
  std::string value;
};
bool putValues(std::string_view file, const std::vector<Entry>& entries, std::string* why = nullptr);

}  // namespace ini
