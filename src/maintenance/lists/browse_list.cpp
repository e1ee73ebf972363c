/*
 * Drives one list's paging over a BrowseSource and shows the result through a BrowseHost. fill
 * reads rows in either direction into a deque capped at the list box's item count, dropping rows
 * at the far end so the page slides. refreshPage rebuilds a whole page around a remembered
 * position, locate restarts the source at a key and builds the page there, and scroll moves the
 * highlight or slides the page. Window events arrive through the on... methods and buttons through
 * onButton and callForm. Each path that settles a highlight copies that row's columns back into
 * the source's record buffer.
 */
#include "maintenance/lists/browse_list.h"

#include <algorithm>

#include "data/warnings.h"
#include "platform/text/codepage.h"
#include "platform/ui/api/event.h"

namespace maintenance {

namespace {

// The host's wait cursor for as long as it lives, however the work under it ends.
class HostWaitCursor {
 public:
  explicit HostWaitCursor(BrowseHost& host) : host_(host) { host_.waitCursor(true); }
  ~HostWaitCursor() { host_.waitCursor(false); }
  // Not copyable, so the cursor is switched off exactly once, by the one object that switched it
  // on.
  HostWaitCursor(const HostWaitCursor&) = delete;
  HostWaitCursor& operator=(const HostWaitCursor&) = delete;

 private:
  BrowseHost& host_;
};

}  // namespace

// Both request fields start from the entry request; localRequest_ changes only while callForm runs
// a form and is set back to firstRequest_ afterwards.
BrowseList::BrowseList(BrowseSource& source, BrowseHost& host, int request)
    : src_(source), host_(host), localRequest_(request), firstRequest_(request) {}

// A failed start only warns, and the reads that follow get whatever the source then returns.
void BrowseList::restart() {
  src_.close();
  if (src_.start() != 0) host_.warn(data::Warning::ViewOpenError, {});
}

// Reads rows until rowsToFill_ reaches zero or the view ends, so a caller learns how many rows
// were still missing from rowsToFill_.
void BrowseList::fill(Direction dir) {
  const bool forward = dir == Direction::Forward;
  std::string startPos;
  // A page that already has rows continues from its edge in the reading direction: the last row
  // going forward, the first going backward.
  if (!queue_.empty()) {
    startPos = forward ? queue_.back().position : queue_.front().position;
    src_.resetTo(startPos);
    skipFirst_ = true;
  } else {
    skipFirst_ = false;
  }
  viewEnded_ = false;
  while (rowsToFill_ != 0) {
    // Read-ahead is set to the number of rows still wanted only when the source has none yet.
    if (src_.readAhead() == 0) src_.setReadAhead(rowsToFill_);
    const int err = forward ? src_.next() : src_.previous();
    // The end of the view stops the fill quietly; any other error warns, posts a close and stops
    // too.
    if (err == store::Err::NoRecord) {
      viewEnded_ = true;
      break;
    }
    if (err != 0) {
      host_.warn(data::Warning::RecordRetrievalError, src_.label());
      host_.postClose();
      break;
    }
    if (skipFirst_) {
      skipFirst_ = false;
      // The starting row is not read twice; when its record has gone the first one read counts.
      if (src_.position() == startPos) continue;
    }
    // Rows the record test rejects are skipped without counting against rowsToFill_.
    if (!src_.recordTest()) continue;
    // With addRows_ off, rows are only counted: locate uses this to learn whether any row exists
    // from the new position without changing the page.
    if (addRows_) {
      // A full page slides. With 10 items, one forward row drops the first row and appends the new
      // one, and the page stays at 10.
      if (static_cast<int>(queue_.size()) >= host_.items()) {
        if (forward)
          queue_.pop_front();
        else
          queue_.pop_back();
      }
      BrowseRow row{src_.makeRow(), 0, src_.position()};
      if (forward)
        queue_.push_back(std::move(row));
      else
        queue_.push_front(std::move(row));
    }
    --rowsToFill_;
  }
  // Reaching the end also snapshots the reset values, so the next refreshCheck does not take an
  // unchanged reset as a change.
  if (viewEnded_) saveReset();
}

// The snapshot is kept for refreshCheck's comparison and for primeInsert, and is also handed back
// to the source.
void BrowseList::saveReset() {
  savedReset_ = src_.resetValues();
  src_.resetSaved(savedReset_);
}

// Rebuilds the page from scratch. It remembers which row to highlight (the view position, or the
// current row of the old page), empties the queue and reads a full page forward, or backward for
// FromEnd.
void BrowseList::refreshPage(Mode mode) {
  const HostWaitCursor busy(host_);
  std::string highlighted;
  if (mode == Mode::AtViewPosition) {
    highlighted = src_.position();
    src_.resetTo(highlighted);
  } else if (!queue_.empty()) {
    // A current row outside the queue falls back to the last row.
    const int at =
        current_ >= 1 && current_ <= static_cast<int>(queue_.size()) ? current_ : static_cast<int>(queue_.size());
    highlighted = queue_[at - 1].position;
    src_.resetTo(queue_.front().position);
  } else {
    restart();
  }
  queue_.clear();
  rowsToFill_ = host_.items();
  const Direction dir = mode == Mode::FromEnd ? Direction::Backward : Direction::Forward;
  fill(dir);
  // Example: 10 items, forward fill gets 7 rows before the view ends, so rowsToFill_ is 3 and a
  // backward fill from the first row prepends up to 3 more.
  if (!highlighted.empty() && rowsToFill_ != 0) {
    // The view ended before the page was full: complete it from the other side.
    if (queue_.empty()) restart();
    fill(dir == Direction::Forward ? Direction::Backward : Direction::Forward);
  }
  if (!queue_.empty()) {
    const int n = static_cast<int>(queue_.size());
    current_ = 0;
    if (!highlighted.empty()) {
      for (int i = 0; i < n; ++i)
        if (queue_[i].position == highlighted) {
          current_ = i + 1;
          break;
        }
      // When the remembered row is no longer on the page, the last row is highlighted.
      if (current_ == 0) current_ = n;
    } else {
      current_ = mode == Mode::FromEnd ? n : 1;
    }
    copyBackCurrent();
    host_.setRecordButtons(true);
  } else {
    // With no rows the buffer is cleared and the record buttons disabled, so no action starts from
    // a stale record.
    src_.clearBuffer();
    current_ = 0;
    host_.setRecordButtons(false);
  }
  show();
}

// Reopens the source at the key position or at the reset values, then probes one row. If one
// exists the page is built at the view position, otherwise the last page is shown.
void BrowseList::locate(bool onKeyPosition) {
  src_.close();
  const int err = onKeyPosition ? src_.startAtKeyPosition() : (src_.putResetValues(), src_.startAtValue());
  if (err != 0) host_.warn(data::Warning::ViewOpenError, {});
  queue_.clear();
  current_ = 0;
  addRows_ = false;
  rowsToFill_ = 1;
  fill(Direction::Forward);
  // Restored before refreshPage, whose fills must add rows.
  addRows_ = true;
  refreshPage(rowsToFill_ == 0 ? Mode::AtViewPosition : Mode::FromEnd);
  postNewSelection();
}

// Skipped while the window layer is in accept-all. When a shared window refresh is set it replaces
// this list's own steps entirely.
void BrowseList::refreshWindow() {
  if (host_.inAcceptAll()) return;
  if (windowRefresh_) {
    windowRefresh_();
    return;
  }
  refreshCheck();
  showThumb();
  show();
  host_.redisplay();
  *pending_ = false;
}

// Decides whether a reload is needed by comparing the reset values with the snapshot, unless this
// is the first load or a refresh is pending.
void BrowseList::refreshCheck() {
  const bool first = !loaded_;
  const bool resetChanged = !first && src_.resetValues() != savedReset_;
  if (first || resetChanged || *pending_) {
    saveReset();
    bool currentGone = false;
    if (!queue_.empty()) {
      // The list box's highlight wins over current_ before the row is re-read, so the reread
      // checks the row the user sees.
      const int sel = host_.selected();
      if (sel >= 1 && sel <= static_cast<int>(queue_.size())) current_ = sel;
      // A record that is gone leaves currentGone set and sends the list to locate instead of
      // redrawing the page.
      currentGone = !rereadCurrent();
    }
    restart();
    if (first) {
      loaded_ = true;
      if (selectMode()) {
        locate(false);
      } else {
        queue_.clear();
        refreshPage(Mode::FromStart);
        postNewSelection();
      }
    } else if (resetChanged) {
      queue_.clear();
      refreshPage(Mode::FromStart);
      postNewSelection();
    } else if (!queue_.empty() && !currentGone) {
      // A forced refresh re-reads the page where it stands, so coming back from a form (or
      // any window) shows others' changes without moving the page or its highlight.
      refreshPage(Mode::CurrentPage);
      postNewSelection();
    } else {
      // Empty, or the highlighted record has gone (another window deleted it): the buffer holds
      // its key, so the list finds the record that now follows it in key order.
      locate(false);
    }
    if (!queue_.empty()) copyBackCurrent();
  } else if (!queue_.empty()) {
    copyBackCurrent();
  }
}

void BrowseList::onOpen() {
  // Only the first open runs a refresh; later opens just focus the list.
  if (!initialised_) {
    initialised_ = true;
    refreshWindow();
  }
  host_.focusList();
}

void BrowseList::onGainFocus() {
  *pending_ = true;
  if (!initialised_) {
    onOpen();
    return;
  }
  refreshWindow();
}

void BrowseList::onPrivateRefresh() {
  *pending_ = true;
  refreshWindow();
}

// At most one new-selection event is outstanding; onNewSelection clears the flag when it arrives.
void BrowseList::postNewSelection() {
  if (newSelectionPosted_) return;
  newSelectionPosted_ = true;
  host_.postNewSelection();
}

void BrowseList::onNewSelection() {
  newSelectionPosted_ = false;
  const int key = host_.lastKey();
  // The right mouse button or the menu key opens the pop-up instead of moving the selection; the
  // key is cleared so it is not handled twice.
  if (key == ui::Key::MouseRight || key == ui::Key::Apps) {
    host_.clearLastKey();
    const bool rows = !queue_.empty();
    // A "~" prefix greys an item. With an empty list and insert allowed the menu is
    // "&Ny|~&Endre|~&Slette", plus "|-|~&Velg" when there is a select button. The chosen number 1
    // to 4 maps to insert, change, delete and select.
    std::string menu = insertAllowed_ ? "&Ny|" : "~&Ny|";
    menu += rows ? "&Endre|" + deleteText_ : "~&Endre|~" + deleteText_;
    if (hasSelect_) menu += (rows && selectMode()) ? "|-|&Velg" : "|-|~&Velg";
    switch (host_.popup(menu)) {
      case 1: host_.postAccepted(ListButton::Insert); break;
      case 2: host_.postAccepted(ListButton::Change); break;
      case 3: host_.postAccepted(ListButton::Delete); break;
      case 4: host_.postAccepted(ListButton::Select); break;
      default: break;
    }
    return;
  }
  if (queue_.empty()) return;
  const int sel = host_.selected();
  if (sel >= 1 && sel <= static_cast<int>(queue_.size())) current_ = sel;
  copyBackCurrent();
  // The vertical scroll bar is on only while the page is full, and it is set only when that
  // changes.
  const bool full = static_cast<int>(queue_.size()) == host_.items();
  if (full != host_.vscroll()) host_.setVScroll(full);
  refreshWindow();
}

// Up and Down move the highlight within the page and read a row only at its edge. Page moves slide
// by a full page, and Top or Bottom restart the source.
void BrowseList::scroll(Scroll s) {
  const int n0 = static_cast<int>(queue_.size());
  switch (s) {
    case Scroll::Up:
      if (current_ > 1) {
        --current_;
        rowsToFill_ = 0;
      } else {
        rowsToFill_ = 1;
        fill(Direction::Backward);
      }
      break;
    case Scroll::Down:
      if (current_ < n0) {
        ++current_;
        rowsToFill_ = 0;
      } else {
        rowsToFill_ = 1;
        fill(Direction::Forward);
        // A page that was not full grows at the bottom instead of sliding: follow the new row.
        if (rowsToFill_ == 0 && static_cast<int>(queue_.size()) > n0) current_ = static_cast<int>(queue_.size());
      }
      break;
    case Scroll::PageUp:
      rowsToFill_ = host_.items();
      fill(Direction::Backward);
      // When the view ends early the highlight moves by the rows not read. With 10 items and only
      // 4 rows above, rowsToFill_ is 6, so the highlight at 8 moves to 2.
      if (rowsToFill_ != 0) current_ = std::max(1, current_ - rowsToFill_);
      break;
    case Scroll::PageDown:
      rowsToFill_ = host_.items();
      fill(Direction::Forward);
      if (rowsToFill_ != 0) current_ = std::min(static_cast<int>(queue_.size()), current_ + rowsToFill_);
      break;
    case Scroll::Top:
    case Scroll::Bottom:
      // Both rebuild from a restarted source: Top highlights the first row, Bottom the last.
      queue_.clear();
      restart();
      rowsToFill_ = host_.items();
      fill(s == Scroll::Top ? Direction::Forward : Direction::Backward);
      current_ = s == Scroll::Top ? (queue_.empty() ? 0 : 1) : static_cast<int>(queue_.size());
      break;
  }
  show();
  postNewSelection();
  const int n = static_cast<int>(queue_.size());
  // The thumb position: 50 in mid-view, 0 or 100 when a full page hit the view's end (by
  // direction), and 0 when the page is not full.
  scrollIndicator_ = 50;
  if (n == host_.items() && rowsToFill_ != 0) scrollIndicator_ = (s == Scroll::Up || s == Scroll::PageUp) ? 0 : 100;
  if (n < host_.items()) scrollIndicator_ = 0;
}

void BrowseList::onScroll(Scroll s) {
  if (queue_.empty()) return;
  scroll(s);
}

void BrowseList::onDrag(int thumb) {
  // Only a thumb at 0 or 1 or at 100 posts a jump; other positions are ignored.
  if (thumb <= 1)
    host_.postScrollTop();
  else if (thumb == 100)
    host_.postScrollBottom();
}

// Both characters are upper-cased through code page 1252 before comparing, so the locator ignores
// case.
void BrowseList::locator(char c) {
  const auto up = [](char ch) { return static_cast<char>(text::upper1252(static_cast<unsigned char>(ch))); };
  c = up(c);
  // Typing the locator's current character steps one row down. While the row reached still
  // matches, the page is only redrawn.
  if (up(src_.locatorChar()) == c) {
    scroll(Scroll::Down);
    copyBackCurrent();
  }
  if (up(src_.locatorChar()) == c) {
    show();
  } else {
    // Otherwise the typed character becomes the locator and the list is located from the reset
    // values.
    src_.setLocator(c);
    locate(false);
  }
}

void BrowseList::onAlertKey(int key, char ch) {
  if (!queue_.empty()) {
    switch (key) {
      case ui::Key::MouseRight:
      case ui::Key::Apps: {
        const int row = host_.mouseRow();
        // The highlight follows the right click only when the mouse is on a listed row.
        if (row >= 1 && row <= static_cast<int>(queue_.size())) {
          current_ = row;
          show();
        }
        onNewSelection();
        break;
      }
      case ui::Key::MouseLeft2:
        // A double click selects in select mode; otherwise it asks for a change and copies the
        // highlighted row back into the buffer.
        if (selectMode()) {
          host_.postAccepted(ListButton::Select);
        } else {
          host_.postAccepted(ListButton::Change);
          copyBackCurrent();
        }
        break;
      case ui::Key::Insert: host_.postAccepted(ListButton::Insert); break;
      case ui::Key::Delete: host_.postAccepted(ListButton::Delete); break;
      case ui::Key::CtrlEnter: host_.postAccepted(ListButton::Change); break;
      default:
        // Other keys with a printable character drive the locator; NUL and space do not.
        if (ch != '\0' && ch != ' ') locator(ch);
        break;
    }
  } else if (key == ui::Key::MouseRight || key == ui::Key::Apps) {
    onNewSelection();
  } else if (key == ui::Key::Insert) {
    host_.postAccepted(ListButton::Insert);
  }
  // Every alert key ends with a new-selection post.
  postNewSelection();
}

bool BrowseList::rereadCurrent() {
  // No current row counts as present.
  if (current_ < 1 || current_ > static_cast<int>(queue_.size())) return true;
  const BrowseRow& row = queue_[current_ - 1];
  // Gone since the page was read: the buffer shows the row as listed, with no current record,
  // so a change or delete confirmed on it ends as not found.
  if (src_.reread(row.position) != 0) {
    src_.clearBuffer();
    src_.copyBack(row.columns);
    return false;
  }
  return true;
}

void BrowseList::copyBackCurrent() {
  // Out-of-range current_ leaves the buffer as it is.
  if (current_ >= 1 && current_ <= static_cast<int>(queue_.size())) src_.copyBack(queue_[current_ - 1].columns);
}

void BrowseList::show() { host_.showPage(queue_, current_); }

void BrowseList::onButton(ListButton b) {
  // Each button first re-reads the highlighted record, so the form sees its present state.
  if (!queue_.empty()) rereadCurrent();
  switch (b) {
    case ListButton::Select:
      response_ = data::Response::Completed;
      host_.postClose();
      break;
    case ListButton::Close:
      // Closing counts as cancelled only in select mode, where no record was chosen.
      response_ = selectMode() ? data::Response::Cancelled : data::Response::Completed;
      host_.postClose();
      break;
    case ListButton::Insert:
      if (!insertAllowed_) break;
      src_.clearBuffer();
      // An insert starts from a cleared buffer primed with the saved reset values.
      src_.primeInsert(savedReset_);
      callForm(data::Request::Insert);
      break;
    case ListButton::Change:
      // A form for a record needs one; the button is disabled then, a posted event is not.
      if (!queue_.empty()) callForm(data::Request::Change);
      break;
    case ListButton::Delete:
      if (!queue_.empty()) callForm(data::Request::Delete);
      break;
  }
}

// The source is closed while the form runs and restarted after it. A completed insert or change
// locates the record at its key, and a completed delete drops the row and redraws the page around
// it.
void BrowseList::callForm(int request) {
  src_.close();
  localRequest_ = request;
  response_ = src_.callForm(request);
  restart();
  if (response_ == data::Response::Completed) {
    if (request == data::Request::Insert || request == data::Request::Change) {
      locate(true);
    } else {
      // Removing the row before refreshPage makes its out-of-range highlight fall back to the last
      // row.
      if (current_ >= 1 && current_ <= static_cast<int>(queue_.size())) queue_.erase(queue_.begin() + (current_ - 1));
      refreshPage(Mode::CurrentPage);
    }
  } else {
    refreshPage(Mode::CurrentPage);
  }
  postNewSelection();
  host_.focusList();
  // The request and response are reset before the window refresh, so the list leaves Cancelled
  // unless a later button sets it.
  localRequest_ = firstRequest_;
  response_ = data::Response::Cancelled;
  refreshWindow();
}

}  // namespace maintenance
