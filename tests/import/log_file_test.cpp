/*
 * Tests LogFile on its own: open fails on a missing file, create makes or empties one, and each
 * append writes one line. It also checks how lines are shaped (cut to 150 characters, trailing
 * blanks dropped, line breaks turned into blanks) and the permissions of a new log. The last tests
 * cover the lock: it refuses a second writer in the same process and shows as a flock to another
 * process. Each test works in a temporary directory of its own, removed in TearDown.
 */
#include "import/log_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "scoped_umask.h"

namespace {

namespace fs = std::filesystem;

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep each test's directory apart.
    dir_ = fs::temp_directory_path() / ("l2s_logfile_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "Import.Txt").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string contents() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(LogFileTest, OpenFailsOnMissingFileAndCreateMakesIt) {
  import::LogFile log;
  EXPECT_FALSE(log.open(path_));
  // An append without an open log returns false and writes nothing.
  EXPECT_FALSE(log.append("lost"));
  ASSERT_TRUE(log.create(path_));
  EXPECT_TRUE(log.append("første"));
  log.close();
  EXPECT_EQ(contents(), "første\n");
}

// Under a group's umask another station's user may write the log too.
TEST_F(LogFileTest, ANewLogTakesThePermissionsTheUmaskLeaves) {
  for (mode_t mask : {mode_t(002), mode_t(022)}) {
    SCOPED_TRACE(mask);
    fs::remove(path_);
    l2stest::ScopedUmask um(mask);
    import::LogFile log;
    ASSERT_TRUE(log.create(path_));
    // For example, 0666 & ~002 is 0664 and 0666 & ~022 is 0644.
    EXPECT_EQ(l2stest::permissionsOf(path_), 0666 & ~mask);
  }
}

TEST_F(LogFileTest, OpenAppendsAndCreateEmpties) {
  import::LogFile log;
  ASSERT_TRUE(log.create(path_));
  log.append("run 1");
  log.close();
  ASSERT_TRUE(log.open(path_));
  log.append("run 2");
  log.close();
  EXPECT_EQ(contents(), "run 1\nrun 2\n");
  ASSERT_TRUE(log.create(path_));
  log.append("run 3");
  log.close();
  EXPECT_EQ(contents(), "run 3\n");
}

TEST_F(LogFileTest, LinesAreCutTo150CharactersAndLoseTrailingBlanks) {
  import::LogFile log;
  ASSERT_TRUE(log.create(path_));
  log.append(std::string(149, 'x') + "øæå");  // 150 characters, more bytes in UTF-8
  log.append("tail   ");
  log.append("");
  log.close();
  // The cut counts characters, not bytes: 149 "x" and "ø" make 150, and ø's two bytes stay whole.
  // An empty append still ends a line.
  EXPECT_EQ(contents(), std::string(149, 'x') + "ø\ntail\n\n");
}

TEST_F(LogFileTest, ALineBreakInTheTextStaysInsideItsLine) {
  import::LogFile log;
  ASSERT_TRUE(log.create(path_));
  log.append("Anlegg: 010101 Nordby\r\nRA");
  log.append("Feil: disk I/O error\n");
  log.close();
  // Each CR and LF becomes a blank, so "\r\n" gives two blanks. A trailing break is trimmed like
  // any trailing blank.
  EXPECT_EQ(contents(), "Anlegg: 010101 Nordby  RA\nFeil: disk I/O error\n");
}

TEST_F(LogFileTest, HeldLogRefusesASecondWriterAndIsNotEmptied) {
  import::LogFile first;
  ASSERT_TRUE(first.create(path_));
  first.append("kept");
  import::LogFile second;
  EXPECT_FALSE(second.open(path_));
  // A refused create leaves the held log's contents in place, as the check below shows.
  EXPECT_FALSE(second.create(path_));
  EXPECT_FALSE(second.error().empty());
  first.close();
  EXPECT_EQ(contents(), "kept\n");
  // Once the first writer closes, the lock is gone.
  EXPECT_TRUE(second.open(path_));
}

TEST_F(LogFileTest, AnotherProcessSeesTheLock) {
  import::LogFile log;
  ASSERT_TRUE(log.create(path_));
  // The child tries a shared flock without waiting, and _exit leaves without running the test
  // framework's teardown in the child.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int fd = ::open(path_.c_str(), O_RDONLY);
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::_exit(locked ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Exit status 0 means the child's lock was refused, so the lock is visible across processes.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
