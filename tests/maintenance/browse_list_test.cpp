/*
 * Tests BrowseList, a paged list of record codes, against a fake record source and a fake host.
 * Each action calls one of the list's handlers, then `host.pump` lets the list carry out what it
 * queued. The tests then check the rows on the page, the highlighted row, the popup menu, the form
 * requests and the list's response. `FakeSource.buffer` plays the record buffer: it holds the
 * typed or chosen code going in and the chosen code coming out.
 */
#include "maintenance/lists/browse_list.h"

#include <gtest/gtest.h>

#include <memory>

#include "fake_list.h"
#include "platform/ui/api/event.h"

namespace maintenance {
namespace {

using testing::FakeHost;
using testing::FakeSource;
using Strings = std::vector<std::string>;

// `src` and `host` outlive each `list` rebuilt by `open`. Tests that reuse the fixture reset
// `host` themselves, because `open` only resets the source.
class BrowseListTest : public ::testing::Test {
 protected:
  // `request` 4 opens the list in select mode and 0 opens it as a maintenance list. `typed` is put
  // into the buffer before opening, as the value the list positions at.
  void open(Strings codes, int request = 0, std::string typed = {}) {
    src.records.clear();
    src.records.insert(codes.begin(), codes.end());
    src.buffer = typed;
    list = std::make_unique<BrowseList>(src, host, request);
    list->onOpen();
    host.pump(*list);
  }
  // `host.sel` is 1-based and 0 means no highlight, so `sel` 2 on a page starting at C03 gives
  // C04.
  std::string currentCode() const { return host.sel ? host.page.at(host.sel - 1) : std::string(); }
  void scroll(Scroll s) {
    list->onScroll(s);
    host.pump(*list);
  }
  // The code is stored in `host.key` as well as passed to the handler, since the list may read the
  // last key back from the host while it is pumped.
  void key(int code, char ch = 0) {
    host.key = code;
    list->onAlertKey(code, ch);
    host.pump(*list);
  }
  void press(ListButton b) {
    list->onButton(b);
    host.pump(*list);
  }

  FakeSource src;
  FakeHost host;
  std::unique_ptr<BrowseList> list;
};

// Zero-pads below 10, so the string order of the codes matches their numbers (C02 before C10).
Strings codes(int n) {
  Strings out;
  for (int i = 1; i <= n; ++i) out.push_back("C" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  return out;
}

// Opening an empty file clears the buffer and disables the record buttons. In the menu, `~` marks
// a greyed item, so only "Ny" stays enabled.
TEST_F(BrowseListTest, EmptyFileShowsNoRowsAndGreysTheMenu) {
  src.buffer = "stale";
  open({});
  EXPECT_TRUE(host.page.empty());
  EXPECT_EQ(list->current(), 0);
  EXPECT_FALSE(host.recordButtons);
  EXPECT_EQ(src.buffer, "");

  key(ui::Key::MouseRight);
  ASSERT_EQ(host.menus.size(), 1u);
  EXPECT_EQ(host.menus[0], "&Ny|~&Endre|~&Slette|-|~&Velg");

  int formRequest = 0;
  src.form = [&](int r, FakeSource&) {
    formRequest = r;
    return 2;
  };
  // The form is only reached through `src.form`, so a `formRequest` still at None proves nothing
  // was opened.
  key(ui::Key::MouseLeft2);
  EXPECT_EQ(formRequest, data::Request::None) << "double click on an empty list opens nothing";
  key(ui::Key::Insert);
  EXPECT_EQ(formRequest, data::Request::Insert);
}

// Pages hold five rows. When fewer than five records follow the key, earlier records fill the
// page. For example, C09 is followed only by C10, so C06 to C08 go above it.
TEST_F(BrowseListTest, SelectModeOpensAtTheTypedValue) {
  struct Case {
    std::string typed;
    Strings page;
    std::string current;
  } cases[] = {
      {"", {"C01", "C02", "C03", "C04", "C05"}, "C01"},      // before the records
      {"C04", {"C04", "C05", "C06", "C07", "C08"}, "C04"},   // at a record: it starts the page
      {"c04", {"C04", "C05", "C06", "C07", "C08"}, "C04"},   // keys ignore case
      {"C045", {"C05", "C06", "C07", "C08", "C09"}, "C05"},  // between: the next one
      {"C09", {"C06", "C07", "C08", "C09", "C10"}, "C09"},   // few follow: earlier ones above
      {"ZZZ", {"C06", "C07", "C08", "C09", "C10"}, "C10"},   // after the records: last page
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    host = FakeHost();
    open(codes(10), 4, c.typed);
    EXPECT_EQ(host.page, c.page);
    EXPECT_EQ(currentCode(), c.current);
    EXPECT_TRUE(list->selectMode());
  }
}

TEST_F(BrowseListTest, SelectChoosesTheHighlightedRecordAndCloseCancels) {
  open(codes(10), 4, "C03");
  // Setting `sel` alone does not tell the list: `onNewSelection` is the notification a real host
  // would send.
  host.sel = 2;
  list->onNewSelection();
  press(ListButton::Select);
  EXPECT_TRUE(host.closed);
  EXPECT_EQ(list->response(), data::Response::Completed);
  EXPECT_EQ(src.buffer, "C04");
  EXPECT_EQ(src.rereads.back(), "C04") << "the chosen record is re-read from the file";

  // Close cancels only in select mode, where a choice was expected.
  host = FakeHost();
  open(codes(10), 4, "C03");
  press(ListButton::Close);
  EXPECT_EQ(list->response(), data::Response::Cancelled);

  host = FakeHost();
  open(codes(10), 0);
  press(ListButton::Close);
  EXPECT_EQ(list->response(), data::Response::Completed) << "a maintenance list closes as completed";
}

TEST_F(BrowseListTest, SelectOnAnEmptyFileHandsBackAClearedBuffer) {
  open({}, 4, "X");
  press(ListButton::Select);
  EXPECT_EQ(list->response(), data::Response::Completed);
  EXPECT_EQ(src.buffer, "");
}

// The highlight moves within the page until it reaches an edge; only then does the page slide.
// Going down four more rows from C02 slides the page by one, to C02–C06.
TEST_F(BrowseListTest, ScrollingReadsOnlyAtTheEdgesOfThePage) {
  open(codes(12));
  scroll(Scroll::Down);
  EXPECT_EQ(currentCode(), "C02");
  for (int i = 0; i < 4; ++i) scroll(Scroll::Down);
  EXPECT_EQ(host.page, (Strings{"C02", "C03", "C04", "C05", "C06"})) << "slides by one row";
  EXPECT_EQ(currentCode(), "C06");
  EXPECT_EQ(list->scrollIndicator(), 50);

  // Page down from C06 shows the next five records and highlights the last row. A second page down
  // finds only C12 left, so the page becomes the last five records.
  scroll(Scroll::PageDown);
  EXPECT_EQ(host.page, (Strings{"C07", "C08", "C09", "C10", "C11"}));
  EXPECT_EQ(currentCode(), "C11");
  scroll(Scroll::PageDown);
  EXPECT_EQ(host.page, (Strings{"C08", "C09", "C10", "C11", "C12"}));
  EXPECT_EQ(currentCode(), "C12") << "the view ended: the highlight goes to the last record";
  EXPECT_EQ(list->scrollIndicator(), 100);

  scroll(Scroll::Top);
  EXPECT_EQ(host.page, (Strings{"C01", "C02", "C03", "C04", "C05"}));
  EXPECT_EQ(currentCode(), "C01");
  scroll(Scroll::Up);
  EXPECT_EQ(currentCode(), "C01");
  EXPECT_EQ(list->scrollIndicator(), 0);

  scroll(Scroll::Bottom);
  EXPECT_EQ(host.page, (Strings{"C08", "C09", "C10", "C11", "C12"}));
  EXPECT_EQ(currentCode(), "C12");
  scroll(Scroll::PageUp);
  EXPECT_EQ(host.page, (Strings{"C03", "C04", "C05", "C06", "C07"}));
  EXPECT_EQ(currentCode(), "C07");
}

// With three records there is no scroll bar, and paging only moves the highlight.
TEST_F(BrowseListTest, FewerRecordsThanFitMoveTheHighlightWithinThePage) {
  open(codes(3));
  EXPECT_FALSE(host.scrollBar);
  scroll(Scroll::PageDown);
  EXPECT_EQ(currentCode(), "C03");
  scroll(Scroll::Down);
  EXPECT_EQ(currentCode(), "C03");
  scroll(Scroll::PageUp);
  EXPECT_EQ(currentCode(), "C01");
  EXPECT_EQ(list->scrollIndicator(), 0);
  EXPECT_EQ(host.page, (Strings{"C01", "C02", "C03"}));
}

// Only the ends of the thumb track (0 and 100) move the list; 50 leaves the highlight where it
// was.
TEST_F(BrowseListTest, ThumbDragOnlyActsAtTheEnds) {
  open(codes(12));
  list->onDrag(50);
  host.pump(*list);
  EXPECT_EQ(currentCode(), "C01");
  list->onDrag(100);
  host.pump(*list);
  EXPECT_EQ(currentCode(), "C12");
  list->onDrag(0);
  host.pump(*list);
  EXPECT_EQ(currentCode(), "C01");
}

// Each press of a letter moves to the next code beginning with it, wrapping to the first such
// code. A key with no such code goes to the next code after it, or to the last record. A space
// moves nothing.
TEST_F(BrowseListTest, LocatorWalksTheCodesOfOneLetter) {
  open({"ALFA", "BETA", "BRAVO", "CHARLIE", "DELTA", "ECHO"});
  key('B', 'b');
  EXPECT_EQ(currentCode(), "BETA");
  key('B', 'b');
  EXPECT_EQ(currentCode(), "BRAVO");
  key('B', 'b');
  EXPECT_EQ(currentCode(), "BETA") << "no further code with the letter: back to the first";
  key('C', 'c');
  EXPECT_EQ(currentCode(), "CHARLIE");
  key('X', 'x');
  EXPECT_EQ(currentCode(), "ECHO") << "no code at or after the letter: the last record";
  key('E', 'e');
  EXPECT_EQ(currentCode(), "ECHO") << "the last record begins with the letter: it stays";
  key(' ', ' ');
  EXPECT_EQ(currentCode(), "ECHO");
}

// A popup answer is the 1-based item number: 2 Endre, 3 Slette, 4 Velg, 0 none. "Velg" is greyed
// outside select mode, and choosing it closes the list.
TEST_F(BrowseListTest, PopupItemsFollowRowsAndMode) {
  struct Case {
    int request;
    int answer;
    std::string menu;
    int formRequest;
    bool closed;
  } cases[] = {
      {0, 2, "&Ny|&Endre|&Slette|-|~&Velg", 2, false},
      {4, 4, "&Ny|&Endre|&Slette|-|&Velg", 0, true},
      {0, 3, "&Ny|&Endre|&Slette|-|~&Velg", 3, false},
      {0, 0, "&Ny|&Endre|&Slette|-|~&Velg", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.menu + " " + std::to_string(c.answer));
    host = FakeHost();
    int formRequest = 0;
    src.form = [&](int r, FakeSource&) {
      formRequest = r;
      return 2;
    };
    open(codes(8), c.request, "C01");
    host.menuAnswer = c.answer;
    // The right click lands on row 3 of a page starting at C01, so a choice acts on C03.
    host.mouse = 3;
    key(ui::Key::MouseRight);
    ASSERT_FALSE(host.menus.empty());
    EXPECT_EQ(host.menus.back(), c.menu);
    EXPECT_EQ(formRequest, c.formRequest);
    EXPECT_EQ(host.closed, c.closed);
    if (c.closed) {
      EXPECT_EQ(src.buffer, "C03") << "the row under the mouse was chosen";
    }
  }
}

TEST_F(BrowseListTest, FormResultsReloadAroundTheRecord) {
  // Insert: the page starts at the new record.
  open(codes(10));
  src.form = [](int r, FakeSource& s) {
    EXPECT_EQ(r, 1);
    EXPECT_EQ(s.buffer, "") << "insert starts from a cleared buffer";
    s.buffer = "C075";
    s.records.insert("C075");
    return 1;
  };
  // Only C08 to C10 follow C075, so C07 fills the top row and C075 lands second.
  press(ListButton::Insert);
  EXPECT_EQ(host.page, (Strings{"C07", "C075", "C08", "C09", "C10"}));
  EXPECT_EQ(currentCode(), "C075");

  // Cancelled change: same page, same highlight.
  open(codes(10));
  scroll(Scroll::Down);
  scroll(Scroll::Down);
  const Strings before = host.page;
  src.form = [](int, FakeSource& s) {
    s.buffer = "garbage";
    return 2;
  };
  // The form returns 2 and scribbles on the buffer. The list still restores C03 and keeps its
  // page.
  press(ListButton::Change);
  EXPECT_EQ(host.page, before);
  EXPECT_EQ(currentCode(), "C03");
  EXPECT_EQ(src.buffer, "C03");
}

// The delete form erases whatever code is in the buffer, so the buffer must hold the highlighted
// code when Delete is pressed.
TEST_F(BrowseListTest, DeletingARowHighlightsTheOneThatTookItsPlace) {
  const auto deleteForm = [](int r, FakeSource& s) {
    EXPECT_EQ(r, 3);
    s.records.erase(s.buffer);
    return 1;
  };
  open(codes(10));
  scroll(Scroll::Down);
  src.form = deleteForm;
  press(ListButton::Delete);
  EXPECT_EQ(host.page, (Strings{"C01", "C03", "C04", "C05", "C06"}));
  EXPECT_EQ(currentCode(), "C03");

  // With C02 gone, the file holds C01 and C03–C10, so Bottom highlights C10. Deleting it leaves
  // C09 last, and the page moves back to C05–C09.
  scroll(Scroll::Bottom);
  press(ListButton::Delete);
  EXPECT_EQ(host.page, (Strings{"C05", "C06", "C07", "C08", "C09"}));
  EXPECT_EQ(currentCode(), "C09") << "deleting the last row highlights the row above it";

  open({"ONLY"});
  src.form = deleteForm;
  press(ListButton::Delete);
  EXPECT_TRUE(host.page.empty());
  EXPECT_FALSE(host.recordButtons);
}

// The highlighted bottom row, C05, is erased behind the list's back. The row already shown stays,
// and the next read goes past its key to C06.
TEST_F(BrowseListTest, ARecordDeletedElsewhereIsSkippedWhenThePageSlides) {
  open(codes(10));
  for (int i = 0; i < 4; ++i) scroll(Scroll::Down);
  src.records.erase("C05");  // another station deletes the bottom row
  scroll(Scroll::Down);
  EXPECT_EQ(host.page, (Strings{"C02", "C03", "C04", "C05", "C06"}));
  EXPECT_EQ(currentCode(), "C06");
}

// Making a read fail during paging raises exactly one RecordRetrievalError warning and closes the
// list.
TEST_F(BrowseListTest, AReadErrorWarnsAndClosesTheList) {
  open(codes(10));
  src.failOnRead = 1;
  scroll(Scroll::PageDown);
  EXPECT_EQ(host.warnings, (std::vector{data::Warning::RecordRetrievalError}));
  EXPECT_TRUE(host.closed);
}

// On regaining focus, the list rereads the page from its first key and keeps the highlight on C02.
TEST_F(BrowseListTest, GainingFocusShowsChangesOfOthers) {
  open(codes(10));
  scroll(Scroll::Down);
  src.records.insert("C025");
  list->onGainFocus();
  host.pump(*list);
  EXPECT_EQ(host.page, (Strings{"C01", "C02", "C025", "C03", "C04"})) << "the page stays where it was";
  EXPECT_EQ(currentCode(), "C02");

  // The highlighted record has gone: the list finds the one that follows its key.
  src.records.erase("C02");
  list->onGainFocus();
  host.pump(*list);
  EXPECT_EQ(host.page, (Strings{"C025", "C03", "C04", "C05", "C06"}));
  EXPECT_EQ(currentCode(), "C025");
}

}  // namespace
}  // namespace maintenance
