/*
 * Reads memo texts for a table. open reads the 512-byte header to get the block size. read turns a
 * block number into an offset, block times block size. It then reads either a length-prefixed
 * block (Fpt, and Dbt4 when the block starts with two 0xFF bytes) or the text up to an end-of-file
 * byte (Dbt3 and the other Dbt4 blocks).
 */
#include "platform/dbase/memo_file.h"

#include <string_view>

namespace dbase {

namespace {

// Bytes 00 00 01 02 give 258.
std::uint32_t be32(std::string_view b, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
// Bytes 02 01 00 00 give 258.
std::uint32_t le32(std::string_view b, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

Error invalid(const std::string& what) { return makeError(Code::InvalidFile, what); }

}  // namespace

Error MemoFile::open(const std::string& path, Kind kind, MemoFile& out) {
  // out is emptied first, so a failure leaves it with no file.
  out = MemoFile{};
  if (kind == Kind::None) return {};
  ReadOnlyFile file;
  if (Error e = file.open(path, path); !e.ok()) return e;
  std::string header(512, '\0');
  std::size_t got = 0;
  if (Error e = file.readAt(0, header.data(), header.size(), got); !e.ok()) return e;
  if (got < 512) return invalid("memo file shorter than its header");
  std::uint32_t size = 512;
  if (kind == Kind::Fpt) {
    // Fpt keeps the size big-endian in bytes 6 and 7, and Dbt4 keeps it little-endian in bytes 20
    // and 21, where 0 means 512; Dbt3 stays at 512.
    size = (static_cast<unsigned char>(header[6]) << 8) | static_cast<unsigned char>(header[7]);
  } else if (kind == Kind::Dbt4) {
    size = static_cast<unsigned char>(header[20]) | (static_cast<unsigned char>(header[21]) << 8);
    if (size == 0) size = 512;
  }
  // Only an Fpt header can give 0 here; it is refused so that every block does not start at offset
  // 0.
  if (size == 0) return invalid("memo block size 0");
  out.file_ = std::move(file);
  out.kind_ = kind;
  out.blockSize_ = size;
  return {};
}

// dBase III: the text ends at the first end-of-file byte, or at the end of the file.
Error MemoFile::readToEndMark(std::uint64_t at, std::string& out) const {
  char chunk[4096];
  for (;;) {
    std::size_t got = 0;
    if (Error e = file_.readAt(at, chunk, sizeof chunk, got); !e.ok()) return e;
    const std::string_view c(chunk, got);
    const std::size_t end = c.find('\x1A');
    out.append(c.substr(0, end));
    if (end != std::string_view::npos || got < sizeof chunk) return {};
    at += got;
  }
}

Error MemoFile::read(std::uint32_t block, std::string& out) const {
  out.clear();
  // Block 0 is no memo and gives empty text.
  if (kind_ == Kind::None || block == 0) return {};
  // Block 3 with 64-byte blocks starts at 192.
  const std::uint64_t at = std::uint64_t{block} * blockSize_;
  const std::uint64_t size = file_.size();
  if (at >= size) return invalid("memo block " + std::to_string(block) + " outside the memo file");
  if (kind_ == Kind::Fpt || kind_ == Kind::Dbt4) {
    char head[8];
    std::size_t got = 0;
    if (Error e = file_.readAt(at, head, sizeof head, got); !e.ok()) return e;
    if (got < sizeof head) return invalid("memo block header past the end of the memo file");
    const std::string_view h(head, sizeof head);
    std::uint64_t len;
    if (kind_ == Kind::Fpt) {
      len = be32(h, 4);
    } else {
      // Some writers mark dBase IV memo files yet keep dBase III blocks.
      if (static_cast<unsigned char>(h[0]) != 0xFF || static_cast<unsigned char>(h[1]) != 0xFF)
        return readToEndMark(at, out);
      len = le32(h, 4);
      // The Dbt4 length counts the 8-byte head, while the Fpt length counts only the text.
      len = len >= 8 ? len - 8 : 0;
    }
    const std::uint64_t data = at + 8;
    if (len > size - data) return invalid("memo length runs past the end of the memo file");
    out.resize(static_cast<std::size_t>(len));
    if (Error e = file_.readAt(data, out.data(), out.size(), got); !e.ok()) return e;
    // Fewer bytes than the length means the file shrank after it was opened.
    if (got < out.size()) {
      out.clear();
      return invalid("memo length runs past the end of the memo file");
    }
    return {};
  }
  return readToEndMark(at, out);
}

}  // namespace dbase
