// Boxes, file dialogs and help, answered by the robot on the headless backend.
#include "platform/ui/api/dialogs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "event_log.h"
#include "platform/ui/api/message.h"
#include "platform/ui/api/procedure.h"
#include "platform/ui/api/window.h"
#include "platform/ui/headless/session.h"
#include "test_session.h"

using namespace ui;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

WindowDef buttons(const std::string& title, std::vector<std::string> equates) {
  WindowDef def;
  def.title = title;
  def.help = "Hovedmeny";
  for (auto& e : equates) {
    ControlDef d;
    d.kind = ControlKind::Button;
    d.equate = e;
    d.text = e.substr(1);
    def.controls.push_back(d);
  }
  return def;
}

// Runs `onPress` for every press of a button of a one-window procedure.
void buttonProcedure(const std::string& title, std::vector<std::string> equates,
                     std::function<void(Window&, const std::string&)> onPress, bool* closed = nullptr) {
  Window win(buttons(title, std::move(equates)));
  win.open();
  while (auto ev = win.accept())
    if (ev.kind == EventKind::Accepted) onPress(win, win.equate(ev.control));
  if (closed) *closed = true;
}

// A box takes the focus from the window it stands over and gives it back when answered, as
// on the real windows: a window that refreshes on gaining the focus refreshes after a box.
TEST(HeadlessDialogs, ABoxTakesTheFocusFromItsWindowAndGivesItBack) {
  EventLog log;
  l2stest::Session s;
  s.start([&] {
    Window win(buttons("Liste", {"?ASK"}));
    win.open();
    while (auto ev = win.accept()) {
      if (ev.kind == EventKind::OpenWindow) continue;
      log.add(win, ev);
      if (ev.kind == EventKind::Accepted) message("Sikker?", "Spørsmål", Icon::Question, Button::Yes | Button::No);
    }
  });
  ASSERT_TRUE(s.robot().window("Liste"));
  ASSERT_TRUE(s.robot().press("?ASK"));
  ASSERT_TRUE(s.robot().answer("Spørsmål", "No"));
  ASSERT_TRUE(s.robot().close());
  ASSERT_EQ(s.finish(), 0) << s.text();
  EXPECT_THAT(log.lines(), ElementsAre("GainFocus", "Accepted ?ASK", "LoseFocus", "GainFocus", "CloseWindow"));
}

TEST(HeadlessDialogs, BoxesReturnTheAnswerAndAreRecorded) {
  std::vector<int> answers;
  l2stest::Session s;
  s.start([&] {
    buttonProcedure("Skjema", {"?OK"}, [&](Window&, const std::string&) {
      answers.push_back(
          message("Lagre endringene?", "Update Cancelled", Icon::Question, Button::Yes | Button::No | Button::Cancel));
      answers.push_back(message("Linje 1|Linje 2"));
    });
  });
  auto& r = s.robot();
  ASSERT_TRUE(r.window("Skjema"));
  r.press("?OK");
  r.answer("Update Cancelled", "No");
  EXPECT_FALSE(r.answer("Advarsel", "Ok"));  // the waiting box has no caption
  EXPECT_EQ(s.finish(), headless::kRunFailed);
  EXPECT_THAT(answers, ElementsAre(Button::No));
  EXPECT_THAT(s.text(), HasSubstr("box \"Update Cancelled\" \"Lagre endringene?\" icon question buttons "
                                  "Yes|No|Cancel answer No\n"));
  EXPECT_THAT(s.text(),
              HasSubstr("error: no box \"Advarsel\" to answer; waiting instead: box \"\" \"Linje 1|Linje 2\""));
}

TEST(HeadlessDialogs, FileAndDirectoryDialogsTakeAPathOrAreCancelled) {
  std::string file = "/data/lab", dir = "/data";
  std::vector<bool> results;
  l2stest::Session s;
  s.start([&] {
    buttonProcedure("Skjema laboratorium", {"?LOOKUP", "?LOOKUP:2"}, [&](Window&, const std::string& b) {
      if (b == "?LOOKUP")
        results.push_back(directoryDialog("Velg katalog", dir));
      else
        results.push_back(fileDialog("Velg importfile", file, "Rnx20 Files|RNX20*.DBF|All Files|*.*"));
    });
  });
  auto& r = s.robot();
  ASSERT_TRUE(r.window("Skjema laboratorium"));
  r.press("?LOOKUP");
  r.file("/lab/eksport");
  r.press("?LOOKUP:2");
  r.cancelFile();
  ASSERT_EQ(s.finish(), 0) << s.text();
  EXPECT_THAT(results, ElementsAre(true, false));
  EXPECT_EQ(dir, "/lab/eksport");
  EXPECT_EQ(file, "/data/lab");  // unchanged when cancelled
  EXPECT_THAT(s.text(), HasSubstr("directory \"Velg katalog\" answer \"/lab/eksport\"\n"
                                  "file \"Velg importfile\" cancel\n"));
}

TEST(HeadlessDialogs, HelpButtonsF1AndTheHelpMenuCallTheHelpHandler) {
  std::vector<std::string> asked;
  setHelpHandler([&](std::string k) { asked.push_back(k); });
  WindowDef def = buttons("Hovedmeny", {"?HELP"});
  def.controls[0].action = StdAction::Help;
  MenuItem hjelp{.text = "&Hjelp"};
  hjelp.items = {MenuItem{.equate = "?HELPINDEX", .text = "&Innhold", .action = StdAction::HelpIndex}};
  MenuItem view{.equate = "?VIEWMENU", .text = "&View", .disabled = true};
  view.items = {MenuItem{.equate = "?NEXT", .text = "&Next Page"}};
  def.menu = {hjelp, view};
  l2stest::Session s;
  s.start([&] {
    Window win(def);
    win.open();
    while (win.accept()) {
    }
  });
  auto& r = s.robot();
  ASSERT_TRUE(r.window("Hovedmeny"));
  r.press("?HELP");
  r.key("", "F1");
  r.menu("Innhold");
  EXPECT_FALSE(r.menu("&Next Page"));  // inside the disabled menu
  EXPECT_THAT(r.error(), HasSubstr("is inside disabled ?VIEWMENU"));
  ASSERT_EQ(s.finish(), headless::kRunFailed) << s.text();
  setHelpHandler(nullptr);
  EXPECT_THAT(asked, ElementsAre("Hovedmeny", "Hovedmeny", "#contents"));
}

}  // namespace
