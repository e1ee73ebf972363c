// The program as a scripted user drives it: from the main frame through the import window to
// "Ferdig!", with the records written into the chosen dataset.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "backend_session.h"
#include "data/file_names.h"
#include "data/program_files.h"
#include "data/registry_files.h"
#include "data/use_counters.h"
#include "import/window/register.h"
#include "import_scenario.h"
#include "maintenance/register.h"
#include "platform/store/paths.h"
#include "platform/ui/headless/session.h"
#include "program_dir.h"
#include "shell/global_settings.h"
#include "shell/main.h"

namespace {

namespace fs = std::filesystem;

// Fixture run once per script backend, on a program directory named for this suite.
class FrameImportScriptTest : public l2stest::ProgramDirTest,
                              public ::testing::WithParamInterface<l2stest::ScriptBackend> {
 protected:
  FrameImportScriptTest() : ProgramDirTest("l2s-frame-import") {}
};

TEST_P(FrameImportScriptTest, FromTheFrameThroughTheImportWindowToFerdig) {
  const fs::path dataDir = this->dataDir();
  prepareDataset();
  if (HasFatalFailure()) return;
  l2stest::BackendSession session(GetParam());
  ASSERT_TRUE(session.start([] { shell::Main(); }));
  // OK in the import window runs the import, and MELDING_1 then shows its result; the laboratory
  // list afterwards must still show "KL".
  std::istringstream script(
      "window P1$APPFRAME\n"
      "menu \"&Import\"\n"
      "window \"Import\"\n"
      "dump ?MAP:LABNAVN\n"
      "press ?OKBUTTON\n"
      "dump ?LOC:MELDING_1\n"
      "press ?CANCELBUTTON\n"
      "window P1$APPFRAME\n"
      "menu \"&Laboratorier\"\n"
      "window \"Tabell laboratorier\"\n"
      "dump ?LIST\n"
      "press ?CLOSE\n"
      "window P1$APPFRAME\n"
      "menu \"Avslutt\"\n");
  EXPECT_EQ(session.run(script), 0) << session.text();
  const std::string t = session.text();
  EXPECT_NE(t.find("dump ?MAP:LABNAVN \"Kjemilab\""), std::string::npos) << t;
  EXPECT_NE(t.find("dump ?LOC:MELDING_1 \"Ferdig!\""), std::string::npos) << t;
  EXPECT_NE(t.find("row 1 \"KL\""), std::string::npos) << t;

  // Only after the session does the test point the data layer at the dataset and reload the file
  // names, so storedDischargeControls reads the files the run wrote.
  data::setDataDirectory(dataDir.string());
  data::SetFileNames();
  EXPECT_GT(l2stest::storedDischargeControls(), 0);
}

// Only ASCII a–z change; other bytes stay as they are, so "å" in UTF-8 is left alone.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// A dataset as a Windows disk may leave it: every file of the registry, of the program and the
// import log named in upper case. The lists show its records, the import stores into its files,
// and no file is created beside one whose name differs only in letter case.
TEST_P(FrameImportScriptTest, ADatasetNamedInUpperCaseIsFoundAndNeverSplit) {
  const fs::path dataDir = this->dataDir();
  prepareDataset();
  if (HasFatalFailure()) return;
  {
    // The discharge control file is created before the renaming, so it too ends up in upper case,
    // and the import must use that file and not create a new one.
    data::Utslippskontroll u;
    u.setName((dataDir / "Utslippskontroll.tps").string());
    ASSERT_EQ(u.create(), 0);
  }
  std::ofstream(dataDir / "Import.Txt") << "gammel logg\n";
  // Only regular files in the dataset and work directories are renamed; subdirectories keep their
  // names.
  for (const fs::path& dir : {dataDir, root_ / "work"})
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file()) fs::rename(e.path(), dir / upper(e.path().filename().string()));
  // These checks confirm that the renaming took effect before the program runs.
  ASSERT_TRUE(fs::exists(dataDir / "MAPFILE.TPS"));
  ASSERT_TRUE(fs::exists(root_ / "work" / "DATASETT.TPS"));

  l2stest::BackendSession session(GetParam());
  ASSERT_TRUE(session.start([] { shell::Main(); }));
  std::istringstream script(
      "window \"Brakel-Sivra Provex (Rnx-versjon) [Demo]\"\n"
      "menu \"&Laboratorier\"\n"
      "window \"Tabell laboratorier\"\n"
      "dump ?LIST\n"
      "press ?CLOSE\n"
      "window P1$APPFRAME\n"
      "menu \"&Import\"\n"
      "window \"Import\"\n"
      "press ?OKBUTTON\n"
      "dump ?LOC:MELDING_1\n"
      "press ?CANCELBUTTON\n"
      "window P1$APPFRAME\n"
      "menu \"Avslutt\"\n");
  EXPECT_EQ(session.run(script), 0) << session.text();
  const std::string t = session.text();
  EXPECT_NE(t.find("row 1 \"KL\""), std::string::npos) << t;
  EXPECT_NE(t.find("dump ?LOC:MELDING_1 \"Ferdig!\""), std::string::npos) << t;

  for (const fs::path& dir : {dataDir, root_ / "work"}) {
    // Names are keyed by their upper-case form; emplace fails on a second file with the same key,
    // such as "Import.Txt" next to "IMPORT.TXT", and the message names both files.
    std::map<std::string, std::string> byUpper;
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      const auto [at, added] = byUpper.emplace(upper(name), name);
      EXPECT_TRUE(added) << name << " beside " << at->second;
    }
  }
  data::Utslippskontroll u;
  // The file is opened under its upper-case name, so the records counted are those the run stored
  // into the renamed file.
  u.setName((dataDir / "UTSLIPPSKONTROLL.TPS").string());
  ASSERT_EQ(u.open(), 0);
  EXPECT_GT(u.records(), 0);
  std::ifstream log(dataDir / "IMPORT.TXT");
  const std::string logText{std::istreambuf_iterator<char>(log), {}};
  EXPECT_EQ(logText.find("gammel logg"), std::string::npos) << "a new log in the file that was there";
  // The new log must hold "010101" and none of the old text.
  EXPECT_NE(logText.find("010101"), std::string::npos) << logText;
}

// Each backend becomes its own instance, named by backendName.
INSTANTIATE_TEST_SUITE_P(Backends, FrameImportScriptTest, ::testing::ValuesIn(l2stest::windowBackends()),
                         l2stest::backendName);

}  // namespace
