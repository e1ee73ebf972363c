#include "platform/sys/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/sys/cwd.h"
#include "process_state.h"
#include "wait_limit.h"

namespace {

namespace fs = std::filesystem;

class Process : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lab2siv-proc-" + std::to_string(getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  static std::string read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static bool waitForFile(const std::string& p) {
    return l2stest::pollUntil([&] { return fs::exists(p); });
  }
  // True once this process has no child left: every one has ended and was reaped.
  static bool noChildLeft() {
    siginfo_t info{};
    return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
  }
  fs::path dir_;
};

TEST_F(Process, WaitedCommandHasEndedOnReturn) {
  const std::string out = path("out");
  EXPECT_TRUE(sys::runCommand("sh -c 'sleep 0.1; echo done > " + out + "'", false, true));
  EXPECT_EQ(read(out), "done\n");
  // It ran, so a failing exit code is no failure to start.
  EXPECT_TRUE(sys::runCommand("false", false, true));
}

TEST_F(Process, CommandNotWaitedForLeavesNoZombie) {
  const std::string out = path("out");
  const std::string go = path("go");
  // The command writes only once the test lets it: had runCommand waited for it, it would have
  // returned after the command gave up waiting, with the file written.
  ASSERT_TRUE(sys::runCommand("sh -c 'i=0; while [ ! -e " + go +
                                  " ] && [ $i -lt 6000 ]; do sleep 0.01; i=$((i+1)); done; "
                                  "echo late > " +
                                  out + "'",
                              false, false));
  EXPECT_FALSE(fs::exists(out)) << "runCommand waited for the command";
  std::ofstream(go).put('\n');
  ASSERT_TRUE(waitForFile(out));
  EXPECT_TRUE(l2stest::pollUntil(noChildLeft)) << "the ended command was not reaped";
}

TEST_F(Process, InterpreterFlagRunsTheLineThroughTheShell) {
  const std::string out = path("out");
  EXPECT_TRUE(sys::runCommand("echo a > " + out + " && echo b >> " + out, true, true));
  EXPECT_EQ(read(out), "a\nb\n");
  // Without the flag the same characters are plain arguments: nothing is redirected.
  const std::string other = path("other");
  EXPECT_TRUE(sys::runCommand("true > " + other, false, true));
  EXPECT_FALSE(fs::exists(other));
}

TEST_F(Process, QuotedArgumentsReachTheProgramWhole) {
  const std::string out = path("args");
  const std::string line = "sh -c 'printf \"%s|\" \"$@\" > " + out + "' sh \"two words\" 'it\"s' back\\ slash '' $HOME";
  ASSERT_TRUE(sys::runCommand(line, false, true));
  EXPECT_EQ(read(out), "two words|it\"s|back slash||$HOME|");
}

TEST_F(Process, ProgramArgumentsAreNeverInterpreted) {
  const std::string out = path("args");
  ASSERT_TRUE(sys::runProgram("sh", {"-c", "printf '%s|' \"$@\" > " + out, "sh", "a; rm -rf x", "*", "$(id)"}, true));
  EXPECT_EQ(read(out), "a; rm -rf x|*|$(id)|");
  EXPECT_TRUE(sys::runProgram("sh", {"-c", "exit 7"}, true));  // it ran: its exit code is its own
}

TEST_F(Process, ProgramThatCannotStartGivesFalse) {
  for (bool wait : {true, false}) {
    EXPECT_FALSE(sys::runCommand("lab2siv-no-such-program --x", false, wait));
    EXPECT_FALSE(sys::runProgram("lab2siv-no-such-program", {}, wait));
    EXPECT_FALSE(sys::runCommand("", false, wait));
    EXPECT_FALSE(sys::runCommand("   ", true, wait));
  }
  // The shell starts, but it reports the command as not found.
  EXPECT_FALSE(sys::runCommand("lab2siv-no-such-program 2>/dev/null", true, true));
}

// A started command gets the standard descriptors only: no file the program holds (opened
// without close-on-exec, as a stream opens it), standard input from /dev/null, and the
// program's standard output (a scripted run's transcript) is not its to write.
TEST_F(Process, ACommandInheritsNoFileAndNotTheProgramsStdout) {
  const int held = ::open(path("held").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(held, 3);
  for (bool wait : {true, false}) {
    SCOPED_TRACE(wait ? "waited for" : "not waited for");
    const std::string fds = path("fds"), in = path("stdin"), done = path("done");
    fs::remove(done);
    std::fflush(stdout);
    const int savedStdout = ::dup(1);
    const int ownStdout = ::open(path("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_EQ(::dup2(ownStdout, 1), 1);
    const bool ran = sys::runCommand("ls -l /proc/$$/fd > " + fds + "; readlink /proc/$$/fd/0 > " + in +
                                         "; echo 'open \"Forged\" thread 9'; touch " + done,
                                     true, wait);
    std::fflush(stdout);
    ::dup2(savedStdout, 1);
    ::close(savedStdout);
    ::close(ownStdout);
    ASSERT_TRUE(ran);
    ASSERT_TRUE(waitForFile(done));
    EXPECT_EQ(read(fds).find(path("held")), std::string::npos) << read(fds);
    EXPECT_EQ(read(in), "/dev/null\n");
    EXPECT_EQ(read(path("stdout")), "");
  }
  ::close(held);
}

// Stopping a command ends it and what it started, also what ignores being asked to end.
TEST_F(Process, StoppingACommandEndsWhatItStarted) {
  for (const char* prelude : {"", "trap '' TERM; "}) {
    SCOPED_TRACE(prelude);
    const std::string shellPid = path("shell"), childPid = path("child");
    fs::remove(shellPid);
    fs::remove(childPid);
    sys::Command command(
        std::string(prelude) + "echo $$ > " + shellPid + "; sleep 60 & echo $! > " + childPid + "; wait", true);
    ASSERT_TRUE(command.started());
    ASSERT_TRUE(l2stest::pollUntil([&] { return !l2stest::firstLine(childPid).empty(); }));
    const std::string shell = l2stest::firstLine(shellPid), child = l2stest::firstLine(childPid);
    EXPECT_FALSE(command.waitFor(std::chrono::milliseconds(50)));
    const auto began = std::chrono::steady_clock::now();
    command.stop(std::chrono::milliseconds(200));
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(30));
    EXPECT_TRUE(command.waitFor(std::chrono::milliseconds(0)));
    EXPECT_TRUE(command.ran()) << "it was started; its end is its own";
    for (const std::string& pid : {shell, child}) {
      EXPECT_TRUE(l2stest::pollUntil([&] { return l2stest::processEnded(pid); })) << "process " << pid << " still runs";
    }
  }
}

TEST(CommandLine, SplitsIntoWords) {
  using V = std::vector<std::string>;
  const struct {
    const char* line;
    V words;
  } cases[] = {
      {"prog a  b", V{"prog", "a", "b"}},
      {"  prog\ta ", V{"prog", "a"}},
      {"\"/opt/my tools/fetch\" --lab \"NIVA 2\"", V{"/opt/my tools/fetch", "--lab", "NIVA 2"}},
      {"a'b c'd", V{"ab cd"}},
      {"'' x", V{"", "x"}},
      {"a\\ b \"q\\\"q\"", V{"a b", "q\"q"}},
      {"'no \\ escape'", V{"no \\ escape"}},
      {"\"unclosed quote", V{"unclosed quote"}},
      {"", V{}},
  };
  for (const auto& c : cases) EXPECT_EQ(sys::splitCommandLine(c.line), c.words) << c.line;
}

TEST(CurrentDirectory, IsTheProcesssWorkingDirectory) { EXPECT_EQ(sys::currentDirectory(), fs::current_path()); }

}  // namespace
