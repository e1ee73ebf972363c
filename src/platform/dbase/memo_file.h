#pragma once
// Memo texts of a .dbt (dBase III and IV) or .fpt (FoxPro) file, read from the file when asked.
#include <cstdint>
#include <string>

#include "platform/dbase/error.h"
#include "platform/dbase/file_io.h"

namespace dbase {

class MemoFile {
 public:
  enum class Kind { None, Dbt3, Dbt4, Fpt };

  // Opens the memo file and reads its header; `kind` says how the table's version names the
  // format.
  static Error open(const std::string& path, Kind kind, MemoFile& out);

  bool present() const { return kind_ != Kind::None; }
  // The bytes of memo block `block` (code page of the table). 36 for a pointer outside the
  // file or a length that runs past its end.
  Error read(std::uint32_t block, std::string& out) const;

 private:
  Error readToEndMark(std::uint64_t at, std::string& out) const;

  ReadOnlyFile file_;
  Kind kind_ = Kind::None;
  std::uint32_t blockSize_ = 512;
};

}  // namespace dbase
