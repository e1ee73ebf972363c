// Window procedures driven through the robot on the headless backend alone: a disabled tab,
// and an image control made at run time to measure a page.
#include "platform/ui/api/window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../control_def.h"
#include "event_log.h"
#include "platform/ui/headless/session.h"
#include "test_session.h"

using namespace ui;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

TEST(HeadlessWindow, ControlsInsideADisabledTabCannotBeUsed) {
  WindowDef def;
  def.title = "Import";
  def.controls = {ctl(ControlKind::Sheet, "?SHEET1"), ctl(ControlKind::Tab, "?TAB1", "Utslippskontroll"),
                  ctl(ControlKind::Entry, "?METODE"), ctl(ControlKind::Tab, "?TAB2", "Slamkontroll"),
                  ctl(ControlKind::Entry, "?STED")};
  def.controls[1].parent = def.controls[3].parent = "?SHEET1";
  def.controls[2].parent = "?TAB1";
  def.controls[4].parent = "?TAB2";
  EventLog log;
  l2stest::Session s;
  s.start([&] {
    Window win(def);
    win.open();
    win.disable("?TAB2");
    while (auto ev = win.accept())
      if (ev.control) log.add(win, ev);
  });
  auto& r = s.robot();
  ASSERT_TRUE(r.window("Import"));
  EXPECT_TRUE(r.type("?METODE", "Stikkprøve"));
  EXPECT_TRUE(r.choose("?SHEET1", {}, 1));
  EXPECT_FALSE(r.type("?STED", "Inn"));
  EXPECT_THAT(r.error(), HasSubstr("?STED is inside disabled ?TAB2"));
  s.finish();
  EXPECT_THAT(log.lines(), ElementsAre("Accepted ?METODE", "TabChanging ?SHEET1 1", "NewSelection ?SHEET1"));
}

// What the report preview needs: a control created at run time to measure a page image,
// clicks on an image, check items in a menu.
TEST(HeadlessWindow, RunTimeImageControlMeasuresAPageAndTakesClicks) {
  const auto png = std::filesystem::temp_directory_path() / ("l2s-ui-page-" + std::to_string(::getpid()) + ".png");
  {
    const unsigned char header[24] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0,    13,
                                      'I',  'H', 'D', 'R', 0,    0,    0x04, 0xD8, 0, 0, 0x06, 0xDB};
    std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
  }
  WindowDef def;
  def.title = "Report Preview";
  MenuItem zoom{.equate = "?ZOOMMENU", .text = "&Zoom"};
  zoom.items = {MenuItem{.equate = "?ZOOM50", .text = "&50 Percent", .checkable = true}};
  def.menu = {zoom};
  EventLog log;
  l2stest::Session s;
  s.start([&] {
    Window win(def);
    win.open();
    const int probe = win.create({.kind = ControlKind::Image, .equate = "?PROBE", .hidden = true});
    win.set(probe, Prop::ImageFile, png.string());
    log.add("size " + std::to_string(win.getNumber(probe, Prop::ImageWidth)) + "x" +
            std::to_string(win.getNumber(probe, Prop::ImageHeight)));
    win.destroy(probe);
    const int page = win.create({.kind = ControlKind::Image, .equate = "?PAGE"});
    win.set(page, Prop::ImageFile, png.string());
    while (auto ev = win.accept()) {
      if (ev.kind != EventKind::Accepted) continue;
      log.add(win, ev);
      if (ev.control == win.id("?ZOOM50"))
        log.add("  checked " + std::to_string(win.getNumber(ev.control, Prop::Checked)));
    }
  });
  auto& r = s.robot();
  ASSERT_TRUE(r.window("Report Preview"));
  r.press("?PAGE");
  r.menu("&50 Percent");
  r.menu("?ZOOM50");
  EXPECT_FALSE(r.press("?PROBE"));  // destroyed
  s.finish();
  std::filesystem::remove(png);
  EXPECT_THAT(log.lines(), ElementsAre("size 1240x1755", "Accepted ?PAGE", "Accepted ?ZOOM50", "  checked 1",
                                       "Accepted ?ZOOM50", "  checked 0"));
}

}  // namespace
