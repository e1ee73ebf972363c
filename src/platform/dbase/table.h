#pragma once
// A dBase III/IV, FoxPro 2 or Visual FoxPro table. Rows are read from the file by position as
// they are needed; only the header and the indexes are held in memory. Indexes are declared
// by their external key expression and built in memory at every open; no index file is read
// or written. The table is never written.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dbase/error.h"
#include "platform/dbase/field.h"

namespace dbase {

// DOS open-mode byte: low nibble access, high nibble sharing (0x10 deny all, 0x20 deny
// write, 0x30 deny read, 0x40 deny none).
inline constexpr std::uint8_t kReadWriteDenyAll = 0x12;
inline constexpr std::uint8_t kReadWriteDenyNone = 0x42;

class Table {
 public:
  Table();
  virtual ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // The disk name used by the next open; a path whose last part differs only in letter case
  // from an existing file finds that file.
  void setName(std::string path);
  const std::string& name() const { return name_; }

  // Declares an index from its external name, e.g. "I_RNX20=C[JRNLNR+STED]" or
  // "RNX50|RNX50.CDX=C[T+KODE]": the components after '[' joined by '+', each a field name,
  // optionally UPPER(name). `noCase` compares letters by their upper-case form. The result
  // (>= 0) names the index in set/get; -1 when the expression cannot be read (`lastError`).
  int declareIndex(std::string_view externalName, bool noCase);
  // Builds a declared index while the table is closed: reads the file's header and checks
  // that every component is a field. The entries are (re)built at the next open.
  virtual Error buildIndex(int index);
  // The caller holds column `field` in `width` characters. When the table's column is wider,
  // every open checks the live rows: a value longer than `width` without its trailing blanks
  // fails the open with 36 naming the column, both widths and the first row that holds one
  // (a value cut to fit would stand for another). A missing or narrower column is not checked.
  void limitWidth(std::string_view field, std::uint32_t width);
  // Rebuilds stored keys. Keys live in memory and are rebuilt at every open, so this only
  // checks that the file can be read.
  virtual Error rebuildKeys();

  // Opens exclusively inside the process (52 when this file is open already) and, as the mode
  // asks, towards other processes through an OS lock (32 when another holds it). A header
  // that disagrees with the file's size or a row that is no row fails with 36; indexes that
  // would not fit in memory, or memory that runs out while they are built, with 8.
  virtual Error open(std::uint8_t mode = kReadWriteDenyAll);
  virtual void close();
  bool isOpen() const { return open_ != nullptr; }
  // Whether the file is still what the open read: same size, modification time and identity
  // (the name still names it), and the same bytes in its header and rows. 36 naming what
  // changed when not; rows read since may mix the old file with the new.
  virtual Error checkUnchanged();

  // After open: the table's columns.
  const std::vector<Field>& fields() const;
  int fieldIndex(std::string_view name) const;  // letter case ignored; -1 when missing
  int codePage() const;

  // Key values, one text per component in Windows-1252 (as the record buffers hold them).
  // set: the next `next()` reads the first entry equal to or after the key, the next
  // `previous()` the last entry equal to or before it.
  virtual Error set(int index, const std::vector<std::string>& keyCp1252);
  // set at the start of the index (or, with index -1, of the file's row order).
  virtual Error setStart(int index);
  // Reads the first entry whose key equals the values (35 when none); positions there.
  virtual Error get(int index, const std::vector<std::string>& keyCp1252);
  // 33 past the end or before the start; 36 when the row can no longer be read (the file was
  // made shorter while open).
  virtual Error next();
  virtual Error previous();

  // The current row (after a successful read), valid until the next read.
  std::uint32_t recordNumber() const;     // 1-based physical number
  std::string_view raw(int field) const;  // bytes as stored
  std::string cp1252(int field) const;    // text in Windows-1252, blank-padded to the width
  std::string text(int field) const;      // UTF-8, trailing blanks removed
  bool isNumber(int field) const;         // a number column: text() is its number
  double number(int field) const;         // N F I B Y O +; 0 when blank or not a number
  std::int32_t date(int field) const;     // D and T: standard day number, 0 when empty,
                                          // kNotADate when the field holds no real date
  bool logical(int field) const;
  std::uint32_t memoBlock(int field) const;  // 0 when the row has no memo
  // The memo text of the current row (UTF-8); empty without memo file or block.
  Error memo(int field, std::string& utf8) const;

  const Error& lastError() const { return lastError_; }

 private:
  struct IndexDef;
  struct Cursor;
  Error fail(Error e) const;
  bool has(int field) const;  // open, on a row, and the field exists

  struct Open;
  Error openFile(std::uint8_t mode);
  void forgetKeys();
  Error readKeys(IndexDef* only);
  Error scanRows(const std::vector<IndexDef*>& defs);
  Error readRow(std::uint32_t row);
  Error readEntry(std::int64_t pos);
  Error outOfMemory(const std::string& what) const;

  std::string name_;
  std::vector<IndexDef> indexes_;
  std::vector<std::pair<std::string, std::uint32_t>> widthLimits_;
  std::unique_ptr<Open> open_;  // null while closed
  std::unique_ptr<Cursor> cursor_;
  std::vector<std::uint32_t> liveRows_;
  mutable Error lastError_;
};

}  // namespace dbase
