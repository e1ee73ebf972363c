// Real widgets: every control kind shows the value of its variable, a date field shows its
// picture, the list box only reports scrolling, a drop list's columns, the close box. The
// events the user's actions give on either backend: ../window/window_test.cpp.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>
#include <algorithm>
#include <atomic>

#include "../control_def.h"
#include "platform/text/picture.h"
#include "platform/ui/api/procedure.h"
#include "platform/ui/qt/page_list.h"
#include "qt_fixture.h"

using namespace ui;
using ::testing::ElementsAre;

namespace {

// What a widget shows, read the way a user would see it.
std::string shown(QWidget* w) {
  // Each qobject_cast is tried in turn. An unknown widget gives "?", so a comparison against it
  // fails with a readable message.
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
  if (auto* s = qobject_cast<QSpinBox*>(w)) return std::to_string(s->value());
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
  if (auto* c = qobject_cast<QCheckBox*>(w)) return c->isChecked() ? "checked" : "unchecked";
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText().toStdString();
  if (auto* p = qobject_cast<QProgressBar*>(w)) return std::to_string(p->value());
  if (auto* t = qobject_cast<QTabWidget*>(w)) return t->tabText(t->currentIndex()).toStdString();
  // An option group shows the text of its checked radio button, or "none" if no radio is checked.
  if (auto* g = qobject_cast<QGroupBox*>(w)) {
    for (auto* r : g->findChildren<QRadioButton*>())
      if (r->isChecked()) return r->text().toStdString();
    return "none";
  }
  // A page list shows the first column of its top-level rows joined by "|", for example
  // "A1|B2|C3".
  if (auto* l = dynamic_cast<qt::PageList*>(w)) {
    std::string out;
    for (int i = 0; i < l->tree()->topLevelItemCount(); ++i)
      out += (i ? "|" : "") + l->tree()->topLevelItem(i)->text(0).toStdString();
    return out;
  }
  return "?";
}

TEST_F(QtTest, EveryControlKindShowsTheValueOfItsVariable) {
  WindowDef def;
  def.title = "Kontroller";
  def.controls = {
      ctl(ControlKind::Prompt, "?PROMPT", "Laboratorium:"),
      ctl(ControlKind::Entry, "?ENTRY"),
      ctl(ControlKind::Text, "?TEXT"),
      ctl(ControlKind::Spin, "?SPIN"),
      ctl(ControlKind::Check, "?CHECK", "Slamkontroll"),
      ctl(ControlKind::Option, "?OPTION", "Sted Kilde"),
      ctl(ControlKind::Radio, "?R1", "Sted", "?OPTION"),
      ctl(ControlKind::Radio, "?R2", "Material", "?OPTION"),
      ctl(ControlKind::Combo, "?COMBO"),
      ctl(ControlKind::DropList, "?DROP"),
      ctl(ControlKind::Progress, "?PROGRESS"),
      ctl(ControlKind::Sheet, "?SHEET"),
      ctl(ControlKind::Tab, "?TAB1", "Utslippskontroll", "?SHEET"),
      ctl(ControlKind::Tab, "?TAB2", "Slamkontroll", "?SHEET"),
      ctl(ControlKind::List, "?LIST"),
  };
  // These indices follow the order of the list above: 3 is ?SPIN, 9 is ?DROP and 8 is ?COMBO.
  // Reordering the controls breaks them.
  def.controls[3].rangeHigh = 100;
  def.controls[9].rows = {"Stikkprøve", "Blandprøve"};
  def.controls[9].typed = false;
  def.controls[8].rows = {"Rutinekontroll"};
  run().start([&] {
    // The locals stay in scope for the whole accept loop while the window shows them.
    std::string entry = "Ø12", text = "Kelda Vest";
    long spin = 42;
    bool check = true;
    // option "Material" matches the text of ?R2, so that radio is the one the group shows as
    // checked.
    std::string option = "Material", combo = "Egen tekst", drop = "Blandprøve";
    // The sheet value 2 goes with the case that expects the second tab's text, "Slamkontroll".
    int progress = 70, sheet = 2;
    Window win(def);
    win.bind("?ENTRY", entry);
    win.bind("?TEXT", text);
    win.bind("?SPIN", spin);
    win.bind("?CHECK", check);
    win.bind("?OPTION", option);
    win.bind("?COMBO", combo);
    win.bind("?DROP", drop);
    win.bind("?PROGRESS", progress);
    win.bind("?SHEET", sheet);
    win.open();
    win.setRows("?LIST", std::vector<std::string>{"A1", "B2", "C3"});
    // After setRows, display() pushes every bound value to its widget.
    win.display();
    while (auto ev = win.accept()) {
    }
  });
  qt::QtWindow* w = waitWindow("Kontroller");
  ASSERT_TRUE(w);
  const struct {
    const char* equate;
    const char* expected;
  } cases[] = {
      {"?PROMPT", "Laboratorium:"}, {"?ENTRY", "Ø12"},          {"?TEXT", "Kelda Vest"},  {"?SPIN", "42"},
      {"?CHECK", "checked"},        {"?OPTION", "Material"},    {"?COMBO", "Egen tekst"}, {"?DROP", "Blandprøve"},
      {"?PROGRESS", "70"},          {"?SHEET", "Slamkontroll"}, {"?LIST", "A1|B2|C3"},
  };
  for (const auto& c : cases) {
    QWidget* widget = w->widget(c.equate);
    ASSERT_TRUE(widget) << c.equate;
    // The values reach the widgets through events, so each check pumps until it holds. A failure
    // reports what the widget actually shows.
    EXPECT_TRUE(pumpUntil([&] { return shown(widget) == c.expected; }))
        << c.equate << " shows " << shown(widget) << ", not " << c.expected;
    EXPECT_TRUE(widget->isVisibleTo(w->shell())) << c.equate;
  }
}

// A date field left by Tab shows what was typed through its picture at once, before the
// procedure shows anything again.
TEST_F(QtTest, ADateFieldLeftShowsTheTypedDateThroughItsPicture) {
  WindowDef def;
  def.title = "Datoer";
  ControlDef from = ctl(ControlKind::Entry, "?DATO1");
  from.picture = "@d6b";
  ControlDef to = ctl(ControlKind::Entry, "?DATO2");
  to.picture = "@d6b";
  def.controls = {from, to, ctl(ControlKind::Button, "?OK", "OK")};
  run().start([&] {
    long first = 0, second = 0;
    Window win(def);
    // Bound as a long, so ?DATO1 hands the procedure a number rather than text.
    win.bind("?DATO1", first);
    // A date bound as text that the procedure reads itself (digit runs too), as the import's are.
    win.bindText(
        "?DATO2", [&second] { return text::formatDate(static_cast<text::Date>(second)); },
        [&second](const std::string& typed) {
          // A text that parseDateStrict rejects leaves second unchanged.
          if (const auto d = text::parseDateStrict(typed)) second = *d;
        });
    win.open();
    // Marks the point where the bindings are set and the loop is about to accept, so the test's
    // typing cannot start too early.
    log.add("ready");
    while (auto ev = win.accept()) {
      // Leaving a field yields Accepted, and each line carries both numbers: after the first case
      // second is still 0, and later cases keep ?DATO1's 82548.
      if (ev.kind == EventKind::Accepted)
        log.add(win.equate(ev.control) + " " + std::to_string(first) + " " + std::to_string(second));
      if (ev.kind == EventKind::Accepted && win.equate(ev.control) == "?OK") break;
    }
  });
  qt::QtWindow* w = waitWindow("Datoer");
  ASSERT_TRUE(w && waitSettled("ready"));
  // Active, so that Tab moves the focus as it does for a user.
  w->shell()->activateWindow();
  ASSERT_TRUE(pumpUntil([&] { return w->shell()->isActiveWindow(); }));
  struct Case {
    const char* equate;
    const char* typed;
    const char* shown;
    const char* line;  // the day numbers the procedure got
  };
  // Each case builds on the values left by the ones before it, so their order matters.
  const Case cases[] = {
      {"?DATO1", "31.12.2026", "31.12.26", "?DATO1 82548 0"},
      {"?DATO2", "010126", "01.01.26", "?DATO2 82548 82184"},
      {"?DATO2", "1-2-2026", "01.02.26", "?DATO2 82548 82215"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    auto* e = control<QLineEdit>(w, c.equate);
    ASSERT_TRUE(e);
    // selectAll makes the typed text replace the field's current contents.
    e->setFocus(Qt::TabFocusReason);
    e->selectAll();
    QTest::keyClicks(e, QString::fromUtf8(c.typed));
    // Tab leaves the field; this is what makes the procedure receive the value, checked in the
    // next line.
    QTest::keyClick(e, Qt::Key_Tab);
    ASSERT_TRUE(waitSettled(c.line)) << ::testing::PrintToString(log.lines());
    // The field then shows the typed date through its picture, for example "1-2-2026" becoming
    // "01.02.26".
    EXPECT_TRUE(pumpUntil([&] { return e->text() == QString::fromUtf8(c.shown); })) << e->text().toStdString();
  }
  control<QPushButton>(w, "?OK")->click();
  EXPECT_TRUE(pumpUntil([] { return ui::runningProcedures() == 0; }));
}

// The wheel and the scroll bar only report scrolling; the list keeps the page it was given (its
// keys on either backend: ../window/window_test.cpp).
TEST_F(QtTest, ListBoxReportsScrollingAndKeepsThePageItWasGiven) {
  WindowDef def;
  def.title = "Laboratorier";
  ControlDef list = ctl(ControlKind::List, "?BROWSE");
  list.items = 4;
  list.vscroll = true;
  list.columns = {{.width = 6, .heading = "Kode"}, {.width = 30, .heading = "Navn"}};
  def.controls = {list};
  run().start([&] {
    Window win(def);
    win.open();
    win.setRows("?BROWSE", {{{"A", "Alfa"}}, {{"B", "Bravo"}}, {{"C", "Charlie"}}, {{"D", "Delta"}}});
    win.setSelected("?BROWSE", 2);
    win.setAlertKeys("?BROWSE", {Key::Insert, Key::MouseRight});
    log.add("ready");
    while (auto ev = win.accept()) {
      // Opening and focus events are skipped, so only the scrolling reports and "ready" reach the
      // log.
      if (ev.kind == EventKind::OpenWindow || ev.kind == EventKind::GainFocus || ev.kind == EventKind::LoseFocus)
        continue;
      log.add(win, ev);
    }
  });
  qt::QtWindow* w = waitWindow("Laboratorier");
  ASSERT_TRUE(w);
  ASSERT_TRUE(waitSettled("ready"));
  auto* l = dynamic_cast<qt::PageList*>(w->widget("?BROWSE"));
  ASSERT_TRUE(l);
  ASSERT_TRUE(pumpUntil([&] { return l->selected() == 2; }));
  QTreeWidget* tree = l->tree();
  tree->setFocus();
  // An angle delta of (0, 240) is two wheel notches of 120 upward in Qt's units, which gives the
  // two ScrollUp lines expected below.
  QWheelEvent wheel(QPointF(5, 5), tree->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 240), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(tree->viewport(), &wheel);
  // A page step added on the scroll bar is reported as PageDown.
  l->bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  const std::vector<std::string> expected = {"ScrollUp ?BROWSE", "ScrollUp ?BROWSE", "PageDown ?BROWSE"};
  // The +1 accounts for the "ready" line logged before any scrolling.
  ASSERT_TRUE(pumpUntil([&] { return log.lines().size() >= expected.size() + 1; }));
  std::vector<std::string> got = log.lines();
  got.erase(got.begin());  // "ready"
  EXPECT_EQ(got, expected);
  // Nothing moved by itself: same rows, same highlight, first row on top, thumb where it was.
  EXPECT_EQ(shown(l), "A|B|C|D");
  EXPECT_EQ(l->selected(), 2);
  // The row at the top of the viewport is still row 0, so the wheel did not scroll the view.
  EXPECT_EQ(tree->indexAt(QPoint(5, 5)).row(), 0);
  // Pumps for 50 ms with a predicate that never holds, so any late movement of the thumb would
  // show before it is read.
  pumpUntil([] { return false; }, 50);
  EXPECT_EQ(l->thumb(), 0);
}

TEST_F(QtTest, ChoosingADropListRowSelectsThenAcceptsWithTheFirstCellAsValue) {
  WindowDef def;
  def.title = "Prøvetype";
  ControlDef drop = ctl(ControlKind::DropList, "?GLO:PRTYPE");
  drop.columns = {{.width = 25}, {.width = 10}};
  def.controls = {drop};
  run().start([&] {
    // The starting value equals the first cell of the second row, so that row is current once
    // displayed.
    std::string type = "Rutinekontroll";
    Window win(def);
    win.bind("?GLO:PRTYPE", type);
    win.open();
    win.setRows("?GLO:PRTYPE", {{{"Ekstra", "E"}}, {{"Rutinekontroll", "R"}}});
    win.display("?GLO:PRTYPE");
    log.add("ready");
    while (auto ev = win.accept())
      if (ev.kind == EventKind::NewSelection || ev.kind == EventKind::Accepted)
        log.add(std::string(eventName(ev.kind)) + " " + type + " row " + std::to_string(win.selected("?GLO:PRTYPE")));
  });
  qt::QtWindow* w = waitWindow("Prøvetype");
  ASSERT_TRUE(w && waitSettled("ready"));
  auto* cb = control<QComboBox>(w, "?GLO:PRTYPE");
  ASSERT_TRUE(cb);
  EXPECT_EQ(cb->currentIndex(), 1);                    // the variable's value picks its row
  EXPECT_EQ(cb->itemText(0).toStdString(), "Ekstra");  // the other cells stand in their own columns
  EXPECT_EQ(cb->model()->index(0, 1).data().toString().toStdString(), "E");
  // Setting the index and emitting activated by hand stands in for the user picking the first row.
  cb->setCurrentIndex(0);  // the user picks the first row
  emit cb->activated(0);
  ASSERT_TRUE(pumpUntil([&] { return log.lines().size() == 3; }));
  // Both events already see type as "Ekstra", the first cell of the chosen row.
  EXPECT_THAT(log.lines(), ElementsAre("ready", "NewSelection Ekstra row 1", "Accepted Ekstra row 1"));
}

TEST_F(QtTest, TheCloseBoxOnlyAsksAndTheProcedureMayRefuse) {
  WindowDef def;
  def.title = "Skjema";
  def.resizable = true;
  def.controls = {ctl(ControlKind::Button, "?OK", "OK")};
  run().start([&] {
    Window win(def);
    win.open();
    int closes = 0;
    while (auto ev = win.accept()) {
      log.add(win, ev);
      // Only the first CloseWindow is refused; ++closes makes the second one pass.
      if (ev.kind == EventKind::CloseWindow && ++closes == 1) win.vetoClose();
    }
    log.add("closed");
  });
  qt::QtWindow* w = waitWindow("Skjema");
  ASSERT_TRUE(w);
  ASSERT_TRUE(pumpUntil([&] { return log.has("OpenWindow"); }));
  // Needs def.resizable; the resize must be reported to the procedure as Sized.
  w->shell()->resize(w->shell()->size() + QSize(40, 30));
  ASSERT_TRUE(pumpUntil([&] { return log.has("Sized"); }));
  w->shell()->close();
  ASSERT_TRUE(pumpUntil([&] { return log.has("CloseWindow"); }));
  // Gives the procedure 50 ms to end, so a refusal that failed would show up as a "closed" line.
  pumpUntil([] { return false; }, 50);
  EXPECT_FALSE(log.has("closed"));
  EXPECT_EQ(backend().windowTitled("Skjema"), w);  // refused: still on screen
  EXPECT_TRUE(w->shell()->isVisible());
  // The second close is not refused, so accept ends and the procedure logs "closed".
  w->shell()->close();
  ASSERT_TRUE(pumpUntil([&] { return log.has("closed"); }));
  EXPECT_EQ(backend().windowTitled("Skjema"), nullptr);
  const auto lines = log.lines();
  EXPECT_EQ(lines.front(), "OpenWindow");
  // Both attempts reach the procedure, the refused one and the accepted one.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "CloseWindow"), 2);
}

// A size the user gives a window just after it opened stays, and its procedure hears of it
// once: the window is not fitted to the screen again behind the user's back.
TEST_F(QtTest, ASizeGivenJustAfterOpeningStaysAndIsReportedOnce) {
  WindowDef def;
  def.title = "Liste";
  def.resizable = true;
  def.controls = {ctl(ControlKind::Button, "?OK", "OK")};
  run().start([&] {
    Window win(def);
    win.open();
    while (auto ev = win.accept()) {
      if (ev.kind == EventKind::CloseWindow) break;
      if (ev.kind == EventKind::OpenWindow || ev.kind == EventKind::Sized) log.add(win, ev);
    }
  });
  qt::QtWindow* w = waitWindow("Liste");
  ASSERT_TRUE(w && pumpUntil([&] { return log.has("OpenWindow"); }));
  // As large as the screen, so the window frame no longer fits on it.
  const QSize wanted = w->shell()->screen()->availableGeometry().size();
  w->shell()->resize(wanted);
  ASSERT_TRUE(pumpUntil([&] { return log.has("Sized"); }));
  // Waits 500 ms so that any later refit of the window would already have happened before the size
  // is compared.
  pumpUntil([] { return false; }, 500);
  EXPECT_EQ(w->shell()->size(), wanted);
  // Exactly one Sized line: the size the test gave, reported once.
  EXPECT_THAT(log.lines(), ElementsAre("OpenWindow", "Sized"));
  // The CloseWindow event breaks the procedure's loop, so the running count falls to 0.
  w->shell()->close();
  ASSERT_TRUE(pumpUntil([] { return runningProcedures() == 0; }));
}

}  // namespace
