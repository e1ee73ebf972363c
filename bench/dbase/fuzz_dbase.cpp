// libFuzzer target over the table header, field descriptors, rows, memo blocks and key building.
// Input: byte 0 picks the memo format, bytes 1-2 the memo part's length, then memo, then table.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/dbase/memo_file.h"
#include "platform/dbase/table.h"
#include "platform/dbase/table_image.h"

namespace {

// Sends every field of up to 64 rows through each accessor and discards the results. Each row is
// cut from the input bytes at its computed offset and length.
void readEverything(const dbase::TableImage& img, std::string_view bytes) {
  std::string memo;
  const std::uint32_t rows = img.recordCount() < 64 ? img.recordCount() : 64;
  for (std::uint32_t r = 0; r < rows; ++r) {
    const std::string_view row = bytes.substr(img.rowOffset(r), img.recordLength());
    for (int f = 0; f < static_cast<int>(img.fields().size()); ++f) {
      (void)img.text(row, f);
      (void)img.cp1252(row, f);
      (void)img.number(row, f);
      (void)img.date(row, f);
      (void)img.logical(row, f);
      (void)img.memo(row, f, memo);
    }
  }
}

// The process id in the name keeps separate fuzzing processes apart. Each call gives the same
// path, so a file that is written can be opened again by name.
std::string scratchFile(const char* extension) {
  return (std::filesystem::temp_directory_path() / ("l2s_dbase_fuzz_" + std::to_string(::getpid()) + extension))
      .string();
}

bool writeFile(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  // Only the low two bits choose the memo kind; bit 2 is read on its own for declareIndex further
  // down.
  const auto kind = static_cast<dbase::MemoFile::Kind>(data[0] % 4);
  // The memo length is little-endian, so bytes 0x10 and 0x01 give 272. It is cut back to what
  // remains of the input after the three header bytes.
  std::size_t memoLength = static_cast<std::size_t>(data[1]) | (static_cast<std::size_t>(data[2]) << 8);
  if (memoLength > size - 3) memoLength = size - 3;
  const std::string memoBytes(reinterpret_cast<const char*>(data + 3), memoLength);
  const std::string tableBytes(reinterpret_cast<const char*>(data + 3 + memoLength), size - 3 - memoLength);

  dbase::TableImage img;
  if (dbase::TableImage::parse(tableBytes, tableBytes.size(), img).ok()) {
    dbase::MemoFile memo;
    // The memo is attached only when writing and opening it both succeed; otherwise the table is
    // read without one.
    if (writeFile(scratchFile(".fpt"), memoBytes) && dbase::MemoFile::open(scratchFile(".fpt"), kind, memo).ok())
      img.attachMemo(std::move(memo));
    readEverything(img, tableBytes);
    // Keys over the first two columns, through a real open.
    if (writeFile(scratchFile(".dbf"), tableBytes)) {
      dbase::Table t;
      t.setName(scratchFile(".dbf"));
      // The key covers the first field, plus the second when there is one.
      std::string expr = "I=C[" + img.fields()[0].name;
      if (img.fields().size() > 1) expr += "+" + img.fields()[1].name;
      const int index = t.declareIndex(expr + "]", (data[0] & 4) != 0);
      if (index >= 0 && t.open(dbase::kReadWriteDenyNone).ok()) {
        (void)t.set(index, {"A", "0"});
        // The loop takes at most eight steps and stops at the first failed next().
        for (int i = 0; i < 8 && t.next().ok(); ++i) (void)t.text(0);
        (void)t.previous();
        t.close();
      }
    }
  }
  // Parses the same bytes again with the extra flag set, whether or not the first parse succeeded.
  dbase::TableImage header;
  (void)dbase::TableImage::parse(tableBytes, tableBytes.size(), header, true);
  return 0;
}
