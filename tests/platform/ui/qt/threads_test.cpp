// Procedures on their own threads under Qt: the frame's menu on screen, a box that holds only its
// own thread, a busy thread beside a responsive one, and the end of the event loop. What the
// robot sees of threads on either backend: ../window/threads_test.cpp.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/ui/api/dialogs.h"
#include "platform/ui/api/message.h"
#include "platform/ui/api/procedure.h"
#include "platform/ui/qt/gui_call.h"
#include "qt_fixture.h"

using namespace ui;

namespace {

WindowDef windowWithButton(std::string title, WindowKind kind = WindowKind::Plain) {
  WindowDef def;
  def.title = std::move(title);
  def.kind = kind;
  def.controls = {{.kind = ControlKind::Button, .equate = "?OK", .text = "OK"}};
  return def;
}

// A procedure that logs "<title> <what> thread <n>" for its button and its closing steps.
std::function<void()> child(Log& log, std::string title, WindowKind kind = WindowKind::MdiChild) {
  // Captures the log by reference and the title and kind by value, because the lambda runs later
  // on its own procedure thread. The log must therefore outlive every procedure started with it.
  // Each line carries currentThread(), so a test can match a press to the thread number of the
  // window it clicked.
  return [&log, title, kind] {
    Window win(windowWithButton(title, kind));
    win.open();
    while (auto ev = win.accept())
      if (ev.kind == EventKind::Accepted) log.add(title + " pressed thread " + std::to_string(currentThread()));
    // Reached only once accept yields a falsy event. A child that was never pressed therefore
    // leaves exactly one line, its closed line.
    log.add(title + " closed thread " + std::to_string(currentThread()));
  };
}

// The frame starts two children on threads of their own and ends when it is closed.
std::function<void()> frame(Log& log) {
  return [&log] {
    WindowDef def = windowWithButton("Hovedmeny", WindowKind::MdiFrame);
    // Drops the OK button that windowWithButton added, so the frame carries only its menu, whose
    // Window entry lists the open children.
    def.controls.clear();
    def.menu = {{.text = "&Window",
                 .windowList = true,
                 .items = {{.equate = "?TILE", .text = "T&ile", .action = StdAction::Tile}}}};
    Window win(def);
    win.open();
    // Both children are started after the frame is open and run as procedures of their own, while
    // this thread stays in the frame's accept loop below.
    startProcedure(child(log, "Import"));
    startProcedure(child(log, "Laboratorier"));
    // The frame does nothing with its events; the loop only waits for the frame to be closed.
    while (auto ev = win.accept()) {
    }
    // With no button pressed, each of the three procedures logs only its closed line, which gives
    // the count of 3 that the exec test checks.
    log.add("Hovedmeny closed thread " + std::to_string(currentThread()));
  };
}

// Yields nullptr when the window is null, or when its "?OK" widget is missing or is not a
// QPushButton.
QPushButton* okOf(qt::QtWindow* w) { return w ? qobject_cast<QPushButton*>(w->widget("?OK")) : nullptr; }

TEST_F(QtTest, MenuAndToolbarChoicesReachTheFrameAndTheWindowMenuListsTheChildren) {
  run().start([&] {
    WindowDef def;
    def.title = "Hovedmeny";
    def.kind = WindowKind::MdiFrame;
    def.statusZones = {0};
    def.menu = {{.equate = "?IMPORT", .text = "&Import", .status = "Import av labdata"},
                {.text = "&Window",
                 .windowList = true,
                 .items = {{.equate = "?TILE", .text = "T&ile", .action = StdAction::Tile}}}};
    def.toolbar = {
        {.kind = ControlKind::Button, .equate = "?BUTTON1", .tip = "Laboratorier m. innstillinger", .icon = "LAB.ICO"}};
    Window win(def);
    win.open();
    while (auto ev = win.accept())
      if (ev.kind == EventKind::Accepted) {
        log.add("Accepted " + win.equate(ev.control));
        // Only the toolbar choice starts a child, so the "Laboratorier" window appears only after
        // ?BUTTON1 has been handled.
        if (win.equate(ev.control) == "?BUTTON1") startProcedure(child(log, "Laboratorier"));
      }
  });
  qt::QtWindow* main = waitWindow("Hovedmeny");
  ASSERT_TRUE(main);
  // The menu item and the toolbar button are both looked up by equate as QActions on the frame.
  QAction* import = main->action("?IMPORT");
  QAction* labs = main->action("?BUTTON1");
  ASSERT_TRUE(import && labs);
  EXPECT_EQ(import->statusTip().toStdString(), "Import av labdata");
  EXPECT_EQ(labs->toolTip().toStdString(), "Laboratorier m. innstillinger");
  EXPECT_FALSE(labs->icon().isNull());
  import->trigger();
  labs->trigger();
  // pumpUntil runs the event loop until the predicate holds, so both Accepted lines from the
  // procedure thread must have arrived.
  ASSERT_TRUE(pumpUntil([&] { return log.has("Accepted ?IMPORT") && log.has("Accepted ?BUTTON1"); }));
  ASSERT_TRUE(waitWindow("Laboratorier"));
  QMenu* windowMenu = nullptr;
  // The top-level menu is found by its text with the mnemonic ampersand, and the menu under that
  // action is taken.
  for (QAction* a : main->shell()->menuBar()->actions())
    if (a->text() == QStringLiteral("&Window")) windowMenu = a->menu();
  ASSERT_TRUE(windowMenu);
  // Emitted by hand so that the window list is filled as it would be when the user opens the menu,
  // without showing it.
  emit windowMenu->aboutToShow();
  QStringList texts;
  for (QAction* a : windowMenu->actions()) texts << a->text();
  // The single child is listed with a numbered mnemonic, "&1 Laboratorier". On failure the message
  // shows every entry, joined with commas.
  EXPECT_TRUE(texts.contains(QStringLiteral("&1 Laboratorier"))) << texts.join(QStringLiteral(",")).toStdString();
}

TEST_F(QtTest, ExecReturnsOnceTheLastProcedureHasEnded) {
  // Started before exec, so the frame and its children begin running only once the loop below
  // runs.
  run().start(frame(log));
  // Plays the user from inside the loop: close the frame once both children are there.
  std::function<void()> closeWhenReady = [&] {
    // Re-arms itself every 10 ms until both children exist. Only then does it close the frame's
    // shell, which ends the frame procedure.
    if (backend().windowTitled("Import") && backend().windowTitled("Laboratorier"))
      backend().windowTitled("Hovedmeny")->shell()->close();
    else
      QTimer::singleShot(10, closeWhenReady);
  };
  // Scheduled before exec, so the first check fires from inside the loop.
  QTimer::singleShot(10, closeWhenReady);
  // exec blocks the test thread in the Qt loop and returns 0 once the last procedure has ended,
  // which the next line confirms.
  EXPECT_EQ(run().exec(), 0);
  EXPECT_EQ(runningProcedures(), 0);
  EXPECT_EQ(log.lines().size(), 3u);
}

// A box on one thread leaves the other thread's window working, and answers its own thread.
TEST_F(QtTest, ABoxBlocksOnlyTheThreadThatAsked) {
  // -1 means that no answer has come yet; it must stay -1 for as long as the box is open.
  std::atomic<int> answer{-1};
  run().start([&] {
    Window win(windowWithButton("Spør"));
    win.open();
    while (auto ev = win.accept())
      if (ev.kind == EventKind::Accepted) {
        // message blocks only this procedure's thread. The "|" in the text becomes a line break,
        // as checked below, and Button::No is the default.
        answer = message("Posten er endret.|Lagre?", "Advarsel", Icon::Question,
                         Button::Yes | Button::No | Button::Cancel, Button::No);
        // Leaving the loop after one box ends the procedure once the box is answered.
        break;
      }
  });
  run().start(child(log, "Annen", WindowKind::Plain));
  qt::QtWindow* asking = waitWindow("Spør");
  qt::QtWindow* other = waitWindow("Annen");
  ASSERT_TRUE(asking && other);
  // The click is handled on the GUI thread; the procedure thread then opens the box.
  okOf(asking)->click();
  QMessageBox* box = nullptr;
  // The first of the backend's modal widgets must be a QMessageBox that is already visible.
  ASSERT_TRUE(pumpUntil([&] {
    auto open = backend().modalWidgets();
    box = open.empty() ? nullptr : qobject_cast<QMessageBox*>(open.front());
    return box && box->isVisible();
  }));
  EXPECT_EQ(box->windowTitle().toStdString(), "Advarsel");
  EXPECT_EQ(box->text().toStdString(), "Posten er endret.\nLagre?");
  EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
  // The box is not modal for the application. Only the asking window's central widget is disabled,
  // so the other window stays usable.
  EXPECT_FALSE(box->isModal());
  EXPECT_FALSE(asking->shell()->centralWidget()->isEnabled());
  EXPECT_TRUE(other->shell()->centralWidget()->isEnabled());

  // The other window still answers: its press is logged with its own thread number, while answer
  // stays -1 because the asking thread is still waiting.
  okOf(other)->click();
  ASSERT_TRUE(pumpUntil([&] { return log.has("Annen pressed thread " + std::to_string(other->thread())); }));
  EXPECT_EQ(answer.load(), -1);

  // Cancel is returned rather than the default No, because the answer is the button actually
  // clicked.
  box->button(QMessageBox::Cancel)->click();
  ASSERT_TRUE(pumpUntil([&] { return answer.load() != -1; }));
  EXPECT_EQ(answer.load(), Button::Cancel);
}

TEST_F(QtTest, ABusyProcedureLeavesTheOtherWindowsResponsive) {
  // Atomic because the test thread sets it while the Import thread polls it.
  std::atomic<bool> release{false};
  run().start([&] {
    Window win(windowWithButton("Import"));
    win.open();
    while (auto ev = win.accept())
      if (ev.kind == EventKind::Accepted) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a long run
        // Logged only after release, so its absence proves that the Import thread was still busy
        // while Laboratorier handled its press.
        log.add("import done");
      }
  });
  run().start(child(log, "Laboratorier", WindowKind::Plain));
  qt::QtWindow* import = waitWindow("Import");
  qt::QtWindow* labs = waitWindow("Laboratorier");
  ASSERT_TRUE(import && labs);
  // Import is clicked first and its thread starts spinning. Laboratorier's click must still be
  // logged from Laboratorier's own thread.
  okOf(import)->click();
  okOf(labs)->click();
  EXPECT_TRUE(pumpUntil([&] { return log.has("Laboratorier pressed thread " + std::to_string(labs->thread())); }));
  EXPECT_FALSE(log.has("import done"));
  // Lets the spin loop end, so Import can log and the fixture can shut its procedure down.
  release = true;
  EXPECT_TRUE(pumpUntil([&] { return log.has("import done"); }));
}

// On screen the outer window's controls are greyed while its nested window is open (the
// robot's view of the same: ../window/threads_test.cpp).
TEST_F(QtTest, ANestedWindowGreysTheOuterWindowsOfItsThread) {
  // Set after inner.open and cleared after inner.close on the procedure thread, so the test knows
  // when the nested window has fully gone.
  std::atomic<bool> innerOpen{false};
  run().start([&] {
    Window outer(windowWithButton("Import"));
    outer.open();
    while (auto ev = outer.accept())
      if (ev.kind == EventKind::Accepted) {
        // The inner window is opened from inside the outer window's accept loop on the same
        // thread, which makes it nested.
        Window inner(windowWithButton("Velg laboratorium"));
        inner.open();
        innerOpen = true;
        while (auto e2 = inner.accept())
          if (e2.kind == EventKind::Accepted) break;
        inner.close();
        innerOpen = false;
      }
  });
  qt::QtWindow* outer = waitWindow("Import");
  ASSERT_TRUE(outer);
  okOf(outer)->click();
  qt::QtWindow* inner = waitWindow("Velg laboratorium");
  ASSERT_TRUE(inner);
  EXPECT_FALSE(outer->shell()->centralWidget()->isEnabled());
  EXPECT_TRUE(inner->shell()->centralWidget()->isEnabled());
  okOf(inner)->click();
  // Waits for the procedure thread to finish closing before checking; the outer window is
  // re-enabled through events, hence the second pumpUntil.
  ASSERT_TRUE(pumpUntil([&] { return !innerOpen; }));
  EXPECT_TRUE(pumpUntil([&] { return outer->shell()->centralWidget()->isEnabled(); }));
}

TEST_F(QtTest, DisplayAfterEveryUpdateEndsWithTheLastValueShown) {
  std::atomic<bool> done{false};
  run().start([&] {
    WindowDef def;
    def.title = "Import";
    def.controls = {{.kind = ControlKind::Text, .equate = "?LOC:MELDING_1", .picture = "@s80"}};
    std::string line;
    Window win(def);
    // bind ties the control to the local line, so each display() shows whatever line holds at that
    // moment.
    win.bind("?LOC:MELDING_1", line);
    win.open();
    // Only the final text is checked, so the test holds whether or not each of the 20000 earlier
    // values is ever painted.
    for (int i = 1; i <= 20000; ++i) {
      line = "Prøve " + std::to_string(i);
      win.display();
    }
    // Set after the last display(), so afterwards the test only waits for the GUI to catch up.
    done = true;
    while (auto ev = win.accept()) {
    }
  });
  qt::QtWindow* w = waitWindow("Import");
  ASSERT_TRUE(w);
  ASSERT_TRUE(pumpUntil([&] { return done.load(); }));
  auto* label = control<QLabel>(w, "?LOC:MELDING_1");
  ASSERT_TRUE(label);
  // The last loop value, i = 20000, gives "Prøve 20000".
  EXPECT_TRUE(pumpUntil([&] { return label->text() == QStringLiteral("Prøve 20000"); }));
}

// The stop box offers Abort first (what Abort does: ../window/dialogs_test.cpp).
TEST_F(QtTest, TheStopBoxDefaultsToAbort) {
  run().start([&] {
    Window win(windowWithButton("Oppstart"));
    win.open();
    while (auto ev = win.accept())
      if (ev.kind == EventKind::Accepted) stop("Finner ikke gyldig datasett!");
  });
  qt::QtWindow* start = waitWindow("Oppstart");
  ASSERT_TRUE(start);
  okOf(start)->click();
  QMessageBox* box = nullptr;
  // Unlike the question box test, this only needs any QMessageBox to be present, not a visible
  // one.
  ASSERT_TRUE(pumpUntil([&] {
    auto open = backend().modalWidgets();
    box = open.empty() ? nullptr : qobject_cast<QMessageBox*>(open.front());
    return box != nullptr;
  }));
  EXPECT_EQ(box->windowTitle().toStdString(), "Stop");
  EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Abort));
  box->button(QMessageBox::Abort)->click();
  // Abort ends the program's procedures, so the running count reaches 0.
  ASSERT_TRUE(pumpUntil([] { return runningProcedures() == 0; }));
}

TEST(QtLoopGone, AWindowOperationAfterTheLoopHasEndedFailsLoudly) {
  // In the threadsafe style, GoogleTest re-executes the test binary for the death test, which
  // suits a process that already has threads running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The QtRun is built and destroyed in an inner scope, so its loop has ended. A guiCall from a
  // fresh thread must then abort with a message containing the given text.
  EXPECT_DEATH(
      {
        { qt::QtRun run; }
        std::thread t([] { qt::guiCall([] {}); });
        t.join();
      },
      "after the GUI event loop has ended");
}

}  // namespace
