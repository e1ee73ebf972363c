// The demo working directory as lab2siv-demo sets it up, and an import run over it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/file_names.h"
#include "data/thread_state.h"
#include "data/use_counters.h"
#include "import/run_import.h"
#include "platform/ini/ini.h"
#include "platform/store/paths.h"
#include "platform/ui/api/message.h"

namespace fs = std::filesystem;

namespace {
// Collects the text of every message box the code under test shows, in order. SetUp clears it, so
// each test sees only its own boxes, and an empty list means no box at all.
std::vector<std::string> gBoxes;
}

namespace ui {
// Answers every box at once, with no user: it records the text and returns Ok whenever the button
// set contains Ok (for Ok|Cancel, Ok). Without Ok it returns the button set itself.
int message(std::string_view text, std::string_view, Icon, int buttons, int) {
  gBoxes.emplace_back(text);
  return buttons & Button::Ok ? Button::Ok : buttons;
}
}  // namespace ui

namespace {

using data::FileId;

// The files the import window works on. openFiles opens each one and checks it. runImport and the
// record checks below read them through data::thr().
constexpr FileId kImportFiles[] = {FileId::MapLab,       FileId::MapLever, FileId::MapParam,
                                   FileId::MapSted,      FileId::Anlegg,   FileId::Utslippskontroll,
                                   FileId::Slamkontroll, FileId::PrType,   FileId::PrTakingsSted};

// Counts the import's requests to show its log, which AnImportOverTheDemo expects to be zero. Line
// and redraw updates are dropped.
class Progress : public import::ImportProgress {
 public:
  void showLine(int, std::string_view) override {}
  void redraw() override {}
  void viewLog() override { ++logViews; }
  int logViews = 0;
};

// Reads the whole file as raw bytes. The result is empty when the file cannot be opened, because
// nothing reaches the stream.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class DemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test's name keep concurrent runs and tests apart. remove_all
    // clears any leftover from an earlier run with the same name.
    dir_ = fs::temp_directory_path() / ("l2s-demo-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    gBoxes.clear();
  }
  void TearDown() override {
    // The files are closed before their directory is removed.
    closeFiles();
    fs::remove_all(dir_);
  }

  int makeDemo() {
    // Both paths are single-quoted for the shell and all output is discarded. The exit code is
    // returned, or -1 when the program did not exit normally, for example when a signal ended it.
    const std::string line = "'" LAB2SIV_BINARY_DIR "/app/lab2siv-demo' '" + dir_.string() + "' >/dev/null 2>&1";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string setting(const char* section, const char* key) const {
    // "<missing>" is the answer for an absent key, and tests compare against it to show that a
    // setting was never written.
    return ini::getValue((dir_ / "system" / "Siv2000.ini").string(), section, key, "<missing>");
  }

  // The thread's files opened on the demo data directory, as the import window opens them.
  void openFiles() {
    data::setDataDirectory((dir_ / "data").string());
    data::SetFileNames();
    // Building UsedFiles from the ids opens them, as the loop below checks. They stay open until
    // closeFiles resets files_.
    files_.emplace(std::vector<FileId>(std::begin(kImportFiles), std::end(kImportFiles)));
    // An ASSERT here only leaves openFiles; the calling test goes on.
    for (FileId id : kImportFiles) ASSERT_TRUE(data::thr().file(id).isOpen()) << data::fileLabel(id);
  }
  void closeFiles() { files_.reset(); }

  // An import of the laboratory the settings name, with the window's defaults.
  void runImport() {
    auto& t = data::thr();
    // The laboratory comes from the settings and must have a MapLab record. That record's
    // IMPORTFILE then names the file to import.
    t.LAB = setting("PROVEX", "Lab");
    t.MapLab.clear();
    t.MapLab.rec.LAB = t.LAB;
    ASSERT_EQ(t.MapLab.get(data::MapLab::MAPLABKEY), 0) << t.LAB.str();
    import::ImportChoices c;
    c.IMPORTFILE = t.MapLab.rec.IMPORTFILE.str();
    // All four switches are on, the import window's defaults.
    c.UTSLKTR = c.SLAMKTR = c.OVERSKRIVES = c.LOGSLETT = true;
    c.PRTYPE = setting("PROVEX", "PrType");
    c.PR_TAKINGSTED = setting("PROVEX", "Pr_takingsted");
    import::RunImport(c, state_, progress_);
  }
  std::string logText() const { return readFile(store::resolvePath(data::fileName(FileId::ImportLog))); }

  fs::path dir_;
  std::optional<data::UsedFiles> files_;
  import::ImportRunState state_;
  Progress progress_;
};

TEST_F(DemoTest, AnImportOverTheDemoStoresEveryJournalWithoutProblems) {
  ASSERT_EQ(makeDemo(), 0);
  openFiles();
  runImport();
  // front() is evaluated only when the check fails, that is, only when the list is not empty.
  EXPECT_TRUE(gBoxes.empty()) << gBoxes.front();
  const std::string log = logText();
  for (const char* problem : {"IKKE", "ikke registrert"}) EXPECT_EQ(log.find(problem), std::string::npos) << log;
  EXPECT_EQ(progress_.logViews, 0);
  // Four plants; 17 journals of water samples and 3 of sludge.
  for (const char* plant : {"340301", "180401", "340701", "300501"})
    EXPECT_NE(log.find(std::string("Anlegg: ") + plant), std::string::npos) << plant;
  // The count is right-aligned, so 17 follows four spaces and 3 follows five. The spacing must
  // match exactly.
  EXPECT_NE(log.find("Antall Utsl.kontr.prøver lagret:    17"), std::string::npos) << log;
  EXPECT_NE(log.find("Antall Slam.kontr.prøver lagret:     3"), std::string::npos) << log;

  auto& t = data::thr();
  EXPECT_EQ(t.Utslippskontroll.records(), 17);
  // Walks every record in key order; next() returns non-zero after the last.
  t.Utslippskontroll.set(data::Utslippskontroll::UTSLIPPSKONTROLL_KEY1);
  while (t.Utslippskontroll.next() == 0) {
    const auto& r = t.Utslippskontroll.rec;
    SCOPED_TRACE(r.ANLEGGSNR.str() + " " + r.LAB_JOURNALNR.str());
    // Total phosphorus, the first parameter of every plant, at the inlet and at the outlet.
    EXPECT_GT(r.VERDI[0][0], 0);
    EXPECT_GT(r.VERDI[0][1], 0);
    // Treatment must lower phosphorus: the outlet value is below the inlet value.
    EXPECT_LT(r.VERDI[0][1], r.VERDI[0][0]);
    EXPECT_GT(r.VANNFOERING, 0);
    EXPECT_EQ(r.PRTYPE, "Rutinekontroll");
    // Only Fossheim's inlet is analysed for heavy metals: cadmium in µg/l, mercury from ng/l.
    if (r.ANLEGGSNR == "300501") {
      EXPECT_GT(r.VERDITUNGMETALL[0][1], 0);
      // The value is bounded both ways, positive yet under 0.1.
      EXPECT_LT(r.VERDITUNGMETALL[2][1], 0.1);
      EXPECT_GT(r.VERDITUNGMETALL[2][1], 0);
    }
  }
  EXPECT_EQ(t.Slamkontroll.records(), 3);
  t.Slamkontroll.set(data::Slamkontroll::SLAMKONTROLL_KEY1);
  while (t.Slamkontroll.next() == 0) {
    const auto& r = t.Slamkontroll.rec;
    EXPECT_EQ(r.ANLEGGSNR, "300501");
    EXPECT_EQ(r.PR_TAKINGSTED, "Avvannet slam");
    EXPECT_GT(r.VERDI_CD, 0);
    EXPECT_GT(r.VERDI_TS_TUNGMETALL, 0);
    EXPECT_FALSE(r.VERDI_TERMO_KOLI.str().empty());
  }
}

TEST_F(DemoTest, SettingsChooseTheDemoLaboratoryAndEntriesOfTheWindowsLists) {
  ASSERT_EQ(makeDemo(), 0);
  EXPECT_EQ(setting("Datasett", "Datasett_navn"), "Demo");
  openFiles();
  auto& t = data::thr();
  t.MapLab.rec.LAB = setting("PROVEX", "Lab");
  ASSERT_EQ(t.MapLab.get(data::MapLab::MAPLABKEY), 0);
  EXPECT_TRUE(fs::exists(t.MapLab.rec.IMPORTFILE.str()));
  EXPECT_TRUE(fs::exists(fs::path(t.MapLab.rec.DATADIRLAB.str()) / "RNXJR.dbf"));
  EXPECT_EQ(setting("PROVEX", "Importfile"), t.MapLab.rec.IMPORTFILE.str());
  // The import window selects the saved sample type and sludge place only when listed.
  t.PrType.rec.PRTYPE = setting("PROVEX", "PrType");
  // A return of 0 means the saved sample type is a key in the list's file.
  EXPECT_EQ(t.PrType.get(data::PrType::PRTYPEKEY), 0);
  t.PrTakingsSted.rec.PR_TAKINGSTED = setting("PROVEX", "Pr_takingsted");
  EXPECT_EQ(t.PrTakingsSted.get(data::PrTakingsSted::PRTAKINGSSTED_KEY), 0);
}

TEST_F(DemoTest, RunningAgainKeepsTheRegistryTheImportedRecordsAndTheSettings) {
  ASSERT_EQ(makeDemo(), 0);
  openFiles();
  runImport();
  ASSERT_EQ(data::thr().Utslippskontroll.records(), 17);
  // The files are closed before the settings file is edited and the demo is set up again over the
  // same directory.
  closeFiles();
  ASSERT_TRUE(ini::putValue((dir_ / "system" / "Siv2000.ini").string(), "PROVEX", "PrType", "Ekstrakontroll"));

  ASSERT_EQ(makeDemo(), 0);
  EXPECT_EQ(setting("PROVEX", "PrType"), "Ekstrakontroll");
  openFiles();
  auto& t = data::thr();
  EXPECT_EQ(t.Utslippskontroll.records(), 17);
  // A second run adds nothing: still one laboratory and 31 parameter mappings.
  EXPECT_EQ(t.MapLab.records(), 1);
  EXPECT_EQ(t.MapParam.records(), 31);
}

TEST_F(DemoTest, FilesMissingOrLeftEmptyAreCompletedAndAStaleStagingDirectoryGoes) {
  ASSERT_EQ(makeDemo(), 0);
  // The program creates every missing file empty when it starts; a killed run leaves files out
  // and its staging directory behind.
  fs::remove(dir_ / "data" / "MapParam.tps");
  fs::remove(dir_ / "data" / "MapFile.tps");
  {
    // MapFile.tps is recreated as a valid file with no records, unlike MapParam.tps, which is
    // simply gone. The rerun must complete both.
    data::MapLab empty;
    empty.setName((dir_ / "data" / "MapFile.tps").string());
    ASSERT_EQ(empty.create(), 0);
  }
  fs::remove(dir_ / "lab" / "RNX20.fpt");
  // A staging directory as a killed run leaves it; the next run must remove it.
  fs::create_directories(dir_ / ".lab2siv-demo-999999999" / "data");

  ASSERT_EQ(makeDemo(), 0);
  EXPECT_FALSE(fs::exists(dir_ / ".lab2siv-demo-999999999"));
  EXPECT_TRUE(fs::exists(dir_ / "lab" / "RNX20.fpt"));
  openFiles();
  runImport();
  EXPECT_TRUE(gBoxes.empty()) << gBoxes.front();
  EXPECT_EQ(data::thr().Utslippskontroll.records(), 17);
}

TEST_F(DemoTest, AFileThatIsNoRegistryFileIsLeftAloneAndReported) {
  fs::create_directories(dir_ / "data");
  std::ofstream(dir_ / "data" / "Anlegg.tps") << "not a database";
  // Exit code 1, and the file that is not a registry file keeps its exact bytes.
  EXPECT_EQ(makeDemo(), 1);
  EXPECT_EQ(readFile(dir_ / "data" / "Anlegg.tps"), "not a database");
  // The settings do not point at a laboratory set up only in part.
  EXPECT_EQ(setting("PROVEX", "Lab"), "<missing>");
}

TEST_F(DemoTest, ADirectoryTooLongForTheLaboratoryRecordIsRefusedBeforeAnythingIsSet) {
  // The laboratory record holds its sample table's path in 200 characters.
  const fs::path base = dir_;
  // makeDemo and setting() both use dir_. The 190 characters, plus the base path and the file
  // names, pass the record's 200.
  dir_ = base / std::string(190, 'd');
  fs::create_directories(dir_);
  EXPECT_EQ(makeDemo(), 1);
  EXPECT_FALSE(fs::exists(dir_ / "data" / "MapFile.tps"));
  EXPECT_FALSE(fs::exists(dir_ / "lab"));
  EXPECT_EQ(setting("PROVEX", "Lab"), "<missing>");
  // dir_ is restored so TearDown removes the whole base directory, long branch included.
  dir_ = base;
}

}  // namespace
