// The scripted user's driver on Qt is told when what it sees changes, instead of looking again
// and again: each step of a procedure wakes a waiting driver once the step is on screen, and
// nothing wakes it while the program rests.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/ui/api/message.h"
#include "platform/ui/api/procedure.h"
#include "qt_fixture.h"

using namespace ui;

namespace {

void waitForStep(const std::atomic<int>& step, int wanted) {
  while (step.load() < wanted) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST_F(QtTest, EachStepOnScreenWakesAWaitingDriverAndNothingElseDoes) {
  std::atomic<int> step{0};
  run().start([&] {
    WindowDef def;
    def.title = "Vent";
    def.controls = {{.kind = ControlKind::Button, .equate = "?OK", .text = "OK"}};
    Window win(def);
    win.open();
    waitForStep(step, 1);
    win.setText("?OK", "Ja");
    waitForStep(step, 2);
    message("Lagre?", "Vent", Icon::None, Button::Yes | Button::No);
    waitForStep(step, 3);
  });
  qt::QtWindow* w = waitWindow("Vent");
  ASSERT_TRUE(w);
  ASSERT_TRUE(pumpUntil([&] { return backend().settled() && w->shell()->isActiveWindow(); }));
  auto* ok = control<QAbstractButton>(w, "?OK");
  ASSERT_TRUE(ok);
  auto box = [&]() -> QMessageBox* {
    for (QWidget* m : backend().modalWidgets())
      if (auto* mb = qobject_cast<QMessageBox*>(m)) return mb;
    return nullptr;
  };

  struct Case {
    const char* what;
    std::function<void()> act;
    std::function<bool()> onScreen;  // holds as soon as the driver wakes
  };
  const Case cases[] = {
      {"a procedure changes a text", [&] { step = 1; }, [&] { return ok->text() == QStringLiteral("Ja"); }},
      {"a procedure asks in a box", [&] { step = 2; }, [&] { return box() != nullptr; }},
      {"the user answers the box", [&] { box()->button(QMessageBox::Yes)->click(); },
       [&] { return backend().modalsAsked().empty(); }},
      {"the procedure ends and its window closes", [&] { step = 3; },
       [&] { return backend().windowTitled("Vent") == nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pumpUntil([] { return false; }, 50);  // what the last step set going (activation, focus) goes by
    const unsigned long long seen = backend().changes();
    std::atomic<bool> woke{false};
    std::atomic<bool> told{false};  // not merely the wait's limit gone by
    std::thread waiter([&] {
      backend().waitChanged(seen, l2stest::kWaitLimit);
      told = backend().changes() != seen;
      woke = true;
    });
    pumpUntil([] { return false; }, 50);
    EXPECT_FALSE(woke) << "woken while nothing changed";
    c.act();
    EXPECT_TRUE(pumpUntil([&] { return woke.load(); }));
    waiter.join();
    EXPECT_TRUE(told);
    EXPECT_TRUE(c.onScreen());
  }
  ASSERT_TRUE(pumpUntil([] { return runningProcedures() == 0; }));
}

}  // namespace
