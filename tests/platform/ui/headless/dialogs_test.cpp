// Help buttons, F1 and the help menu, played by the robot on the headless backend.
#include "platform/ui/api/dialogs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/api/window.h"
#include "platform/ui/headless/session.h"
#include "test_session.h"

using namespace ui;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Each button's text is its equate without the first character, so "?HELP" shows "HELP"; every
// window made here has the help key "Hovedmeny".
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

// The help button and F1 both pass the window's help key, and the StdAction::HelpIndex item passes
// "#contents". Choosing an item inside the disabled ?VIEWMENU is an error, so the session ends
// with kRunFailed.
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
  // Each of these three steps calls the help handler once, giving the three entries checked at the
  // end.
  r.press("?HELP");
  r.key("", "F1");
  r.menu("Innhold");
  EXPECT_FALSE(r.menu("&Next Page"));  // inside the disabled menu
  EXPECT_THAT(r.error(), HasSubstr("is inside disabled ?VIEWMENU"));
  ASSERT_EQ(s.finish(), script::kRunFailed) << s.text();
  // The handler captures asked by reference, so it is cleared before asked goes out of scope.
  setHelpHandler(nullptr);
  EXPECT_THAT(asked, ElementsAre("Hovedmeny", "Hovedmeny", "#contents"));
}

}  // namespace
