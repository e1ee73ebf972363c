// A code another station changed while this user's form was open, on the forms whose code its
// mappings follow: the user's code meets kind 38, the form shows the stored code, the ditto key
// recalls the user's and a second OK saves it; the mappings follow it from the stored code.
#include <utility>

#include "data/thread_state.h"
#include "maintenance/forms/lab_form.h"
#include "maintenance/forms/lever_form.h"
#include "maintenance/lists/lab_browse.h"
#include "maintenance/lists/lever_browse.h"
#include "mapping_fixture.h"

namespace {

using data::FileId;

class RecalledCodeTest : public l2stest::MappingHarness {
 protected:
  void SetUp() override {
    MappingHarness::SetUp();
    addTree();
    addPlants({{"000002", "Fjellby RA"}, {"000004", "Dalen RA"}, {"000009", "Nytt RA"}});
    registerProcedure("LabForm", maintenance::LabForm);
    registerProcedure("LeverForm", maintenance::LeverForm);
  }
};

struct Case {
  const char* form;
  void (*list)();  // the list the form is called from, on laboratory FJL
  const char* listTitle;
  const char* formTitle;
  const char* row;  // the record the user changes
  std::vector<std::pair<FileId, std::string>> otherStation;
  const char* field;
  const char* typed;                                       // the user's code
  const char* stored;                                      // the code the other station gave the record
  std::vector<std::pair<std::string, std::string>> moved;  // in the snapshot: before, after the save
};

TEST_P(RecalledCodeTest, ACodeRecalledAfterAnotherStationsChangeTakesTheMappingsFromTheStoredCode) {
  const Case cases[] = {
      {"laboratory",
       [] { maintenance::LabBrowse(); },
       "Tabell laboratorier",
       "Skjema laboratorium",
       "FJL",
       {{FileId::MapLab, "UPDATE MapLab SET LAB = 'FJB', _REV = _REV + 1 WHERE LAB = 'FJL'"},
        {FileId::MapLever, "UPDATE MapLever SET LAB = 'FJB' WHERE LAB IN ('FJL', 'fjl')"},
        {FileId::MapParam, "UPDATE MapParam SET LAB = 'FJB' WHERE LAB IN ('FJL', 'fjl')"},
        {FileId::MapSted, "UPDATE MapSted SET LAB = 'FJB' WHERE LAB IN ('FJL', 'fjl')"}},
       "?MAP:LAB",
       "FJA",
       "FJB",
       {{": FJL ", ": FJA "}, {": fjl ", ": FJA "}}},
      {"supplier",
       [] {
         data::thr().LAB = "FJL";
         maintenance::LeverBrowse();
       },
       "Tabell anlegg/leverandører",
       "Mapping leverandørnummer/anleggsnummer",
       "100",
       {{FileId::MapLever,
         "UPDATE MapLever SET LEVERAND = '110', _REV = _REV + 1 WHERE LAB = 'FJL' AND LEVERAND = '100'"},
        {FileId::MapSted, "UPDATE MapSted SET LEVERAND = '110' WHERE LAB = 'FJL' AND LEVERAND = '100'"}},
       "?M_L:LEVERAND",
       "400",
       "110",
       {{"FJL 100 ", "FJL 400 "}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    const std::vector<std::string> before = snapshot();
    ASSERT_TRUE(ui::startProcedure(c.list));
    ASSERT_TRUE(robot.window(c.listTitle));
    ASSERT_TRUE(robot.choose("?LIST", c.row));
    ASSERT_TRUE(robot.press("?CHANGE"));
    ASSERT_TRUE(robot.window(c.formTitle));
    for (const auto& [id, sql] : c.otherStation) testing_util::peek(path(id), sql);
    ASSERT_TRUE(robot.type(c.field, c.typed));
    ASSERT_TRUE(robot.press("?OK"));
    ASSERT_TRUE(robot.answer("Record Was Not Updated", "Ok"));
    ASSERT_TRUE(robot.window(c.formTitle));
    EXPECT_EQ(control(c.formTitle, c.field).value, c.stored);
    ASSERT_TRUE(robot.key(c.field, "Ctrl+'"));
    ASSERT_TRUE(robot.press("?OK"));
    ASSERT_TRUE(robot.waitClosed(c.formTitle));
    std::vector<std::string> expected;
    for (std::string l : before) {
      for (const auto& [from, to] : c.moved)
        if (const auto at = l.find(from); at != std::string::npos) l.replace(at, from.size(), to);
      expected.push_back(l);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(snapshot(), expected);

    ASSERT_TRUE(robot.window(c.listTitle));
    ASSERT_TRUE(robot.press("?CLOSE"));
    ASSERT_TRUE(robot.waitEnd());
    resetTree();
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, RecalledCodeTest, ::testing::ValuesIn(l2stest::windowBackends()),
                         l2stest::backendName);

}  // namespace
