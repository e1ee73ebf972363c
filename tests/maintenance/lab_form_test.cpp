// The laboratory form as a user meets it from "Tabell laboratorier": add, change and delete a
// laboratory, its mappings following; duplicates, refusals, retries, another station's change
// and the question on closing a changed record.
#include "maintenance/forms/lab_form.h"

#include "data/use_counters.h"
#include "maintenance/lists/lab_browse.h"
#include "mapping_fixture.h"
#include "shell/global_settings.h"

namespace {

using data::FileId;
using l2stest::FormHarness;
// Window titles the robot waits for: the list and the form it opens.
constexpr const char* kList = "Tabell laboratorier";
constexpr const char* kForm = "Skjema laboratorium";

// Each test starts with the laboratory list open over the tree that addTree seeds, the real
// LabForm registered, and `before` holding the seeded files.
class LabFormTest : public FormHarness {
 protected:
  LabFormTest() : FormHarness(kList, kForm) {}
  void SetUp() override {
    FormHarness::SetUp();
    // The tree is added before the snapshot so that `before` reflects the seeded files.
    addTree();
    before = snapshot();
    // Registered before the list starts, so the list's buttons open the real form.
    registerProcedure("LabForm", maintenance::LabForm);
    ASSERT_TRUE(ui::startProcedure([] { maintenance::LabBrowse(); }));
    ASSERT_TRUE(robot.window(kList));
  }
  std::string labName(const std::string& code) {
    // A missing row gives "(none)", which keeps a missing laboratory apart from one stored with an
    // empty name, as NY at the end of the duplicate test is.
    const auto rows = testing_util::peek(path(FileId::MapLab), "SELECT LABNAVN FROM MapLab WHERE LAB = '" + code + "'");
    return rows.empty() ? "(none)" : rows[0][0];
  }

  std::vector<std::string> before;
};

// The insert form shows DATOVALG and STEDKILDE already chosen. Choosing Material replaces
// STEDKILDE, while DATOVALG keeps its primed value all the way into the stored row.
TEST_P(LabFormTest, ANewLaboratoryIsAddedWithThePrimedChoicesAndListed) {
  open("?INSERT");
  EXPECT_EQ(value("?ACTIONMESSAGE"), "Ny post vil bli lagret");
  EXPECT_EQ(value("?MAP:DATOVALG"), "Tattdato");
  EXPECT_EQ(value("?MAP:STEDKILDE"), "Sted");
  ASSERT_TRUE(robot.type("?MAP:LAB", "KL01"));
  ASSERT_TRUE(robot.type("?MAP:LABNAVN", "Kjemisk lab"));
  ASSERT_TRUE(robot.choose("?MAP:STEDKILDE", "Material"));
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(robot.waitClosed(kForm));
  ASSERT_TRUE(robot.window(kList));
  EXPECT_EQ(highlighted(kList), "KL01");
  EXPECT_EQ(
      testing_util::peek(path(FileId::MapLab), "SELECT LABNAVN, STEDKILDE, DATOVALG FROM MapLab WHERE LAB = 'KL01'"),
      (testing_util::Rows{{"Kjemisk lab", "Material", "Tattdato"}}));
}

TEST_P(LabFormTest, ANewCodeTakesTheMappingsAlongAndDeleteTakesThemAway) {
  open("?CHANGE", "FJL");
  EXPECT_EQ(value("?ACTIONMESSAGE"), "Posten vil bli endret");
  ASSERT_TRUE(robot.type("?MAP:LAB", "B"));
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(robot.waitClosed(kForm));
  ASSERT_TRUE(robot.window(kList));
  EXPECT_EQ(highlighted(kList), "B");
  const auto now = snapshot();
  // Lines under both spellings of the old code are removed from `before`, so mappings stored under
  // "fjl" must also have moved to B.
  EXPECT_EQ(without(now, {" B "}), without(before, {" FJL ", " fjl "})) << "the neighbours stay";
  EXPECT_EQ(without(now, {" A ", " ZZ "}).size(), without(before, {" A ", " ZZ "}).size());

  // Deleting B afterwards must bring the files to the seeded tree minus every FJL and fjl line.
  open("?DELETE", "B");
  EXPECT_EQ(value("?ACTIONMESSAGE"), "Tast Ok for å slette");
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(robot.waitClosed(kForm));
  ASSERT_TRUE(robot.window(kList));
  EXPECT_EQ(rows(kList), (std::vector<std::string>{"A", "ZZ"}));
  EXPECT_EQ(snapshot(), without(before, {" FJL ", " fjl "}));
}

// OK is drawn as the default button: Enter in a field stores the record, and deletes it when the
// form says "Tast Ok for å slette".
TEST_P(LabFormTest, EnterInAFieldPressesOk) {
  open("?INSERT");
  ASSERT_TRUE(robot.type("?MAP:LAB", "KL01"));
  ASSERT_TRUE(robot.type("?MAP:LABNAVN", "Kjemisk lab"));
  // Enter is pressed in the name field, not on the OK button.
  ASSERT_TRUE(robot.key("?MAP:LABNAVN", "Enter"));
  ASSERT_TRUE(robot.waitClosed(kForm));
  ASSERT_TRUE(robot.window(kList));
  EXPECT_EQ(labName("KL01"), "Kjemisk lab");

  open("?DELETE", "KL01");
  EXPECT_EQ(value("?ACTIONMESSAGE"), "Tast Ok for å slette");
  ASSERT_TRUE(robot.key("?MAP:LABNAVN", "Enter"));
  ASSERT_TRUE(robot.waitClosed(kForm));
  ASSERT_TRUE(robot.window(kList));
  EXPECT_EQ(labName("KL01"), "(none)");
  // The add followed by the delete leaves every file exactly as seeded.
  EXPECT_EQ(snapshot(), before);
}

TEST_P(LabFormTest, AFailedAddKeepsTheFormOpenAndADuplicateNamesTheKey) {
  open("?INSERT");
  // "fjl" collides with a laboratory already in the seeded tree, so the add fails as a duplicate.
  ASSERT_TRUE(robot.type("?MAP:LAB", "fjl"));
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(robot.answer("Duplicate Key Error", "Ok"));
  EXPECT_TRUE(transcriptHas("Adding this record creates a duplicate entry for the key:Nøkkel på laboratorium"));
  ASSERT_TRUE(robot.window(kForm));
  EXPECT_EQ(focus(kForm), "?MAP:LAB");
  // Any other failure of the add: kind 14, the form stays for another try.
  testing_util::peek(path(FileId::MapLab),
                     "CREATE TRIGGER inject BEFORE INSERT ON MapLab BEGIN SELECT RAISE(ABORT, 'injected'); END");
  ASSERT_TRUE(robot.type("?MAP:LAB", "NY"));
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(robot.answer("Record Insert Error", "Ok"));
  ASSERT_TRUE(robot.window(kForm));
  EXPECT_EQ(focus(kForm), "?MAP:LAB");
  testing_util::peek(path(FileId::MapLab), "DROP TRIGGER inject");
  // OK is pressed again without retyping, so the form must still hold "NY" from the failed
  // attempt.
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(robot.waitClosed(kForm));
  // The empty string, rather than "(none)", shows that NY was stored with no name.
  EXPECT_EQ(labName("NY"), "");
}

TEST_P(LabFormTest, ABlankCodeIsRefusedAtOk) {
  open("?INSERT");
  ASSERT_TRUE(robot.type("?MAP:LABNAVN", "Uten kode"));
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(robot.answer("Advarsel", "Ok"));
  ASSERT_TRUE(robot.window(kForm));
  EXPECT_EQ(focus(kForm), "?MAP:LAB");
  EXPECT_EQ(snapshot(), before);
  ASSERT_TRUE(robot.close());
  // The typed name counts as a change, so closing asks. No discards it.
  ASSERT_TRUE(robot.answer("Update Cancelled", "No"));
  ASSERT_TRUE(robot.waitClosed(kForm));
}

// The files hold Windows-1252: a character beyond it is refused by name, never stored as '?'.
TEST_P(LabFormTest, TextTheFileCannotHoldIsRefusedAtOkNamingTheField) {
  struct Case {
    const char* field;
    const char* typed;
    const char* message;
    const char* mended;
  } const cases[] = {
      {"?MAP:LABNAVN", "Analyse 漢字 AS", "Lab.navn har tegn som ikke kan lagres: 漢字", "Analyse Æ – 5 €"},
      {"?MAP:LAB", "😀", "Lab.kode har tegn som ikke kan lagres: 😀", "FJL"},
      {"?MAP:DATADIRLAB", "/data/lab-Čech", "Katalog datafiler Lab har tegn som ikke kan lagres: Č", "/data/lab-Cech"},
  };
  // Each case reopens FJL. After a mended value is stored, `before` is taken again, so the next
  // case's "nothing written" check compares against the mended state.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    open("?CHANGE", "FJL");
    ASSERT_TRUE(robot.type(c.field, c.typed));
    ASSERT_TRUE(robot.press("?OK"));
    ASSERT_TRUE(robot.answer("Advarsel", "Ok"));
    // The message names only the characters the file cannot hold: "Analyse 漢字 AS" is reported as
    // "漢字".
    EXPECT_TRUE(transcriptHas("\"" + std::string(c.message) + "\""));
    ASSERT_TRUE(robot.window(kForm));
    EXPECT_EQ(focus(kForm), c.field);
    EXPECT_EQ(value(c.field), c.typed) << "the typed text stays to be mended";
    EXPECT_EQ(snapshot(), before);
    ASSERT_TRUE(robot.type(c.field, c.mended));
    ASSERT_TRUE(robot.press("?OK"));
    ASSERT_TRUE(robot.waitClosed(kForm));
    ASSERT_TRUE(robot.window(kList));
    before = snapshot();
  }
  // The LAB case mended the code back to FJL, so the row is still found under it and carries the
  // name and directory mended in the other two cases.
  EXPECT_EQ(testing_util::peek(path(FileId::MapLab), "SELECT LABNAVN, DATADIRLAB FROM MapLab WHERE LAB = 'FJL'"),
            (testing_util::Rows{{"Analyse Æ – 5 €", "/data/lab-Cech"}}));
}

// A path the dialog hands back is refused before it reaches the field; closing over a refused
// entry asks whether to save, and saving refuses it again.
TEST_P(LabFormTest, AChosenPathTheFileCannotHoldIsRefusedAndClosingAsks) {
  open("?CHANGE", "FJL");
  // Kept so that the refusal can be shown to leave the field as it was.
  const std::string shown = value("?MAP:DATADIRLAB");
  ASSERT_TRUE(robot.press("?LOOKUP"));
  ASSERT_TRUE(robot.file("/data/lab-Čech"));
  ASSERT_TRUE(robot.answer("Advarsel", "Ok"));
  // The message is followed, after a '|', by the whole refused path.
  EXPECT_TRUE(transcriptHas("Katalog datafiler Lab har tegn som ikke kan lagres: Č|/data/lab-Čech"));
  EXPECT_EQ(value("?MAP:DATADIRLAB"), shown);
  EXPECT_EQ(focus(kForm), "?MAP:DATADIRLAB");
  ASSERT_TRUE(robot.press("?LOOKUP:2"));
  ASSERT_TRUE(robot.file("/data/RNX20-😀.DBF"));
  ASSERT_TRUE(robot.answer("Advarsel", "Ok"));
  EXPECT_TRUE(transcriptHas("Importfile har tegn som ikke kan lagres: 😀|/data/RNX20-😀.DBF"));
  EXPECT_EQ(value("?MAP:IMPORTFILE"), "");

  ASSERT_TRUE(robot.type("?MAP:LABNAVN", "Analyse 漢字 AS"));
  ASSERT_TRUE(robot.close());
  // Yes tries to save the name, which the form refuses again, with focus put back on that field.
  ASSERT_TRUE(robot.answer("Update Cancelled", "Yes"));
  ASSERT_TRUE(robot.answer("Advarsel", "Ok"));
  ASSERT_TRUE(robot.window(kForm));
  EXPECT_EQ(focus(kForm), "?MAP:LABNAVN");
  ASSERT_TRUE(robot.close());
  ASSERT_TRUE(robot.answer("Update Cancelled", "No"));
  ASSERT_TRUE(robot.waitClosed(kForm));
  EXPECT_EQ(snapshot(), before);
  // The refused import path never reaches the global IMPORTFILE either.
  EXPECT_EQ(shell::globals().IMPORTFILE.str().find("😀"), std::string::npos);
}

TEST_P(LabFormTest, ClosingAChangedRecordAsksWhetherToSaveIt) {
  struct Case {
    const char* answer;
    bool stays;
    std::string stored;  // the name stored afterwards
  };
  // Cancel keeps the form open with nothing stored, No closes it discarding "Nytt", and Yes stores
  // it.
  const Case cases[] = {{"Cancel", true, "Fjell lab"}, {"No", false, "Fjell lab"}, {"Yes", false, "Nytt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    open("?CHANGE", "FJL");
    ASSERT_TRUE(robot.type("?MAP:LABNAVN", "Nytt"));
    ASSERT_TRUE(robot.press("?CANCEL"));
    ASSERT_TRUE(robot.answer("Update Cancelled", c.answer));
    if (c.stays) {
      ASSERT_TRUE(robot.window(kForm));
      // After Cancel the focus returns to the code field.
      EXPECT_EQ(focus(kForm), "?MAP:LAB");
      ASSERT_TRUE(robot.close());
      ASSERT_TRUE(robot.answer("Update Cancelled", "No"));
    }
    ASSERT_TRUE(robot.waitClosed(kForm));
    ASSERT_TRUE(robot.window(kList));
    EXPECT_EQ(labName("FJL"), c.stored);
  }
  // A new laboratory counts as changed from the start (its place source is primed after the copy).
  open("?INSERT");
  ASSERT_TRUE(robot.press("?CANCEL"));
  ASSERT_TRUE(robot.answer("Update Cancelled", "No"));
  ASSERT_TRUE(robot.waitClosed(kForm));
}

TEST_P(LabFormTest, AnUnchangedRecordIsAnsweredWithoutAWrite) {
  open("?CHANGE", "FJL");
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(robot.waitClosed(kForm));
  // OK on an untouched record must leave every row's _REV at 0, as seeded.
  EXPECT_EQ(testing_util::peek(path(FileId::MapLab), "SELECT MAX(_REV) FROM MapLab"), testing_util::Rows{{"0"}});
}

TEST_P(LabFormTest, AnotherStationsChangeIsShownTheDittoKeyRecallsTheUsersValueAndASecondOkStoresIt) {
  open("?CHANGE", "FJL");
  // Raising _REV by hand while the form is open makes the stored record newer than the one the
  // form read.
  testing_util::peek(path(FileId::MapLab), "UPDATE MapLab SET LABNAVN = 'Annen', _REV = _REV + 1 WHERE LAB = 'FJL'");
  ASSERT_TRUE(robot.type("?MAP:LABNAVN", "Min"));
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(robot.answer("Record Was Not Updated", "Ok"));
  ASSERT_TRUE(robot.window(kForm));
  // The form reloads the record and shows the other station's name.
  EXPECT_EQ(value("?MAP:LABNAVN"), "Annen");
  ASSERT_TRUE(robot.key("?MAP:LABNAVN", "Ctrl+'"));
  // Ctrl+' brings back the user's own value over the reloaded one.
  EXPECT_EQ(value("?MAP:LABNAVN"), "Min");
  // This second OK stores the user's value over the reloaded record.
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(robot.waitClosed(kForm));
  EXPECT_EQ(labName("FJL"), "Min");
}

// Another station deleted the laboratory after the list showed it, or after the form opened:
// OK ends as not found, a retry finds nothing either, and No closes the form. The record the
// list read last (ZZ) is never taken in its place.
TEST_P(LabFormTest, ARecordGoneSinceItWasListedOrOpenedIsNotFoundAndNoClosesTheForm) {
  struct Case {
    const char* what;
    const char* button;
    bool goneBeforeOpening;
    const char* warning;
  };
  const Case cases[] = {
      {"change, gone under the form", "?CHANGE", false, "Update Operation Error"},
      {"delete, gone under the form", "?DELETE", false, "Delete Operation Error"},
      {"change, gone under the list", "?CHANGE", true, "Update Operation Error"},
      {"delete, gone under the list", "?DELETE", true, "Delete Operation Error"},
  };
  const auto deleteFjl = [this] { testing_util::peek(path(FileId::MapLab), "DELETE FROM MapLab WHERE LAB = 'FJL'"); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // In the first branch FJL goes after the list highlighted it, and open(c.button) acts on the
    // highlight. In the second it goes after the form was opened on it.
    if (c.goneBeforeOpening) {
      ASSERT_TRUE(robot.choose("?LIST", "FJL"));
      deleteFjl();
      open(c.button);
    } else {
      open(c.button, "FJL");
      deleteFjl();
    }
    EXPECT_EQ(value("?MAP:LAB"), "FJL");
    // The character after '?' tells ?CHANGE from ?DELETE. Only a change needs an edit before OK.
    if (c.button[1] == 'C') {
      ASSERT_TRUE(robot.type("?MAP:LABNAVN", "Min"));
    }
    ASSERT_TRUE(robot.press("?OK"));
    ASSERT_TRUE(robot.answer(c.warning, "Ok")) << transcript.text();
    // Yes retries, which fails the same way. The No that follows closes the form.
    ASSERT_TRUE(robot.answer("Record Update Error", "Yes"));
    ASSERT_TRUE(robot.answer(c.warning, "Ok")) << transcript.text();
    ASSERT_TRUE(robot.answer("Record Update Error", "No"));
    ASSERT_TRUE(robot.waitClosed(kForm));
    ASSERT_TRUE(robot.window(kList));
    EXPECT_FALSE(transcriptHas("changed by another station")) << transcript.text();
    // Only FJL's MapLab line is gone, so no other laboratory, ZZ included, was written in its
    // place.
    EXPECT_EQ(snapshot(), without(before, {"MapLab: FJL "}));
    // FJL back, and the list opened afresh to show it.
    addLabs({{"FJL", "Fjell lab"}});
    ASSERT_TRUE(robot.press("?CLOSE"));
    ASSERT_TRUE(robot.waitEnd());
    ASSERT_TRUE(ui::startProcedure([] { maintenance::LabBrowse(); }));
    ASSERT_TRUE(robot.window(kList));
  }
}

// Another tool deleted the laboratory shown in the form and inserted a new one, which SQLite
// gave the same row (ZZ was the last row), with ZZ's mappings moved to it: OK finds the shown
// laboratory gone, and the new one and its mappings stay as the tool left them.
TEST_P(LabFormTest, ALaboratoryAnotherToolReplacedInItsRowIsNotFoundAndTheNewOneIsLeftAlone) {
  struct Case {
    const char* button;
    const char* warning;
  };
  const Case cases[] = {{"?CHANGE", "Update Operation Error"}, {"?DELETE", "Delete Operation Error"}};
  const auto rowid = [&](const std::string& lab) {
    const auto r = testing_util::peek(path(FileId::MapLab), "SELECT rowid FROM MapLab WHERE LAB = '" + lab + "'");
    return r.empty() ? std::string("-") : r[0][0];
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    open(c.button, "ZZ");
    // Taken after the form has opened, so this is the row the form read ZZ from.
    const std::string row = rowid("ZZ");
    ASSERT_TRUE(testing_util::poke(path(FileId::MapLab),
                                   "DELETE FROM MapLab WHERE LAB = 'ZZ';"
                                   "INSERT INTO MapLab (LAB, LABNAVN) VALUES ('NY', 'Ny lab')"));
    ASSERT_EQ(rowid("NY"), row) << "the tool's new laboratory takes the deleted one's row";
    // ZZ's mappings in MapLever, MapParam and MapSted are moved to NY, so the reused row carries a
    // complete laboratory.
    for (auto [id, label] : {std::pair{FileId::MapLever, "MapLever"}, std::pair{FileId::MapParam, "MapParam"},
                             std::pair{FileId::MapSted, "MapSted"}})
      ASSERT_TRUE(testing_util::poke(path(id), std::string("UPDATE ") + label + " SET LAB = 'NY' WHERE LAB = 'ZZ'"));
    const auto replaced = snapshot();
    // Marks where this case's transcript begins, so the search below looks only at text added by
    // this OK.
    const std::string earlier = transcript.text();
    if (c.button[1] == 'C') {
      ASSERT_TRUE(robot.type("?MAP:LABNAVN", "Min"));
    }
    ASSERT_TRUE(robot.press("?OK"));
    ASSERT_TRUE(robot.answer(c.warning, "Ok")) << transcript.text();
    EXPECT_NE(transcript.text().find("Record Not Found", earlier.size()), std::string::npos) << transcript.text();
    ASSERT_TRUE(robot.answer("Record Update Error", "No"));
    ASSERT_TRUE(robot.waitClosed(kForm));
    ASSERT_TRUE(robot.window(kList));
    // Declining the retry must leave NY and its mappings exactly as the tool left them.
    EXPECT_EQ(snapshot(), replaced);
    ASSERT_TRUE(robot.press("?CLOSE"));
    ASSERT_TRUE(robot.waitEnd());
    // The tree is restored so that the next case finds ZZ again.
    resetTree();
    ASSERT_TRUE(ui::startProcedure([] { maintenance::LabBrowse(); }));
    ASSERT_TRUE(robot.window(kList));
  }
}

// A mapping of the laboratory refuses to be rewritten or deleted once; the user tries again.
TEST_P(LabFormTest, AFailedSaveOffersToTryAgainAndTheRetryCarriesTheCascade) {
  struct Case {
    const char* event;
    const char* button;
    const char* warning;
    std::function<void()> edit;
    std::vector<std::string> after;
  };
  // c.after is built from `before` when the array is made, before either case runs, so both cases
  // expect the seeded tree minus its FJL and fjl lines.
  const Case cases[] = {
      {"UPDATE", "?CHANGE", "Update Operation Error", [this] { ASSERT_TRUE(robot.type("?MAP:LAB", "B")); },
       without(before, {" FJL ", " fjl "})},
      {"DELETE", "?DELETE", "Delete Operation Error", [] {}, without(before, {" FJL ", " fjl "})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    // The trigger aborts the given statement on MapSted rows whose old LEVERAND is '200', so one
    // mapping blocks the cascade.
    testing_util::peek(path(FileId::MapSted), std::string("CREATE TRIGGER inject BEFORE ") + c.event +
                                                  " ON MapSted WHEN old.LEVERAND = '200' BEGIN SELECT "
                                                  "RAISE(ABORT, 'injected'); END");
    // The DELETE case opens B, the code that the UPDATE case gave FJL, so the cases must run in
    // this order.
    open(c.button, std::string(c.event) == "UPDATE" ? "FJL" : "B");
    c.edit();
    ASSERT_TRUE(robot.press("?OK"));
    ASSERT_TRUE(robot.answer(c.warning, "Ok"));
    ASSERT_TRUE(robot.answer("Record Update Error", "Cancel"));
    ASSERT_TRUE(robot.window(kForm));
    EXPECT_EQ(focus(kForm), "?MAP:LAB");
    // After Cancel nothing is changed in any file, the laboratory record included.
    EXPECT_EQ(snapshot(), before);
    ASSERT_TRUE(robot.press("?OK"));
    ASSERT_TRUE(robot.answer(c.warning, "Ok"));
    // The trigger is dropped before answering Yes, so the retry succeeds.
    testing_util::peek(path(FileId::MapSted), "DROP TRIGGER inject");
    ASSERT_TRUE(robot.answer("Record Update Error", "Yes"));
    ASSERT_TRUE(robot.waitClosed(kForm));
    ASSERT_TRUE(robot.window(kList));
    if (std::string(c.event) == "UPDATE")
      EXPECT_EQ(without(snapshot(), {" B "}), c.after);
    else
      EXPECT_EQ(snapshot(), c.after);
    // Taken again so that the DELETE case starts from the renamed tree.
    before = snapshot();
  }
}

TEST_P(LabFormTest, TheDialogsFillTheFieldsWholeAndALongerPathIsRefused) {
  // The directory is 156 characters long and the too-long path 206. The import file chosen later,
  // dir plus "/RNX20A.DBF", is 167 characters and is taken whole.
  const std::string dir = "/data/" + std::string(150, 'k');
  const std::string tooLong = "/data/" + std::string(200, 'x');
  open("?CHANGE", "FJL");
  ASSERT_TRUE(robot.press("?LOOKUP"));
  ASSERT_TRUE(robot.file(dir));
  EXPECT_EQ(value("?MAP:DATADIRLAB"), dir);
  ASSERT_TRUE(robot.press("?LOOKUP:2"));
  ASSERT_TRUE(robot.file(tooLong));
  ASSERT_TRUE(robot.answer("Advarsel", "Ok"));
  // The refused path leaves the import field empty.
  EXPECT_EQ(value("?MAP:IMPORTFILE"), "");
  ASSERT_TRUE(robot.press("?LOOKUP:2"));
  ASSERT_TRUE(robot.file(dir + "/RNX20A.DBF"));
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(robot.waitClosed(kForm));
  EXPECT_EQ(testing_util::peek(path(FileId::MapLab), "SELECT DATADIRLAB, IMPORTFILE FROM MapLab WHERE LAB = 'FJL'"),
            (testing_util::Rows{{dir, dir + "/RNX20A.DBF"}}));
  // Storing also hands the import file to the global IMPORTFILE.
  EXPECT_EQ(shell::globals().IMPORTFILE.str(), dir + "/RNX20A.DBF");
}

}  // namespace

namespace {

// No list sends it, but a form opened to view a record saves nothing: OK keeps it open (and
// still hands its sample table on), only Avbryt closes it, cancelled.
TEST_P(LabFormTest, AViewedRecordIsNotSavedByOk) {
  // The list that SetUp opened is closed first, because this test runs LabForm directly.
  ASSERT_TRUE(robot.press("?CLOSE"));
  ASSERT_TRUE(robot.waitEnd());
  std::atomic<int> response{-1};
  ASSERT_TRUE(ui::startProcedure([&response] {
    auto& t = data::thr();
    const data::UsedFiles used{FileId::MapLab};
    t.MapLab.rec.LAB = "FJL";
    t.MapLab.get(data::MapLab::MAPLABKEY);
    // Set only in the buffer, not in the file. The OK below still hands it on to the global.
    t.MapLab.rec.IMPORTFILE = "/lab/RNX20.DBF";
    t.ThreadRequest = data::Request::View;
    maintenance::LabForm();
    response = t.ThreadResponse;
  }));
  ASSERT_TRUE(robot.window(kForm));
  EXPECT_EQ(value("?ACTIONMESSAGE"), "View Record");
  ASSERT_TRUE(robot.type("?MAP:LABNAVN", "Endret"));
  ASSERT_TRUE(robot.key("?MAP:LABNAVN", "Ctrl+'"));  // no ditto in a view
  EXPECT_EQ(value("?MAP:LABNAVN"), "Endret");
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(robot.window(kForm));
  EXPECT_EQ(shell::globals().IMPORTFILE.str(), "/lab/RNX20.DBF");
  ASSERT_TRUE(robot.press("?CANCEL"));
  ASSERT_TRUE(robot.waitEnd());
  EXPECT_EQ(response, data::Response::Cancelled);
  // Neither the edited name nor the import path was written to any file.
  EXPECT_EQ(snapshot(), before);
}

// Every test runs once per window backend, each instance named by backendName.
INSTANTIATE_TEST_SUITE_P(Backends, LabFormTest, ::testing::ValuesIn(l2stest::windowBackends()), l2stest::backendName);

}  // namespace
