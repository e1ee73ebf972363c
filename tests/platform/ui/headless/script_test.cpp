// The program's scripted run: script file in, transcript file out, exit code; and the
// ways a script that would hang ends instead.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ui/api/dialogs.h"
#include "platform/ui/api/message.h"
#include "platform/ui/api/window.h"
#include "platform/ui/headless/session.h"
#include "test_session.h"

using namespace ui;
using ::testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// A small laboratory form: code, name, source option, a message on OK.
void labForm() {
  WindowDef def;
  def.title = "Skjema laboratorium";
  def.controls = {
      {.kind = ControlKind::Entry, .equate = "?MAP:LAB", .picture = "@s4"},
      {.kind = ControlKind::Entry, .equate = "?MAP:LABNAVN", .picture = "@s30"},
      {.kind = ControlKind::Option, .equate = "?MAP:STEDKILDE", .text = "Sted Kilde"},
      {.kind = ControlKind::Radio, .equate = "?STED", .text = "Sted", .parent = "?MAP:STEDKILDE"},
      {.kind = ControlKind::Radio, .equate = "?MATERIAL", .text = "Material", .parent = "?MAP:STEDKILDE"},
      {.kind = ControlKind::Button, .equate = "?OK", .text = "OK"},
  };
  // kilde starts as "Sted" and lab as empty, which is why an untouched form asks "Lagre  (Sted)?"
  // with two blanks.
  std::string lab, navn, kilde = "Sted";
  Window win(def);
  win.bind("?MAP:LAB", lab);
  win.bind("?MAP:LABNAVN", navn);
  win.bind("?MAP:STEDKILDE", kilde);
  win.open();
  // The loop runs until accept yields an event that tests false; posting CloseWindow after a Yes
  // answer is how the form ends.
  while (auto ev = win.accept()) {
    if (ev.kind == EventKind::Accepted && win.equate(ev.control) == "?OK") {
      // Only Yes closes the window, so a No answer leaves the form open for another press of OK.
      if (message("Lagre " + lab + " (" + kilde + ")?", "Advarsel", Icon::Information, Button::Yes | Button::No) ==
          Button::Yes)
        win.post(EventKind::CloseWindow);
    }
  }
}

// The directory name holds the process id and the test name, so concurrent runs and different
// tests do not share it; the destructor removes it with everything in it.
struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("l2s-script-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

// Reads the whole file into one string.
std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// runScripted reads the script file, runs labForm under it, writes the transcript file and returns
// the exit code. The transcript records opens, dumps, boxes with their answers and closes, and it
// ends with "end" and the code.
TEST(HeadlessScript, RunsAScriptFileAndWritesTheTranscript) {
  TempDir dir;
  const fs::path script = dir.path / "lab.script";
  const fs::path transcript = dir.path / "lab.transcript";
  // Quotes inside a quoted argument are written as \" in the script and are escaped the same way
  // in the dump line.
  std::ofstream(script) << "# a new laboratory\n"
                           "window \"Skjema laboratorium\"\n"
                           "type ?MAP:LAB \"KL01\"\n"
                           "type ?MAP:LABNAVN \"Kjemisk \\\"lab\\\" Ås\"\n"
                           "choose ?MAP:STEDKILDE \"Material\"\n"
                           "dump ?MAP:LABNAVN\n"
                           "press ?OK\n"
                           "answer \"Advarsel\" No\n"
                           "press ?OK\n"
                           "answer \"Advarsel\" Yes\n"
                           "wait-closed \"Skjema laboratorium\"\n";
  const int rc = headless::runScripted(script.string(), transcript.string(), labForm);
  EXPECT_EQ(rc, 0);
  // The first OK is answered No and the second Yes, so the box appears twice and only the second
  // answer leads to the close line.
  EXPECT_EQ(readFile(transcript),
            "open \"Skjema laboratorium\" thread 1\n"
            "dump ?MAP:LABNAVN \"Kjemisk \\\"lab\\\" Ås\"\n"
            "box \"Advarsel\" \"Lagre KL01 (Material)?\" icon information buttons Yes|No answer No\n"
            "box \"Advarsel\" \"Lagre KL01 (Material)?\" icon information buttons Yes|No answer Yes\n"
            "close \"Skjema laboratorium\" thread 1\n"
            "end 0\n");
}

// Every way a script could hang or go wrong ends the run with a clear line and exit code 2.
TEST(HeadlessScript, ScriptsThatWouldHangEndWithAnErrorLine) {
  struct Case {
    const char* script;
    const char* error;
  };
  // An error that belongs to a script line names it. In the third case the script ends while the
  // box is still open, so that error has no line number, unlike the second case, where the third
  // line cannot run.
  const Case cases[] = {
      {"timeout 0.3\nwindow \"Finnes ikke\"\n", "error: line 2: window \"Finnes ikke\" did not open within 300 ms"},
      {"window \"Skjema laboratorium\"\npress ?OK\npress ?OK\n",
       "error: line 3: box \"Advarsel\" \"Lagre  (Sted)?\" was not answered"},
      {"window \"Skjema laboratorium\"\npress ?OK\n", "error: box \"Advarsel\" \"Lagre  (Sted)?\" was not answered"},
      {"window \"Skjema laboratorium\"\nanswer \"Advarsel\" Yes\n", "error: line 2: no box \"Advarsel\" to answer"},
      {"window \"Skjema laboratorium\"\npress ?MISSING\n",
       "error: line 2: window \"Skjema laboratorium\" has no control ?MISSING"},
      {"window \"Skjema laboratorium\"\nhop ?OK\n", "error: line 2: unknown verb \"hop\""},
      {"window \"Skjema laboratorium\"\ntype ?MAP:LAB \"uten slutt\n", "error: line 2: unterminated quote"},
  };
  // Each case gets its own Session and its own run of labForm, so no window or box is left over
  // from the case before.
  for (const Case& c : cases) {
    l2stest::Session s;
    s.start(labForm);
    std::istringstream in(c.script);
    // Every failure ends the run with kRunFailed, and the transcript ends with "end 2".
    EXPECT_EQ(headless::runScript(s, in), script::kRunFailed) << c.script;
    EXPECT_THAT(s.text(), HasSubstr(std::string(c.error) + "\n")) << s.text();
    EXPECT_THAT(s.text(), HasSubstr("end 2\n"));
  }
}

// A timeout the robot cannot wait for is a bad line, not an endless or undefined wait.
TEST(HeadlessScript, ATimeoutOutOfRangeIsABadLine) {
  for (const char* bad : {"1e300", "inf", "nan", "-1", "0", "1e400", "5s", "86401"}) {
    l2stest::Session s;
    s.start(labForm);
    std::istringstream in(std::string("timeout ") + bad + "\nwindow \"Skjema laboratorium\"\n");
    EXPECT_EQ(headless::runScript(s, in), script::kRunFailed) << bad;
    EXPECT_THAT(s.text(), HasSubstr(std::string("error: line 1: bad timeout \"") + bad + "\"\n")) << s.text();
  }
  // 86400 is accepted while 86401 is not, and a later timeout line is also accepted; the run then
  // succeeds after close.
  l2stest::Session s;
  s.start(labForm);
  std::istringstream in("timeout 86400\ntimeout 0.5\nwindow \"Skjema laboratorium\"\nclose\n");
  EXPECT_EQ(headless::runScript(s, in), 0) << s.text();
}

// Text from files (a plant's name, a title) or from the script reaches a terminal only as
// \xNN where it holds control characters or bytes that are not UTF-8: an escape sequence in it
// cannot retitle or repaint the terminal, in a transcript line or an error line.
TEST(HeadlessScript, ControlCharactersReachTheTranscriptEscaped) {
  l2stest::Session s;
  s.start([] {
    // The literal is split after \xc2\x9b and \xFF because a hex escape would otherwise take in
    // the following hex digits, such as the 2 of "2J".
    message(
        "Renseanlegg \x1b]0;eid\x07 \"\\\tÅs\nny linje \x7f\xc2\x9b"
        "2J \xff",
        "Advarsel");
    labForm();
  });
  std::istringstream in(
      "answer \"Advarsel\" Ok\n"
      "window \"Skjema laboratorium\"\n"
      "hop\x1b[2J\n");
  EXPECT_EQ(headless::runScript(s, in), script::kRunFailed);
  // ESC, BEL, tab, newline and DEL become \xNN or \n, the quote and backslash are
  // backslash-escaped, and Å passes unchanged; the well-formed pair \xc2\x9b is still escaped byte
  // by byte.
  EXPECT_THAT(s.text(), HasSubstr("box \"Advarsel\" \"Renseanlegg \\x1b]0;eid\\x07 \\\"\\\\\\x09Ås\\nny linje "
                                  "\\x7f\\xc2\\x9b2J \\xff\" icon none buttons Ok answer Ok\n"));
  // The unknown verb is escaped the same way in the error line.
  EXPECT_THAT(s.text(), HasSubstr("error: line 3: unknown verb \"hop\\x1b[2J\"\n"));
}

TEST(HeadlessScript, AHaltedProgramEndsTheScriptWithItsCode) {
  l2stest::Session s;
  s.start([] {
    // stop shows a box titled "Stop". Answering Abort halts the program with code 0, so labForm
    // never runs.
    stop("Kan ikke åpne fila: Datasett.tps");
    labForm();
  });
  std::istringstream in("answer \"Stop\" Abort\nwindow \"Skjema laboratorium\"\npress ?OK\n");
  // The run ends 0 rather than failing, and the two remaining script lines are reported as not
  // run.
  EXPECT_EQ(headless::runScript(s, in), 0);
  EXPECT_THAT(s.text(), HasSubstr("answer Abort\nhalt 0\nnote: the program ended; 2 script line(s) not run\nend 0\n"));
}

// A list window driven from script text: rows by number, a right click with its pop-up
// menu, keys, the thumb, a resize; what the procedure makes of them shows in the dumps.
TEST(HeadlessScript, DrivesAListWindowFromScriptText) {
  l2stest::Session s;
  s.start([] {
    WindowDef def;
    def.title = "Laboratorier";
    def.resizable = true;
    def.controls = {{.kind = ControlKind::List, .equate = "?LIST", .items = 2},
                    {.kind = ControlKind::Text, .equate = "?LAST"}};
    std::string last;
    Window win(def);
    win.bind("?LAST", last);
    win.open();
    // Rows are set after open, and setAlertKeys makes a right click on the list arrive as an
    // AlertKey event.
    win.setRows("?LIST", std::vector<std::string>{"KL01", "KL02"});
    win.setAlertKeys("?LIST", {Key::MouseRight});
    while (auto ev = win.accept()) {
      switch (ev.kind) {
        // The answer counts &Ny as 1, ~&Endre as 2 and &Velg as 3, so the "-" entry takes no
        // number; "popup -" in the script gives 0.
        case EventKind::AlertKey: last = "popup " + std::to_string(popup("&Ny|~&Endre|-|&Velg")); break;
        case EventKind::NewSelection: last = "row " + std::to_string(win.selected("?LIST")); break;
        case EventKind::ScrollDrag: last = "thumb " + std::to_string(ev.number); break;
        case EventKind::Sized: last = "size " + std::to_string(win.position().width); break;
        case EventKind::PageDown: last = "page down"; break;
        // Other events, such as the window opening, skip display, so ?LAST keeps its last shown
        // text.
        default: continue;
      }
      // display pushes the bound string into ?LAST, which is what the next dump reads.
      win.display();
    }
  });
  std::istringstream in(
      "window \"Laboratorier\"\n"
      "choose ?LIST #2\n"
      "dump ?LAST\n"
      "key ?LIST MouseRight\n"
      "popup \"&Velg\"\n"
      "dump ?LAST\n"
      "key ?LIST MouseRight\n"
      "popup -\n"
      "dump ?LAST\n"
      "key ?LIST PgDn\n"
      "dump ?LAST\n"
      "drag ?LIST 100\n"
      "dump ?LAST\n"
      "resize 640 480\n"
      "dump ?LAST\n"
      "dump\n"
      "close\n"
      "wait-end\n");
  // A dump without a control writes the window with the equate of its focused control, here ?LIST.
  EXPECT_EQ(headless::runScript(s, in), 0);
  EXPECT_EQ(s.text(),
            "open \"Laboratorier\" thread 1\n"
            "dump ?LAST \"row 2\"\n"
            "popup \"&Ny|~&Endre|-|&Velg\" answer 3\n"
            "dump ?LAST \"popup 3\"\n"
            "popup \"&Ny|~&Endre|-|&Velg\" answer 0\n"
            "dump ?LAST \"popup 0\"\n"
            "dump ?LAST \"page down\"\n"
            "dump ?LAST \"thumb 100\"\n"
            "dump ?LAST \"size 640\"\n"
            "dump window \"Laboratorier\" focus ?LIST\n"
            "close \"Laboratorier\" thread 1\n"
            "end 0\n");
}

}  // namespace
