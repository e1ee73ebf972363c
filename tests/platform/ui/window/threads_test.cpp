// Procedures on threads, played by the robot on either backend: private events, two threads,
// a nested window, the MDI frame starting procedures, and a shutdown that lets every procedure
// run its closing steps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "cpu_time.h"
#include "event_log.h"
#include "platform/ui/api/procedure.h"
#include "window_fixture.h"

using namespace ui;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

namespace windowtest {
namespace {

using ThreadsTest = WindowTest;

// Import's ?LOOKUP opens a nested window on the same thread; its ?SELECT closes it.
void importWithLookup(EventLog& log) {
  Window outer(buttons("Import", {"?LOOKUP", "?OK"}));
  outer.open();
  while (auto ev = outer.accept()) {
    if (ev.kind != EventKind::Accepted) continue;
    log.add(outer, ev);
    if (outer.equate(ev.control) == "?LOOKUP") {
      Window inner(buttons("Laboratorier", {"?SELECT"}));
      inner.open();
      while (auto iev = inner.accept())
        if (iev.kind == EventKind::Accepted) {
          log.add(inner, iev);
          inner.post(EventKind::CloseWindow);
        }
      log.add("inner returned");
    }
  }
}

// A nested window on the caller's thread disables the outer window until it closes; then
// the outer one goes on where it was.
TEST_P(ThreadsTest, NestedWindowOnTheSameThreadBlocksTheOuterOne) {
  for (const bool answered : {false, true}) {
    SCOPED_TRACE(answered ? "the nested window answered" : "the outer window pressed meanwhile");
    EventLog log;
    l2stest::BackendSession s(backend());
    s.start([&] { importWithLookup(log); });
    auto& r = s.robot();
    ASSERT_TRUE(r.window("Import"));
    r.press("?LOOKUP");
    if (!answered) {
      EXPECT_FALSE(r.press("?OK"));
      EXPECT_THAT(r.error(), HasSubstr("window \"Import\" is disabled while \"Laboratorier\" is open"));
      continue;
    }
    ASSERT_TRUE(r.window("Laboratorier"));
    r.press("?SELECT");
    ASSERT_TRUE(r.window("Import"));
    r.press("?OK");
    ASSERT_EQ(s.finish(), 0) << s.text();
    EXPECT_THAT(log.lines(), ElementsAre("Accepted ?LOOKUP", "Accepted ?SELECT", "inner returned", "Accepted ?OK"));
    EXPECT_THAT(s.text(), HasSubstr("open \"Laboratorier\" thread 1\nclose \"Laboratorier\" thread 1\n"));
  }
}

TEST_P(ThreadsTest, PrivateEventsGoToTheOwnThreadAfterQueuedEvents) {
  EventLog log;
  l2stest::BackendSession s(backend());
  s.start([&] {
    WindowDef def = buttons("Liste", {"?A", "?B"});
    def.resizable = true;
    Window win(def);
    win.open();
    while (auto ev = win.accept()) {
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
  ASSERT_EQ(s.finish(), 0) << s.text();
  EXPECT_THAT(log.lines(),
              ElementsAre("Accepted ?A", "Accepted ?B", "Private 1023", "Sized", "Private 1023", "CloseWindow"));
}

// Two windows on two threads, started side by side or as MDI children by the frame.
TEST_P(ThreadsTest, TwoProceduresOnTwoThreadsEachGetTheirOwnEvents) {
  for (const bool inFrame : {false, true}) {
    SCOPED_TRACE(inFrame ? "MDI children of the frame" : "side by side");
    EventLog a, b;
    auto proc = [inFrame](EventLog& log, std::string title) {
      return [&log, title, inFrame] {
        Window win(buttons(title, {"?OK"}, inFrame ? WindowKind::MdiChild : WindowKind::Plain));
        win.open();
        while (auto ev = win.accept())
          if (ev.control) log.add(win, ev);
        log.add("thread " + std::to_string(currentThread()));
      };
    };
    l2stest::BackendSession s(backend());
    if (inFrame) {
      s.start([&] {
        Window frame(buttons("Hovedmeny", {}, WindowKind::MdiFrame));
        frame.open();
        startProcedure(proc(a, "Import"));
        startProcedure(proc(b, "Import 2"));
        while (frame.accept()) {
        }
      });
    } else {
      s.start(proc(a, "Import"));
      s.start(proc(b, "Import 2"));
    }
    auto& r = s.robot();
    ASSERT_TRUE(r.window("Import 2"));
    r.press("?OK");
    ASSERT_TRUE(r.window("Import"));
    r.press("?OK");
    r.press("?OK");
    r.close();
    ASSERT_TRUE(r.waitClosed("Import"));
    r.window("Import 2");
    r.close();
    ASSERT_EQ(s.finish(), 0) << s.text();
    // The frame is thread 1 when there is one.
    EXPECT_THAT(a.lines(), ElementsAre("Accepted ?OK", "Accepted ?OK", inFrame ? "thread 2" : "thread 1"));
    EXPECT_THAT(b.lines(), ElementsAre("Accepted ?OK", inFrame ? "thread 3" : "thread 2"));
  }
}

// Procedures waiting for events wake nobody: three idle threads cost next to no CPU.
TEST_P(ThreadsTest, ProceduresAtRestUseNoCpu) {
  l2stest::BackendSession s(backend());
  for (const char* title : {"Liste", "Import", "Innstillinger"}) {
    s.start([title] {
      Window win(buttons(title, {"?OK"}));
      win.open();
      while (win.accept()) {
      }
    });
  }
  auto& r = s.robot();
  ASSERT_TRUE(r.window("Innstillinger"));
  ASSERT_TRUE(r.settle());
  const double before = l2stest::processCpuSeconds();
  std::this_thread::sleep_for(std::chrono::seconds(2));  // the time measured, not a wait for something
  const double used = l2stest::processCpuSeconds() - before;
  EXPECT_LT(used, 0.1) << used << " s of CPU in 2 idle seconds";
  for (const char* title : {"Liste", "Import", "Innstillinger"}) {
    ASSERT_TRUE(r.window(title));
    r.close();
    ASSERT_TRUE(r.waitClosed(title));
  }
  ASSERT_EQ(s.finish(), 0) << s.text();
}

// The frame's menu and toolbar start procedures on new threads; a menu item is found from a
// child window too. The frame's close box, or the end of the run, closes every window and each
// runs its closing steps on its own thread.
TEST_P(ThreadsTest, FrameStartsChildrenAndShutdownClosesThemAll) {
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "the frame's close box" : "the end of the run");
    EventLog closed;
    auto child = [&closed] {
      Window win(buttons("Import", {"?OK"}, WindowKind::MdiChild));
      win.open();
      while (win.accept()) {
      }
      closed.add("Import closed thread " + std::to_string(currentThread()));
    };
    WindowDef frame = buttons("Brakel-Sivra Provex", {}, WindowKind::MdiFrame);
    frame.menu = {MenuItem{.equate = "?IMPORT", .text = "&Import"},
                  MenuItem{.text = "&Window",
                           .windowList = true,
                           .items = {MenuItem{.equate = "?TILE", .text = "T&ile", .action = StdAction::Tile}}}};
    ControlDef tool = buttons("", {"?BUTTON3"}).controls.front();
    tool.text.clear();
    tool.tip = "Import av labdata";
    tool.icon = "LABX.ICO";
    frame.toolbar = {tool};
    l2stest::BackendSession s(backend());
    s.start([&] {
      Window win(frame);
      win.open();
      while (auto ev = win.accept()) {
        if (ev.kind == EventKind::Accepted) startProcedure(child, 25000);
      }
      closed.add("frame closed thread " + std::to_string(currentThread()));
    });
    auto& r = s.robot();
    ASSERT_TRUE(r.window("Brakel-Sivra Provex"));
    r.menu("&Import");
    ASSERT_TRUE(r.window("Import"));
    r.menu("Import av labdata");  // the frame's toolbar, from the child
    r.menu("Tile");
    if (closeBox) {
      ASSERT_TRUE(r.window("Brakel-Sivra Provex"));
      ASSERT_TRUE(r.close());
      ASSERT_TRUE(r.waitEnd()) << s.text();
      EXPECT_TRUE(s.windows().empty()) << "a window stayed open";
    }
    ASSERT_EQ(s.finish(), 0) << s.text();
    EXPECT_THAT(closed.lines(),
                UnorderedElementsAre("Import closed thread 2", "Import closed thread 3", "frame closed thread 1"));
    EXPECT_THAT(s.text(), HasSubstr("open \"Import\" thread 2\nopen \"Import\" thread 3\narrange tile\n"));
  }
}

// The focus follows the user: a nested window takes it and gives it back when it closes,
// and choosing another thread's window moves it there.
TEST_P(ThreadsTest, FocusMovesBetweenWindowsAsTheUserDoes) {
  EventLog liste, skjema, import;
  auto focusOnly = [](EventLog& log, Window& win, const Event& ev) {
    if (ev.kind == EventKind::GainFocus || ev.kind == EventKind::LoseFocus) log.add(win, ev);
  };
  l2stest::BackendSession s(backend());
  s.start([&] {
    Window win(buttons("Liste", {"?FORM", "?IMPORT"}));
    win.open();
    while (auto ev = win.accept()) {
      focusOnly(liste, win, ev);
      if (ev.kind == EventKind::Accepted && ev.control == win.id("?IMPORT")) {
        startProcedure([&] {
          Window other(buttons("Import", {"?OK"}));
          other.open();
          while (auto oev = other.accept()) focusOnly(import, other, oev);
        });
      }
      if (ev.kind == EventKind::Accepted && ev.control == win.id("?FORM")) {
        Window form(buttons("Skjema", {"?OK"}));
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
  EXPECT_THAT(liste.lines(), ElementsAre("GainFocus", "LoseFocus", "GainFocus", "LoseFocus", "GainFocus"));
  EXPECT_THAT(skjema.lines(), ElementsAre("GainFocus"));
  EXPECT_THAT(import.lines(), ElementsAre("GainFocus", "LoseFocus"));
}

INSTANTIATE_TEST_SUITE_P(Backends, ThreadsTest, ::testing::ValuesIn(l2stest::windowBackends()), l2stest::backendName);

}  // namespace
}  // namespace windowtest
