// Keys and dialogs as a user with a window manager meets them in the frame: Alt and an
// underlined letter, the printer setup chosen from the frame's menu, Window/Cascade, and the
// keyboard focus drawn on every stop of the Tab key.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOption>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>
#include <QtPrintSupport/QPrintDialog>
#include <algorithm>
#include <set>

#include "../control_def.h"
#include "platform/ui/api/procedure.h"
#include "platform/ui/qt/page_list.h"
#include "qt_fixture.h"

using namespace ui;

namespace {

// The frame: a File menu with the printer setup, an Edit menu, "&Import" on the bar and the
// Window menu; `children` each on a thread of its own. Menu choices are logged.
void frame(Log& log, const std::vector<std::function<void()>>& children) {
  WindowDef def;
  def.title = "Hovedmeny";
  def.kind = WindowKind::MdiFrame;
  def.menu = {
      {.text = "&File",
       .items = {{.equate = "?PRINTSETUP", .text = "P&rint Setup...", .action = StdAction::PrintSetup}}},
      {.text = "&Edit", .items = {{.equate = "?COPY", .text = "&Copy", .action = StdAction::Copy}}},
      {.equate = "?IMPORT", .text = "&Import"},
      {.text = "&Window", .items = {{.equate = "?CASCADE", .text = "&Cascade", .action = StdAction::Cascade}}},
  };
  Window win(def);
  win.open();
  for (const auto& c : children) startProcedure(c);
  while (auto ev = win.accept())
    if (ev.kind == EventKind::Accepted) log.add("frame " + win.equate(ev.control));
}

// A child logging the controls it hears of as accepted.
void child(Log& log, WindowDef def) {
  def.kind = WindowKind::MdiChild;
  Window win(def);
  win.open();
  while (auto ev = win.accept())
    if (ev.kind == EventKind::Accepted) log.add(def.title + " " + win.equate(ev.control));
}

// Like the laboratory settings window: its own "&Innstillinger", and an "&Endre" on each tab.
WindowDef tabbedWindow() {
  WindowDef def;
  def.title = "Innstillinger";
  def.controls = {
      ctl(ControlKind::Prompt, "?NAVN:PROMPT", "&Navn:"),
      ctl(ControlKind::Entry, "?NAVN"),
      ctl(ControlKind::Sheet, "?SHEET"),
      ctl(ControlKind::Tab, "?TAB1", "&Parametre", "?SHEET"),
      ctl(ControlKind::Button, "?CHANGE:2", "&Endre", "?TAB1"),
      ctl(ControlKind::Tab, "?TAB2", "&Anlegg", "?SHEET"),
      ctl(ControlKind::Button, "?CHANGE:3", "&Endre", "?TAB2"),
      ctl(ControlKind::Button, "?SETTINGS", "&Innstillinger"),
  };
  return def;
}

std::string joined(const Log& log) {
  std::string out;
  for (const std::string& l : log.lines()) out += l + "; ";
  return out;
}

void altKey(QWidget* to, Qt::Key key) { QTest::keyClick(to, key, Qt::AltModifier); }

TEST_F(QtTest, AltAndALetterReachTheWindowsOwnControlBeforeTheFramesMenu) {
  WindowDef plain;
  plain.title = "Logg";
  plain.controls = {ctl(ControlKind::Button, "?CLOSE", "&Lukk")};
  run().start([&] { frame(log, {[&] { child(log, tabbedWindow()); }}); });
  qt::QtWindow* main = waitWindow("Hovedmeny");
  qt::QtWindow* w = waitWindow("Innstillinger");
  ASSERT_TRUE(main && w);
  auto* sheet = qobject_cast<QTabWidget*>(w->widget("?SHEET"));
  ASSERT_NE(sheet, nullptr);
  w->activate();
  w->widget("?NAVN")->setFocus();
  ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == w->widget("?NAVN"); }));

  struct Case {
    Qt::Key key;
    const char* logged;  // "" when the key only moves the focus or shows a tab
  };
  const Case cases[] = {
      {Qt::Key_I, "Innstillinger ?SETTINGS"},  // not the frame's "&Import"
      {Qt::Key_E, "Innstillinger ?CHANGE:2"},  // at once, the visible tab's, not the Edit menu
      {Qt::Key_A, ""},                         // shows the tab
      {Qt::Key_E, "Innstillinger ?CHANGE:3"},  // now the other tab's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
    altKey(QApplication::focusWidget(), c.key);
    if (*c.logged) {
      EXPECT_TRUE(pumpUntil([&] { return log.has(c.logged); })) << joined(log);
    }
    pumpUntil([] { return false; }, 50);
    EXPECT_FALSE(log.has("frame ?IMPORT")) << joined(log);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu of the frame opened";
  }
  EXPECT_EQ(sheet->currentIndex(), 1);
  // A prompt's letter moves to its field, and is not typed there.
  w->widget("?SETTINGS")->setFocus();
  altKey(QApplication::focusWidget(), Qt::Key_N);
  EXPECT_EQ(QApplication::focusWidget(), w->widget("?NAVN"));
  EXPECT_EQ(qobject_cast<QLineEdit*>(w->widget("?NAVN"))->text(), QString());

  // With the focus on the frame around the child (its area, the child's frame), the same.
  const auto pressed = [&] {
    const auto lines = log.lines();
    return std::count(lines.begin(), lines.end(), "Innstillinger ?SETTINGS");
  };
  const auto before = pressed();
  main->mdiArea()->setFocus();
  ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == main->mdiArea(); }));
  altKey(main->mdiArea(), Qt::Key_I);
  EXPECT_TRUE(pumpUntil([&] { return pressed() == before + 1; })) << joined(log);
  EXPECT_FALSE(log.has("frame ?IMPORT")) << joined(log);

  // A letter the window does not underline is the frame's menu's.
  altKey(QApplication::focusWidget(), Qt::Key_W);
  EXPECT_TRUE(pumpUntil([&] { return QApplication::activePopupWidget() != nullptr; }));
  if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
  main->shell()->close();
  ASSERT_TRUE(pumpUntil([] { return runningProcedures() == 0; }));
}

// Chosen from the frame's File menu, the printer setup stays in front of the frame, not of the
// menu that hides as it opens.
TEST_F(QtTest, PrintSetupFromTheMenuIsTransientForTheFrame) {
  run().start([&] { frame(log, {}); });
  qt::QtWindow* main = waitWindow("Hovedmeny");
  ASSERT_TRUE(main);
  main->activate();
  QMenuBar* bar = main->shell()->menuBar();
  QMenu* file = bar->actions().front()->menu();
  ASSERT_NE(file, nullptr);
  bar->setActiveAction(file->menuAction());
  ASSERT_TRUE(pumpUntil([&] { return file->isVisible(); }));
  file->setActiveAction(main->action("?PRINTSETUP"));
  QTest::keyClick(file, Qt::Key_Return);
  QPrintDialog* d = nullptr;
  ASSERT_TRUE(pumpUntil([&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<QPrintDialog*>(top); p && p->isVisible()) d = p;
    return d != nullptr;
  }));
  ASSERT_NE(d->windowHandle(), nullptr);
  EXPECT_EQ(d->windowHandle()->transientParent(), main->shell()->windowHandle());
  d->reject();
  main->shell()->close();
  ASSERT_TRUE(pumpUntil([] { return runningProcedures() == 0; }));
}

// After Window/Cascade every title bar is in view, none under a window in front of it, and a
// click on the one at the back brings that window forward.
TEST_F(QtTest, CascadeKeepsEveryTitleBarInViewAndClickable) {
  auto def = [](const std::string& title, bool resizable, int width) {
    WindowDef d;
    d.title = title;
    d.resizable = resizable;
    d.width = width;
    d.height = 120;
    d.controls = {ctl(ControlKind::Button, "?OK", "OK")};
    return d;
  };
  run().start([&] {
    frame(log, {[&] { child(log, def("Tabell", true, 200)); }, [&] { child(log, def("Logg", true, 220)); },
                [&] { child(log, def("Import", false, 400)); }});
  });
  qt::QtWindow* main = waitWindow("Hovedmeny");
  ASSERT_TRUE(main && waitWindow("Tabell") && waitWindow("Logg") && waitWindow("Import"));
  QMdiArea* area = main->mdiArea();
  ASSERT_TRUE(pumpUntil([&] { return area->subWindowList().size() == 3; }));
  area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(backend().windowTitled("Import")->outer()));
  main->action("?CASCADE")->trigger();
  ASSERT_TRUE(pumpUntil([&] { return backend().settled(); }));

  const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
  ASSERT_EQ(stack.size(), 3);
  EXPECT_EQ(stack.back(), area->activeSubWindow()) << "the active window stays in front";
  for (int i = 0; i < stack.size(); ++i) {
    QMdiSubWindow* sub = stack[i];
    SCOPED_TRACE(sub->windowTitle().toStdString());
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    const int barHeight = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
    const QRect titleBar(sub->geometry().topLeft(), QSize(sub->width(), barHeight));
    EXPECT_TRUE(area->viewport()->rect().contains(titleBar));
    for (int j = i + 1; j < stack.size(); ++j)
      EXPECT_FALSE(stack[j]->geometry().intersects(titleBar)) << "under " << stack[j]->windowTitle().toStdString();
  }
  QMdiSubWindow* back = stack.front();
  QTest::mouseClick(back, Qt::LeftButton, {}, QPoint(back->width() / 2, 6));
  EXPECT_TRUE(pumpUntil([&] { return area->activeSubWindow() == back; }));
  main->shell()->close();
  ASSERT_TRUE(pumpUntil([] { return runningProcedures() == 0; }));
}

// Every stop of the Tab key is one of the window's controls, and the focus shows on it: a
// focused default button and a focused list look otherwise than unfocused ones.
TEST_F(QtTest, EveryTabStopIsAControlThatShowsItsFocus) {
  WindowDef def;
  def.title = "Innstillinger";
  def.resizable = true;
  ControlDef list = ctl(ControlKind::List, "?LIST");
  list.items = 3;
  list.vscroll = true;
  list.columns = {{.width = 6, .heading = "Kode"}, {.width = 20, .heading = "Navn"}};
  ControlDef ok = ctl(ControlKind::Button, "?OK", "OK");
  ok.isDefault = true;
  def.controls = {ctl(ControlKind::Prompt, "?NAVN:PROMPT", "&Navn:"), ctl(ControlKind::Entry, "?NAVN"), list, ok,
                  ctl(ControlKind::Button, "?HJELP", "?")};
  run().start([&] {
    frame(log, {[&] {
            Window win(def);
            win.open();
            win.setRows("?LIST", std::vector<std::string>{"A", "B"});
            while (win.accept()) {
            }
          }});
  });
  qt::QtWindow* main = waitWindow("Hovedmeny");
  qt::QtWindow* w = waitWindow("Innstillinger");
  ASSERT_TRUE(main && w);
  ASSERT_TRUE(pumpUntil([&] { return backend().settled(); }));
  w->activate();
  w->widget("?NAVN")->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == w->widget("?NAVN"); }));

  auto controlOf = [&](QWidget* f) -> std::string {
    for (const char* eq : {"?NAVN", "?LIST", "?OK", "?HJELP"})
      if (QWidget* c = w->widget(eq); c == f || c->isAncestorOf(f)) return eq;
    return {};
  };
  for (Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
    std::vector<std::string> stops;
    for (int i = 0; i < 8; ++i) {
      QWidget* f = QApplication::focusWidget();
      ASSERT_NE(f, nullptr);
      const std::string c = controlOf(f);
      EXPECT_FALSE(c.empty()) << "an invisible stop: " << f->metaObject()->className();
      stops.push_back(c);
      QTest::keyClick(f, Qt::Key_Tab, mods);
    }
    EXPECT_EQ(stops.front(), "?NAVN");
    EXPECT_EQ(std::set<std::string>(stops.begin(), stops.end()),
              (std::set<std::string>{"?NAVN", "?LIST", "?OK", "?HJELP"}));
  }

  struct Case {
    const char* equate;
    QWidget* drawn;
  };
  auto* pageList = dynamic_cast<qt::PageList*>(w->widget("?LIST"));
  ASSERT_NE(pageList, nullptr);
  const Case cases[] = {{"?OK", w->widget("?OK")}, {"?LIST", pageList->tree()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.equate);
    w->widget("?NAVN")->setFocus(Qt::TabFocusReason);
    pumpUntil([] { return false; }, 20);
    const QImage unfocused = c.drawn->grab().toImage();
    w->widget(c.equate)->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(pumpUntil([&] { return c.drawn->hasFocus(); }));
    pumpUntil([] { return false; }, 20);
    EXPECT_NE(c.drawn->grab().toImage(), unfocused) << "the focus does not show";
  }
  main->shell()->close();
  ASSERT_TRUE(pumpUntil([] { return runningProcedures() == 0; }));
}

}  // namespace
