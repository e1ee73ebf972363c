#include "platform/ini/ini_text.h"

#include <vector>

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

std::vector<std::string_view> splitLines(std::string_view content) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start <= content.size()) {
    const std::size_t nl = content.find('\n', start);
    if (nl == std::string_view::npos) {
      lines.push_back(content.substr(start));
      break;
    }
    lines.push_back(content.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;  // content ending in '\n' gives a last empty element
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string joined;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k) joined += '\n';
    joined += lines[k];
  }
  return joined;
}

std::string oneLine(std::string_view value) {
  std::string v(value);
  for (char& c : v)
    if (c == '\n' || c == '\r') c = ' ';
  return std::string(trim(v));
}

}  // namespace

std::optional<std::string> findValue(std::string_view content, std::string_view section, std::string_view key) {
  bool inSection = false;
  for (std::string_view raw : splitLines(content)) {
    const Line l = classify(raw);
    if (l.kind == Kind::Section) {
      inSection = sameName(l, section);
    } else if (inSection && l.kind == Kind::Key && sameName(l, key)) {
      return decoded(l, l.value);
    }
  }
  return std::nullopt;
}

std::string withValue(std::string_view content, std::string_view section, std::string_view key,
                      std::string_view value) {
  std::vector<std::string_view> lines = splitLines(content);
  const std::string v = oneLine(value);
  const bool crlf = !lines.empty() && !lines.front().empty() && lines.front().back() == '\r';
  const std::string eol = crlf ? "\r" : "";
  const bool cp1252File = !text::isValidUtf8(content);

  std::vector<std::string> out(lines.begin(), lines.end());
  std::optional<std::size_t> sectionEnd;  // index after the first matching section's last line
  bool inSection = false;
  bool inFirst = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line l = classify(lines[i]);
    if (l.kind == Kind::Section) {
      inSection = sameName(l, section);
      inFirst = inSection && !sectionEnd;
      if (inFirst) sectionEnd = i + 1;
      continue;
    }
    if (!inSection) continue;
    if (l.kind == Kind::Key && sameName(l, key)) {
      const bool cr = !lines[i].empty() && lines[i].back() == '\r';
      out[i] = encoded(decoded(l, lines[i].substr(0, l.valueStart)) + v, cp1252File) + (cr ? "\r" : "");
      return joinLines(out);
    }
    if (inFirst && l.kind != Kind::Blank) sectionEnd = i + 1;
  }

  // A last line without its line break gets the file's as a line is added after it.
  const bool addsAfterLast = !sectionEnd || *sectionEnd == out.size();
  if (addsAfterLast && !content.empty() && content.back() != '\n' && !out.back().ends_with('\r')) out.back() += eol;
  const std::string keyLine = encoded(std::string(key) + "=" + v, cp1252File) + eol;
  if (sectionEnd) {
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(*sectionEnd), keyLine);
  } else {
    // A new section at the end, after one blank line.
    if (!out.empty() && out.back().empty()) out.pop_back();
    if (!out.empty() && !trim(out.back()).empty()) out.push_back(eol);
    out.push_back(encoded("[" + std::string(section) + "]", cp1252File) + eol);
    out.push_back(keyLine);
  }
  std::string joined = joinLines(out);
  // The added line was last: end the file with a line break.
  if (addsAfterLast && !joined.ends_with('\n')) joined += '\n';
  return joined;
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
