#include "maintenance/settings/lab_settings_browse.h"

#include <atomic>
#include <filesystem>

#include "data/lab/lab_tables.h"
#include "data/use_counters.h"
#include "maintenance/forms/lever_form.h"
#include "mapping_fixture.h"

namespace {

using l2stest::MappingHarness;
using Strings = std::vector<std::string>;
// Caption that robot.window, control, rows and the helpers below look the window up by; it must
// match the window's own title exactly.
constexpr const char* kTitle = "Tabell instillinger laboratorier";
namespace fs = std::filesystem;

class LabSettingsTest : public MappingHarness {
 protected:
  void SetUp() override {
    MappingHarness::SetUp();
    // The tables are opened exclusively, so each test reads its own copy.
    labDir = (fs::current_path() / "lab").string();
    // The copied folder holds the .dbf tables the window opens, among them RNX20 (the import file)
    // and RNX60, which the refusal test deletes and copies back.
    fs::copy(fs::path(LAB2SIV_FIXTURES) / "lab", labDir, fs::copy_options::recursive);
    // K3 gets no supplier rows below, which MappingsNeverGoWithoutAnOwner relies on; K9 gets no
    // record at all.
    addLabs({{"K1", "Kelda Øst", labDir, labDir + "/RNX20.dbf"},
             {"K3", "Uten leverandører", labDir, labDir + "/RNX20.dbf"}});
    // Only K1's record names "Sted" as its place source; one test switches it to another value
    // before starting.
    setPlaceSource("K1", "Sted");
    addPlants({{"010101", "Renseanlegg Nord"}, {"020202", "Renseanlegg Sør"}});
    addParameters(
        {{"TOT-P", "", "Totalfosfor"}, {"BOF5", "", "Biokjemisk oksygenforbruk"}, {"N", "", "Nitrogen i registeret"}});
    // The K2, K9 and blank-laboratory rows check that the list filters by laboratory; K9's row
    // lets a laboratory without a record still show its own mappings.
    addParams({{"K1", "U", "TOTP", "TOT-P", "1.5"},
               {"k1", "U", "KOF", "BOF5", "0"},  // laboratory differs in case only
               {"K1", "U", "SS", "N", "2"},      // a head-row code: the head row names it
               {"K1", "S", "SS", "Kadmium", "1"},
               {"K1", "S", "TOTP", "Tot-N", "1"},  // not a sludge target: no name
               {"K2", "U", "TOTP", "TOT-P", "1"},
               {"K9", "U", "XX", "BOF5", "1"},  // a laboratory without its record
               {"", "U", "YY", "BOF5", "1"}});
    // K2's supplier 100 shares K1's number, so a list that ignored the laboratory would show it
    // twice.
    addSuppliers({{"K1", "100", "010101"}, {"K1", "200", "020202"}, {"K2", "100", "010101"}});
    // The blank-owner row and K3's row with a blank supplier check that the place list keeps to
    // the laboratory's own rows.
    addPlaces({{"K1", "100", "01", "Innløp"},
               {"K1", "100", "02", "Utløp"},
               {"K1", "200", "01", "Kum"},
               {"K2", "100", "01", "Annen lab"},
               {"", "", "01", "Uten eier"},
               {"K3", "", "01", "Uten leverandør"}});
  }

  // Reads K1's (or another code's) record by key, overwrites its place source and writes it back;
  // a failed ASSERT here only leaves this helper, and the test carries on.
  void setPlaceSource(const std::string& lab, const std::string& source) {
    data::MapLab f;
    f.setName(data::fileName(data::FileId::MapLab));
    ASSERT_EQ(f.open(), 0);
    f.rec.LAB = lab;
    ASSERT_EQ(f.get(data::MapLab::MAPLABKEY), 0);
    f.rec.STEDKILDE = source;
    ASSERT_EQ(f.put(), 0);
    f.close();
  }
  // The window as the laboratories list calls it: the laboratory's record in the buffer, THR:LAB
  // and THR:PR_TYPE "U". A code without a record stands for one another station removed after
  // the list had read it: the buffer still names the tables.
  void start(const std::string& lab, bool waitForWindow = true) {
    // lab is copied into the lambda, so the procedure thread does not depend on the caller's
    // string.
    ASSERT_TRUE(ui::startProcedure([this, lab] {
      auto& t = data::thr();
      const data::UsedFiles used{data::FileId::MapLab};
      t.MapLab.rec.LAB = lab;
      // For a code without a record, such as "K9", the get fails and the buffer keeps that code,
      // so the directory fields are filled from the copied folder to let the tables open.
      if (t.MapLab.get(data::MapLab::MAPLABKEY) != 0) {
        t.MapLab.rec.DATADIRLAB = labDir;
        t.MapLab.rec.IMPORTFILE = labDir + "/RNX20.dbf";
      }
      // The global import file is set from the buffer, so it follows the laboratory being started.
      shell::editGlobals([&](shell::GlobalSettings& g) { g.IMPORTFILE = t.MapLab.rec.IMPORTFILE; });
      t.LAB = lab;
      t.PR_TYPE = "U";
      // -1 stays in place only if the window returns without setting a response, which the checks
      // on response would then show.
      t.ThreadResponse = -1;
      maintenance::LabSettingsBrowse();
      // response is atomic because the procedure thread writes it while the test thread reads it
      // after waitEnd.
      response = t.ThreadResponse;
    }));
    // Passing false lets a test answer the warnings shown before any window opens.
    if (waitForWindow) {
      ASSERT_TRUE(robot.window(kTitle));
    }
  }
  void close() {
    ASSERT_TRUE(robot.press("?BUTTON11"));
    // waitEnd returns once the procedure has ended, so response has been written before it is
    // checked.
    ASSERT_TRUE(robot.waitEnd());
    EXPECT_EQ(response, data::Response::Cancelled);
  }
  // Every cell of every row of a list box, lines joined by '|'.
  std::vector<Strings> cells(const std::string& equate) {
    std::vector<Strings> out;
    for (const auto& r : control(kTitle, equate).rows) {
      Strings row;
      for (std::string c : r.cells) {
        for (char& ch : c)
          if (ch == '\n') ch = '|';
        row.push_back(c);
      }
      out.push_back(row);
    }
    return out;
  }
  bool enabled(const std::string& equate) { return control(kTitle, equate).enabled; }

  std::string labDir;
  std::atomic<int> response{-1};
};

TEST_P(LabSettingsTest, ListsTheLaboratorysMappingsWithTheirNames) {
  start("K1");
  EXPECT_EQ(focus(kTitle), "?HJELP") << "the window opens with the focus on its first control";
  EXPECT_EQ(control(kTitle, "?MAP:LABNAVN").value, "Kelda Øst");
  // The lowercase "k1" row shows under K1, and rows sort by code: KOF, SS, TOTP. The factor column
  // uses a decimal comma and three places, so "1.5" shows as "1,500" and "2" as "2,000", while "0"
  // shows blank.
  EXPECT_EQ(cells("?LIST:2"),
            (std::vector<Strings>{{"KOF|Kjemisk oksygenforbruk", "BOF5|Biokjemisk oksygenforbruk", ""},
                                  {"SS|Suspendert stoff, tørrstoff", "N|Næringsstoffer:", "2,000"},
                                  {"TOTP|Total fosfor", "TOT-P|Totalfosfor", "1,500"}}));
  // K2's supplier 100 is absent; each supplier row shows its plant number and the plant's name.
  EXPECT_EQ(cells("?LIST:3"), (std::vector<Strings>{{"100|Østre Ålesund renseanlegg", "010101|Renseanlegg Nord"},
                                                    {"200|Æsøy kommune", "020202|Renseanlegg Sør"}}));
  // The place list follows the highlighted supplier; names by supplier and place code.
  EXPECT_EQ(cells("?LIST:4"), (std::vector<Strings>{{"Innløp", "01", "Innløp"}, {"Utløp", "02", "Utløp"}}));
  // Highlighting supplier 200 refills the place list with that supplier's places only.
  ASSERT_TRUE(robot.choose("?LIST:3", "200"));
  EXPECT_EQ(cells("?LIST:4"), (std::vector<Strings>{{"Kum", "01", "Kum ved ærfugl-skjær"}}));
  ASSERT_TRUE(robot.choose("?LIST:3", "100"));
  EXPECT_EQ(rows(kTitle, "?LIST:4"), (Strings{"Innløp", "Utløp"}));
  // A resize re-reads all three lists: mappings another station added show.
  addPlaces({{"K1", "100", "03", "Slam"}});
  addParams({{"K1", "U", "AAA", "BOF5", "1"}});
  addSuppliers({{"K1", "050", "010101"}});
  ASSERT_TRUE(robot.resize(700, 500));
  ASSERT_TRUE(robot.settle());
  // AAA sorts before KOF, and 050 before 100; the new place 03 follows 02.
  EXPECT_EQ(rows(kTitle, "?LIST:2"), (Strings{"AAA", "KOF", "SS", "TOTP"}));
  EXPECT_EQ(rows(kTitle, "?LIST:3"), (Strings{"050", "100", "200"}));
  EXPECT_EQ(rows(kTitle, "?LIST:4"), (Strings{"Innløp", "Utløp", "Slam"}));
  close();
}

TEST_P(LabSettingsTest, PlaceNamesComeFromTheMaterialWhenThePlaceSourceIsNotSted) {
  setPlaceSource("K1", "Materiale");
  addPlaces({{"K1", "100", "RENS", "Renset"}});
  start("K1");
  // With another place source the third column is no longer the place-code name: codes 01 and 02
  // show blank, and RENS shows Utløp.
  EXPECT_EQ(cells("?LIST:4"),
            (std::vector<Strings>{{"Innløp", "01", ""}, {"Utløp", "02", ""}, {"Renset", "RENS", "Utløp"}}));
  close();
}

TEST_P(LabSettingsTest, SampleTypeSwitchesTheMappingsAndTheirTargetNames) {
  start("K1");
  ASSERT_TRUE(robot.choose("?LIST:2", "TOTP"));
  ASSERT_TRUE(robot.choose("?THR:PR_TYPE", "Slamkontroll"));
  // The selection index counts from 1, so 1 is the top row of the sludge type even though TOTP was
  // highlighted before.
  EXPECT_EQ(control(kTitle, "?LIST:2").selected, 1) << "the other type's rows start at the top";
  EXPECT_EQ(cells("?LIST:2"), (std::vector<Strings>{{"SS|Suspendert stoff, tørrstoff", "Kadmium|Måleverdi Cd", "1,000"},
                                                    {"TOTP|Total fosfor", "Tot-N|", "1,000"}}));
  ASSERT_TRUE(robot.key("?LIST:2", "S"));  // every row has the type: the locator steps down
  EXPECT_EQ(control(kTitle, "?LIST:2").selected, 2);
  // Switching back to "U" restores that type's rows and their target names.
  ASSERT_TRUE(robot.choose("?THR:PR_TYPE", "Utslipskontroll"));
  EXPECT_EQ(rows(kTitle, "?LIST:2"), (Strings{"KOF", "SS", "TOTP"}));
  EXPECT_EQ(cells("?LIST:2")[0][1], "BOF5|Biokjemisk oksygenforbruk");
  close();
}

TEST_P(LabSettingsTest, RefusedWhenTheLaboratoryTablesCannotBeOpened) {
  // Another window holds the tables; then a laboratory whose folder has no tables.
  data::lab::LabTablesHolder other;
  {
    data::thr().MapLab.rec.DATADIRLAB = labDir;
    // 1 is the value OpenLabTables returns when it has opened the tables; the other holder now
    // keeps them open.
    ASSERT_EQ(data::lab::OpenLabTables(other, labDir, labDir + "/RNX20.dbf"), 1);
  }
  // The window is refused before it shows, so start does not wait for its title.
  start("K1", false);
  ASSERT_TRUE(robot.answer("Advarsel", "Ok"));
  ASSERT_TRUE(robot.answer("", "Ok"));
  ASSERT_TRUE(robot.waitEnd());
  // A refusal leaves the response at None, not Cancelled as a normal close gives.
  EXPECT_EQ(response, data::Response::None);
  EXPECT_FALSE(windowOpen(kTitle));
  EXPECT_TRUE(transcriptHas("Feil ved åpning av importfiler!|Sjekk at importkatalog er korrekt angitt!"));
  EXPECT_TRUE(data::lab::labTables().RNX51.isOpen()) << "the holder keeps its tables";
  data::lab::CloseLabTables(other);

  // Second case: the tables are free, but RNX60 is gone, so opening stops there.
  fs::remove(fs::path(labDir) / "RNX60.dbf");
  start("K1", false);
  ASSERT_TRUE(robot.answer("Advarsel", "Ok"));
  ASSERT_TRUE(robot.answer("", "Ok"));
  ASSERT_TRUE(robot.waitEnd());
  EXPECT_EQ(response, data::Response::None);
  EXPECT_TRUE(transcriptHas("Kan ikke indeksere: " + labDir + "/RNX60.dbf"));
  // The attempt released the tables it had opened before RNX60: they open again at once.
  fs::copy(fs::path(LAB2SIV_FIXTURES) / "lab" / "RNX60.dbf", fs::path(labDir) / "RNX60.dbf");
  // Opening succeeds at once only because the failed attempt released the tables it had already
  // opened.
  data::lab::LabTablesHolder after;
  EXPECT_EQ(data::lab::OpenLabTables(after, labDir, labDir + "/RNX20.dbf"), 1);
  data::lab::CloseLabTables(after);
}

TEST_P(LabSettingsTest, NewSupplierMappingIsPrimedAndItsPlaceListFollows) {
  std::vector<std::string> seen;
  registerProcedure("LeverForm", [&] {
    auto& t = data::thr();
    seen.push_back(std::to_string(t.ThreadRequest) + ":" + t.MapLever.rec.LAB.str());
    t.ThreadRequest = data::Request::None;
    t.MapLever.rec.LEVERAND = "150";
    t.MapLever.rec.ANLEGGSNR = "020202";
    t.ThreadResponse = t.MapLever.add() == 0 ? data::Response::Completed : data::Response::Cancelled;
  });
  std::string placePrimed;
  registerProcedure("StedForm", [&] {
    auto& t = data::thr();
    placePrimed = t.MapSted.rec.LAB.str() + "/" + t.MapSted.rec.LEVERAND.str();
    t.ThreadResponse = data::Response::Cancelled;
  });
  start("K1");
  // Switches to the tab that holds the supplier and place lists before their buttons are pressed.
  ASSERT_TRUE(robot.choose("?SHEET1", " &Anlegg"));
  ASSERT_TRUE(robot.press("?INSERT:3"));
  EXPECT_EQ(seen, (Strings{"1:K1"}));
  EXPECT_EQ(rows(kTitle, "?LIST:3"), (Strings{"100", "150", "200"}));
  // 150 sorts between 100 and 200, so the new row is second.
  EXPECT_EQ(control(kTitle, "?LIST:3").selected, 2) << "the new row is highlighted";
  EXPECT_TRUE(rows(kTitle, "?LIST:4").empty()) << "the place list follows the new supplier";
  ASSERT_TRUE(robot.press("?INSERT:4"));
  // The place form is primed with the laboratory and the highlighted supplier, here the newly
  // added 150.
  EXPECT_EQ(placePrimed, "K1/150");
  close();
}

TEST_P(LabSettingsTest, MappingsNeverGoWithoutAnOwner) {
  int placeForms = 0;
  registerProcedure("StedForm", [&] {
    ++placeForms;
    data::thr().ThreadResponse = data::Response::Cancelled;
  });
  std::string primed;
  registerProcedure("ParamForm", [&] {
    primed = data::thr().MapParam.rec.LAB.str();
    data::thr().ThreadResponse = data::Response::Cancelled;
  });
  // A laboratory without suppliers: no place mapping can be added, none of another owner shows.
  start("K3");
  EXPECT_TRUE(rows(kTitle, "?LIST:3").empty());
  EXPECT_FALSE(enabled("?CHANGE:3"));
  EXPECT_FALSE(enabled("?DELETE:3"));
  // K3's own place row with a blank supplier shows; the blank-owner row does not.
  EXPECT_EQ(rows(kTitle, "?LIST:4"), (Strings{"Uten leverandør"})) << "its own mappings, not the blank owner's";
  EXPECT_FALSE(enabled("?INSERT:4"));
  // The Insert key and the popup menu are tried as well, since they lead to the same insert action
  // as the button.
  ASSERT_TRUE(robot.key("?LIST:4", "Insert"));
  ASSERT_TRUE(robot.key("?LIST:4", "Apps"));
  ASSERT_TRUE(robot.popup(0));
  EXPECT_TRUE(transcriptHas("\"~&Ny|&Endre|&Slette\""));
  EXPECT_EQ(placeForms, 0) << "the Insert key opened no place form";
  close();

  // A laboratory whose record has gone: its own parameter mappings, primed with its code.
  start("K9");
  // With no record the name field stays empty, while the list still shows K9's own row, XX.
  EXPECT_EQ(control(kTitle, "?MAP:LABNAVN").value, "");
  EXPECT_EQ(rows(kTitle, "?LIST:2"), (Strings{"XX"}));
  ASSERT_TRUE(robot.press("?INSERT:2"));
  EXPECT_EQ(primed, "K9");
  close();
}

TEST_P(LabSettingsTest, ButtonsRereadAllThreeRowsAndARemovedRowDoesNotCome) {
  std::string buffers;
  registerProcedure("LeverForm", [&] {
    auto& t = data::thr();
    buffers = t.MapParam.rec.PARAMLAB.str() + "/" + t.MapLever.rec.LEVERAND.str() + "/" + t.MapSted.rec.STEDSIV.str();
    t.ThreadResponse = data::Response::Cancelled;
  });
  start("K1");
  // Highlighting 200 leaves Kum as the highlighted place.
  ASSERT_TRUE(robot.choose("?LIST:3", "200"));
  {
    // Another connection removes the highlighted supplier mapping.
    data::MapLever f;
    f.setName(data::fileName(data::FileId::MapLever));
    ASSERT_EQ(f.open(), 0);
    f.rec.LAB = "K1";
    f.rec.LEVERAND = "200";
    ASSERT_EQ(f.get(data::MapLever::MAPLEVERKEY), 0);
    ASSERT_EQ(f.remove(), 0);
    f.close();
  }
  ASSERT_TRUE(robot.press("?CHANGE:3"));
  // Each list's buffer keeps its highlighted row: KOF for parameters, the just-removed 200 for
  // suppliers and Kum for places.
  EXPECT_EQ(buffers, "KOF/200/Kum") << "each list's buffer holds its highlighted row";
  // After the form returns the lists are read again, so 200 is gone and the place list follows
  // supplier 100.
  EXPECT_EQ(rows(kTitle, "?LIST:3"), (Strings{"100"})) << "the removed row has gone after the form";
  EXPECT_EQ(rows(kTitle, "?LIST:4"), (Strings{"Innløp", "Utløp"}));
  close();
}

TEST_P(LabSettingsTest, PrintRunsTheReportAndShowsWhatChangedMeanwhile) {
  std::string reportLab;
  registerProcedure("ParamReport", [&] {
    reportLab = data::thr().LAB.str();
    // This row is added while the report runs; the list must show it once the report returns.
    addParams({{"K1", "U", "AAA", "BOF5", "1"}});  // changed while the report ran
  });
  start("K1");
  ASSERT_TRUE(robot.press("?UTSKRIFTBUTTON"));
  EXPECT_EQ(reportLab, "K1");
  EXPECT_EQ(rows(kTitle, "?LIST:2"), (Strings{"AAA", "KOF", "SS", "TOTP"}));
  close();
}

// The supplier-mapping form itself, called from the settings window: what it writes shows in the
// supplier list, and the place list follows the supplier through the cascades.
TEST_P(LabSettingsTest, SupplierFormChangesShowWithTheirPlaces) {
  registerProcedure("LeverForm", maintenance::LeverForm);
  constexpr const char* kForm = "Mapping leverandørnummer/anleggsnummer";
  start("K1");
  ASSERT_TRUE(robot.press("?CHANGE:3"));
  ASSERT_TRUE(robot.window(kForm));
  // Renumbering 100 to 150 carries its places Innløp and Utløp along to 150.
  ASSERT_TRUE(robot.type("?M_L:LEVERAND", "150"));
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(robot.waitClosed(kForm));
  ASSERT_TRUE(robot.window(kTitle));
  EXPECT_EQ(rows(kTitle, "?LIST:3"), (Strings{"150", "200"}));
  EXPECT_EQ(rows(kTitle, "?LIST:4"), (Strings{"Innløp", "Utløp"})) << "the places went with the number";

  ASSERT_TRUE(robot.press("?INSERT:3"));  // a number the laboratory maps already
  ASSERT_TRUE(robot.window(kForm));
  ASSERT_TRUE(robot.type("?M_L:LEVERAND", "200"));
  ASSERT_TRUE(robot.type("?M_L:ANLEGGSNR", "010101"));
  ASSERT_TRUE(robot.press("?OK"));
  // 200 is already mapped for K1, so the add fails with a duplicate key, and the form stays open
  // after the message.
  ASSERT_TRUE(robot.answer("Duplicate Key Error", "Ok"));
  ASSERT_TRUE(robot.window(kForm));
  ASSERT_TRUE(robot.type("?M_L:LEVERAND", "300"));
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(robot.waitClosed(kForm));
  ASSERT_TRUE(robot.window(kTitle));
  EXPECT_EQ(rows(kTitle, "?LIST:3"), (Strings{"150", "200", "300"}));
  EXPECT_TRUE(rows(kTitle, "?LIST:4").empty()) << "the new supplier has no places yet";

  ASSERT_TRUE(robot.choose("?LIST:3", "150"));
  // Deleting 150 removes its places too; the list moves to 200, whose place is Kum.
  ASSERT_TRUE(robot.press("?DELETE:3"));
  ASSERT_TRUE(robot.window(kForm));
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(robot.waitClosed(kForm));
  ASSERT_TRUE(robot.window(kTitle));
  EXPECT_EQ(rows(kTitle, "?LIST:3"), (Strings{"200", "300"}));
  EXPECT_EQ(rows(kTitle, "?LIST:4"), (Strings{"Kum"})) << "the next supplier's places";
  close();
  data::MapSted f;
  f.setName(data::fileName(data::FileId::MapSted));
  ASSERT_EQ(f.open(), 0);
  f.rec.LAB = "K1";
  f.rec.LEVERAND = "150";
  // Positioned at K1/150, the next row is either past the end or belongs to another supplier, so
  // none of 150's places remain.
  ASSERT_EQ(f.setFrom(data::MapSted::MAPSTEDKEY), 0);
  EXPECT_TRUE(f.next() != 0 || !(f.rec.LEVERAND == text::Str<6>("150"))) << "the deleted supplier's places are gone";
  f.close();
}

// Every test runs once for each window backend.
INSTANTIATE_TEST_SUITE_P(Backends, LabSettingsTest, ::testing::ValuesIn(l2stest::windowBackends()),
                         l2stest::backendName);

}  // namespace
