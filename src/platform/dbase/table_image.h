#pragma once
// A table file's parsed header and field descriptors, checked against the file's size, and the
// reading of fields from one row's bytes. The rows stay in the file: the table reads them by
// position, so a header that lies can neither lead a read outside the file nor make the
// reader hold the whole file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbase/error.h"
#include "platform/dbase/field.h"
#include "platform/dbase/memo_file.h"
#include "platform/dbase/oem_codepage.h"

namespace dbase {

class TableImage {
 public:
  // Parses the header from the file's first bytes (`head`: the whole header and, when the file
  // has rows, the byte after it) and checks it against the file's size. Fails with 36 and a
  // text saying what is wrong. With `headerOnly` the rows need not be present (a header read
  // before the table opens).
  static Error parse(std::string_view head, std::uint64_t fileSize, TableImage& out, bool headerOnly = false);

  void attachMemo(MemoFile memo) { memo_ = std::move(memo); }
  bool hasMemoFields() const;

  std::uint8_t version() const { return version_; }
  const std::vector<Field>& fields() const { return fields_; }
  std::uint32_t recordCount() const { return recordCount_; }
  std::uint32_t recordLength() const { return recordLength_; }
  std::uint32_t headerLength() const { return headerLength_; }
  const CodePageTable& codePage() const { return *codePage_; }
  int fieldIndex(std::string_view name) const;

  // Where row r (0-based) begins in the file.
  std::uint64_t rowOffset(std::uint32_t r) const { return headerLength_ + std::uint64_t{r} * recordLength_; }

  // Fields of one row: `row` holds recordLength() bytes, the deleted flag byte first. Any flag
  // but '*' is a live row, as the format's own engines read it (some write 0x00 for blank).
  static bool deleted(std::string_view row) { return row[0] == '*'; }
  // A row of nothing but zero bytes is no row: a hole of a sparse file, or rows that do not lie
  // where the header says.
  static bool hole(std::string_view row) {
    return row[0] == '\0' && row.find_first_not_of('\0') == std::string_view::npos;
  }
  // What the first row may begin with where the header says it does; a header length that
  // ends elsewhere points into the descriptors (a name's letter, the 0x0D terminator).
  static bool flagged(std::string_view row) { return row[0] == ' ' || row[0] == '*' || row[0] == '\0'; }
  std::string_view raw(std::string_view row, int field) const;
  std::string cp1252(std::string_view row, int field) const;
  std::string text(std::string_view row, int field) const;
  bool isNumber(int field) const;  // text() gives its number
  double number(std::string_view row, int field) const;
  std::int32_t date(std::string_view row, int field) const;
  bool logical(std::string_view row, int field) const;
  std::uint32_t memoBlock(std::string_view row, int field) const;
  Error memo(std::string_view row, int field, std::string& utf8) const;

 private:
  std::uint8_t version_ = 0;
  std::uint32_t recordCount_ = 0;
  std::uint32_t headerLength_ = 0;
  std::uint32_t recordLength_ = 0;
  std::vector<Field> fields_;
  const CodePageTable* codePage_ = nullptr;
  MemoFile memo_;
};

// The memo file beside a table ("x.dbf" -> "x.fpt" or "x.dbt", any letter case); empty when none.
std::string findMemoFile(const std::string& tablePath);

}  // namespace dbase
