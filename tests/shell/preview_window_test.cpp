// The report preview driven by the scripted user, headless and on the Qt windows: paging, the
// set view, the magnified page, spins at their limits and the two ways of leaving.
#include "shell/preview_window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "backend_session.h"
#include "data/thread_state.h"
#include "platform/ui/api/procedure.h"
#include "platform/ui/headless/session.h"
#include "sample_pages.h"

namespace {

using ui::script::HControl;
using ui::script::HWindow;

// The title every lookup matches when it picks the preview out of the session's windows. The
// dialogs opened from the preview are found by their own titles.
constexpr const char* kTitle = "Report Preview";

// Each test runs once per script backend. It drives PreviewWindow inside a BackendSession and
// reads the preview's state back through the session's windows.
class PreviewTest : public ::testing::TestWithParam<l2stest::ScriptBackend> {
 protected:
  void TearDown() override {
    // Tests that loop call finish themselves and set session_ to null. This keeps TearDown from
    // finishing such a session a second time.
    if (session_) session_->finish();
  }

  // Opens the preview on a report of `n` pages.
  void open(int n) {
    report_ = l2stest::samplePages(n);
    // open takes its page list from the sample report, which stays alive in report_ for the whole
    // test.
    openList(report_->pageFiles());
  }
  void openList(std::vector<std::string> pages) {
    // pages_ is kept as a member for two reasons. The started body reads it after openList
    // returns, and pageIn maps image files back to page numbers through it.
    pages_ = std::move(pages);
    // make_unique replaces any earlier session. The looping tests finish the old session before
    // they call openList again.
    session_ = std::make_unique<l2stest::BackendSession>(GetParam());
    session_->start([this] {
      shell::PreviewWindow(pages_);
      // Holds the preview's answer once PreviewWindow returns. The tests read it only after
      // robot().waitEnd().
      response = data::thr().ThreadResponse;
    });
  }
  ui::script::Robot& robot() { return session_->robot(); }

  template <class F>
  auto inWindow(F f) {
    // auto makes a copy of the windows. The lambda therefore sees one unchanging snapshot.
    auto windows = session_->windows();
    for (auto& [id, w] : windows)
      if (w.title == kTitle) return f(&w);
    // If no window has the title, f gets null. Every lambda passed here must check for that.
    return f(static_cast<HWindow*>(nullptr));
  }
  // Leaves a small dialog from its field: by a button ("?EQUATE") or by a key pressed in the field.
  bool leave(const char* field, const char* how) {
    // A leading '?' marks a button equate. "?OK" becomes press("?OK"), and "Esc" becomes
    // key(field, "Esc").
    return how[0] == '?' ? robot().press(how) : robot().key(field, how);
  }
  std::string status(int zone) {
    // Gives an empty string when the preview is gone or the zone has no text.
    return inWindow([&](HWindow* w) { return w && w->status.count(zone) ? w->status.at(zone) : std::string(); });
  }
  HControl control(const std::string& equate) {
    return inWindow([&](HWindow* w) {
      if (w)
        for (auto& [id, c] : w->controls)
          if (c.def.equate == equate) return c;
      // An HControl with an empty equate stands for "not there", and has() tests for exactly that.
      return HControl{};
    });
  }
  bool has(const std::string& equate) { return !control(equate).def.equate.empty(); }
  // The page a cell or the magnified page shows (0 when hidden or absent).
  int pageIn(const std::string& equate) {
    const HControl c = control(equate);
    // A hidden control counts as 0, so empty cells in a set read as 0.
    if (c.def.equate.empty() || !c.visible) return 0;
    for (std::size_t i = 0; i < pages_.size(); ++i)
      if (pages_[i] == c.imageFile) return static_cast<int>(i) + 1;
    return -1;
  }
  std::vector<int> cells() {
    std::vector<int> out;
    // Walks ?PAGE1, ?PAGE2 and so on up to the first number that is missing. A 2 by 2 view at page
    // 9 of 10 yields {9, 10, 0, 0}.
    for (int k = 1; has("?PAGE" + std::to_string(k)); ++k) out.push_back(pageIn("?PAGE" + std::to_string(k)));
    return out;
  }
  void twoByTwoAt(int page) {
    // First the grid size, then the page the set starts at.
    ASSERT_TRUE(robot().type("?PAGESACROSS", "2"));
    ASSERT_TRUE(robot().type("?PAGESDOWN", "2"));
    ASSERT_TRUE(robot().type("?CURRENTPAGE", std::to_string(page)));
  }

  std::atomic<int> response{-1};
  std::unique_ptr<report::Report> report_;
  std::vector<std::string> pages_;
  std::unique_ptr<l2stest::BackendSession> session_;
};

TEST_P(PreviewTest, OnePageDisablesTheSpinsAndTheViewMenu) {
  open(1);
  ASSERT_TRUE(robot().window(kTitle));
  for (const char* eq : {"?CURRENTPAGE", "?PAGESACROSS", "?PAGESDOWN", "?VIEWMENU"})
    EXPECT_FALSE(control(eq).enabled) << eq;
  EXPECT_EQ(cells(), (std::vector<int>{1}));
  EXPECT_EQ(status(2), "Page 1 of 1");
  EXPECT_EQ(status(3), "No Zoom");
  EXPECT_TRUE(control("?ZOOMNOZOOM").checked);
}

TEST_P(PreviewTest, TenPagesTwoByTwoFromPageNine) {
  open(10);
  ASSERT_TRUE(robot().window(kTitle));
  twoByTwoAt(9);
  EXPECT_EQ(cells(), (std::vector<int>{9, 10, 0, 0}));
  EXPECT_EQ(status(2), "Pages 9-10 of 10");
  EXPECT_FALSE(control("?NEXT").enabled);
  // PgDn is sent to the window with no field named.
  ASSERT_TRUE(robot().key("", "PgDn"));  // Next does nothing
  EXPECT_EQ(cells(), (std::vector<int>{9, 10, 0, 0}));
  // Its tip once repeated Next's.
  EXPECT_EQ(control("?PREVIOUS").status, "View the previous page or pages of the report");
  // Previous moves back one whole set of four. The set at 9 becomes 9 - 4 = 5, giving pages 5 to
  // 8.
  ASSERT_TRUE(robot().press("?PREVIOUS"));
  EXPECT_EQ(cells(), (std::vector<int>{5, 6, 7, 8}));
  EXPECT_EQ(status(2), "Pages 5-8 of 10");
  EXPECT_TRUE(control("?NEXT").enabled);
  // A second step back, from 5 to 1, reaches the start. Previous is then disabled.
  ASSERT_TRUE(robot().key("", "PgUp"));
  EXPECT_EQ(cells(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_FALSE(control("?PREVIOUS").enabled);
}

TEST_P(PreviewTest, TheLastPageAloneInASetView) {
  open(10);
  ASSERT_TRUE(robot().window(kTitle));
  twoByTwoAt(10);
  EXPECT_EQ(cells(), (std::vector<int>{10, 0, 0, 0}));
  // With one page in the set the status uses the singular "Page".
  EXPECT_EQ(status(2), "Page 10 of 10");
}

TEST_P(PreviewTest, ClickOnTheThirdCellMagnifiesItAndAClickOnItReturns) {
  open(10);
  ASSERT_TRUE(robot().window(kTitle));
  twoByTwoAt(5);
  // The set starts at 5, so its third cell holds page 7.
  ASSERT_TRUE(robot().press("?PAGE3"));
  EXPECT_FALSE(has("?PAGE1"));  // the cells go in the single-page view
  EXPECT_EQ(pageIn("?MAGNIFIED"), 7);
  EXPECT_EQ(control("?MAGNIFIED").zoom, -1);  // page width
  EXPECT_FALSE(control("?MAGNIFIED").hscroll);
  EXPECT_EQ(status(2), "Page 7 of 10");
  EXPECT_EQ(status(3), "Zoom (Page Width)");
  EXPECT_TRUE(control("?ZOOMPAGEWIDTH").checked);
  EXPECT_FALSE(control("?ZOOMNOZOOM").checked);
  // In the magnified view Next moves one page, not one set of four.
  ASSERT_TRUE(robot().press("?NEXT"));  // one page on in the single-page view
  EXPECT_EQ(pageIn("?MAGNIFIED"), 8);
  ASSERT_TRUE(robot().press("?MAGNIFIED"));
  EXPECT_FALSE(has("?MAGNIFIED"));
  // Clicking the magnified page goes back to the 2 by 2 view, starting at the page that was shown.
  // With 10 pages that gives {8, 9, 10, 0}.
  EXPECT_EQ(cells(), (std::vector<int>{8, 9, 10, 0}));
  EXPECT_EQ(status(3), "No Zoom");
}

// The spin's equate, the text typed into it, and the value it should show after clamping.
struct SpinCase {
  const char* spin;
  const char* typed;
  const char* shown;
};

TEST_P(PreviewTest, ASpinValueOutsideItsRangeTakesTheLimit) {
  const SpinCase cases[] = {
      {"?CURRENTPAGE", "99", "12"}, {"?CURRENTPAGE", "0", "1"}, {"?PAGESACROSS", "15", "10"}, {"?PAGESDOWN", "0", "1"}};
  for (const SpinCase& c : cases) {
    // Each case opens a fresh preview, so no clamp carries over into the next case.
    open(12);
    ASSERT_TRUE(robot().window(kTitle));
    ASSERT_TRUE(robot().type(c.spin, c.typed)) << c.spin << " " << c.typed;
    EXPECT_EQ(control(c.spin).value, c.shown) << c.spin << " " << c.typed;
    if (std::string(c.typed) == "99") {
      EXPECT_EQ(cells(), (std::vector<int>{12}));
      EXPECT_EQ(status(2), "Page 12 of 12");
    }
    if (std::string(c.spin) == "?PAGESACROSS") {
      // Ten pages across with one row down gives exactly the cells ?PAGE1 to ?PAGE10.
      EXPECT_TRUE(has("?PAGE10") && !has("?PAGE11"));
    }
    session_->finish();
    session_ = nullptr;
  }
}

TEST_P(PreviewTest, TheResponseIsOneOnlyForPrint) {
  const std::pair<const char*, int> ways[] = {{"?PRINTBUTTON", 1}, {"?PRINT", 1}, {"?EXITBUTTON", 2},
                                              {"?EXIT", 2},        {"close", 2},  {"Esc", 2}};
  for (auto [way, expected] : ways) {
    open(3);
    ASSERT_TRUE(robot().window(kTitle));
    const std::string w = way;
    ASSERT_TRUE(w == "close" ? robot().close() : w == "Esc" ? robot().key("", "Esc") : robot().press(way));
    // Waits for PreviewWindow to return, so response already holds its value.
    ASSERT_TRUE(robot().waitEnd());
    EXPECT_EQ(response, expected) << way;
    session_->finish();
    session_ = nullptr;
  }
}

// Nothing to measure used to divide by a zero page width; now the user is told.
TEST_P(PreviewTest, NoPageOrAnUnreadableFirstPageIsSaidAndAnswersTwo) {
  const std::pair<std::vector<std::string>, const char*> lists[] = {
      {{}, "The report has no pages to show."},
      {{"/nonexistent/page1.png", "/nonexistent/page2.png"}, "The first page of the report cannot be read:"}};
  for (const auto& [list, text] : lists) {
    openList(list);
    // The message box carries the preview's title. Answering Ok ends the preview without the
    // window ever opening.
    ASSERT_TRUE(robot().answer(kTitle, "Ok"));
    ASSERT_TRUE(robot().waitEnd());
    EXPECT_EQ(response, data::Response::Cancelled);
    // find is a substring search, so the second message matches whatever path or reason follows
    // its colon.
    EXPECT_NE(session_->transcript().text().find(text), std::string::npos) << session_->transcript().text();
    session_->finish();
    session_ = nullptr;
  }
}

TEST_P(PreviewTest, CellsAreRebuiltOnlyWhenTheirNumberChanges) {
  open(20);
  ASSERT_TRUE(robot().window(kTitle));
  twoByTwoAt(1);
  // The control id tells whether the cells were rebuilt.
  const int first = control("?PAGE1").def.id;
  ASSERT_TRUE(robot().press("?NEXT"));
  ASSERT_TRUE(robot().press("?NEXT"));
  // Two Next presses of four pages each move the set from 1 to 5 to 9.
  EXPECT_EQ(cells(), (std::vector<int>{9, 10, 11, 12}));
  EXPECT_EQ(control("?PAGE1").def.id, first);
  ASSERT_TRUE(robot().press("?CHANGEDISPLAY"));
  ASSERT_TRUE(robot().window("Change the Report Display"));
  ASSERT_TRUE(robot().type("?INPUT:PAGESACROSS", "3"));
  ASSERT_TRUE(robot().press("?OK"));
  ASSERT_TRUE(robot().window(kTitle));
  EXPECT_EQ(cells(), (std::vector<int>{9, 10, 11, 12, 13, 14}));
  // Three across by two down makes six cells instead of four, so the cells are made anew and get
  // new ids.
  EXPECT_NE(control("?PAGE1").def.id, first);
  EXPECT_EQ(control("?PAGESACROSS").value, "3");
}

// OK and Enter keep the pages across the user set; Esc leaves the display as it was.
TEST_P(PreviewTest, DisplayWindowKeepsItsNumbersOnlyWhenAccepted) {
  open(20);
  ASSERT_TRUE(robot().window(kTitle));
  twoByTwoAt(1);
  struct Case {
    const char* typed;
    const char* leave;  // a button, or a key in the spin
    std::vector<int> shown;
  };
  // All cases share one preview and run in order. Esc keeps 2 by 2, Enter applies 3 across, and OK
  // then applies 4 across.
  const Case cases[] = {
      {"3", "Esc", {1, 2, 3, 4}}, {"3", "Enter", {1, 2, 3, 4, 5, 6}}, {"4", "?OK", {1, 2, 3, 4, 5, 6, 7, 8}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leave);
    ASSERT_TRUE(robot().press("?CHANGEDISPLAY"));
    ASSERT_TRUE(robot().window("Change the Report Display"));
    ASSERT_TRUE(robot().type("?INPUT:PAGESACROSS", c.typed));
    ASSERT_TRUE(leave("?INPUT:PAGESACROSS", c.leave));
    ASSERT_TRUE(robot().waitClosed("Change the Report Display"));
    ASSERT_TRUE(robot().window(kTitle));
    EXPECT_EQ(cells(), c.shown);
    // Pages down stays 2, so the value across is the cell count halved. Eight cells give 4.
    EXPECT_EQ(control("?PAGESACROSS").value, std::to_string(c.shown.size() / 2));
  }
}

TEST_P(PreviewTest, JumpWindowAndZoomMenu) {
  open(12);
  ASSERT_TRUE(robot().window(kTitle));
  struct Jump {
    const char* typed;
    const char* leave;  // a button, or a key in the spin
    const char* shown;
  };
  // The jumps share one preview. Cancel and Esc leave it on page 1, Enter moves it to 9, and OK
  // moves it to 6.
  const Jump jumps[] = {{"6", "?CANCELBUTTON", "Page 1 of 12"},
                        {"6", "Esc", "Page 1 of 12"},
                        {"9", "Enter", "Page 9 of 12"},
                        {"6", "?OKBUTTON", "Page 6 of 12"}};
  for (const Jump& j : jumps) {
    SCOPED_TRACE(j.leave);
    ASSERT_TRUE(robot().press("?JUMP"));
    ASSERT_TRUE(robot().window("Jump to a Report Page"));
    ASSERT_TRUE(robot().type("?JUMPPAGE", j.typed));
    ASSERT_TRUE(leave("?JUMPPAGE", j.leave));
    ASSERT_TRUE(robot().waitClosed("Jump to a Report Page"));
    ASSERT_TRUE(robot().window(kTitle));
    EXPECT_EQ(status(2), j.shown);
  }

  ASSERT_TRUE(robot().press("?ZOOMBUTTON"));
  ASSERT_TRUE(robot().popup("200%"));
  // Choosing a zoom from the popup magnifies the current page, which is page 6.
  EXPECT_EQ(pageIn("?MAGNIFIED"), 6);
  EXPECT_EQ(control("?MAGNIFIED").zoom, 200);
  EXPECT_TRUE(control("?MAGNIFIED").hscroll);
  EXPECT_EQ(status(3), "Zoom (200%)");
  ASSERT_TRUE(robot().press("?ZOOMBUTTON"));
  // popup(0) answers the popup with no choice. The transcript check confirms what was offered and
  // what was answered.
  ASSERT_TRUE(robot().popup(0));  // no choice changes nothing
  EXPECT_NE(session_->transcript().text().find("popup \"No Zoom|-|Page Width|50%|75%|100%|+200%|300%\" answer 0"),
            std::string::npos)
      << session_->transcript().text();
  EXPECT_EQ(status(3), "Zoom (200%)");
  ASSERT_TRUE(robot().press("?ZOOM50"));
  EXPECT_EQ(control("?MAGNIFIED").zoom, 50);
  EXPECT_TRUE(control("?ZOOM50").checked);
  EXPECT_FALSE(control("?ZOOM200").checked);
  ASSERT_TRUE(robot().press("?ZOOMNOZOOM"));
  // Leaving the zoom returns to the set view. The grid was never changed, so the view shows one
  // cell holding page 6.
  EXPECT_EQ(cells(), (std::vector<int>{6}));
}

TEST(PreviewLayout, CellsKeepThePageShapeInDialogUnits) {
  struct Case {
    int width, height, across, down;
    double shape;
    std::vector<shell::PreviewCell> cells;
  };
  // In every case each cell's height divided by its width equals the shape. For example 138 / 92 =
  // 1.5 and 49 / 98 = 0.5.
  const Case cases[] = {
      // Tall pages in a wide window: the height decides.
      {440, 300, 2, 2, 1.5, {{1, 1, 92, 138}, {96, 1, 92, 138}, {1, 142, 92, 138}, {96, 142, 92, 138}}},
      // Wide pages in a tall cell: the width decides.
      {100, 300, 1, 1, 0.5, {{1, 1, 98, 49}}},
      // A window narrower than the gaps still gives cells of one unit.
      {4, 10, 3, 1, 1.4, {{1, 1, 1, 1}, {5, 1, 1, 1}, {9, 1, 1, 1}}},
  };
  for (const Case& c : cases) {
    const auto got = shell::previewCells(c.width, c.height, c.across, c.down, c.shape);
    ASSERT_EQ(got.size(), c.cells.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].x, c.cells[i].x) << c.width << "x" << c.height << " cell " << i;
      EXPECT_EQ(got[i].y, c.cells[i].y);
      EXPECT_EQ(got[i].width, c.cells[i].width);
      EXPECT_EQ(got[i].height, c.cells[i].height);
    }
  }
}

// Each PreviewTest runs on every backend windowBackends() lists, with backendName naming each run.
INSTANTIATE_TEST_SUITE_P(Backends, PreviewTest, ::testing::ValuesIn(l2stest::windowBackends()), l2stest::backendName);

}  // namespace
