/*
 * Parses a dBase-family table header into a TableImage and decodes single field values from a row
 * the caller passes in. parse() must succeed first, because every accessor indexes fields_ and
 * dereferences codePage_, both of which it sets. raw() cuts a field out of the row by offset and
 * length. cp1252, text, number, date, logical and memoBlock read that slice by field type, and
 * memo() hands memoBlock's result to memo_. findMemoFile finds the companion memo file next to a
 * table path.
 */
#include "platform/dbase/table_image.h"

#include <charconv>
#include <cstring>
#include <filesystem>

#include "platform/dbase/dbase_date.h"
#include "platform/dbase/file_io.h"
#include "platform/sys/folder.h"
#include "platform/text/codepage.h"

namespace dbase {

namespace {

// Little-endian reads. The caller must make sure bytes at..at+1 (le16), at..at+3 (le32) or
// at..at+7 (le64) lie inside b.
std::uint32_t le16(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8);
}
std::uint32_t le32(std::string_view b, std::size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }
std::int64_t le64(std::string_view b, std::size_t at) {
  return static_cast<std::int64_t>(std::uint64_t{le32(b, at)} | (std::uint64_t{le32(b, at + 4)} << 32));
}

// Only these version bytes are accepted; any other is rejected before a length is read.
bool knownVersion(std::uint8_t v) {
  switch (v) {
    case 0x03:
    case 0x04:
    case 0x05:
    case 0x30:
    case 0x31:
    case 0x32:
    case 0x43:
    case 0x63:
    case 0x83:
    case 0x8B:
    case 0x8E:
    case 0xCB:
    case 0xE5:
    case 0xF5:
    case 0xFB: return true;
    default: return false;
  }
}
// Only these versions read the descriptor flags byte, and they treat B as an 8-byte double rather
// than a memo reference.
bool visualFoxPro(std::uint8_t v) { return v == 0x30 || v == 0x31 || v == 0x32; }

bool memoType(char t) { return t == 'M' || t == 'G' || t == 'P' || t == 'W'; }

// Strips blanks and NULs from both ends, so "  12.5\0" gives "12.5".
std::string_view trimBoth(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\0')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

// from_chars does not accept a leading '+', so it is removed first. " +3.25 " gives 3.25, "" or
// "abc" gives 0, and "12x" gives 12 because parsing stops at the x.
double parseNumber(std::string_view s) {
  s = trimBoth(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() ? v : 0.0;
}

Error invalid(const std::string& what) { return makeError(Code::InvalidFile, what); }

}  // namespace

// out is reset first, so a failed parse leaves an empty image. b may hold only the start of the
// file. headerOnly skips the checks that compare the record count with fileSize.
Error TableImage::parse(std::string_view b, std::uint64_t fileSize, TableImage& out, bool headerOnly) {
  out = TableImage{};
  if (b.size() > fileSize) b = b.substr(0, static_cast<std::size_t>(fileSize));
  if (b.size() < 32) return invalid("file shorter than a table header");
  const auto version = static_cast<std::uint8_t>(b[0]);
  if (!knownVersion(version)) return invalid("not a dBase table (version byte " + std::to_string(version) + ")");
  const std::uint32_t count = le32(b, 4);
  const std::uint32_t headerLength = le16(b, 8);
  const std::uint32_t recordLength = le16(b, 10);
  if (headerLength < 33) return invalid("header length " + std::to_string(headerLength) + " too small");
  if (headerLength > b.size()) return invalid("header length " + std::to_string(headerLength) + " exceeds the file");
  if (recordLength < 2) return invalid("record length " + std::to_string(recordLength) + " too small");

  std::vector<Field> fields;
  // Byte 0 of each record comes before the first field, so field offsets start at 1.
  std::uint32_t offset = 1;
  std::size_t at = 32;
  bool terminated = false;
  // Descriptors are 32 bytes each, starting at byte 32. The 0x0D terminator must appear before
  // headerLength.
  while (at < headerLength) {
    if (b[at] == '\x0D') {
      terminated = true;
      break;
    }
    if (at + 32 > headerLength)
      return invalid("field descriptor " + std::to_string(fields.size() + 1) + " runs past the header");
    Field f;
    const std::string_view rawName = b.substr(at, 11);
    // The name is at most 11 bytes, cut at the first NUL, with trailing blanks dropped.
    f.name.assign(rawName.substr(0, std::min(rawName.find('\0'), rawName.size())));
    while (!f.name.empty() && f.name.back() == ' ') f.name.pop_back();
    // The type is upper-cased so that the type switches below match lower-case letters too.
    f.type = static_cast<char>(text::upper1252(static_cast<unsigned char>(b[at + 11])));
    f.length = static_cast<unsigned char>(b[at + 16]);
    f.decimals = static_cast<unsigned char>(b[at + 17]);
    f.flags = visualFoxPro(version) ? static_cast<unsigned char>(b[at + 18]) : 0;
    if (f.name.empty()) return invalid("field " + std::to_string(fields.size() + 1) + " has no name");
    if (f.length == 0) return invalid("field " + f.name + " has length 0");
    f.offset = offset;
    // Fields of length 10 and 8 get offsets 1 and 11 and end at 19, which must not exceed
    // recordLength.
    offset += f.length;
    if (offset > recordLength)
      return invalid("field " + f.name + " does not fit in the record length " + std::to_string(recordLength));
    fields.push_back(std::move(f));
    at += 32;
  }
  if (!terminated) return invalid("field descriptors are not terminated inside the header");
  if (fields.empty()) return invalid("table has no fields");
  // Computed in 64 bits so the product cannot overflow. For example, a 97-byte header plus 1000
  // records of 19 bytes needs 19097 bytes, so the file may be 19097 or 19098 bytes long.
  const std::uint64_t need = std::uint64_t{headerLength} + std::uint64_t{count} * recordLength;
  if (!headerOnly && need > fileSize)
    return invalid("file truncated: " + std::to_string(count) + " records need " + std::to_string(need) +
                   " bytes, the file has " + std::to_string(fileSize));
  // Past the records only the end-of-file mark may follow. More means the header's lengths or
  // record count disagree with the file, and every row would be read misaligned or not at all.
  if (!headerOnly && fileSize > need + 1)
    return invalid("header and file disagree: header length " + std::to_string(headerLength) + " + " +
                   std::to_string(count) + " records of " + std::to_string(recordLength) +
                   " bytes = " + std::to_string(need) + " bytes, the file has " + std::to_string(fileSize));
  // When there are records, the bytes at headerLength must pass flagged, which ties the header
  // length to where the first record starts.
  if (!headerOnly && count > 0 && (headerLength >= b.size() || !flagged(b.substr(headerLength))))
    return invalid("header length " + std::to_string(headerLength) + " does not end where the first record begins");

  out.version_ = version;
  out.recordCount_ = count;
  out.headerLength_ = headerLength;
  out.recordLength_ = recordLength;
  out.fields_ = std::move(fields);
  // Byte 29 chooses the code page through codePageFromLanguageDriver. codePage_ keeps a pointer to
  // the table that comes back.
  out.codePage_ = &codePageTable(codePageFromLanguageDriver(static_cast<std::uint8_t>(b[29])));
  return {};
}

// True when any column is M, G, P or W, or is B in a version that is not Visual FoxPro.
bool TableImage::hasMemoFields() const {
  for (const auto& f : fields_)
    if (memoType(f.type) || (f.type == 'B' && !visualFoxPro(version_))) return true;
  return false;
}

// Lengths are compared before the upper-cased names, which makes the check ignore letter case. The
// first match wins.
int TableImage::fieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const auto& n = fields_[i].name;
    if (n.size() == name.size() && text::upper1252(n) == text::upper1252(name)) return static_cast<int>(i);
  }
  return -1;
}

// row is a whole record including byte 0, since field offsets count from the start of the record.
std::string_view TableImage::raw(std::string_view row, int field) const {
  const Field& f = fields_[static_cast<std::size_t>(field)];
  return row.substr(f.offset, f.length);
}

// Each byte is mapped through the code page's cp1252 table, and NUL becomes a blank, so the result
// keeps the field's width.
std::string TableImage::cp1252(std::string_view row, int field) const {
  const std::string_view s = raw(row, field);
  std::string out(s.size(), ' ');
  const auto& map = codePage_->cp1252;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    out[i] = c == 0 ? ' ' : static_cast<char>(map[c]);
  }
  return out;
}

bool TableImage::isNumber(int field) const {
  const char t = fields_[static_cast<std::size_t>(field)].type;
  return t == 'N' || t == 'F' || t == 'I' || t == 'Y' || t == 'O' || t == '+' || (t == 'B' && visualFoxPro(version_));
}

// Number columns are written back in the shortest to_chars form, so "  12.50" becomes "12.5".
// Other columns lose trailing blanks and NULs, and each byte maps to its UTF-8 text.
std::string TableImage::text(std::string_view row, int field) const {
  if (isNumber(field)) {
    double v = number(row, field);
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
  }
  std::string_view s = raw(row, field);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  std::string out;
  out.reserve(s.size());
  for (char c : s) out += codePage_->utf8[static_cast<unsigned char>(c)];
  return out;
}

double TableImage::number(std::string_view row, int field) const {
  const Field& f = fields_[static_cast<std::size_t>(field)];
  const std::string_view s = raw(row, field);
  switch (f.type) {
    case 'I':
    case '+': return f.length == 4 ? static_cast<double>(static_cast<std::int32_t>(le32(s, 0))) : 0.0;
    // Y is a 64-bit integer scaled by 10000, so a stored 123450 reads as 12.345.
    case 'Y': return f.length == 8 ? static_cast<double>(le64(s, 0)) / 10000.0 : 0.0;
    case 'O':
    case 'B':
      // O, and B in Visual FoxPro, hold the eight bytes of a double, copied bit for bit through
      // memcpy.
      if (f.length == 8 && (f.type == 'O' || visualFoxPro(version_))) {
        double d;
        const auto u = static_cast<std::uint64_t>(le64(s, 0));
        std::memcpy(&d, &u, sizeof d);
        return d;
      }
      return 0.0;
    default: return parseNumber(s);
  }
}

std::int32_t TableImage::date(std::string_view row, int field) const {
  const Field& f = fields_[static_cast<std::size_t>(field)];
  const std::string_view s = raw(row, field);
  // T and @ read only the first four of their eight bytes as a Julian day. Every other type, D
  // included, goes through dateFromText.
  if (f.type == 'T' || f.type == '@')
    return f.length == 8 ? dateFromJulianDay(static_cast<std::int32_t>(le32(s, 0))) : 0;
  return dateFromText(s);
}

bool TableImage::logical(std::string_view row, int field) const {
  // parse rejects zero-length fields, so index 0 always exists.
  const char c = raw(row, field)[0];
  return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

std::uint32_t TableImage::memoBlock(std::string_view row, int field) const {
  const Field& f = fields_[static_cast<std::size_t>(field)];
  const std::string_view s = raw(row, field);
  // A 4-byte field holds a binary block number. Otherwise the field must be blank-padded decimal
  // digits, so "        12" gives 12 and anything else gives 0.
  if (f.length == 4) return le32(s, 0);
  const std::string_view t = trimBoth(s);
  std::uint32_t v = 0;
  const auto res = std::from_chars(t.data(), t.data() + t.size(), v);
  return res.ec == std::errc() && res.ptr == t.data() + t.size() ? v : 0;
}

Error TableImage::memo(std::string_view row, int field, std::string& utf8) const {
  // Cleared first, so utf8 stays empty when the memo read fails.
  utf8.clear();
  std::string bytes;
  Error e = memo_.read(memoBlock(row, field), bytes);
  if (!e.ok()) return e;
  for (char c : bytes) utf8 += codePage_->utf8[static_cast<unsigned char>(c)];
  return {};
}

// Looks in the table's folder, or "." for a bare file name, for a .FPT or .DBT whose stem matches
// ignoring case. Returns the joined path, or an empty string when none is found.
std::string findMemoFile(const std::string& tablePath) {
  namespace fs = std::filesystem;
  const fs::path p(tablePath);
  const std::string stem = text::upper1252(p.stem().string());
  const std::string dir = p.has_parent_path() ? p.parent_path().string() : std::string(".");
  const std::string found = sys::findInFolder(dir, [&](std::string_view name) {
    const fs::path n(name);
    const std::string ext = text::upper1252(n.extension().string());
    return (ext == ".FPT" || ext == ".DBT") && text::upper1252(n.stem().string()) == stem;
  });
  return found.empty() ? std::string() : (fs::path(dir) / found).string();
}

}  // namespace dbase
