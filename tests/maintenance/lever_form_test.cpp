// The supplier-mapping form from the supplier list of a laboratory: its look-up lists from the
// laboratory's requisitioners (when this thread holds the laboratory's tables) and the plants,
// add, change and delete with the place mappings following, duplicates and long numbers refused.
#include "maintenance/forms/lever_form.h"

#include <filesystem>

#include "data/lab/lab_tables.h"
#include "maintenance/lists/lever_browse.h"
#include "mapping_fixture.h"

namespace {

using data::FileId;
using l2stest::FormHarness;
namespace fs = std::filesystem;
// Window titles the harness and robot find windows by; they must match the titles the list and the
// form show, character for character.
constexpr const char* kList = "Tabell anlegg/leverandører";
constexpr const char* kForm = "Mapping leverandørnummer/anleggsnummer";

class LeverFormTest : public FormHarness {
 protected:
  // The harness is given both titles, so its helpers such as open(), value() and highlighted() can
  // find the list and the form without naming them each time.
  LeverFormTest() : FormHarness(kList, kForm) {}
  void SetUp() override {
    FormHarness::SetUp();
    addTree();
    addPlants({{"000002", "Fjellby RA"}, {"000004", "Dalen RA"}, {"000009", "Nytt RA"}});
    // The snapshot is taken after the tree and plants are added, so each test's expected state is
    // `before` with only the form's own changes added or removed.
    before = snapshot();
    registerProcedure("LeverForm", maintenance::LeverForm);
  }
  // The supplier list of FJL, with the laboratory's tables held by its thread or not.
  void startList(bool tablesOpen) {
    // Each test works on its own copy of the laboratory fixture, so writes made through the form
    // land in the copy and not in the fixture.
    const std::string tables = (fs::current_path() / "lab").string();
    fs::copy(fs::path(LAB2SIV_FIXTURES) / "lab", tables, fs::copy_options::recursive);
    // The lambda runs on the procedure's thread after startList returns, which is why `tables` and
    // `tablesOpen` are captured by value.
    ASSERT_TRUE(ui::startProcedure([tables, tablesOpen] {
      data::lab::LabTablesHolder holder;
      // When the tables are wanted but opening does not return 1, the procedure ends before the
      // list opens, and the window assertion below fails.
      if (tablesOpen && data::lab::OpenLabTables(holder, tables, tables + "/RNX20.dbf") != 1) return;
      // LAB must be set before LeverBrowse runs, because the list and the form it opens work on
      // FJL's rows.
      data::thr().LAB = "FJL";
      maintenance::LeverBrowse();
      // The tables stay held until the browse returns, that is, for as long as the list and any
      // form it opens are up.
      data::lab::CloseLabTables(holder);
    }));
    ASSERT_TRUE(robot.window(kList));
  }
  std::vector<std::string> dropRows(const std::string& equate) {
    std::vector<std::string> out;
    // Only the first two cells are kept, as "code|name"; at() throws on a row with fewer cells,
    // which fails the test.
    for (const auto& r : control(kForm, equate).rows) out.push_back(r.cells.at(0) + "|" + r.cells.at(1));
    return out;
  }

  std::vector<std::string> before;
};

TEST_P(LeverFormTest, ANewMappingGetsTheLaboratoryAndPicksFromTheRequisitionersAndPlants) {
  startList(true);
  open("?INSERT");
  EXPECT_EQ(value("?M_L:LAB"), "FJL");
  EXPECT_EQ(value("?MAP:LABNAVN"), "Fjell lab");
  EXPECT_EQ(value("?ACTIONMESSAGE"), "Ny post vil bli lagret");
  EXPECT_EQ(dropRows("?M_L:LEVERAND"),
            (std::vector<std::string>{"100|Østre Ålesund renseanlegg", "200|Æsøy kommune", "ab1|Små bokstaver"}));
  EXPECT_EQ(dropRows("?M_L:ANLEGGSNR"),
            (std::vector<std::string>{"000002|Fjellby RA", "000004|Dalen RA", "000009|Nytt RA"}));
  ASSERT_TRUE(robot.choose("?M_L:LEVERAND", "ab1"));
  EXPECT_EQ(value("?LOC:L_NAVN"), "Små bokstaver");
  ASSERT_TRUE(robot.choose("?M_L:ANLEGGSNR", "000009"));
  EXPECT_EQ(value("?ANL:ANLEGGSNAVN"), "Nytt RA");
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(robot.waitClosed(kForm));
  ASSERT_TRUE(robot.window(kList));
  EXPECT_EQ(highlighted(kList), "ab1");
  auto expected = before;
  // A stored mapping shows in the snapshot as laboratory, supplier and plant, e.g. "MapLever: FJL
  // ab1 000009".
  expected.push_back("MapLever: FJL ab1 000009");
  // The snapshot is compared as one sorted list, so the added line is sorted into place rather
  // than appended.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(snapshot(), expected);
}

// Opened from a window that does not hold the laboratory's tables: nothing to pick, a typed
// number and a plant that does not exist are stored as typed.
TEST_P(LeverFormTest, WithoutTheLaboratorysTablesTheSupplierListIsEmptyAndTypedValuesAreStored) {
  startList(false);
  open("?INSERT");
  EXPECT_TRUE(dropRows("?M_L:LEVERAND").empty());
  ASSERT_TRUE(robot.type("?M_L:LEVERAND", "100"));
  // With no requisitioner table held, a typed supplier finds no name, and the name field stays
  // blank.
  EXPECT_EQ(value("?LOC:L_NAVN"), "");
  ASSERT_TRUE(robot.type("?M_L:ANLEGGSNR", "777777"));
  EXPECT_EQ(value("?ANL:ANLEGGSNAVN"), "");
  ASSERT_TRUE(robot.press("?OK"));
  // FJL already maps supplier 100.
  ASSERT_TRUE(robot.answer("Duplicate Key Error", "Ok"));
  EXPECT_TRUE(transcriptHas("Adding this record creates a duplicate entry for the key:Nøkkel på Kelda-sted"));
  ASSERT_TRUE(robot.window(kForm));
  // After the duplicate message the form stays open with the supplier field focused, so only that
  // field has to be retyped.
  EXPECT_EQ(focus(kForm), "?M_L:LEVERAND");
  ASSERT_TRUE(robot.type("?M_L:LEVERAND", "500"));
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(robot.waitClosed(kForm));
  auto expected = before;
  expected.push_back("MapLever: FJL 500 777777");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(snapshot(), expected);
}

TEST_P(LeverFormTest, ASupplierNumberLongerThanSixCharactersIsRefused) {
  startList(false);
  open("?INSERT");
  // Seven characters, one more than the form allows.
  ASSERT_TRUE(robot.type("?M_L:LEVERAND", "1234567"));
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(robot.answer("Advarsel", "Ok"));
  EXPECT_TRUE(transcriptHas("Leverandørnummeret kan ha høyst 6 tegn!"));
  ASSERT_TRUE(robot.window(kForm));
  EXPECT_EQ(focus(kForm), "?M_L:LEVERAND");
  EXPECT_EQ(snapshot(), before);
  ASSERT_TRUE(robot.type("?M_L:LEVERAND", "123456"));
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(robot.waitClosed(kForm));
  // Six characters are accepted, and exactly one line is added.
  EXPECT_EQ(snapshot().size(), before.size() + 1);
}

TEST_P(LeverFormTest, ANewSupplierNumberTakesThePlaceMappingsAlongAndDeleteTakesThemAway) {
  startList(true);
  open("?CHANGE", "100");
  EXPECT_EQ(value("?ACTIONMESSAGE"), "Posten vil bli endret");
  EXPECT_EQ(value("?LOC:L_NAVN"), "Østre Ålesund renseanlegg");
  EXPECT_EQ(value("?ANL:ANLEGGSNAVN"), "Fjellby RA");
  ASSERT_TRUE(robot.type("?M_L:LEVERAND", "400"));
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(robot.waitClosed(kForm));
  ASSERT_TRUE(robot.window(kList));
  EXPECT_EQ(highlighted(kList), "400");
  std::vector<std::string> moved;
  for (std::string l : before) {
    // "FJL 100 " and "FJL 400 " are both 8 characters, so the replace swaps the supplier number in
    // every FJL line for 100, whether the line is the supplier mapping or one of its place
    // mappings.
    const std::size_t at = l.find("FJL 100 ");
    if (at != std::string::npos) l.replace(at, 8, "FJL 400 ");
    moved.push_back(l);
  }
  std::sort(moved.begin(), moved.end());
  EXPECT_EQ(snapshot(), moved) << "the same supplier under A and ZZ stays";

  open("?DELETE", "400");
  EXPECT_EQ(value("?ACTIONMESSAGE"), "Tast Ok for å slette");
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(robot.waitClosed(kForm));
  // The expected state drops every line with "FJL 100 " from `before`, so the delete takes the
  // place mappings along with the supplier mapping.
  EXPECT_EQ(snapshot(), without(before, {"FJL 100 "}));
}

// Another station deletes the mapping the list shows last: the delete finds nothing, and the
// rows the list read before it stay, as do the place mappings.
TEST_P(LeverFormTest, AMappingAnotherStationDeletedUnderTheListIsNotFound) {
  startList(false);
  ASSERT_TRUE(robot.choose("?LIST", "200"));
  // The row is removed straight from the file behind the open list, as another station would
  // remove it; the list still shows it.
  testing_util::peek(path(FileId::MapLever), "DELETE FROM MapLever WHERE LAB = 'FJL' AND LEVERAND = '200'");
  open("?DELETE");
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(robot.answer("Delete Operation Error", "Ok")) << transcript.text();
  // Answering No here lets the form close without storing anything.
  ASSERT_TRUE(robot.answer("Record Update Error", "No"));
  ASSERT_TRUE(robot.waitClosed(kForm));
  // Only the MapLever line for 200 is gone; any other line for supplier 200 stays.
  EXPECT_EQ(snapshot(), without(before, {"MapLever: FJL 200 "}));
}

// Each test runs once for each window backend, and backendName gives the instances their names.
INSTANTIATE_TEST_SUITE_P(Backends, LeverFormTest, ::testing::ValuesIn(l2stest::windowBackends()), l2stest::backendName);

}  // namespace
