/*
 * Runs the import over the dBase tables that DbaseRunTest copies into each test's own directory,
 * then checks what came of it: the log text, the stored discharge and sludge records, and the
 * message boxes shown. Each test first picks its table set with useTables, or leaves the main set
 * in place. It then calls RunImport with the fixture's choices, state and progress. The refusal
 * tests hold or hide the tables before the run and check that it stops at the opening step.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "data/lab/lab_tables.h"
#include "dbase_run_fixture.h"
#include "golden.h"
#include "import/run_import.h"
#include "one_sample_fixture.h"
#include "ui_message_double.h"

namespace testing_import {
namespace {

// The same export with and without the samples' year codes: a blank year code belongs to the
// sample's journal.
TEST_F(DbaseRunTest, GivesTheRecordsAndLogOfTheGoldenRun) {
  // Both sets are held against the same golden files, so the two sets must give the same log and
  // records.
  for (const char* set : {"lab", "lab-without-year"}) {
    SCOPED_TRACE(set);
    useTables(set);
    // The second pass must not find the first pass's log.
    std::filesystem::remove(logPath());
    // Records stored by the first pass are deleted one by one: set() starts a walk, and next()
    // returns 0 while a record remains. Otherwise the second pass and its dump would also hold the
    // first pass's records.
    for (store::FileBase* f : {static_cast<store::FileBase*>(&data::thr().Utslippskontroll),
                               static_cast<store::FileBase*>(&data::thr().Slamkontroll)}) {
      f->set();
      while (f->next() == 0) f->remove();
    }
    import::RunImport(choices(), state, progress);
    // No box means the run neither warned nor stopped.
    EXPECT_TRUE(testing_ui::boxes().empty());
    expectGolden("log.txt", logText());
    expectGolden("utslippskontroll.txt", [&] {
      std::string s;
      for (const auto& r : dumpUtslippskontroll()) s += r + "\n";
      return s;
    }());
    expectGolden("slamkontroll.txt", [&] {
      std::string s;
      for (const auto& r : dumpSlamkontroll()) s += r + "\n";
      return s;
    }());
  }
}

// "Ant. Døgn" 4000 names a 4000-day period; -5 names none, and the journal's records are not
// stored on a one-day guess; a later row's count that can be taken is stored.
TEST_F(DbaseRunTest, ADayCountIsStoredAsThePeriodItNamesOrNotAtAll) {
  // The day-count table set replaces the main set before the run.
  useTables("lab-day-counts");
  import::RunImport(choices(), state, progress);
  const std::string log = logText();
  for (const char* line : {
           "Lagret Utslippskontroll - Periode:  7.06.97 - 20.05.08 Ant. døgn: 4000 Status: Ny",
           "Ugyldig antall døgn - Journal: 08/0602 Analyse: DG Verdi: -5",
           "IKKE lagret Utslippskontroll - Anlegg: 010101 Prøvedato: 20.06.08 Journal: 08/0602 Feil: ugyldig antall "
           "døgn",
           "IKKE lagret Slamkontroll - Anlegg: 010101 Prøvedato: 20.06.08 Journal: 08/0602 Feil: ugyldig antall døgn",
           "Lagret Utslippskontroll - Periode: 17.07.08 - 20.07.08 Ant. døgn:  3 Status: Ny",
       })
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  // Only two discharge records are stored: the 4000-day period and the later row's 3-day period;
  // journal 08/0602 stores none.
  const auto discharge = dumpUtslippskontroll();
  ASSERT_EQ(discharge.size(), 2u) << log;
  // UTSL_DATO1 is the period's first day, the 7.06.97 that the log line shows.
  EXPECT_TRUE(hasField(discharge[0], "UTSL_DATO1=1997-06-07")) << discharge[0];
  EXPECT_TRUE(hasField(discharge[0], "VANNFOERING=2.4675")) << discharge[0];
  EXPECT_TRUE(hasField(discharge[1], "LAB_JOURNALNR=08/0603")) << discharge[1];
  EXPECT_TRUE(hasField(discharge[1], "VANNFOERING=20")) << discharge[1];
  EXPECT_TRUE(dumpSlamkontroll().empty());
  EXPECT_EQ(state.UtslippskontrollCount, 2);
}

TEST_F(DbaseRunTest, SecondRunWhileTheTablesAreHeldIsRefused) {
  // OpenLabTables returns 1 here once this holder has the tables. Since the tables are opened
  // exclusively, the run's own open then fails.
  data::lab::LabTablesHolder other;
  ASSERT_EQ(data::lab::OpenLabTables(other, labDir, labDir + "/RNX20.dbf"), 1);
  import::RunImport(choices(), state, progress);
  // First a warning naming the table that could not be opened, then the general opening error.
  ASSERT_EQ(testing_ui::boxes().size(), 2u);
  EXPECT_EQ(testing_ui::boxes()[0].caption, "Advarsel");
  EXPECT_EQ(testing_ui::boxes()[0].text.rfind("Kan ikke åpne: ", 0), 0u) << testing_ui::boxes()[0].text;
  EXPECT_EQ(testing_ui::boxes()[1].text.rfind("Feil ved åpning av importfiler!", 0), 0u);
  // The run stops before any log is written.
  EXPECT_FALSE(std::filesystem::exists(logPath()));
  // The holder keeps its tables.
  EXPECT_TRUE(data::lab::labTables().RNX51.isOpen());
  // The holder's tables are closed before the fixture removes its directory.
  data::lab::CloseLabTables(other);
}

// The lab's data directory is pointed at a path that is never created.
TEST_F(DbaseRunTest, MissingTablesAreReported) {
  auto& lab = data::thr().MapLab;
  lab.rec.DATADIRLAB = (dir / "nowhere").string();
  import::RunImport(choices(), state, progress);
  ASSERT_EQ(testing_ui::boxes().size(), 2u);
  EXPECT_EQ(testing_ui::boxes()[0].text.rfind("Kan ikke åpne: ", 0), 0u) << testing_ui::boxes()[0].text;
  // The failed open leaves no table open.
  EXPECT_FALSE(data::lab::labTables().RNX51.isOpen());
}

}  // namespace
}  // namespace testing_import
