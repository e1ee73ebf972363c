// Esc in the program's windows, played from the frame on both backends: it does what the
// window's cancel or close button does, and in a window without one what its close box does.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "backend_session.h"
#include "program_dir.h"
#include "shell/main.h"

namespace {

// Fixture run once per script backend; it hands its own name to ProgramDirTest, whose setup
// prepares the program directory that prepareDataset fills.
class EscapeScriptTest : public l2stest::ProgramDirTest, public ::testing::WithParamInterface<l2stest::ScriptBackend> {
 protected:
  EscapeScriptTest() : ProgramDirTest("l2s-escape-script") {}
};

// One walk through the program: the name labels failures, the script runs between the frame lines
// the test adds, and the expected lines are searched for in the transcript.
struct EscCase {
  const char* name;
  const char* script;                 // from the frame to the window, Esc, and what follows
  std::vector<const char*> expected;  // transcript lines, in this order
};

// The changed form's case answers the cancel box twice: Cancel leaves the form open for a second
// Esc, No closes it, and the list must still show row "KL". The last case has no cancel button, so
// only a close is expected.
const EscCase kCases[] = {
    {"ListsAndTheLaboratorySettingsWindowClose",
     "menu \"&Laboratorier\"\n"
     "window \"Tabell laboratorier\"\n"
     "press ?INSTILLINGBUTTON\n"
     "window \"Tabell instillinger laboratorier\"\n"
     "key Esc\n"
     "wait-closed \"Tabell instillinger laboratorier\"\n"
     "window \"Tabell laboratorier\"\n"
     "key ?LIST Esc\n"
     "wait-closed \"Tabell laboratorier\"\n",
     {"close \"Tabell instillinger laboratorier\"", "close \"Tabell laboratorier\""}},
    {"AChangedFormAsksAsItsCancelDoes",
     "menu \"&Laboratorier\"\n"
     "window \"Tabell laboratorier\"\n"
     "press ?CHANGE\n"
     "window \"Skjema laboratorium\"\n"
     "type ?MAP:LABNAVN \"Endret\"\n"
     "key ?MAP:LABNAVN Esc\n"
     "answer \"Update Cancelled\" Cancel\n"
     "window \"Skjema laboratorium\"\n"
     "key Esc\n"
     "answer \"Update Cancelled\" No\n"
     "wait-closed \"Skjema laboratorium\"\n"
     "window \"Tabell laboratorier\"\n"
     "dump ?LIST\n",
     {"box \"Update Cancelled\"", "answer Cancel", "box \"Update Cancelled\"", "answer No",
      "close \"Skjema laboratorium\"", "row 1 \"KL\""}},
    {"TheViewersAndTheImportWindowClose",
     "menu \"&Import\"\n"
     "window \"Import\"\n"
     "press ?IMPFILEBUTTON\n"
     "window \"Se på importfile\"\n"
     "key ?LIST1 Esc\n"
     "wait-closed \"Se på importfile\"\n"
     "window \"Import\"\n"
     "timeout 60\n"
     "press ?OKBUTTON\n"
     "press ?LOGFILEBUTTON\n"
     "window \"Se på Logg-file\"\n"
     "key Esc\n"
     "wait-closed \"Se på Logg-file\"\n"
     "window \"Import\"\n"
     "key Esc\n"
     "wait-closed \"Import\"\n",
     {"close \"Se på importfile\"", "close \"Se på Logg-file\"", "close \"Import\""}},
    {"ThePreviewAndHelpClose",
     "menu \"&Laboratorier\"\n"
     "window \"Tabell laboratorier\"\n"
     "press ?INSTILLINGBUTTON\n"
     "window \"Tabell instillinger laboratorier\"\n"
     "press ?UTSKRIFTBUTTON\n"
     "window \"Report Preview\"\n"
     "key Esc\n"
     "wait-closed \"Report Preview\"\n"
     "window P1$APPFRAME\n"
     "menu \"&Innhold\"\n"
     "window HelpWindow\n"
     "key Esc\n"
     "wait-closed HelpWindow\n",
     {"close \"Report Preview\"", "close \"Hjelp - Innhold\""}},
    {"TheSettingsWindowWithoutACancelClosesAsByItsCloseBox",
     "menu \"&Innstillinger\"\n"
     "window \"Innstillinger\"\n"
     "key Esc\n"
     "wait-closed \"Innstillinger\"\n",
     {"close \"Innstillinger\""}},
};

TEST_P(EscapeScriptTest, EscDoesWhatTheWindowsCancelOrCloseDoes) {
  // A fatal failure inside prepareDataset only stops that helper, so the test checks for it and
  // returns before any session starts.
  prepareDataset();
  if (HasFatalFailure()) return;
  for (const EscCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new session for each case keeps one case's windows and transcript out of the next.
    l2stest::BackendSession session(GetParam());
    ASSERT_TRUE(session.start([] { shell::Main(); }));
    std::istringstream script(std::string("window P1$APPFRAME\n") + c.script +
                              "window P1$APPFRAME\n"
                              "key Esc\n"
                              "dump\n"
                              "menu \"Avslutt\"\n");
    EXPECT_EQ(session.run(script), 0) << session.text();
    const std::string t = session.text();
    // Each search starts where the previous line was found, so the expected lines must appear in
    // order. The position is not moved past a match, so a repeated line counts only when another
    // line lies between its copies, as the answer lines do for the two "Update Cancelled" boxes.
    std::size_t at = 0;
    for (const char* line : c.expected) {
      at = t.find(line, at);
      ASSERT_NE(at, std::string::npos) << line << "\n" << t;
    }
    // Nothing printed on the way, and Esc in the frame leaves the program running.
    EXPECT_EQ(t.find("file \"Skriv ut"), std::string::npos) << t;
    // The dump after Esc in the frame must still show the main window's title, so Esc there did
    // not end the program.
    EXPECT_NE(t.find("dump window \"Brakel-Sivra Provex"), std::string::npos) << t;
  }
}

// Each backend becomes its own instance, named by backendName.
INSTANTIATE_TEST_SUITE_P(Backends, EscapeScriptTest, ::testing::ValuesIn(l2stest::windowBackends()),
                         l2stest::backendName);

}  // namespace
