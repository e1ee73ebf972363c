// Tables whose header and file size disagree by far, or whose file changes size while open:
// the open (or the read) reports it, and nothing near the file's size is ever taken in memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fixture.h"
#include "platform/dbase/table.h"

namespace {

using dbase_test::labFixture;
using dbase_test::ScratchDir;

constexpr std::uint64_t kTerabyte = std::uint64_t{1} << 40;

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void putLe32(std::string& b, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A header of C columns of the given widths; rows are not written.
std::string header(std::initializer_list<int> widths, std::uint32_t count) {
  const std::size_t length = 32 + 32 * widths.size() + 1;
  std::string h(length, '\0');
  h[0] = '\x30';  // Visual FoxPro
  putLe32(h, 4, count);
  h[8] = static_cast<char>(length & 0xFF);
  h[9] = static_cast<char>(length >> 8);
  int record = 1;
  std::size_t at = 32;
  char name = 'A';
  for (int w : widths) {
    h[at] = name++;
    h[at + 11] = 'C';
    h[at + 16] = static_cast<char>(w);
    record += w;
    at += 32;
  }
  h[10] = static_cast<char>(record & 0xFF);
  h[11] = static_cast<char>(record >> 8);
  h[length - 1] = '\x0D';
  return h;
}

// `bytes` written, then the file grown to `size` without writing (a sparse file, mostly holes).
bool writeSparse(const std::string& path, const std::string& bytes, std::uint64_t size) {
  std::ofstream(path, std::ios::binary) << bytes;
  return ::truncate(path.c_str(), static_cast<off_t>(size)) == 0;
}

TEST(FileSize, AHugeFileIsCheckedAgainstItsHeaderBeforeItIsRead) {
  const ScratchDir dir("huge");
  const std::string good = fileBytes(labFixture("RNX20.dbf"));
  const std::uint32_t headerLength = static_cast<unsigned char>(good[8]) | static_cast<unsigned char>(good[9]) << 8;
  const std::uint32_t recordLength = static_cast<unsigned char>(good[10]) | static_cast<unsigned char>(good[11]) << 8;
  const std::uint32_t rows = (static_cast<std::uint32_t>(good.size()) - headerLength) / recordLength;
  std::string claimsMore = good;
  putLe32(claimsMore, 4, 4000000000u);
  // 100 million records whose header and size agree; all but the written ones are holes.
  const std::uint32_t many = 100000000u;
  std::string holes = good.substr(0, headerLength + std::size_t{rows} * recordLength);
  putLe32(holes, 4, many);
  const struct {
    const char* name;
    std::string bytes;
    std::uint64_t size;
    std::string declare;
    int code;
    std::string words;
  } cases[] = {
      {"two_terabytes", good, 2 * kTerabyte, "I=C[JRNLNR+STED]", dbase::Code::InvalidFile, "header and file disagree"},
      {"claims_more", claimsMore, claimsMore.size(), "I=C[JRNLNR+STED]", dbase::Code::InvalidFile, "file truncated"},
      {"holes", holes, headerLength + std::uint64_t{many} * recordLength, "I=C[JRNLNR+STED]", dbase::Code::InvalidFile,
       "record " + std::to_string(rows + 1) + " holds nothing but zero bytes"},
      // Four billion rows of two 255-character columns: their index could never be held.
      {"index_beyond_memory", header({255, 255}, 0xFFFFFFFFu) + " ", 0, "I=C[A+B]", dbase::Code::OutOfMemory,
       "records need"},
  };
  for (const auto& c : cases) {
    const std::string path = dir.file(std::string(c.name) + ".dbf");
    std::uint64_t size = c.size;
    if (size == 0) size = c.bytes.size() - 1 + std::uint64_t{0xFFFFFFFFu} * 511;
    if (!writeSparse(path, c.bytes, size)) GTEST_SKIP() << "no sparse files of " << size << " bytes here";
    dbase::Table t;
    t.setName(path);
    ASSERT_GE(t.declareIndex(c.declare, false), 0);
    const dbase::Error e = t.open(dbase::kReadWriteDenyNone);
    EXPECT_EQ(e.code, c.code) << c.name << ": " << e.text;
    EXPECT_NE(e.text.find(c.words), std::string::npos) << c.name << ": " << e.text;
    EXPECT_NE(e.text.find(c.name), std::string::npos) << "names the file: " << e.text;
    EXPECT_FALSE(t.isOpen());
    std::filesystem::remove(path);
  }
}

// Rows are read from the file as they are needed: a file that another program shortens while
// the table is open gives an error at the first row that is gone, never a fault.
TEST(FileSize, AFileMadeShorterWhileOpenFailsTheRead) {
  const ScratchDir dir("shrink");
  const std::string good = fileBytes(labFixture("RNX20.dbf"));
  const std::uint32_t headerLength = static_cast<unsigned char>(good[8]) | static_cast<unsigned char>(good[9]) << 8;
  const std::uint32_t recordLength = static_cast<unsigned char>(good[10]) | static_cast<unsigned char>(good[11]) << 8;
  std::ofstream(dir.file("RNX20.dbf"), std::ios::binary) << good;
  {
    // Counted on an instance of its own: reading every row would leave some in the reader's buffer.
    dbase::Table counted;
    counted.setName(dir.file("RNX20.dbf"));
    ASSERT_TRUE(counted.open(dbase::kReadWriteDenyNone).ok()) << counted.lastError().text;
    ASSERT_GE(dbase_test::liveRows(counted), 2u);
  }
  dbase::Table t;
  t.setName(dir.file("RNX20.dbf"));
  ASSERT_TRUE(t.open(dbase::kReadWriteDenyNone).ok()) << t.lastError().text;
  ASSERT_EQ(::truncate(dir.file("RNX20.dbf").c_str(), headerLength + recordLength), 0);
  ASSERT_TRUE(t.next().ok()) << t.lastError().text;
  const std::string first = t.text(t.fieldIndex("JRNLNR"));
  dbase::Error e = t.next();
  EXPECT_EQ(e.code, dbase::Code::InvalidFile);
  EXPECT_NE(e.text.find("made shorter while open"), std::string::npos) << e.text;
  EXPECT_EQ(t.recordNumber(), 0u) << "no row is current";
  // The rows that are still there read as before.
  ASSERT_TRUE(t.setStart(-1).ok());
  ASSERT_TRUE(t.next().ok());
  EXPECT_EQ(t.text(t.fieldIndex("JRNLNR")), first);
}

}  // namespace
