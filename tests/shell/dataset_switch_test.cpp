// The real program with two datasets, the demo's and a copy of it: a window open when the user
// picks the other dataset goes on working in the one it was opened on, to the last file it
// opens; windows opened afterwards work in the new one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../maintenance/demo_program.h"
#include "sqlite_peek.h"

namespace fs = std::filesystem;
using testing_util::peek;
using testing_util::Rows;

namespace {

// Picks dataset B in the settings window, then opens and cancels an import window, which
// started after the switch names its files after B. (The next action waits until it has
// closed; a window of the same title may still be open.)
constexpr const char* kSwitchToB = R"(window P1$APPFRAME
menu "&Innstillinger"
window "Innstillinger"
type ?GLO:DATASETT_NAVN "B"
press ?OK
window "Brakel-Sivra Provex (Rnx-versjon) [B]"
menu "&Import"
window "Import"
press ?CANCELBUTTON
)";

// Dataset "Demo" in data/ (A) and dataset "B" in data2/, a copy of it, in a fresh directory.
class TwoDatasets {
 public:
  TwoDatasets(const std::string& name, l2stest::ScriptBackend backend) : demo_(name, backend) {}

  ::testing::AssertionResult make() {
    if (demo_.makeDemo() != 0) return ::testing::AssertionFailure() << "the demo could not be made";
    fs::copy(a(), b(), fs::copy_options::recursive);
    const Rows r = peek((demo_.dir() / "Datasett.tps").string(),
                        "INSERT INTO Datasett (DATASETT_NAVN, DATAKATALOG) VALUES ('B', '" + b().string() + "')");
    if (!r.empty()) return ::testing::AssertionFailure() << "dataset B not added: " << r[0].back();
    return ::testing::AssertionSuccess();
  }
  fs::path a() const { return demo_.dir() / "data"; }
  fs::path b() const { return demo_.dir() / "data2"; }

  // Runs `script` between the first start's settings window and "Avslutt"; the transcript.
  std::string run(const std::string& script) {
    const int code =
        demo_.runScript("window \"Innstillinger\"\npress ?OK\n" + script + "window P1$APPFRAME\nmenu \"Avslutt\"\n");
    const std::string t = demo_.transcript();
    EXPECT_EQ(code, 0) << t;
    return t;
  }

 private:
  l2stest::DemoProgram demo_;
};

int count(const fs::path& file, const std::string& sql) {
  const Rows r = peek(file.string(), sql);
  return r.size() == 1 && r[0].size() == 1 ? std::stoi(r[0][0]) : -1000;
}
// Mappings of laboratory `lab` in the dataset at `data`: suppliers, parameters, places.
int mappings(const fs::path& data, const std::string& lab) {
  int n = 0;
  for (const std::string table : {"MapLever", "MapParam", "MapSted"})
    n += count(data / (table + ".tps"), "SELECT COUNT(*) FROM " + table + " WHERE LAB = '" + lab + "'");
  return n;
}
Rows labs(const fs::path& data) { return peek((data / "MapFile.tps").string(), "SELECT LAB FROM MapLab"); }
int records(const fs::path& data, const std::string& table) {
  return count(data / (table + ".tps"), "SELECT COUNT(*) FROM " + table);
}

class DatasetSwitchTest : public ::testing::TestWithParam<l2stest::ScriptBackend> {};

// The laboratories list opened on A deletes or re-keys a laboratory after the switch: the
// laboratory and its mappings change in A together, B keeps its own. A list opened after the
// switch shows B's laboratory.
TEST_P(DatasetSwitchTest, AListOpenedBeforeTheSwitchChangesItsOwnDatasetsMappings) {
  struct Case {
    const char* what;
    const char* form;  // the form's steps on FJL, from the list opened on A
    Rows labsInA;
    int fjlInA, fjxInA;
  };
  const Case cases[] = {
      {"delete", "press ?DELETE\nwindow \"Skjema laboratorium\"\npress ?OK\n", Rows{}, 0, 0},
      {"change of the code", "press ?CHANGE\nwindow \"Skjema laboratorium\"\ntype ?MAP:LAB \"FJX\"\npress ?OK\n",
       Rows{{"FJX"}}, 0, 44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TwoDatasets sets("dataset-switch-list", GetParam());
    ASSERT_TRUE(sets.make());
    ASSERT_EQ(mappings(sets.a(), "FJL"), 44);
    const std::string t =
        sets.run(std::string("window P1$APPFRAME\nmenu \"&Laboratorier\"\nwindow \"Tabell laboratorier\"\n") +
                 kSwitchToB + "window \"Tabell laboratorier\"\n" + c.form +
                 "wait-closed \"Skjema laboratorium\"\n"
                 "window \"Tabell laboratorier\"\npress ?CLOSE\nwait-closed \"Tabell laboratorier\"\n"
                 "window P1$APPFRAME\nmenu \"&Laboratorier\"\nwindow \"Tabell laboratorier\"\n"
                 "dump ?LIST\npress ?CLOSE\nwait-closed \"Tabell laboratorier\"\n");
    EXPECT_EQ(labs(sets.a()), c.labsInA) << t;
    EXPECT_EQ(mappings(sets.a(), "FJL"), c.fjlInA) << t;
    EXPECT_EQ(mappings(sets.a(), "FJX"), c.fjxInA) << t;
    EXPECT_EQ(labs(sets.b()), Rows{{"FJL"}}) << t;
    EXPECT_EQ(mappings(sets.b(), "FJL"), 44) << t;
    EXPECT_EQ(mappings(sets.b(), "FJX"), 0) << t;
    const std::size_t newList = t.rfind("dump ?LIST");
    ASSERT_NE(newList, std::string::npos) << t;
    EXPECT_NE(t.find("\"FJL\"", newList), std::string::npos) << t;
  }
}

// The import window opened on A imports after the switch: records and log go to A; B gets
// neither.
TEST_P(DatasetSwitchTest, AnImportWindowOpenedBeforeTheSwitchImportsAndLogsInItsOwnDataset) {
  TwoDatasets sets("dataset-switch-import", GetParam());
  ASSERT_TRUE(sets.make());
  const std::string t =
      sets.run(std::string("window P1$APPFRAME\nmenu \"&Import\"\nwindow \"Import\"\n") + kSwitchToB +
               "window \"Import\"\npress ?OKBUTTON\ndump ?LOC:MELDING_1\ndump ?LOC:MELDING_2\npress ?CANCELBUTTON\n"
               "wait-closed \"Import\"\n");
  EXPECT_NE(t.find("dump ?LOC:MELDING_1 \"Ferdig!\""), std::string::npos) << t;
  EXPECT_NE(t.find("dump ?LOC:MELDING_2 \"Antall Utsl.kontr.prøver lagret:    17\""), std::string::npos) << t;
  EXPECT_EQ(records(sets.a(), "Utslippskontroll"), 17);
  EXPECT_EQ(records(sets.a(), "Slamkontroll"), 3);
  EXPECT_EQ(records(sets.b(), "Utslippskontroll"), 0);
  EXPECT_EQ(records(sets.b(), "Slamkontroll"), 0);
  std::stringstream logA;
  logA << std::ifstream(sets.a() / "Import.Txt").rdbuf();
  EXPECT_NE(logA.str().find("Lagret Utslippskontroll"), std::string::npos) << logA.str();
  EXPECT_NE(logA.str().find("Lagret Slamkontroll"), std::string::npos) << logA.str();
  EXPECT_FALSE(fs::exists(sets.b() / "Import.Txt"));
}

INSTANTIATE_TEST_SUITE_P(Backends, DatasetSwitchTest, ::testing::ValuesIn(l2stest::scriptBackends()),
                         l2stest::backendName);

}  // namespace
