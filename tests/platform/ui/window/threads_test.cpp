// Windows of procedures on their threads, played by the robot on either backend.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "event_log.h"
#include "platform/ui/api/procedure.h"
#include "window_fixture.h"

using namespace ui;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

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
  {
    EventLog log;
    l2stest::BackendSession s(backend());
    s.start([&] { importWithLookup(log); });
    auto& r = s.robot();
    ASSERT_TRUE(r.window("Import"));
    r.press("?LOOKUP");
    EXPECT_FALSE(r.press("?OK"));
    EXPECT_THAT(r.error(), HasSubstr("window \"Import\" is disabled while \"Laboratorier\" is open"));
    s.finish();
  }
  EventLog log;  // the same, answered properly
  l2stest::BackendSession s(backend());
  s.start([&] { importWithLookup(log); });
  auto& r = s.robot();
  ASSERT_TRUE(r.window("Import"));
  r.press("?LOOKUP");
  ASSERT_TRUE(r.window("Laboratorier"));
  r.press("?SELECT");
  ASSERT_TRUE(r.window("Import"));
  r.press("?OK");
  ASSERT_EQ(s.finish(), 0) << s.text();
  EXPECT_THAT(log.lines(), ElementsAre("Accepted ?LOOKUP", "Accepted ?SELECT", "inner returned", "Accepted ?OK"));
  EXPECT_THAT(s.text(), HasSubstr("open \"Laboratorier\" thread 1\nclose \"Laboratorier\" thread 1\n"));
}

INSTANTIATE_TEST_SUITE_P(Backends, ThreadsTest, ::testing::ValuesIn(l2stest::windowBackends()),
                         l2stest::backendName);

}  // namespace
}  // namespace windowtest
