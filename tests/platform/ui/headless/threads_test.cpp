// Procedures on threads: private events, two threads, a nested window, the MDI frame
// starting procedures, and a shutdown that lets every procedure run its closing steps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "cpu_time.h"
#include "event_log.h"
#include "platform/ui/api/dialogs.h"
#include "platform/ui/api/procedure.h"
#include "platform/ui/api/window.h"
#include "platform/ui/headless/session.h"
#include "test_session.h"

using namespace ui;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The button text is the equate without its first character, as in the dialogs test.
ControlDef button(std::string equate) {
  ControlDef d;
  d.kind = ControlKind::Button;
  d.equate = std::move(equate);
  d.text = d.equate.substr(1);
  return d;
}

// Windows are Plain unless a kind is given.
WindowDef simple(std::string title, std::vector<std::string> equates, WindowKind kind = WindowKind::Plain) {
  WindowDef def;
  def.title = std::move(title);
  def.kind = kind;
  for (auto& e : equates) def.controls.push_back(button(e));
  return def;
}

// ?A posts Accepted ?B to the window and then a private event to the thread. The log shows ?B
// first, so the private event, logged as "Private 1023", comes after events already queued for the
// window; a resize posts another.
TEST(HeadlessThreads, PrivateEventsGoToTheOwnThreadAfterQueuedEvents) {
  EventLog log;
  l2stest::Session s;
  s.start([&] {
    WindowDef def = simple("Liste", {"?A", "?B"});
    def.resizable = true;
    Window win(def);
    win.open();
    while (auto ev = win.accept()) {
      // Opening and focus events are skipped so the log holds only what the expectation lists.
      if (ev.kind == EventKind::OpenWindow || ev.kind == EventKind::GainFocus) continue;
      log.add(win, ev);
      if (ev.kind == EventKind::Accepted && win.equate(ev.control) == "?A") {
        win.post(EventKind::Accepted, "?B");
        postToThread(kRefreshEvent);
      }
      if (ev.kind == EventKind::Sized) postToThread(kRefreshEvent);
    }
  });
  ASSERT_TRUE(s.robot().window("Liste"));
  s.robot().press("?A");
  s.robot().resize(800, 600);
  // The robot never closes "Liste"; the final CloseWindow in the log comes from finish.
  ASSERT_EQ(s.finish(), 0) << s.text();
  EXPECT_THAT(log.lines(),
              ElementsAre("Accepted ?A", "Accepted ?B", "Private 1023", "Sized", "Private 1023", "CloseWindow"));
}

TEST(HeadlessThreads, TwoProceduresOnTwoThreadsEachGetTheirOwnEvents) {
  // Both logs are declared before the session, so they are destroyed after it and outlive the
  // procedures that write to them.
  EventLog a, b;
  l2stest::Session s;
  // Each procedure logs only events that carry a control, then the number of its thread once its
  // loop ends.
  auto proc = [](EventLog& log, std::string title) {
    return [&log, title] {
      Window win(simple(title, {"?OK"}));
      win.open();
      while (auto ev = win.accept())
        if (ev.control) log.add(win, ev);
      log.add("thread " + std::to_string(currentThread()));
    };
  };
  // The first procedure started runs on thread 1 and the second on thread 2, as the last log lines
  // show.
  s.start(proc(a, "Import"));
  s.start(proc(b, "Import 2"));
  auto& r = s.robot();
  ASSERT_TRUE(r.window("Import 2"));
  r.press("?OK");
  ASSERT_TRUE(r.window("Import"));
  // "Import" gets two presses and "Import 2" one, matching the two logs.
  r.press("?OK");
  r.press("?OK");
  r.close();
  ASSERT_TRUE(r.waitClosed("Import"));
  r.window("Import 2");
  r.close();
  ASSERT_EQ(s.finish(), 0) << s.text();
  EXPECT_THAT(a.lines(), ElementsAre("Accepted ?OK", "Accepted ?OK", "thread 1"));
  EXPECT_THAT(b.lines(), ElementsAre("Accepted ?OK", "thread 2"));
}

// Procedures waiting for events wake nobody: three idle threads cost next to no CPU.
TEST(HeadlessThreads, ProceduresAtRestUseNoCpu) {
  l2stest::Session s;
  for (const char* title : {"Liste", "Import", "Innstillinger"}) {
    s.start([title] {
      Window win(simple(title, {"?OK"}));
      win.open();
      while (win.accept()) {
      }
    });
  }
  auto& r = s.robot();
  ASSERT_TRUE(r.window("Innstillinger"));
  // settle is awaited before measuring so the work of opening the windows is not counted.
  ASSERT_TRUE(r.settle());
  const double before = l2stest::processCpuSeconds();
  std::this_thread::sleep_for(std::chrono::seconds(2));  // the time measured, not a wait for something
  const double used = l2stest::processCpuSeconds() - before;
  // Three idle procedures may use less than 0.1 s of CPU in the two seconds.
  EXPECT_LT(used, 0.1) << used << " s of CPU in 2 idle seconds";
  for (const char* title : {"Liste", "Import", "Innstillinger"}) {
    ASSERT_TRUE(r.window(title));
    r.close();
    ASSERT_TRUE(r.waitClosed(title));
  }
  ASSERT_EQ(s.finish(), 0) << s.text();
}

// The frame's menu and toolbar start procedures on new threads; a menu item is found from a
// child window too. Shutdown closes every window and each runs its closing steps.
TEST(HeadlessThreads, FrameStartsChildrenAndShutdownClosesThemAll) {
  // The counter is atomic because child threads and the frame's thread each increment it.
  std::atomic<int> closed{0};
  auto child = [&closed] {
    Window win(simple("Import", {"?OK"}, WindowKind::MdiChild));
    win.open();
    while (win.accept()) {
    }
    ++closed;
  };
  WindowDef frame = simple("Brakel-Sivra Provex", {}, WindowKind::MdiFrame);
  frame.menu = {MenuItem{.equate = "?IMPORT", .text = "&Import"},
                MenuItem{.text = "&Window",
                         .windowList = true,
                         .items = {MenuItem{.equate = "?TILE", .text = "T&ile", .action = StdAction::Tile}}}};
  ControlDef tool = button("?BUTTON3");
  // The toolbar button has no text, so the robot finds it by its tip.
  tool.text.clear();
  tool.tip = "Import av labdata";
  tool.icon = "LABX.ICO";
  frame.toolbar = {tool};
  l2stest::Session s;
  s.start([&] {
    Window win(frame);
    win.open();
    while (auto ev = win.accept()) {
      // Any Accepted event, from the &Import item or the toolbar button, starts a new Import
      // procedure.
      if (ev.kind == EventKind::Accepted) startProcedure(child, 25000);
    }
    ++closed;
  });
  auto& r = s.robot();
  ASSERT_TRUE(r.window("Brakel-Sivra Provex"));
  r.menu("&Import");
  ASSERT_TRUE(r.window("Import"));
  r.menu("Import av labdata");  // the frame's toolbar, from the child
  // closed reaches 3, so only the two Import entries started children; Tile is recorded as
  // "arrange tile".
  r.menu("Tile");
  ASSERT_EQ(s.finish(), 0) << s.text();
  EXPECT_EQ(closed.load(), 3);
  // The children run on threads 2 and 3, after the frame on thread 1.
  EXPECT_THAT(s.text(), HasSubstr("open \"Import\" thread 2\nopen \"Import\" thread 3\narrange tile\n"));
}

// The focus follows the user: a nested window takes it and gives it back when it closes,
// and choosing another thread's window moves it there.
TEST(HeadlessThreads, FocusMovesBetweenWindowsAsTheUserDoes) {
  EventLog liste, skjema, import;
  auto focusOnly = [](EventLog& log, Window& win, const Event& ev) {
    if (ev.kind == EventKind::GainFocus || ev.kind == EventKind::LoseFocus) log.add(win, ev);
  };
  l2stest::Session s;
  s.start([&] {
    Window win(simple("Liste", {"?FORM", "?IMPORT"}));
    win.open();
    while (auto ev = win.accept()) {
      focusOnly(liste, win, ev);
      if (ev.kind == EventKind::Accepted && ev.control == win.id("?IMPORT")) {
        // Import runs on its own thread while Liste keeps accepting events, so choosing Liste
        // later moves the focus back.
        startProcedure([&] {
          Window other(simple("Import", {"?OK"}));
          other.open();
          while (auto oev = other.accept()) focusOnly(import, other, oev);
        });
      }
      if (ev.kind == EventKind::Accepted && ev.control == win.id("?FORM")) {
        // The nested window runs its own accept loop on Liste's thread, so Liste handles nothing
        // until Skjema closes on its OK.
        Window form(simple("Skjema", {"?OK"}));
        form.open();
        while (auto fev = form.accept()) {
          focusOnly(skjema, form, fev);
          if (fev.kind == EventKind::Accepted) form.post(EventKind::CloseWindow);
        }
      }
    }
  });
  auto& r = s.robot();
  ASSERT_TRUE(r.window("Liste"));
  r.press("?FORM");
  r.window("Skjema");
  r.press("?OK");
  r.window("Liste");
  r.press("?IMPORT");
  r.window("Import");
  r.window("Liste");
  ASSERT_EQ(s.finish(), 0) << s.text();
  // Liste gains the focus on opening, loses it to Skjema, regains it when Skjema closes, loses it
  // to Import and regains it when the robot chooses Liste.
  EXPECT_THAT(liste.lines(), ElementsAre("GainFocus", "LoseFocus", "GainFocus", "LoseFocus", "GainFocus"));
  EXPECT_THAT(skjema.lines(), ElementsAre("GainFocus"));
  EXPECT_THAT(import.lines(), ElementsAre("GainFocus", "LoseFocus"));
}

}  // namespace
