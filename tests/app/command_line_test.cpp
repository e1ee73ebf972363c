// The command line: the options as read, and the real programs run as a user runs them
// (--help and --version without a display, an unknown option refused with exit code 2, a
// scripted run without a transcript file writing to stdout, a failed run saying why on stderr).
#include "../../app/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "lab2siv_version.h"
#include "script_backend.h"
#include "wait_limit.h"

namespace fs = std::filesystem;

namespace {

using Action = app::CommandLine::Action;

TEST(CommandLine, ReadsTheOptions) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    const char* script;
    const char* transcript;
    const char* error;
    const char* workDir = nullptr;  // with --work-dir: the directory it names
  };
  const Case cases[] = {
      {{}, Action::Windows, "", "", ""},
      {{"-platform", "offscreen", "-style=fusion"}, Action::Windows, "", "", ""},
      {{"--headless", "--script", "a.txt", "--transcript", "b.txt"}, Action::Scripted, "a.txt", "b.txt", ""},
      {{"--headless", "--script=a.txt"}, Action::Scripted, "a.txt", "", ""},
      {{"--help", "--bogus"}, Action::Help, "", "", ""},
      {{"--version"}, Action::Version, "", "", ""},
      {{"--headless"}, Action::Error, "", "", "--headless needs --script FILE"},
      {{"--headless", "--script"}, Action::Error, "", "", "--script needs a file name"},
      {{"--headless", "--script", "a", "--fast"}, Action::Error, "a", "", "unknown option --fast"},
      {{"--script", "a", "--transcript", "b"}, Action::Scripted, "a", "b", ""},
      {{"--transcript", "b"}, Action::Error, "", "b", "--transcript goes with --script"},
      {{"-platform"}, Action::Error, "", "", "-platform needs a value"},
      {{"data"}, Action::Error, "", "", "unexpected argument data"},
      {{"--work-dir"}, Action::Windows, "", "", "", ""},
      {{"--work-dir=/srv/siv"}, Action::Windows, "", "", "", "/srv/siv"},
  };
  for (const Case& c : cases) {
    const app::CommandLine got = app::parseCommandLine(c.args);
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args.front());
    EXPECT_EQ(got.action, c.action);
    EXPECT_EQ(got.script, c.script);
    EXPECT_EQ(got.transcript, c.transcript);
    EXPECT_EQ(got.error, c.error);
    EXPECT_EQ(got.workDirAsked, c.workDir != nullptr);
    EXPECT_EQ(got.workDir, c.workDir ? c.workDir : "");
    EXPECT_EQ(got.headless, c.args.size() > 1 && c.args.front() == "--headless" && c.error[0] == '\0');
  }
}

// Qt's -platform or -display names where the windows go, so no display is missing then.
TEST(CommandLine, QtsPlatformOrDisplayNamesWhereTheWindowsGo) {
  const struct {
    std::vector<std::string> args;
    bool named;
  } cases[] = {
      {{}, false},
      {{"-platform", "offscreen"}, true},
      {{"-platform=xcb"}, true},
      {{"-display", ":1"}, true},
      {{"-platformtheme", "gtk3", "-style=fusion"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args.front());
    EXPECT_EQ(app::parseCommandLine(c.args).screenNamed, c.named);
  }
}

// The documentation's folder is put in where the text names it, even a folder named DOCS.
TEST(CommandLine, HelpNamesTheDocsFolderWhateverItIsCalled) {
  const std::string text = app::usage("/home/u/DOCS/lab2siv");
  EXPECT_NE(text.find("Documentation in /home/u/DOCS/lab2siv:"), std::string::npos) << text;
}

struct Result {
  int code = -1;
  std::string out, err;
};

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("l2s-cli-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs a program of the build in the scratch directory with no display at all (`env`:
  // NAME=value ... set for it).
  Result run(const std::string& program, const std::string& args, const std::string& env = "") {
    const std::string line = "cd '" + dir_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                             env + "LAB2SIV_SYSTEM_DIR='" + (dir_ / "system").string() +
                             "' '" LAB2SIV_BINARY_DIR "/app/" + program + "' " + args + " >out.txt 2>err.txt";
    const int status = std::system(line.c_str());
    Result r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(dir_ / "out.txt");
    r.err = readFile(dir_ / "err.txt");
    return r;
  }
  fs::path dir_;
};

TEST_F(ProgramRun, HelpVersionAndUnknownOptionsNeedNoDisplay) {
  const Result help = run("lab2siv", "--help");
  EXPECT_EQ(help.code, 0) << help.err;
  for (const char* part :
       {"--headless", "--script", "--version", "LAB2SIV_SYSTEM_DIR", "XDG_CONFIG_HOME", "Datasett.tps", "Siv2000.ini"})
    EXPECT_NE(help.out.find(part), std::string::npos) << part << "\n" << help.out;
  // The documents it names are there (the build's are the source tree's docs/).
  const std::string docs = fs::canonical(LAB2SIV_FIXTURES "/../../docs").string();
  EXPECT_NE(help.out.find("(verbs in " + docs + "/script-format.md)"), std::string::npos) << help.out;
  // Unset, the drive root is the user's own folder, never the disk's root.
  EXPECT_NE(help.out.find("(default $XDG_DATA_HOME/lab2siv"), std::string::npos) << help.out;

  const Result version = run("lab2siv", "--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("lab2siv ") + lab2siv::kVersion + " (" + lab2siv::kVersionDate + ")\n");

  const Result unknown = run("lab2siv", "--frobnicate");
  EXPECT_EQ(unknown.code, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_NE(unknown.err.find("unknown option --frobnicate"), std::string::npos) << unknown.err;

  const Result demoHelp = run("lab2siv-demo", "--help");
  EXPECT_EQ(demoHelp.code, 0);
  EXPECT_NE(demoHelp.out.find("Usage: lab2siv-demo DIR"), std::string::npos) << demoHelp.out;
  const Result demoOption = run("lab2siv-demo", "--force");
  EXPECT_EQ(demoOption.code, 2);
  EXPECT_NE(demoOption.err.find("unknown option --force"), std::string::npos) << demoOption.err;
  EXPECT_FALSE(fs::exists(dir_ / "--force"));
}

#ifdef LAB2SIV_TEST_QT
// Without a display the windows cannot open: one line says what is missing, instead of Qt's
// abort; --headless needs none.
TEST_F(ProgramRun, WithoutADisplayItSaysSoAndEndsWith2) {
  for (const char* env : {"", "DISPLAY=:12345 "}) {
    for (const char* args : {"", "--script s.txt"}) {
      SCOPED_TRACE(std::string(env) + args);
      const Result r = run("lab2siv", args, env);
      EXPECT_EQ(r.code, 2) << r.err;
      EXPECT_NE(r.err.find("lab2siv --headless --script FILE runs without one\n"), std::string::npos) << r.err;
      EXPECT_EQ(r.err.find("Reinstalling"), std::string::npos) << r.err;
      EXPECT_FALSE(fs::exists(dir_ / "Lab2Siv.Tps"));
    }
  }
}
#endif

// Scripted runs, headless and on the Qt windows (offscreen: still no display).
class ScriptedRun : public ProgramRun, public ::testing::WithParamInterface<l2stest::ScriptBackend> {
 protected:
  Result scripted(const std::string& args) {
    return run("lab2siv", l2stest::scriptOption(GetParam()) + " " + args, l2stest::scriptEnv(GetParam()));
  }
};

TEST_P(ScriptedRun, WithoutATranscriptFileItWritesToStdoutAndFailuresToStderr) {
  // No dataset list: the first stop box comes; the script answers it with Abort.
  std::ofstream(dir_ / "ok.txt") << "answer \"Stop\" Abort\n";
  const Result ok = scripted("ok.txt");
  EXPECT_EQ(ok.code, 0) << ok.err;
  EXPECT_NE(ok.out.find("box \"Stop\""), std::string::npos) << ok.out;
  EXPECT_NE(ok.out.find("end 0"), std::string::npos) << ok.out;
  // Qt's platform may say what it cannot do (raise a window offscreen); the program says nothing.
  EXPECT_EQ(ok.err.find("lab2siv"), std::string::npos) << ok.err;
  if (GetParam() == l2stest::ScriptBackend::Headless) {
    EXPECT_EQ(ok.err, "");
  }

  std::ofstream(dir_ / "bad.txt") << "window \"Ingen slik\"\n";
  const Result bad = scripted("bad.txt --transcript t.txt");
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.err.find("error:"), std::string::npos) << bad.err;
  EXPECT_NE(readFile(dir_ / "t.txt").find("end 2"), std::string::npos);

  const Result missing = scripted("nowhere.txt");
  EXPECT_EQ(missing.code, 2);
  EXPECT_NE(missing.err.find("cannot read the script"), std::string::npos) << missing.err;
}

// Every script example of docs/ (a block fenced as ```script), as written, each in a fresh demo
// working directory: read from the documents, so they cannot drift apart.
TEST_P(ScriptedRun, TheDocsScriptExamplesRunAsWritten) {
  struct Example {
    std::string where, script;
  };
  std::vector<Example> examples;
  for (const auto& entry : fs::directory_iterator(LAB2SIV_FIXTURES "/../../docs")) {
    if (entry.path().extension() != ".md") continue;
    const std::string doc = readFile(entry.path());
    for (std::size_t at = 0; (at = doc.find("```script\n", at)) != std::string::npos;) {
      const std::size_t begin = at + 10;
      const std::size_t end = doc.find("```", begin);
      ASSERT_NE(end, std::string::npos) << entry.path();
      const std::size_t line = std::size_t(std::count(doc.begin(), doc.begin() + long(at), '\n')) + 1;
      examples.push_back(
          {entry.path().filename().string() + ":" + std::to_string(line), doc.substr(begin, end - begin)});
      at = end + 3;
    }
  }
  // The extraction finds the one a reader meets first.
  ASSERT_TRUE(std::any_of(examples.begin(), examples.end(), [](const Example& e) {
    return e.where.rfind("script-format.md:", 0) == 0 && e.script.find("dump ?LOC:MELDING_1") != std::string::npos;
  }));

  for (const Example& e : examples) {
    SCOPED_TRACE(e.where);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The robot's wait limit first, so a loaded machine does not fail the example's first window.
    std::ofstream(dir_ / "example.txt") << l2stest::waitLimitScriptLine() << e.script;
    ASSERT_EQ(run("lab2siv-demo", ".").code, 0);
    const Result r = scripted("example.txt");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    if (e.script.find("dump ?LOC:MELDING_1") != std::string::npos) {
      EXPECT_NE(r.out.find("dump ?LOC:MELDING_1 \"Ferdig!\""), std::string::npos) << r.out;
    }
    if (e.script.find("dump ?MAP:LABNAVN") != std::string::npos) {
      EXPECT_NE(r.out.find("dump ?MAP:LABNAVN \"Fjordlab Miljøanalyse AS\""), std::string::npos) << r.out;
    }
    // "Avslutt" stores the settings.
    if (e.script.find("menu \"Avslutt\"") != std::string::npos) {
      EXPECT_NE(readFile(dir_ / "system" / "Siv2000.ini").find("Datasett=Demo"), std::string::npos);
    }
  }
}

// --work-dir, as the desktop entry starts the program: its files go to the directory asked for
// ($LAB2SIV_WORK_DIR, else home), not where the caller stands; one that is missing is said.
TEST_P(ScriptedRun, WorkDirStartsInTheDirectoryAskedFor) {
  const fs::path work = dir_ / "work";
  ASSERT_EQ(run("lab2siv-demo", "work").code, 0);
  fs::create_directories(dir_ / "system");
  fs::copy_file(work / "system" / "Siv2000.ini", dir_ / "system" / "Siv2000.ini");
  // Where the caller stands, not in the directory asked for.
  std::ofstream(dir_ / "s.txt") << "window \"Innstillinger\"\npress ?OK\nwindow P1$APPFRAME\n";
  const std::string w = "'" + work.string() + "'";
  for (const std::string& how : {"LAB2SIV_WORK_DIR=" + w + " --work-dir", "HOME=" + w + " LAB2SIV_WORK_DIR= --work-dir",
                                 "LAB2SIV_WORK_DIR=/nowhere --work-dir=" + w}) {
    SCOPED_TRACE(how);
    const std::size_t option = how.find("--");
    const Result r = run("lab2siv", how.substr(option) + " " + l2stest::scriptOption(GetParam()) + " s.txt",
                         how.substr(0, option) + l2stest::scriptEnv(GetParam()));
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_TRUE(fs::exists(work / "Lab2Siv.Tps")) << r.out;
    EXPECT_FALSE(fs::exists(dir_ / "Lab2Siv.Tps"));
    EXPECT_FALSE(fs::exists(dir_ / "Datasett.tps"));
    fs::remove(work / "Lab2Siv.Tps");
  }

  std::ofstream(dir_ / "halt.txt") << "answer \"Halt\" Ok\n";
  const Result missing = run("lab2siv", "--work-dir=/nowhere/at/all " + l2stest::scriptOption(GetParam()) + " halt.txt",
                             l2stest::scriptEnv(GetParam()));
  EXPECT_EQ(missing.code, 2) << missing.out;
  EXPECT_NE(missing.out.find("box \"Halt\" \"Kan ikke starte i arbeidskatalogen: cannot start in /nowhere/at/all"),
            std::string::npos)
      << missing.out;
  EXPECT_NE(missing.err.find("lab2siv: cannot start in /nowhere/at/all"), std::string::npos) << missing.err;
}

INSTANTIATE_TEST_SUITE_P(Backends, ScriptedRun, ::testing::ValuesIn(l2stest::scriptBackends()), l2stest::backendName);

}  // namespace
