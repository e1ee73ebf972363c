// An export rewritten while the run reads it is read half old, half new: the run must not end
// as "Ferdig!".
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "dbase_run_fixture.h"
#include "import/run_import.h"
#include "ui_message_double.h"

namespace testing_import {
namespace {

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs `change` once, when the run shows its first sample: a step between the table's open and
// the end of the run, wherever the clock stands.
class ChangingProgress : public RecordingProgress {
 public:
  std::function<void()> change;
  void redraw() override {
    RecordingProgress::redraw();
    if (change && lines[2].starts_with("Leser prøvedato")) std::exchange(change, nullptr)();
  }
};

using ChangedExportTest = DbaseRunTest;

TEST_F(ChangedExportTest, ATableChangedDuringTheRunStopsItAndAsksForANewImport) {
  const auto rewriteSameSizeAndTime = [](const std::string& path) {
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    std::string bytes = bytesOf(path);
    // A result digit of the last row, in place: the size stays, and the time is put back as a
    // clock too coarse to tell would leave it.
    bytes[bytes.size() - 40] ^= 1;
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
  };
  const auto appendRow = [](const std::string& path) {
    std::ofstream(path, std::ios::binary | std::ios::app) << std::string(40, ' ');
  };
  const auto replaceByName = [](const std::string& path) {
    const std::string fresh = path + ".new";
    std::ofstream(fresh, std::ios::binary) << bytesOf(path);
    ASSERT_EQ(std::rename(fresh.c_str(), path.c_str()), 0);
  };
  const struct {
    const char* name;
    const char* table;
    std::function<void(const std::string&)> change;
    const char* what;
  } cases[] = {
      {"same size and time", "RNX20.dbf", rewriteSameSizeAndTime, "its rows were rewritten"},
      {"made longer", "RNX20.dbf", appendRow, "its size changed"},
      {"replaced", "RNXJR.dbf", replaceByName, "another file took its name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    useTables("lab");
    testing_ui::boxes().clear();
    ChangingProgress changing;
    const std::string path = labDir + "/" + c.table;
    changing.change = [&] { c.change(path); };
    import::RunImport(choices(), state, changing);
    EXPECT_EQ(changing.change, nullptr) << "the run showed no sample";
    EXPECT_EQ(changing.lines[1], "Importen er stoppet!");
    ASSERT_EQ(testing_ui::boxes().size(), 1u);
    const std::string& box = testing_ui::boxes()[0].text;
    EXPECT_EQ(box.rfind("Importen er stoppet!|Importfila ble endret under importen og må importeres på nytt: ", 0), 0u)
        << box;
    EXPECT_NE(box.find(path + " was changed while open: " + c.what), std::string::npos) << box;
    EXPECT_NE(logText().find("Importen er stoppet: Importfila ble endret under importen"), std::string::npos)
        << logText();
  }
}

}  // namespace
}  // namespace testing_import
