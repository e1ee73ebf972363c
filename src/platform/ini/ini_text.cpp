#include "platform/ini/ini_text.h"

#include <algorithm>

#include "platform/text/codepage.h"

namespace ini {
namespace {

enum class Kind { Blank, Comment, Section, Key, Malformed };

struct Line {
  Kind kind = Kind::Malformed;
  bool utf8 = true;            // else Windows-1252
  std::string_view name;       // section or key, in the line's encoding
  std::string_view value;      // key lines, in the line's encoding
  std::size_t valueStart = 0;  // offset of the value in the line (after blanks following '=')
};

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The parts of a line. They are found on the bytes: '[', ']', '=', ';', '#' and blanks are the
// same bytes in both encodings, and no UTF-8 sequence holds them.
Line classify(std::string_view raw) {
  Line l;
  l.utf8 = text::isValidUtf8(raw);
  const std::string_view t = trim(raw);
  if (t.empty()) {
    l.kind = Kind::Blank;
  } else if (t.front() == ';' || t.front() == '#') {
    l.kind = Kind::Comment;
  } else if (t.front() == '[') {
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos) return l;
    l.kind = Kind::Section;
    l.name = trim(t.substr(1, close - 1));
  } else if (const std::size_t eq = raw.find('='); eq != std::string_view::npos) {
    l.name = trim(raw.substr(0, eq));
    if (l.name.empty()) return l;
    l.kind = Kind::Key;
    std::size_t v = eq + 1;
    while (v < raw.size() && (raw[v] == ' ' || raw[v] == '\t')) ++v;
    l.valueStart = v;
    l.value = trim(raw.substr(v));
  }
  return l;
}

// Part of line l in UTF-8.
std::string decoded(const Line& l, std::string_view part) {
  return l.utf8 ? std::string(part) : text::fromCp1252(part);
}

// Whether line l's name is `name` (UTF-8), compared by Windows-1252 upper case.
bool sameName(const Line& l, std::string_view name) {
  return text::upper1252(l.utf8 ? text::toCp1252(l.name) : std::string(l.name)) ==
         text::upper1252(text::toCp1252(name));
}

// A line of the program's (UTF-8, without its line end) in the file's encoding. A line that
// would not read back as it was from Windows-1252 stays UTF-8: a Windows program then reads
// that one value wrongly, but no text is lost, neither to '?' nor to a misread.
std::string encoded(const std::string& utf8, bool cp1252File) {
  if (!cp1252File || !text::fitsCp1252(utf8)) return utf8;
  std::string bytes = text::toCp1252(utf8);
  if (bytes != utf8 && text::isValidUtf8(bytes)) return utf8;
  return bytes;
}

// Calls f(line, begin, next) for each line of content, without its '\n': `begin` is where it
// starts, `next` where the line after it starts (content.size() for a last line without '\n').
// Content ending in '\n' has no line after it. f returns true to stop.
template <typename F>
void forEachLine(std::string_view content, F&& f) {
  std::size_t begin = 0;
  while (begin < content.size()) {
    const std::size_t nl = content.find('\n', begin);
    const std::size_t end = nl == std::string_view::npos ? content.size() : nl;
    const std::size_t next = nl == std::string_view::npos ? content.size() : nl + 1;
    if (f(content.substr(begin, end - begin), begin, next)) return;
    begin = next;
  }
}

std::string oneLine(std::string_view value) {
  std::string v(value);
  for (char& c : v)
    if (c == '\n' || c == '\r') c = ' ';
  return std::string(trim(v));
}

}  // namespace

Encoding encodingOf(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return Encoding::Utf8;
  const bool ascii =
      std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return !ascii && text::isValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Cp1252;
}

std::optional<std::string> findValue(std::string_view content, std::string_view section, std::string_view key) {
  bool inSection = false;
  std::optional<std::string> found;
  forEachLine(content, [&](std::string_view raw, std::size_t, std::size_t) {
    const Line l = classify(raw);
    if (l.kind == Kind::Section) {
      inSection = sameName(l, section);
    } else if (inSection && l.kind == Kind::Key && sameName(l, key)) {
      found = decoded(l, l.value);
      return true;
    }
    return false;
  });
  return found;
}

std::string withValue(std::string_view content, Encoding encoding, std::string_view section, std::string_view key,
                      std::string_view value) {
  const std::string v = oneLine(value);
  const bool cp1252File = encoding == Encoding::Cp1252;
  const std::size_t firstEnd = content.find('\n');
  const std::string_view first = content.substr(0, firstEnd == std::string_view::npos ? content.size() : firstEnd);
  const std::string eol = first.ends_with('\r') ? "\r" : "";

  // Where the first matching section's last line that is not blank ends (its `next`).
  std::optional<std::size_t> sectionEnd;
  bool inSection = false;
  bool inFirst = false;
  std::optional<std::string> replaced;
  forEachLine(content, [&](std::string_view raw, std::size_t begin, std::size_t next) {
    const Line l = classify(raw);
    if (l.kind == Kind::Section) {
      inSection = sameName(l, section);
      inFirst = inSection && !sectionEnd;
      if (inFirst) sectionEnd = next;
      return false;
    }
    if (!inSection) return false;
    if (l.kind == Kind::Key && sameName(l, key)) {
      const bool cr = raw.ends_with('\r');
      const std::size_t end = begin + raw.size();
      replaced = std::string(content.substr(0, begin)) +
                 encoded(decoded(l, raw.substr(0, l.valueStart)) + v, cp1252File) + (cr ? "\r" : "") +
                 std::string(content.substr(end));
      return true;
    }
    if (inFirst && l.kind != Kind::Blank) sectionEnd = next;
    return false;
  });
  if (replaced) return *replaced;

  const std::string keyLine = encoded(std::string(key) + "=" + v, cp1252File) + eol + "\n";
  // Added after the section's last line in the middle of the file: nothing else changes.
  if (sectionEnd && *sectionEnd < content.size())
    return std::string(content.substr(0, *sectionEnd)) + keyLine + std::string(content.substr(*sectionEnd));
  // Added at the end: a last line without its line break gets the file's.
  std::string out(content);
  if (!out.empty() && !out.ends_with('\n')) out += (out.ends_with('\r') ? "" : eol) + "\n";
  if (!sectionEnd) {
    // A new section, after one blank line.
    const std::string_view body = std::string_view(out).substr(0, out.empty() ? 0 : out.size() - 1);
    const std::size_t lastStart = body.rfind('\n');
    const std::string_view last = body.substr(lastStart == std::string_view::npos ? 0 : lastStart + 1);
    if (!out.empty() && !trim(last).empty()) out += eol + "\n";
    out += encoded("[" + std::string(section) + "]", cp1252File) + eol + "\n";
  }
  return out + keyLine;
}

bool isValidName(std::string_view name) {
  if (name.empty() || trim(name).size() != name.size()) return false;
  if (name.front() == ';' || name.front() == '#') return false;
  return name.find_first_of("[]\r\n") == std::string_view::npos;
}

std::string cutToLength(std::string_view utf8, std::size_t maxChars) {
  std::size_t i = 0;
  std::size_t chars = 0;
  while (i < utf8.size() && chars < maxChars) {
    ++i;
    while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
    ++chars;
  }
  return std::string(utf8.substr(0, i));
}

}  // namespace ini
