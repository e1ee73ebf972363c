// Exports as other programs write them: other column types and widths than the laboratory
// system's own, and rows flagged with a zero byte.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "dbase_run_fixture.h"
#include "golden.h"
#include "import/run_import.h"
#include "one_sample_fixture.h"
#include "ui_message_double.h"

namespace testing_import {
namespace {

using ExportShapesTest = DbaseRunTest;

// Sets the deletion flag of the given rows (0-based) of a table to a zero byte.
void zeroFlags(const std::string& path, std::initializer_list<unsigned> rows) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  std::string head(12, '\0');
  f.read(head.data(), 12);
  const auto le16 = [&](int at) {
    return static_cast<unsigned>(static_cast<unsigned char>(head[at]) | static_cast<unsigned char>(head[at + 1]) << 8);
  };
  for (unsigned r : rows) {
    f.seekp(le16(8) + std::streamoff{r} * le16(10));
    f.put('\0');
  }
  ASSERT_TRUE(f.good()) << path;
}

std::string records(const std::vector<std::string>& dumped) {
  std::string s;
  for (const auto& r : dumped) s += r + "\n";
  return s;
}

// N(10,3) holds 230 as "   230.000": read as the number, not as its first five characters.
TEST_F(ExportShapesTest, ResultsInNumberColumnsAreReadAsTheirNumbers) {
  useTables("lab-foxpro-numbers");
  import::RunImport(choices(), state, progress);
  EXPECT_TRUE(testing_ui::boxes().empty());
  const auto discharge = dumpUtslippskontroll();
  ASSERT_EQ(discharge.size(), 1u) << logText();
  for (const char* field : {"VERDI_1_1=230", "VERDI_2_1=380", "VANNFOERING=460", "OVERLOEP=5.2"})
    EXPECT_TRUE(hasField(discharge[0], field)) << field << "\n" << discharge[0];
}

// Journal numbers in C(6) and results in C(8): a value that fits is read whole; a longer one
// is never cut, and its sample is logged as not read.
TEST_F(ExportShapesTest, AValueLongerThanItsFieldKeepsItsSampleOutInsteadOfBeingCut) {
  useTables("lab-wide-columns");
  import::RunImport(choices(), state, progress);
  EXPECT_TRUE(testing_ui::boxes().empty());
  const std::string log = logText();
  for (const char* line : {
           R"(For lang verdi - Journal: 08/0125 SV11: "1234,56" har 7 tegn, plass til 5, prøven er ikke lest!)",
           R"(For lang verdi - Journal: 08/0500 SV11: "0,00045" har 7 tegn, plass til 5, prøven er ikke lest!)",
       })
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  const auto discharge = dumpUtslippskontroll();
  ASSERT_EQ(discharge.size(), 1u) << log;
  EXPECT_TRUE(hasField(discharge[0], "LAB_JOURNALNR=08/0123")) << discharge[0];
  EXPECT_TRUE(hasField(discharge[0], "VERDI_1_1=12.5")) << discharge[0];
  EXPECT_TRUE(hasField(discharge[0], "VERDI_2_1=14")) << discharge[0];
  EXPECT_EQ(progress.logViews, 1);
}

// 010701 and 010702 cut to four characters would be one journal, filed under another's
// number with the other's water quantity: the tables are refused, naming column and widths.
TEST_F(ExportShapesTest, JournalNumbersLongerThanTheProgramHoldsRefuseTheTables) {
  useTables("lab-long-journals");
  import::RunImport(choices(), state, progress);
  ASSERT_EQ(testing_ui::boxes().size(), 2u);
  const std::string& text = testing_ui::boxes()[0].text;
  EXPECT_EQ(text.rfind("Kan ikke åpne: " + labDir + "/RNXJR.dbf|", 0), 0u) << text;
  EXPECT_NE(text.find(R"(column JRNLNR is 6 characters wide, the program reads 4: record 1 holds "010701")"),
            std::string::npos)
      << text;
  EXPECT_EQ(testing_ui::boxes()[1].text.rfind("Feil ved åpning av importfiler!", 0), 0u);
  EXPECT_TRUE(dumpUtslippskontroll().empty());
}

// Some writers flag a live row with a zero byte instead of a blank: the rows are read, and the
// run gives what it gives over the same rows flagged blank.
TEST_F(ExportShapesTest, RowsFlaggedWithAZeroByteAreLiveRows) {
  zeroFlags(labDir + "/RNX20.dbf", {0, 4});
  zeroFlags(labDir + "/RNXJR.dbf", {1});
  import::RunImport(choices(), state, progress);
  EXPECT_TRUE(testing_ui::boxes().empty()) << testing_ui::boxes()[0].text;
  expectGolden("log.txt", logText());
  expectGolden("utslippskontroll.txt", records(dumpUtslippskontroll()));
  expectGolden("slamkontroll.txt", records(dumpSlamkontroll()));
}

}  // namespace
}  // namespace testing_import
