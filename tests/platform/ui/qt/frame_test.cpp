// The frame and the windows opened from it, as a user with a window manager sees them: a
// window that another opened stays in front of it, a window that refuses to close keeps the
// frame and the other windows as they were, and a list grows with a window that can grow.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QWindow>

#include "../control_def.h"
#include "platform/ui/api/message.h"
#include "platform/ui/api/procedure.h"
#include "platform/ui/qt/page_list.h"
#include "qt_fixture.h"

using namespace ui;

namespace {

// A window whose OK opens the first of `inner` on the same thread (a list opening its form,
// the form a look-up list), or closes it when there is none. One that `asks` keeps itself
// open when the user answers Cancel to "save the changes?" on closing.
void opener(Log& log, const std::string& title, WindowKind kind, std::vector<std::string> inner, bool asks = false) {
  WindowDef def;
  def.title = title;
  def.kind = kind;
  def.controls = {{.kind = ControlKind::Button, .equate = "?OK", .text = "OK"}};
  Window win(def);
  win.open();
  while (auto ev = win.accept()) {
    if (ev.kind == EventKind::Accepted) {
      if (inner.empty()) break;
      opener(log, inner.front(), WindowKind::Plain, {inner.begin() + 1, inner.end()}, asks);
      log.add(title + " back");
    }
    if (ev.kind == EventKind::CloseWindow && asks && kind == WindowKind::Plain &&
        message("Lagre endringene?", "Update Cancelled", Icon::Question, Button::Yes | Button::No | Button::Cancel) ==
            Button::Cancel)
      win.vetoClose();
  }
  log.add(title + " closed");
}

// The frame: a menu, a toolbar, and `children` started each on a thread of its own.
void frame(Log& log, const std::vector<std::function<void()>>& children) {
  WindowDef def;
  def.title = "Hovedmeny";
  def.kind = WindowKind::MdiFrame;
  def.menu = {{.equate = "?IMPORT", .text = "&Import"}};
  def.toolbar = {{.kind = ControlKind::Button, .equate = "?BUTTON1", .tip = "Laboratorier", .icon = "LAB.ICO"}};
  Window win(def);
  win.open();
  for (const auto& c : children) startProcedure(c);
  while (win.accept()) {
  }
  log.add("Hovedmeny closed");
}

QPushButton* okOf(qt::QtWindow* w) { return w ? qobject_cast<QPushButton*>(w->widget("?OK")) : nullptr; }

// Clicks `button` of the oldest box on screen, once there is one.
bool answerBox(QtTest& t, int button) {
  QAbstractButton* b = nullptr;
  t.pumpFor([&] {
    for (QWidget* m : t.qtBackend().modalWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(m))
        for (QAbstractButton* candidate : box->buttons())
          if (candidate->property("l2sButton").toInt() == button) b = candidate;
    return b != nullptr;
  });
  if (b) b->click();
  return b != nullptr;
}

TEST_F(QtTest, AWindowOpenedByAnotherStaysInFrontOfItsCallerOrTheFrame) {
  run().start([&] {
    frame(log, {[&] {
                  opener(log, "Tabell", WindowKind::MdiChild, {"Skjema", "Velg"});
                },
                [&] { opener(log, "Logg", WindowKind::Plain, {}); }});
  });
  qt::QtWindow* main = waitWindow("Hovedmeny");
  qt::QtWindow* list = waitWindow("Tabell");
  ASSERT_TRUE(main && list && waitWindow("Logg"));
  okOf(list)->click();
  qt::QtWindow* form = waitWindow("Skjema");
  ASSERT_TRUE(form);
  okOf(form)->click();
  ASSERT_TRUE(waitWindow("Velg"));

  // A window the definition makes an MDI child stays one.
  EXPECT_TRUE(main->mdiArea()->subWindowList().contains(list->outer()));
  struct Case {
    const char* window;
    const char* inFrontOf;
  };
  const Case cases[] = {
      {"Skjema", "Hovedmeny"},  // opened by an MDI child: the frame that holds its caller
      {"Velg", "Skjema"},       // opened by a window of its own: that window
      {"Logg", "Hovedmeny"},    // the first window of its thread
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    QWindow* handle = backend().windowTitled(c.window)->shell()->windowHandle();
    ASSERT_NE(handle, nullptr);
    // The window manager keeps a dialog in front of the window it is transient for.
    EXPECT_EQ(handle->type(), Qt::Dialog);
    EXPECT_EQ(handle->transientParent(), backend().windowTitled(c.inFrontOf)->shell()->windowHandle());
  }
  main->shell()->close();
  ASSERT_TRUE(pumpUntil([] { return runningProcedures() == 0; }));
}

TEST_F(QtTest, AWindowThatRefusesToCloseKeepsTheFrameAndEveryOtherWindowUsable) {
  run().start([&] { frame(log, {[&] { opener(log, "Tabell", WindowKind::MdiChild, {"Skjema"}, true); }}); });
  qt::QtWindow* main = waitWindow("Hovedmeny");
  qt::QtWindow* list = waitWindow("Tabell");
  ASSERT_TRUE(main && list);
  okOf(list)->click();
  qt::QtWindow* form = waitWindow("Skjema");
  ASSERT_TRUE(form);

  main->shell()->close();  // the close box
  ASSERT_TRUE(answerBox(*this, Button::Cancel));
  ASSERT_TRUE(pumpUntil([&] { return form->shell()->centralWidget()->isEnabled() && backend().settled(); }));
  pumpUntil([] { return false; }, 100);
  ASSERT_EQ(backend().windowTitled("Hovedmeny"), main);
  EXPECT_TRUE(main->shell()->menuWidget()->isEnabled());
  for (QToolBar* t : main->shell()->findChildren<QToolBar*>()) EXPECT_TRUE(t->isEnabled());
  EXPECT_TRUE(form->shell()->isVisible());
  EXPECT_TRUE(pumpUntil([&] { return form->shell()->isActiveWindow(); }));  // the keys go to it
  EXPECT_FALSE(list->shell()->centralWidget()->isEnabled());                // its form is open

  // The form closes as usual; the list stays and works.
  okOf(form)->click();
  ASSERT_TRUE(pumpUntil([&] { return log.has("Tabell back"); }));
  EXPECT_TRUE(pumpUntil([&] { return list->shell()->centralWidget()->isEnabled(); }));
  okOf(list)->click();
  EXPECT_TRUE(waitWindow("Skjema"));
  EXPECT_FALSE(log.has("Tabell closed"));
  EXPECT_FALSE(log.has("Hovedmeny closed"));

  // Closed again and not refused, every window closes.
  main->shell()->close();
  ASSERT_TRUE(answerBox(*this, Button::No));
  ASSERT_TRUE(pumpUntil([] { return runningProcedures() == 0; }));
  EXPECT_TRUE(log.has("Tabell closed"));
  EXPECT_TRUE(log.has("Hovedmeny closed"));
}

// A resizable window with a list of four rows, directly or on a tab of a sheet; each Sized
// event logs the rows the list can show.
WindowDef listWindow(const std::string& title, bool onTab) {
  WindowDef def;
  def.title = title;
  def.kind = WindowKind::MdiChild;
  def.resizable = true;
  ControlDef list = ctl(ControlKind::List, "?LIST", {}, onTab ? "?TAB1" : "");
  list.items = 4;
  list.vscroll = true;
  list.columns = {{.width = 6, .heading = "Kode"}, {.width = 30, .heading = "Navn"}};
  if (onTab)
    def.controls = {ctl(ControlKind::Sheet, "?SHEET"), ctl(ControlKind::Tab, "?TAB1", "Parametre", "?SHEET"), list};
  else
    def.controls = {list};
  def.controls.push_back({.kind = ControlKind::Button, .equate = "?CLOSE", .text = "Lukk"});
  return def;
}

void showList(Log& log, const WindowDef& def) {
  Window win(def);
  win.open();
  win.setRows("?LIST", std::vector<std::string>{"A", "B", "C", "D"});
  while (auto ev = win.accept())
    if (ev.kind == EventKind::Sized) log.add(def.title + " rows " + std::to_string(win.items("?LIST")));
}

TEST_F(QtTest, AListInAWindowThatCanBeResizedTakesTheRoomItIsGiven) {
  const WindowDef plain = listWindow("Tabell", false);
  const WindowDef tabbed = listWindow("Innstillinger", true);
  run().start([&] { frame(log, {[&] { showList(log, plain); }, [&] { showList(log, tabbed); }}); });
  qt::QtWindow* main = waitWindow("Hovedmeny");
  ASSERT_TRUE(main && waitWindow("Tabell") && waitWindow("Innstillinger"));
  for (const char* title : {"Tabell", "Innstillinger"}) {
    SCOPED_TRACE(title);
    qt::QtWindow* w = backend().windowTitled(title);
    auto* list = dynamic_cast<qt::PageList*>(w->widget("?LIST"));
    auto* sub = qobject_cast<QMdiSubWindow*>(w->outer());
    ASSERT_TRUE(list && sub);
    ASSERT_TRUE(pumpUntil([&] { return list->rowCount() == 4; }));
    EXPECT_EQ(list->items(), 4);  // the window opens as small as its controls allow
    const int rowHeight = list->tree()->visualItemRect(list->tree()->topLevelItem(0)).height();
    const int normalHeight = list->height();

    sub->showMaximized();
    ASSERT_TRUE(pumpUntil([&] { return list->items() > 8; }))
        << list->items() << " rows in " << list->height() << " px, window " << sub->height() << " px";
    // Its procedure hears of the new size and can fill the page.
    EXPECT_TRUE(pumpUntil([&] { return log.has(std::string(title) + " rows " + std::to_string(list->items())); }));
    EXPECT_GT(list->height(), normalHeight + 4 * rowHeight);
    // Only whole rows: the last one shown is never cut.
    EXPECT_GE(list->tree()->viewport()->height(), list->items() * rowHeight);

    sub->showNormal();
    EXPECT_TRUE(pumpUntil([&] { return list->items() == 4; })) << list->items();
    // Made lower than it opened (tiled), the list gives up rows and the window scrolls nothing.
    sub->resize(sub->width(), sub->height() - 2 * rowHeight);
    EXPECT_TRUE(pumpUntil([&] { return list->items() == 2; })) << list->items();
    EXPECT_FALSE(w->shell()->findChild<QScrollArea*>()->verticalScrollBar()->isVisible());
  }
  main->shell()->close();
  ASSERT_TRUE(pumpUntil([] { return runningProcedures() == 0; }));
}

// The list on a tab chosen after the window opened is as full as its height (the other tab made
// the sheet taller than its rows): its procedure hears of the rows it holds when the tab shows
// it, not only when the window changes size.
TEST_F(QtTest, AListOnATabChosenLaterShowsAFullPage) {
  WindowDef def = listWindow("Innstillinger", true);
  def.controls[2].items = 10;  // the first tab is the taller: the second's list gets more room
  ControlDef second = def.controls[2];
  second.items = 4;
  second.equate = "?LIST2";
  second.parent = "?TAB2";
  def.controls.insert(def.controls.begin() + 3, {ctl(ControlKind::Tab, "?TAB2", "Anlegg", "?SHEET"), second});
  run().start([&] {
    frame(log, {[&] {
            Window win(def);
            win.open();
            // As the list machinery does: a page is as many rows as the list shows.
            auto fill = [&] {
              for (const char* eq : {"?LIST", "?LIST2"}) {
                std::vector<std::string> rows;
                for (int i = 0; i < win.items(eq); ++i) rows.push_back(std::to_string(i + 1));
                win.setRows(eq, rows);
              }
            };
            fill();
            while (auto ev = win.accept())
              if (ev.kind == EventKind::Sized) fill();
          }});
  });
  qt::QtWindow* main = waitWindow("Hovedmeny");
  qt::QtWindow* w = waitWindow("Innstillinger");
  ASSERT_TRUE(main && w);
  auto* first = dynamic_cast<qt::PageList*>(w->widget("?LIST"));
  auto* later = dynamic_cast<qt::PageList*>(w->widget("?LIST2"));
  ASSERT_TRUE(first && later);
  ASSERT_TRUE(pumpUntil([&] { return first->items() >= 10 && first->rowCount() == first->items(); }));
  pumpUntil([] { return false; }, 300);

  auto* sheet = qobject_cast<QTabWidget*>(w->widget("?SHEET"));
  ASSERT_NE(sheet, nullptr);
  sheet->setCurrentIndex(1);
  ASSERT_TRUE(pumpUntil([&] { return later->items() > 4; })) << later->items();
  EXPECT_TRUE(pumpUntil([&] { return later->rowCount() == later->items(); }))
      << later->rowCount() << " rows with room for " << later->items();
  main->shell()->close();
  ASSERT_TRUE(pumpUntil([] { return runningProcedures() == 0; }));
}

// Tiled, a window as wide as its controls lies below the other instead of beside it where the
// frame is too narrow for both side by side; neither has to scroll sideways.
TEST_F(QtTest, TiledWindowsDoNotScrollSideways) {
  WindowDef wide = listWindow("Import", false);
  wide.controls.front().columns = {{.width = 50, .heading = "Navn"}, {.width = 40, .heading = "Sted"}};
  const WindowDef narrow = listWindow("Tabell", false);
  run().start([&] {
    WindowDef def;
    def.title = "Hovedmeny";
    def.kind = WindowKind::MdiFrame;
    def.menu = {{.text = "&Window", .items = {{.equate = "?TILE", .text = "T&ile", .action = StdAction::Tile}}}};
    Window win(def);
    win.open();
    startProcedure([&] { showList(log, wide); });
    startProcedure([&] { showList(log, narrow); });
    while (win.accept()) {
    }
  });
  qt::QtWindow* main = waitWindow("Hovedmeny");
  ASSERT_TRUE(main && waitWindow("Import") && waitWindow("Tabell"));
  QMdiArea* area = main->mdiArea();
  const QSize room = area->viewport()->size();
  ASSERT_LT(backend().windowTitled("Import")->outer()->sizeHint().width(), room.width());
  ASSERT_GT(backend().windowTitled("Import")->outer()->sizeHint().width(), room.width() / 2);
  main->action("?TILE")->trigger();
  ASSERT_TRUE(pumpUntil([&] { return backend().settled(); }));
  pumpUntil([] { return false; }, 100);
  for (const char* title : {"Import", "Tabell"}) {
    SCOPED_TRACE(title);
    qt::QtWindow* w = backend().windowTitled(title);
    EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(w->outer()->geometry()));
    auto* scroll = w->shell()->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  }
  main->shell()->close();
  ASSERT_TRUE(pumpUntil([] { return runningProcedures() == 0; }));
}

}  // namespace
