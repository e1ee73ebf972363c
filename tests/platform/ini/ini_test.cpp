/*
 * Tests the ini settings files that are shared with another program. They cover lookups by section
 * and key regardless of letter case, reading each line in its own encoding (UTF-8 or code page
 * 1252), and rewrites that touch only the lines being set. They also cover the refusals:
 * unwritable, unreadable, non-regular, oversized or link-guarded files, and bad names. The IniFile
 * fixture points LAB2SIV_SYSTEM_DIR at a scratch directory for each test, so bare names such as
 * "Siv2000.ini" resolve there. Write tests put raw bytes in place, call putValue or putValues,
 * then compare the file's exact bytes and read the values back through getValue.
 */
#include "platform/ini/ini.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A scratch settings directory, named by LAB2SIV_SYSTEM_DIR for the test's length.
class IniFile : public testing::Test {
 protected:
  // The pid and the test name keep parallel runs and tests apart; remove_all clears whatever an
  // aborted earlier run left.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lab2siv-ini-" + std::to_string(getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The overwrite flag 1 replaces any inherited value, so bare file names resolve into dir_.
    setenv("LAB2SIV_SYSTEM_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    // Unset before removal so IniResolve and later tests do not inherit the scratch directory.
    unsetenv("LAB2SIV_SYSTEM_DIR");
    fs::remove_all(dir_);
  }
  // Binary mode writes \r\n and 8-bit bytes exactly as given, which the byte-for-byte checks
  // depend on.
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  struct Lookup {
    const char* section;
    const char* key;
    const char* value;  // "(default)" when missing
  };
  // Each case reads the file anew with "(default)" as the fallback, so a missing key shows that
  // string; the message names the section and key.
  void expectValues(const std::string& name, std::span<const Lookup> cases) {
    for (const auto& c : cases)
      EXPECT_EQ(ini::getValue(name, c.section, c.key, "(default)"), c.value) << c.section << "/" << c.key;
  }
  fs::path dir_;
};

// The sample has a comment, a padded key and value, a line without '=', an empty key, a value
// holding '=', and a second [provex] section that lookups must not reach.
const char* const kSample =
    "; shared with the registry\r\n"
    "[PROVEX]\r\n"
    "Lab=NIVA\r\n"
    "  Leverand1 =  100  \r\n"
    "this line is garbage\r\n"
    "=no key\r\n"
    "Importfile=C:\\data\\a=b.dbf\r\n"
    "\r\n"
    "[Datasett]\r\n"
    "Datasett_navn=Hovedsett\r\n"
    "Lab=other section\r\n"
    "[provex]\r\n"
    "Lab=second copy\r\n";

TEST_F(IniFile, ReadsBySectionAndKeyIgnoringLetterCase) {
  write("Siv2000.ini", kSample);
  // The cases show that padding around key and value is trimmed, that a value splits only at the
  // first '=', and that a line without '=' yields no key.
  const Lookup cases[] = {
      {"PROVEX", "Lab", "NIVA"},
      {"provex", "LAB", "NIVA"},  // the first copy of a section wins
      {"PROVEX", "leverand1", "100"},
      {"PROVEX", "Importfile", "C:\\data\\a=b.dbf"},
      {"Datasett", "Datasett_navn", "Hovedsett"},
      {"Datasett", "Lab", "other section"},
      {"PROVEX", "Datasett_navn", "(default)"},
      {"PROVEX", "this line is garbage", "(default)"},
      {"Missing", "Lab", "(default)"},
  };
  expectValues("Siv2000.ini", cases);
  // A missing file gives the caller's default rather than an error.
  EXPECT_EQ(ini::getValue("NoSuchFile.ini", "PROVEX", "Lab", "dflt"), "dflt");
}

TEST_F(IniFile, CutsOverLongValues) {
  // 1500 characters are written; the read keeps only kMaxValueLength of them.
  write("long.ini", "[S]\nk=" + std::string(1500, 'x') + "\n");
  EXPECT_EQ(ini::getValue("long.ini", "S", "k", ""), std::string(ini::kMaxValueLength, 'x'));
}

// The file is shared with a Windows program that writes Windows-1252, beside this program's
// UTF-8 lines.
TEST_F(IniFile, EachLineIsReadInItsOwnEncoding) {
  // The section and key names are written as 1252 bytes but looked up by UTF-8 names; CRLF and LF
  // lines are mixed in one file.
  write("Siv2000.ini",
        "[S\xC6]\r\n"
        "Navn=Bj\xF8rn \xC5s\r\n"
        "St\xF8rrelse=stor\r\n"
        "[PROVEX]\n"
        "Pr_metode=Mengdeprop.blandpr\xC3\xB8ve\n"
        "[SIVRA]\r\n"
        "Eier=Bj\xF8rn\r\n");
  const Lookup cases[] = {
      {"Sæ", "navn", "Bjørn Ås"},
      {"SÆ", "STØRRELSE", "stor"},
      {"PROVEX", "Pr_metode", "Mengdeprop.blandprøve"},
      {"sivra", "Eier", "Bjørn"},
  };
  expectValues("Siv2000.ini", cases);
}

// Lines this program does not write stay as they were, for the other program reading them; the
// lines it writes use the encoding the file already has, unless that would change the text.
TEST_F(IniFile, WritingKeepsOtherLinesByteForByteAndWritesInTheFilesEncoding) {
  // Each case gives the file's bytes before, the entries to put and the exact bytes after.
  // Existing keys are changed in place, new keys follow their section's last line, and a new
  // section is appended after a blank line. In the "cannot give back" case, Čapek has no 1252
  // form, and "Ã¸" in 1252 bytes would read back as a different text, so both lines stay UTF-8. In
  // the last case "Størrelse = 1 " keeps its spacing but loses the trailing blank, and the
  // unterminated Lab=K1 gains the file's \r\n.
  const struct {
    const char* what;
    std::string before;
    std::vector<ini::Entry> entries;
    std::string after;
  } cases[] = {
      {"a Windows-1252 file stays Windows-1252",
       "[SIVRA]\r\nEier=Bj\xF8rn\r\n[PROVEX]\r\nLab=K1\r\n",
       {{"PROVEX", "Pr_metode", "Mengdeprop.blandprøve"}, {"PROVEX", "Lab", "Bø"}},
       "[SIVRA]\r\nEier=Bj\xF8rn\r\n[PROVEX]\r\nLab=B\xF8\r\nPr_metode=Mengdeprop.blandpr\xF8ve\r\n"},
      {"the program's UTF-8 line in a Windows-1252 file is written in Windows-1252, a UTF-8 line it does not "
       "write is kept",
       "; Lagret av Bjørn\n[PROVEX]\nPr_metode=Tidsprop.blandprøve\nPrType=Døgn\n[SIVRA]\r\nEier=Bj\xF8rn\r\n",
       {{"PROVEX", "Pr_metode", "Tidsprop.blandprøve"}},
       "; Lagret av Bjørn\n[PROVEX]\nPr_metode=Tidsprop.blandpr\xF8ve\nPrType=Døgn\n[SIVRA]\r\nEier=Bj\xF8rn\r\n"},
      {"a UTF-8 file stays UTF-8, its byte-order mark kept",
       "\xEF\xBB\xBF[PROVEX]\r\nLab=Bjørn\r\n",
       {{"PROVEX", "Pr_takingsted", "Innløp"}},
       "\xEF\xBB\xBF[PROVEX]\r\nLab=Bjørn\r\nPr_takingsted=Innløp\r\n"},
      {"a plain ASCII file takes Windows-1252, as the registry product that wrote it reads it",
       "[PROVEX]\nLab=K1\n",
       {{"PROVEX", "Pr_takingsted", "Innløp"}, {"Datasett", "Datasett_navn", "Bø"}},
       "[PROVEX]\nLab=K1\nPr_takingsted=Innl\xF8p\n\n[Datasett]\nDatasett_navn=B\xF8\n"},
      {"a plain ASCII file that begins with a byte-order mark is UTF-8",
       "\xEF\xBB\xBF[PROVEX]\nLab=K1\n",
       {{"PROVEX", "Pr_takingsted", "Innløp"}},
       "\xEF\xBB\xBF[PROVEX]\nLab=K1\nPr_takingsted=Innløp\n"},
      {"a UTF-8 file without a byte-order mark stays UTF-8",
       "[Datasett]\nDatasett_navn=Første\n",
       {{"Datasett", "Datasett_navn", "Bø"}},
       "[Datasett]\nDatasett_navn=Bø\n"},
      {"a line Windows-1252 cannot give back as it was is UTF-8 alone",
       "[SIVRA]\r\nEier=Bj\xF8rn\r\n[PROVEX]\r\nN\xE6r=x\r\n",
       {{"PROVEX", "nær", "Čapek"}, {"PROVEX", "PrType", "Ã¸"}, {"Datasett", "Datasett_navn", "Første"}},
       "[SIVRA]\r\nEier=Bj\xF8rn\r\n[PROVEX]\r\nNær=Čapek\r\nPrType=Ã¸\r\n\r\n[Datasett]\r\n"
       "Datasett_navn=F\xF8rste\r\n"},
      {"each line keeps its own line end; one without gets the file's",
       "[SIVRA]\r\nEier=Bj\xF8rn\n[PROVEX]\r\nSt\xF8rrelse = 1 \r\nLab=K1",
       {{"PROVEX", "størrelse", "2"}, {"PROVEX", "Logslett", "0"}},
       "[SIVRA]\r\nEier=Bj\xF8rn\n[PROVEX]\r\nSt\xF8rrelse = 2\r\nLab=K1\r\nLogslett=0\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case rewrites the file first, so no case sees another's result.
    write("Siv2000.ini", c.before);
    ASSERT_TRUE(ini::putValues("Siv2000.ini", c.entries));
    EXPECT_EQ(read("Siv2000.ini"), c.after);
    // Reading back proves that the chosen encoding decodes to the same text that was put.
    for (const auto& e : c.entries) EXPECT_EQ(ini::getValue("Siv2000.ini", e.section, e.key, ""), e.value) << e.key;
  }
}

// The expected bytes show how one put works. The key found with other letter case keeps its name,
// its leading blanks and its spacing around '='. A new key goes after the first [PROVEX]'s last
// non-blank line, before the blank line. The new section [Ny] is appended after a blank line, with
// the file's CRLF.
TEST_F(IniFile, WritingKeepsEveryOtherLine) {
  write("Siv2000.ini", kSample);
  ASSERT_TRUE(ini::putValue("Siv2000.ini", "provex", "LEVERAND1", "200"));
  ASSERT_TRUE(ini::putValue("Siv2000.ini", "PROVEX", "Logslett", "0"));
  ASSERT_TRUE(ini::putValue("Siv2000.ini", "Ny", "Key", "v"));
  EXPECT_EQ(read("Siv2000.ini"),
            "; shared with the registry\r\n"
            "[PROVEX]\r\n"
            "Lab=NIVA\r\n"
            "  Leverand1 =  200\r\n"
            "this line is garbage\r\n"
            "=no key\r\n"
            "Importfile=C:\\data\\a=b.dbf\r\n"
            "Logslett=0\r\n"
            "\r\n"
            "[Datasett]\r\n"
            "Datasett_navn=Hovedsett\r\n"
            "Lab=other section\r\n"
            "[provex]\r\n"
            "Lab=second copy\r\n"
            "\r\n"
            "[Ny]\r\n"
            "Key=v\r\n");
  // The padded key is still found after the rewrite.
  EXPECT_EQ(ini::getValue("Siv2000.ini", "PROVEX", "Leverand1", ""), "200");
}

TEST_F(IniFile, SeveralKeysAreWrittenTogetherOrNotAtAll) {
  write("Siv2000.ini", kSample);
  // All four entries go in one rewrite; for the repeated PROVEX Lab the later entry's value is
  // kept.
  ASSERT_TRUE(ini::putValues("Siv2000.ini", {{"PROVEX", "Lab", "ALS"},
                                             {"PROVEX", "Ny", "1"},
                                             {"Datasett", "Datasett_navn", "Annet"},
                                             {"PROVEX", "LAB", "KL"}}));
  EXPECT_EQ(ini::getValue("Siv2000.ini", "PROVEX", "Lab", ""), "KL");  // the later one wins
  EXPECT_EQ(ini::getValue("Siv2000.ini", "PROVEX", "Ny", ""), "1");
  EXPECT_EQ(ini::getValue("Siv2000.ini", "Datasett", "Lab", ""), "other section");
  EXPECT_EQ(ini::getValue("Siv2000.ini", "Datasett", "Datasett_navn", ""), "Annet");
  const std::string before = read("Siv2000.ini");
  // One bad key ('=' inside it) refuses the whole batch: even the valid Lab=X is not written, and
  // the file stays byte-identical.
  EXPECT_FALSE(ini::putValues("Siv2000.ini", {{"PROVEX", "Lab", "X"}, {"PROVEX", "bad=key", "1"}}));
  EXPECT_EQ(read("Siv2000.ini"), before);
}

TEST_F(IniFile, WritingCreatesFileAndDirectory) {
  const std::string path = (dir_ / "sub" / "dir" / "new.ini").string();
  // Missing parent directories are created; the second put replaces the first value.
  ASSERT_TRUE(ini::putValue(path, "PROVEX", "Lab", "NIVA"));
  ASSERT_TRUE(ini::putValue(path, "PROVEX", "Lab", "ALS"));
  ASSERT_TRUE(ini::putValue(path, "Datasett", "Datasett_navn", "Første"));
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  // A new file is written as the registry product reads it.
  EXPECT_EQ(ss.str(), "[PROVEX]\nLab=ALS\n\n[Datasett]\nDatasett_navn=F\xF8rste\n");
  // No temporary file and no lock file is left beside it.
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(dir_ / "sub" / "dir")) files.push_back(e.path().filename());
  // Only the settings file remains, so any temporary or lock file was removed.
  EXPECT_EQ(files, std::vector<std::string>{"new.ini"});
}

TEST_F(IniFile, AFileThatCannotBeWrittenIsReportedAndKept) {
  write("plain", "not a directory");
  // A path below a regular file cannot be created, so the put fails.
  EXPECT_FALSE(ini::putValue((dir_ / "plain" / "a.ini").string(), "S", "k", "v"));
  write("ro.ini", "[S]\nk=old\n");
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  // Root bypasses directory permissions, so the failure checks run only when the directory really
  // refuses writing.
  const bool canStillWrite = access(dir_.c_str(), W_OK) == 0;  // running as root
  const bool written = ini::putValue("ro.ini", "S", "k", "new");
  // Permissions come back before the checks so TearDown can remove the directory.
  fs::permissions(dir_, fs::perms::owner_all);
  if (!canStillWrite) {
    EXPECT_FALSE(written);
    EXPECT_EQ(read("ro.ini"), "[S]\nk=old\n");
  }
}

// Only a missing file reads as empty: writing one that could not be read would replace a shared
// file with only this program's keys.
TEST_F(IniFile, AFileThatCannotBeReadIsSaidAndNeverWritten) {
  // A missing file has no problem: it reads as empty.
  EXPECT_EQ(ini::readProblem("missing.ini"), "");
  write("shared.ini", "[Andre]\nverdi=1\n[S]\nk=old\n");
  fs::permissions(dir_ / "shared.ini", fs::perms::none);
  // Root can still read a file with no permissions, so the unreadable case is checked only when
  // access refuses.
  const bool root = access((dir_ / "shared.ini").c_str(), R_OK) == 0;
  if (!root) {
    EXPECT_EQ(ini::readProblem("shared.ini"), "Permission denied");
    EXPECT_EQ(ini::getValue("shared.ini", "S", "k", "def"), "def");
    // The write is refused: a file that cannot be read is never replaced.
    EXPECT_FALSE(ini::putValue("shared.ini", "S", "k", "new"));
  }
  // Read access is restored so the check below can prove the contents are unchanged.
  fs::permissions(dir_ / "shared.ini", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(read("shared.ini"), "[Andre]\nverdi=1\n[S]\nk=old\n");

  // What even an administrator cannot read as a settings file.
  fs::create_directory(dir_ / "dir.ini");
  ASSERT_EQ(mkfifo((dir_ / "pipe.ini").c_str(), 0644), 0);
  // A directory and a named pipe are both refused by type, with the same message, for reading and
  // for writing.
  for (const char* name : {"dir.ini", "pipe.ini"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ini::readProblem(name), "Not a regular file");
    EXPECT_EQ(ini::getValue(name, "S", "k", "def"), "def");
    EXPECT_FALSE(ini::putValue(name, "S", "k", "new"));
  }
  // Both objects survive the refused writes unchanged in kind.
  EXPECT_TRUE(fs::is_directory(dir_ / "dir.ini"));
  EXPECT_TRUE(fs::is_fifo(dir_ / "pipe.ini"));
}

// A settings file far beyond any real one is refused as unreadable, before it is read: neither
// read nor replaced, whatever it holds.
TEST_F(IniFile, AFileBeyondTheSizeLimitIsSaidAndNeverWritten) {
  const std::string head = "[S]\nk=old\n";
  // The file is head.size() bytes over kMaxFileSize, and the message gives both that actual size
  // and the limit.
  write("huge.ini", head + std::string(ini::kMaxFileSize, '\n'));
  const ini::Contents huge = ini::read("huge.ini");
  EXPECT_EQ(huge.problem(), "File too large (" + std::to_string(head.size() + ini::kMaxFileSize) +
                                " bytes; a settings file is read up to " + std::to_string(ini::kMaxFileSize) + ")");
  // k=old sits in the head, yet the default comes back: nothing of the file is parsed.
  EXPECT_EQ(huge.value("S", "k", "def"), "def");
  std::string why;
  // The why pointer receives the same text as problem().
  EXPECT_FALSE(ini::putValues("huge.ini", {{"S", "k", "new"}}, &why));
  EXPECT_EQ(why, huge.problem());
  // An unchanged size shows the file was not replaced.
  EXPECT_EQ(fs::file_size(dir_ / "huge.ini"), head.size() + ini::kMaxFileSize);

  // head plus kMaxFileSize - head.size() newlines is exactly kMaxFileSize bytes, which is
  // accepted, so the limit is inclusive.
  write("limit.ini", head + std::string(ini::kMaxFileSize - head.size(), '\n'));
  EXPECT_EQ(ini::read("limit.ini").problem(), "");
  EXPECT_EQ(ini::getValue("limit.ini", "S", "k", "def"), "old");
}

// The lock beside the file is never opened through a link planted where it goes: the write is
// refused, saying why, and nothing is created or changed where the link points.
TEST_F(IniFile, ALinkWhereTheLockGoesIsRefused) {
  write("Siv2000.ini", "[S]\nk=old\n");
  write("victim", "keep");
  // The link points first at an existing file, then at a name that does not exist.
  for (const char* target : {"victim", "created-through-the-link"}) {
    SCOPED_TRACE(target);
    // fs::remove deletes the link itself, not its target, so each pass plants a fresh link.
    fs::remove(dir_ / "Siv2000.ini.lock");
    fs::create_symlink(dir_ / target, dir_ / "Siv2000.ini.lock");
    std::string why;
    EXPECT_FALSE(ini::putValues("Siv2000.ini", {{"S", "k", "new"}}, &why));
    // The reason names the lock path.
    EXPECT_EQ(why, (dir_ / "Siv2000.ini.lock").string() + ": a link stands where the lock file goes");
    EXPECT_EQ(read("Siv2000.ini"), "[S]\nk=old\n");
  }
  EXPECT_EQ(read("victim"), "keep");
  EXPECT_FALSE(fs::exists(dir_ / "created-through-the-link"));
  // The planted link is refused but left where it is.
  EXPECT_TRUE(fs::is_symlink(dir_ / "Siv2000.ini.lock"));
}

TEST_F(IniFile, AValueCannotAddLinesOrSections) {
  ASSERT_TRUE(ini::putValue("a.ini", "S", "k", "x\n[Evil]\r\nadmin=1"));
  // Line breaks cannot start a new section or key.
  EXPECT_EQ(ini::getValue("a.ini", "Evil", "admin", "none"), "none");
  // Each \r and each \n becomes one space, so the \r\n pair gives two spaces.
  EXPECT_EQ(ini::getValue("a.ini", "S", "k", ""), "x [Evil]  admin=1");
  // Empty names, ']', line breaks and a leading blank are each refused, both as a section and as a
  // key.
  for (const char* badName : {"", "a]b", "line\nbreak", " padded"}) {
    EXPECT_FALSE(ini::putValue("a.ini", badName, "k", "v")) << badName;
    EXPECT_FALSE(ini::putValue("a.ini", "S", badName, "v")) << badName;
  }
  // '=' is refused in a key, though a value may hold one.
  EXPECT_FALSE(ini::putValue("a.ini", "S", "k=1", "v"));
}

TEST_F(IniFile, ConcurrentWritersLoseNoKey) {
  constexpr int kKeys = 40;
  auto writer = [](const std::string& prefix) {
    for (int i = 0; i < kKeys; ++i) ini::putValue("shared.ini", "S", prefix + std::to_string(i), "v");
  };
  // Another process and two threads of this one, all at once.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    writer("proc");
    // _exit ends the child without running gtest's exit handling or the rest of the tests.
    _exit(0);
  }
  std::thread a(writer, "a");
  std::thread b(writer, "b");
  a.join();
  b.join();
  int status = 0;
  // Waiting for the child means all 120 keys should be in place before the checks.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Every key from all three writers must be present; each putValue rewrites the whole file, so
  // unserialized writers would drop each other's keys.
  for (const char* prefix : {"a", "b", "proc"})
    for (int i = 0; i < kKeys; ++i)
      EXPECT_EQ(ini::getValue("shared.ini", "S", prefix + std::to_string(i), "lost"), "v") << prefix << i;
  // Each writer removes the lock file as it lets go, also while others wait on it.
  EXPECT_FALSE(fs::exists(dir_ / "shared.ini.lock"));
}

TEST(IniResolve, BareNamesLieInTheSystemSettingsDirectory) {
  unsetenv("LAB2SIV_SYSTEM_DIR");
  setenv("XDG_CONFIG_HOME", "/xdg", 1);
  // With no LAB2SIV_SYSTEM_DIR, a bare name goes to XDG_CONFIG_HOME.
  EXPECT_EQ(ini::resolve("Siv2000.ini"), fs::path("/xdg/Siv2000.ini"));
  unsetenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  const std::string savedHome = home ? home : "";
  setenv("HOME", "/home/u", 1);
  // With neither variable set, the name goes under HOME/.config.
  EXPECT_EQ(ini::resolve("Siv2000.ini"), fs::path("/home/u/.config/Siv2000.ini"));
  if (home) setenv("HOME", savedHome.c_str(), 1);
  setenv("LAB2SIV_SYSTEM_DIR", "/sys-dir", 1);
  EXPECT_EQ(ini::resolve("Siv2000.ini"), fs::path("/sys-dir/Siv2000.ini"));
  // A name with a directory part stays relative, and an absolute one is kept, even with
  // LAB2SIV_SYSTEM_DIR set.
  EXPECT_EQ(ini::resolve("conf/a.ini"), fs::path("conf/a.ini"));
  EXPECT_EQ(ini::resolve("/etc/a.ini"), fs::path("/etc/a.ini"));
  unsetenv("LAB2SIV_SYSTEM_DIR");
}

}  // namespace
