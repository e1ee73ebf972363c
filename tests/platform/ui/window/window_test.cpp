// Window procedures driven through the robot on either backend: events, bindings, pictures,
// the accept-all pass, ranges, spins, list boxes and timers.
#include "platform/ui/api/window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <charconv>
#include <sstream>

#include "../control_def.h"
#include "../spin_limits.h"
#include "event_log.h"
#include "platform/text/str.h"
#include "platform/ui/api/dialogs.h"
#include "window_fixture.h"

using namespace ui;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace windowtest {
namespace {

using WindowBehaviourTest = WindowTest;

// Six decimals with a point whatever the process locale (the Qt backend's QApplication sets it
// from the environment, and std::to_string follows it).
std::string sixDecimals(double v) {
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6).ptr;
  return std::string(buf, end);
}

WindowDef formDef() {
  WindowDef def;
  def.title = "Skjema";
  def.controls = {
      ctl(ControlKind::Prompt, "?NAVN:PROMPT", "Navn:"),
      ctl(ControlKind::Entry, "?NAVN"),
      ctl(ControlKind::Entry, "?FAKTOR"),
      ctl(ControlKind::Check, "?AKTIV", "Aktiv"),
      ctl(ControlKind::Option, "?TYPE", "Prøvetype"),
      ctl(ControlKind::Radio, "?TYPE:U", "Utslipp"),
      ctl(ControlKind::Radio, "?TYPE:S", "Slam"),
      ctl(ControlKind::Button, "?OK", "OK"),
      ctl(ControlKind::Button, "?CANCEL", "Avbryt"),
  };
  def.controls[1].picture = "@s4";
  def.controls[2].picture = "@n7,3b";
  for (int i : {5, 6}) def.controls[static_cast<std::size_t>(i)].parent = "?TYPE";
  def.controls[5].value = "U";
  def.controls[6].value = "S";
  return def;
}

TEST_P(WindowBehaviourTest, EventsArriveInOrderAndVariablesFollowTheControls) {
  EventLog log;
  text::Str<4> navn = "AB";
  double faktor = 0;
  int aktiv = 0;
  std::string type = "U";
  {
    l2stest::BackendSession s(backend());
    s.start([&] {
      Window win(formDef());
      win.bind("?NAVN", navn);
      win.bind("?FAKTOR", faktor);
      win.bind("?AKTIV", aktiv);
      win.bind("?TYPE", type);
      win.open();
      while (auto ev = win.accept()) {
        log.add(win, ev);
        if (ev.kind == EventKind::Accepted)
          log.add("  " + navn.str() + "|" + sixDecimals(faktor) + "|" + std::to_string(aktiv) + "|" + type);
        if (ev.kind == EventKind::Rejected) {
          beep();
          win.display(ev.control);
        }
        if (ev.kind == EventKind::Accepted && win.equate(ev.control) == "?OK") {
          faktor = 2.5;  // shown by display(), read back by the dump
          win.display();
        }
      }
    });
    auto& r = s.robot();
    ASSERT_TRUE(r.window("Skjema"));
    r.dump("?NAVN");
    r.type("?NAVN", "Ørsta");
    r.type("?FAKTOR", "1,5");
    r.type("?FAKTOR", "mye");
    r.dump("?FAKTOR");
    r.check("?AKTIV", true);
    r.choose("?TYPE", "Slam");
    r.press("?OK");
    r.dump("?FAKTOR");
    r.close();
    ASSERT_EQ(s.finish(), 0) << s.text();
    EXPECT_THAT(s.transcript().lines(),
                ElementsAre("open \"Skjema\" thread 1", "dump ?NAVN \"AB\"", "beep", "dump ?FAKTOR \"1,500\"",
                            "dump ?FAKTOR \"2,500\"", "close \"Skjema\" thread 1", "end 0"));
  }
  // The Str<4> field keeps what fits; the rejected text never reached the variable.
  EXPECT_THAT(log.lines(), ElementsAre("OpenWindow", "GainFocus", "Accepted ?NAVN", "  Ørst|0.000000|0|U",
                                       "Accepted ?FAKTOR", "  Ørst|1.500000|0|U", "Rejected ?FAKTOR", "Accepted ?AKTIV",
                                       "  Ørst|1.500000|1|U", "Accepted ?TYPE", "  Ørst|1.500000|1|S", "Accepted ?OK",
                                       "  Ørst|1.500000|1|S", "CloseWindow"));
}

// `dump controls` lists what a script can name, in window order, with each kind and where it
// sits; prompts without an equate and menu separators are left out, a menu named by its text
// only shows "-"; the same on both backends.
TEST_P(WindowBehaviourTest, DumpControlsListsWhatAScriptCanName) {
  WindowDef def = formDef();
  def.controls.insert(def.controls.begin(), ctl(ControlKind::Prompt, "", "Uten navn:"));
  def.controls.push_back(ctl(ControlKind::Sheet, "?ARK"));
  def.controls.push_back(ctl(ControlKind::Tab, "?ARK:1", "Første"));
  def.controls.push_back(ctl(ControlKind::DropList, "?VALG"));
  def.controls.back().parent = "?ARK:1";
  def.controls.back().tip = "Velg én";
  def.controls[def.controls.size() - 2].parent = "?ARK";
  def.toolbar = {ctl(ControlKind::Button, "?VERKTOY", "Lagre")};
  def.toolbar[0].tip = "Lagre \"alt\"";
  MenuItem fil{.text = "&Fil"};
  fil.items = {MenuItem{.equate = "?SKRIV", .text = "&Skriv ut"}, MenuItem{.separator = true},
               MenuItem{.equate = "?AVSLUTT", .text = "&Avslutt"}};
  def.menu = {fil};
  l2stest::BackendSession s(backend());
  s.start([&] {
    Window win(def);
    win.open();
    while (win.accept()) {
    }
  });
  std::istringstream script("window \"Skjema\"\ndump controls\n");
  ASSERT_EQ(s.run(script), 0) << s.text();
  EXPECT_THAT(
      s.transcript().lines(),
      ElementsAre("open \"Skjema\" thread 1", "dump controls \"Skjema\"", "  ?NAVN:PROMPT prompt \"Navn:\"",
                  "  ?NAVN entry", "  ?FAKTOR entry", "  ?AKTIV check \"Aktiv\"", "  ?TYPE option \"Prøvetype\"",
                  "  ?TYPE:U radio \"Utslipp\" in ?TYPE", "  ?TYPE:S radio \"Slam\" in ?TYPE", "  ?OK button \"OK\"",
                  "  ?CANCEL button \"Avbryt\"", "  ?ARK sheet", "  ?ARK:1 tab \"Første\" in ?ARK",
                  "  ?VALG droplist \"Velg én\" in ?ARK:1", "  ?VERKTOY toolbar \"Lagre \\\"alt\\\"\"",
                  "  - menu \"&Fil\"", "  ?SKRIV menu \"&Skriv ut\"", "  ?AVSLUTT menu \"&Avslutt\"",
                  "close \"Skjema\" thread 1", "end 0"));
}

// Text a Windows-1252 field cannot hold stays in the control, not '?' in the variable, until
// the program puts a value of its own there.
TEST_P(WindowBehaviourTest, TextAStrCannotHoldIsHeldBackInTheControl) {
  EventLog log;
  text::Str<4> navn = "AB";
  {
    l2stest::BackendSession s(backend());
    s.start([&] {
      Window win(formDef());
      win.bind("?NAVN", navn);
      win.open();
      while (auto ev = win.accept()) {
        if (ev.kind != EventKind::Accepted) continue;
        win.display();
        if (win.equate(ev.control) == "?CANCEL") {
          navn = "CD";
          win.display();
        }
        log.add(win.equate(ev.control) + " " + navn.str() + " " + win.equate(win.firstNotCp1252()) + " " +
                win.fieldName(win.firstNotCp1252()));
      }
    });
    auto& r = s.robot();
    ASSERT_TRUE(r.window("Skjema"));
    r.type("?NAVN", "A😀");
    r.dump("?NAVN");
    r.press("?OK");
    r.press("?CANCEL");
    r.dump("?NAVN");
    r.close();
    ASSERT_EQ(s.finish(), 0) << s.text();
    EXPECT_THAT(s.text(), HasSubstr("dump ?NAVN \"A😀\""));
    EXPECT_THAT(s.text(), HasSubstr("dump ?NAVN \"CD\""));
  }
  EXPECT_THAT(log.lines(), ElementsAre("?NAVN AB ?NAVN Navn", "?OK AB ?NAVN Navn", "?CANCEL CD  "));
}

// The spin hands the procedure the limit, never the digits outside it (left by Tab; by Enter:
// ../qt/spin_wheel_test.cpp).
TEST_P(WindowBehaviourTest, ATypedNumberOutsideTheSpinsLimitsBecomesTheLimit) {
  for (const SpinLimitCase& c : kSpinLimitCases) {
    SCOPED_TRACE(describe(c));
    EventLog log;
    l2stest::BackendSession s(backend());
    s.start([&] { spinLimitProcedure(c, log); });
    auto& r = s.robot();
    ASSERT_TRUE(r.window("Side"));
    ASSERT_TRUE(r.type("?PAGE", c.typed));
    ASSERT_TRUE(r.dump("?PAGE"));
    ASSERT_TRUE(r.press("?CLOSE"));
    ASSERT_EQ(s.finish(), 0) << s.text();
    EXPECT_THAT(log.lines(), ElementsAre("ready", std::string("Accepted ") + c.expected));
    // The spin shows the limit too.
    const std::string expected = c.expected;
    EXPECT_THAT(s.text(), HasSubstr("dump ?PAGE \"" + expected.substr(0, expected.find(' ')) + "\""));
  }
}

// A number whose picture shows fewer decimals than it holds keeps its value when the user leaves
// it as shown (the accept-all pass reads every control); a number typed is taken as typed.
TEST_P(WindowBehaviourTest, ANumberLeftAsShownKeepsTheDecimalsItsPictureHides) {
  struct Case {
    const char* typed;  // nullptr: not touched
    double expected;
  };
  const Case cases[] = {{nullptr, 0.0005}, {"0,004", 0.004}, {"2", 2}};
  for (const Case& c : cases) {
    double faktor = 0.0005;
    l2stest::BackendSession s(backend());
    s.start([&] {
      Window win(formDef());
      win.bind("?FAKTOR", faktor);
      win.open();
      win.display();
      while (auto ev = win.accept()) {
        if (ev.kind == EventKind::Accepted && win.equate(ev.control) == "?OK") win.acceptAll();
        if (ev.kind == EventKind::Completed) win.post(EventKind::CloseWindow);
      }
    });
    auto& r = s.robot();
    ASSERT_TRUE(r.window("Skjema"));
    r.dump("?FAKTOR");
    if (c.typed) r.type("?FAKTOR", c.typed);
    r.press("?OK");
    ASSERT_EQ(s.finish(), 0) << s.text();
    EXPECT_THAT(s.text(), HasSubstr("dump ?FAKTOR \"0,001\""));
    EXPECT_EQ(faktor, c.expected) << (c.typed ? c.typed : "untouched");
  }
}

// A button clicked while a field still holds typed text: the field is accepted first, and
// when its acceptance refuses the text or puts the focus back there, the click does nothing.
// A second click then acts; the refused text of a checked field stays for the user to correct.
TEST_P(WindowBehaviourTest, AClickActsOnlyOnceTheFieldItLeavesIsAccepted) {
  struct Case {
    const char* field;
    const char* typed;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"?FAKTOR", "1,5", {"Accepted ?FAKTOR", "Accepted ?OK 1.500000", "Accepted ?OK 1.500000"}},
      {"?FAKTOR", "mye", {"Rejected ?FAKTOR", "Accepted ?OK 0.000000"}},       // the picture refuses it
      {"?FAKTOR", "9", {"Accepted ?FAKTOR", "Accepted ?OK 9.000000"}},         // the focus is put back
      {"?NAVN", "X", {"Rejected ?NAVN", "Accepted ?OK 0.000000 held ?NAVN"}},  // the variable refuses it
      {"?NAVN", "Y", {"Accepted ?NAVN", "Accepted ?OK 0.000000", "Accepted ?OK 0.000000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    EventLog log;
    std::string navn;
    double faktor = 0;
    l2stest::BackendSession s(backend());
    s.start([&] {
      Window win(formDef());
      win.bindChecked(
          "?NAVN", [&] { return navn; },
          [&](const std::string& typed) {
            if (typed == "X") return false;
            navn = typed;
            return true;
          });
      win.bind("?FAKTOR", faktor);
      win.open();
      while (auto ev = win.accept()) {
        const std::string eq = win.equate(ev.control);
        if (ev.kind == EventKind::Rejected) {
          log.add(win, ev);
          win.refuse(ev.control);
        } else if (ev.kind == EventKind::Accepted && eq == "?OK") {
          const int held = win.firstHeldBack();
          log.add("Accepted ?OK " + sixDecimals(faktor) + (held ? " held " + win.equate(held) : ""));
        } else if (ev.kind == EventKind::Accepted) {
          log.add(win, ev);
          if (eq == "?FAKTOR" && faktor == 9) win.select(ev.control);  // as a look-up the user cancelled
        }
      }
    });
    auto& r = s.robot();
    ASSERT_TRUE(r.window("Skjema"));
    ASSERT_TRUE(r.edit(c.field, c.typed));
    ASSERT_TRUE(r.press("?OK"));
    ASSERT_TRUE(r.dump("?NAVN"));
    ASSERT_TRUE(r.press("?OK"));
    r.close();
    ASSERT_EQ(s.finish(), 0) << s.text();
    EXPECT_EQ(log.lines(), c.expected);
    EXPECT_THAT(s.text(), HasSubstr(std::string("dump ?NAVN \"") + (std::string(c.typed) == "X" ? "X" : navn) + "\""));
  }
}

// The keyboard on both backends: Tab leaves the field (accepting what was typed) for the next
// control, keys type into the field with the focus, Enter takes it; a close while a field
// holds typed text finds the window edited.
TEST_P(WindowBehaviourTest, KeysTypeIntoTheFocusedFieldAndTabLeavesIt) {
  EventLog log;
  text::Str<4> navn;
  double faktor = 0;
  {
    l2stest::BackendSession s(backend());
    s.start([&] {
      Window win(formDef());
      win.bind("?NAVN", navn);
      win.bind("?FAKTOR", faktor);
      win.open();
      while (auto ev = win.accept()) {
        if (ev.kind == EventKind::Accepted) log.add(win, ev);
        if (ev.kind == EventKind::CloseWindow) log.add(std::string("CloseWindow edited ") + (win.edited() ? "1" : "0"));
      }
    });
    auto& r = s.robot();
    ASSERT_TRUE(r.window("Skjema"));
    ASSERT_TRUE(r.edit("?NAVN", "AB"));
    ASSERT_TRUE(r.key("", "Tab"));
    ASSERT_TRUE(r.dump(""));
    ASSERT_TRUE(r.key("", "2"));
    ASSERT_TRUE(r.key("", "Enter"));
    ASSERT_TRUE(r.edit("?NAVN", "CD"));
    ASSERT_TRUE(r.close());
    ASSERT_EQ(s.finish(), 0) << s.text();
    EXPECT_THAT(s.text(), HasSubstr("dump window \"Skjema\" focus ?FAKTOR"));
  }
  EXPECT_THAT(log.lines(), ElementsAre("Accepted ?NAVN", "Accepted ?FAKTOR", "CloseWindow edited 1"));
  EXPECT_EQ(navn.str(), "AB");
  EXPECT_EQ(faktor, 2);
}

// The accept-all pass hands out every enabled input control, then Completed; selecting a
// control while handling one ends it there.
TEST_P(WindowBehaviourTest, AcceptAllPassVisitsEnabledInputsAndCanBeStopped) {
  struct Case {
    const char* stopAt;  // "" never stops
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"", {"Accepted ?NAVN", "Accepted ?AKTIV", "Accepted ?TYPE", "Completed"}},
      {"?AKTIV", {"Accepted ?NAVN", "Accepted ?AKTIV", "Accepted ?OK"}},
  };
  for (const Case& c : cases) {
    EventLog log;
    l2stest::BackendSession s(backend());
    s.start([&] {
      Window win(formDef());
      win.open();
      win.disable("?FAKTOR");
      bool passing = false, started = false;
      while (auto ev = win.accept()) {
        if (passing) log.add(win, ev);
        if (ev.kind == EventKind::Accepted && win.equate(ev.control) == "?OK" && !started) {
          passing = started = true;
          win.acceptAll();
          win.post(EventKind::Accepted, "?OK");  // queued behind the pass
        } else if (ev.kind == EventKind::Accepted && win.equate(ev.control) == c.stopAt) {
          win.select(ev.control);
        } else if (ev.kind == EventKind::Completed || (passing && win.equate(ev.control) == "?OK")) {
          passing = false;
        }
      }
    });
    ASSERT_TRUE(s.robot().window("Skjema"));
    s.robot().press("?OK");
    s.robot().close();
    ASSERT_EQ(s.finish(), 0) << s.text();
    EXPECT_EQ(log.lines(), c.expected) << "stop at " << c.stopAt;
  }
}

TEST_P(WindowBehaviourTest, RangesInWindowOrderDisableAndHideControls) {
  l2stest::BackendSession s(backend());
  s.start([&] {
    Window win(formDef());
    win.open();
    while (auto ev = win.accept()) {
      if (ev.kind == EventKind::OpenWindow) {
        win.disable("?FAKTOR", win.last());
        win.enable("?CANCEL");
        win.hide("?TYPE:S");
      }
    }
  });
  auto& r = s.robot();
  ASSERT_TRUE(r.window("Skjema"));
  r.dump("?AKTIV");
  r.dump("?NAVN");
  EXPECT_TRUE(r.press("?CANCEL"));
  EXPECT_FALSE(r.choose("?TYPE", "Slam"));
  EXPECT_THAT(r.error(), HasSubstr("?TYPE is disabled"));
  EXPECT_EQ(s.finish(), script::kRunFailed);
  EXPECT_THAT(s.text(), HasSubstr("dump ?AKTIV \"0\" (is disabled)\ndump ?NAVN \"\"\n"));
}

// A list box shows the page it is given; the user's keys become scroll and alert events, and
// nothing moves by itself. Insert is the list's alert key, or a button's hot key beside it.
TEST_P(WindowBehaviourTest, ListBoxKeysBecomeScrollAndAlertEvents) {
  for (const bool insertButton : {true, false}) {
    SCOPED_TRACE(insertButton ? "Insert is the button's" : "Insert is the list's");
    WindowDef def;
    def.title = "Laboratorier";
    ControlDef list = ctl(ControlKind::List, "?LIST");
    list.items = 3;
    list.columns = {{.width = 4, .heading = "Kode"}, {.width = 30, .heading = "Navn"}};
    def.controls = {list, ctl(ControlKind::Button, "?INSERT", "&Ny")};
    if (insertButton) def.controls[1].key = Key::Insert;
    std::vector<int> alerts = {Key::MouseRight, Key::Delete, Key::CtrlEnter};
    if (!insertButton) alerts.push_back(Key::Insert);
    EventLog log;
    l2stest::BackendSession s(backend());
    s.start([&] {
      Window win(def);
      win.open();
      win.setRows("?LIST", std::vector<ListRow>{{{"A1", "Alfa"}, false}, {{"B2", "Beta\nandre linje"}, true}});
      win.setAlertKeys("?LIST", alerts);
      while (auto ev = win.accept()) {
        if (!ev.control) continue;
        log.add(win, ev);
        if (ev.kind == EventKind::NewSelection)
          log.add("  selected " + std::to_string(win.selected("?LIST")) + " of " + std::to_string(win.items("?LIST")));
      }
    });
    auto& r = s.robot();
    ASSERT_TRUE(r.window("Laboratorier"));
    r.choose("?LIST", "B2");
    for (const char* key : {"Down", "PgUp", "PgDn", "Ctrl+End", "Delete", "Ctrl+Enter", "ø", "k", "Insert"})
      r.key("?LIST", key);
    r.drag("?LIST", 100);
    r.dump("?LIST");
    ASSERT_EQ(s.finish(), 0) << s.text();
    EXPECT_THAT(log.lines(),
                ElementsAre("NewSelection ?LIST", "  selected 2 of 3", "ScrollDown ?LIST", "PageUp ?LIST",
                            "PageDown ?LIST", "ScrollBottom ?LIST", "AlertKey ?LIST 46", "AlertKey ?LIST 525",
                            "AlertKey ?LIST 255 ø", "AlertKey ?LIST 75 k",
                            insertButton ? "Accepted ?INSERT" : "AlertKey ?LIST 45", "ScrollDrag ?LIST 100"));
    EXPECT_THAT(s.text(), HasSubstr("dump ?LIST selected 2 rows 2\n  row 1 \"A1\" \"Alfa\"\n"
                                    "  row 2 \"B2\" \"Beta\\nandre linje\" grey\n"));
  }
}

TEST_P(WindowBehaviourTest, TimerTicksUntilStoppedAndKeepsTheRobotWaiting) {
  WindowDef def;
  def.title = "Reading File";
  def.timer = 1;
  def.controls = {ctl(ControlKind::Progress, "?PROGRESS")};
  int ticks = 0;
  l2stest::BackendSession s(backend());
  s.start([&] {
    Window win(def);
    win.open();
    while (auto ev = win.accept()) {
      if (ev.kind != EventKind::Timer) continue;
      win.set("?PROGRESS", Prop::Value, static_cast<long long>(++ticks * 25));
      if (ticks == 4) win.setTimer(0);
    }
  });
  ASSERT_TRUE(s.robot().window("Reading File"));
  s.robot().dump("?PROGRESS");  // waits until the timer has stopped
  ASSERT_EQ(s.finish(), 0) << s.text();
  EXPECT_THAT(s.text(), HasSubstr("dump ?PROGRESS \"100\""));
}

INSTANTIATE_TEST_SUITE_P(Backends, WindowBehaviourTest, ::testing::ValuesIn(l2stest::windowBackends()),
                         l2stest::backendName);

}  // namespace
}  // namespace windowtest
