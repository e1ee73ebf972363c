// The help window: its page flows as paragraphs, and the page shown is the highlighted topic's
// however the highlight moves (a search, a click, the arrow keys).
#include "shell/help_window.h"

#include <gtest/gtest.h>

#include "shell/help_book.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

class HelpWindowTest : public ShellTest {
 protected:
  void TearDown() override {
    shell::setHelpFile("");
    ShellTest::TearDown();
  }
  // The page the window shows now.
  std::string page() {
    robot().dump("?SIDE");
    return lines().back();
  }
};

TEST_P(HelpWindowTest, ThePageFlowsAndFollowsTheHighlightedTopic) {
  shell::setHelpFile("Kelda2Siv");
  ASSERT_TRUE(session().start([] { shell::HelpWindow("Innstillinger"); }));
  ASSERT_TRUE(robot().window("HelpWindow")) << failure();
  // A list item continued on the next source line is one line; the paragraphs stay apart.
  EXPECT_NE(page().find("\\n\\n- Datasett Brakel Sivra 2000: velg datasett fra listen. Valget tas i bruk først når "
                        "du trykker OK. Vinduer som allerede er åpne, fortsetter med det gamle datasettet.\\n- "),
            std::string::npos)
      << page();

  struct Step {
    const char* action;  // "search WORD", "row N" or "key NAME"
    const char* starts;  // the page shown afterwards starts so
  };
  const Step steps[] = {
      // Found in page order: Import, Innhold, Se på Logg-file; the first is highlighted.
      {"search logg",
       "dump ?SIDE \"Importvinduet henter analyseresultater fra laboratoriets eksporterte tabeller inn i registeret."
       "\\n\\nVelg"},
      {"row 3", "dump ?SIDE \"Viser loggfilen fra siste import."},
      {"key Up", "dump ?SIDE \"Hjelp for Brakel Sivra Provex.\\n\\nEmner:\\n- Hovedmeny\\n"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.action);
    const std::string action = s.action;
    if (action.starts_with("search ")) {
      ASSERT_TRUE(robot().type("?SOKEORD", action.substr(7))) << failure();
    } else if (action.starts_with("row ")) {
      ASSERT_TRUE(robot().choose("?EMNER", "", std::stoi(action.substr(4)))) << failure();
    } else {
      ASSERT_TRUE(robot().key("?EMNER", action.substr(4))) << failure();
    }
    EXPECT_EQ(page().rfind(s.starts, 0), 0u) << page();
  }
  ASSERT_TRUE(robot().press("?LUKK")) << failure();
  ASSERT_TRUE(robot().waitClosed("HelpWindow")) << failure();
}

INSTANTIATE_TEST_SUITE_P(Backends, HelpWindowTest, ::testing::ValuesIn(l2stest::windowBackends()),
                         l2stest::backendName);

}  // namespace
}  // namespace shelltest
