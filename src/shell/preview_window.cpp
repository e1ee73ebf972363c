/*
 * Shows a report's page image files in a window, either as a grid of cells (pages across by pages
 * down) or as one page magnified at a chosen zoom, and reports whether the user chose to print.
 * PreviewWindow opens the window; Preview::measure reads the first page's pixel size to get the
 * page shape; start binds the three spins and draws the first view; every later event goes through
 * handle until it returns false. All drawing goes through refresh: it clamps the state, places the
 * spin row, then builds, lays out and fills the cells, or shows the magnified page. clampSpin
 * serves the main window's spins and both dialogs, and previewCells computes the grid's
 * rectangles.
 */
#include "shell/preview_window.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "data/thread_state.h"
#include "platform/ui/api/dialogs.h"
#include "platform/ui/api/message.h"
#include "platform/ui/api/procedure.h"
#include "platform/ui/api/window.h"
#include "shell/preview_window_parts.h"

namespace shell {

namespace {

using ui::ControlDef;
using ui::ControlKind;
using ui::EventKind;

// The order of Mode is the index into kModeItems, kModeStatus and kModePercent, and into the zoom
// popup's items. NoZoom shows the grid; every other mode magnifies one page.
enum Mode { NoZoom, PageWidth, Zoom50, Zoom75, Zoom100, Zoom200, Zoom300, kModes };

constexpr std::array<const char*, kModes> kModeItems = {"?ZOOMNOZOOM", "?ZOOMPAGEWIDTH", "?ZOOM50", "?ZOOM75",
                                                        "?ZOOM100",    "?ZOOM200",       "?ZOOM300"};
constexpr std::array<const char*, kModes> kModeStatus = {"No Zoom",     "Zoom (Page Width)", "Zoom (50%)", "Zoom (75%)",
                                                         "Zoom (100%)", "Zoom (200%)",       "Zoom (300%)"};
constexpr int kMaxCells = 10;  // pages across and pages down
// NoZoom's 0 is never applied because NoZoom has no magnified image; PageWidth passes -1 as its
// zoom and turns horizontal scrolling off.
constexpr std::array<int, kModes> kModePercent = {0, -1, 50, 75, 100, 200, 300};

// One grid position: a box control and an image control placed on the same rectangle, with equates
// ?FRAMEn and ?PAGEn.
struct Cell {
  int frame = 0;
  int image = 0;
  std::string shows;  // the file the image control holds, so paging loads only what changed
};

class Preview {
 public:
  // Only references are kept, so the window and the page list must outlive the Preview;
  // PreviewWindow keeps all three in one scope.
  Preview(ui::Window& win, const std::vector<std::string>& pages) : win_(win), pages_(pages) {}

  // Measures the first page; false (after a box) when there is nothing that can be shown.
  bool measure() {
    if (pages_.empty()) {
      ui::message("The report has no pages to show.", "Report Preview", ui::Icon::Exclamation);
      return false;
    }
    // A hidden probe loads the first page to read its size, then is destroyed. Every cell uses
    // this one page's shape.
    const int probe = win_.create(ControlDef{.kind = ControlKind::Image, .equate = "?MEASURE", .hidden = true});
    win_.set(probe, ui::Prop::ImageFile, pages_.front());
    pageWidth_ = static_cast<int>(win_.getNumber(probe, ui::Prop::ImageWidth));
    pageHeight_ = static_cast<int>(win_.getNumber(probe, ui::Prop::ImageHeight));
    win_.destroy(probe);
    if (pageWidth_ <= 0 || pageHeight_ <= 0) {
      ui::message("The first page of the report cannot be read:|" + pages_.front(), "Report Preview",
                  ui::Icon::Exclamation);
      return false;
    }
    // Height over width; a page of 850 by 1100 gives 1.29.
    shape_ = static_cast<double>(pageHeight_) / pageWidth_;
    return true;
  }

  void start() {
    total_ = static_cast<int>(pages_.size());
    // The spins are bound straight to the fields, so a typed value is already in current_, across_
    // or down_ when Accepted arrives.
    win_.bind("?CURRENTPAGE", current_);
    win_.bind("?PAGESACROSS", across_);
    win_.bind("?PAGESDOWN", down_);
    win_.setAlertKeys(0, {ui::Key::PgUp, ui::Key::PgDn});
    // With a single page there is nothing to step through, so the spins and the view menu are
    // disabled. Otherwise the page spin's upper limit is the page count.
    if (total_ == 1) {
      win_.disable("?CURRENTPAGE");
      win_.disable("?PAGESACROSS");
      win_.disable("?PAGESDOWN");
      win_.disable("?VIEWMENU");
    } else {
      const std::string msg = "Enter a page number from 1 to " + std::to_string(total_);
      win_.set("?CURRENTPAGE", ui::Prop::RangeHigh, total_);
      win_.set("?CURRENTPAGE", ui::Prop::Status, msg);
      win_.set("?CURRENTPAGE", ui::Prop::Tip, msg);
    }
    mode_ = NoZoom;
    refresh();
  }

  // Handles one event; false when the window is to close.
  bool handle(const ui::Event& ev) {
    switch (ev.kind) {
      // A resize does not redraw at once: it posts kRefreshEvent, and the redraw happens when that
      // Private event comes back through handle.
      case EventKind::Sized: ui::postToThread(ui::kRefreshEvent); return true;
      case EventKind::Private:
        if (ev.number == ui::kRefreshEvent) refresh();
        return true;
      // Alert keys other than PgUp and PgDn return without redrawing.
      case EventKind::AlertKey:
        if (ev.key == ui::Key::PgDn)
          next();
        else if (ev.key == ui::Key::PgUp)
          previous();
        else
          return true;
        refresh();
        return true;
      case EventKind::Rejected: spinRejected(ev.control); return true;
      case EventKind::Accepted: return accepted(ev.control);
      case EventKind::NewSelection: return accepted(ev.control);  // a spin stepped by its arrows
      default: return true;
    }
  }

  bool printChosen() const { return print_; }

 private:
  bool accepted(int id) {
    const std::string eq = win_.equate(id);
    // Choosing print sets print_ and returns false, which ends PreviewWindow's loop.
    if (eq == "?PRINT" || eq == "?PRINTBUTTON") {
      print_ = true;
      return false;
    }
    if (eq == "?EXIT" || eq == "?EXITBUTTON") return false;
    if (eq == "?NEXT") {
      next();
    } else if (eq == "?PREVIOUS") {
      previous();
    } else if (eq == "?JUMP") {
      current_ = jump();
    } else if (eq == "?CHANGEDISPLAY") {
      changeDisplay();
    } else if (eq == "?ZOOMBUTTON") {
      // Builds the popup text with a separator after the first item and "+" on the current mode.
      // With Zoom50 it reads "No Zoom|-|Page Width|+50%|75%|100%|200%|300%". The code maps
      // chosen-1 onto Mode, and 0 (nothing chosen) changes nothing.
      static constexpr std::array<const char*, kModes> items = {"No Zoom", "Page Width", "50%", "75%",
                                                                "100%",    "200%",       "300%"};
      std::string menu;
      for (int m = 0; m < kModes; ++m)
        menu += std::string(m == 0   ? ""
                            : m == 1 ? "|-|"
                                     : "|") +
                (m == mode_ ? "+" : "") + items[static_cast<std::size_t>(m)];
      const int chosen = ui::popup(menu);
      if (chosen == 0) return true;
      mode_ = static_cast<Mode>(chosen - 1);
    } else if (eq == "?CURRENTPAGE") {
      // The typed page is kept within 1..total_.
      current_ = std::clamp(current_, 1, total_);
    } else if (eq == "?PAGESACROSS" || eq == "?PAGESDOWN") {
      mode_ = NoZoom;
    } else if (id == magnified_) {
      mode_ = NoZoom;
    } else if (const int k = cellOf(id); k > 0) {
      current_ = current_ + k - 1;
      mode_ = PageWidth;
    } else if (const int m = modeOf(eq); m >= 0) {
      mode_ = static_cast<Mode>(m);
    } else {
      return true;
    }
    refresh();
    return true;
  }

  // A typed value outside a spin's range: the spin takes the limit and acts on it.
  void spinRejected(int id) {
    const std::string eq = win_.equate(id);
    // Picks the field bound to the rejected spin. Other controls are ignored.
    int* var = eq == "?CURRENTPAGE"   ? &current_
               : eq == "?PAGESACROSS" ? &across_
               : eq == "?PAGESDOWN"   ? &down_
                                      : nullptr;
    if (!var || !clampSpin(win_, id, *var)) return;
    // A new grid size returns to the grid view; a new page number keeps the mode.
    if (var != &current_) mode_ = NoZoom;
    refresh();
  }

  void next() {
    // In the grid, Next moves by a whole grid, and only when the next grid's first page exists.
    // With 10 pages and 4 cells, page 5 goes to 9, while page 9 stays because 13 > 10. Magnified,
    // it moves one page.
    if (mode_ == NoZoom) {
      if (current_ + shown() <= total_) current_ += shown();
    } else if (current_ < total_) {
      ++current_;
    }
  }
  void previous() {
    if (mode_ == NoZoom)
      current_ = std::max(1, current_ - shown());
    else if (current_ > 1)
      --current_;
  }

  // The dialog edits a local copy, so Cancel or closing it returns current_ unchanged; OK returns
  // the copy clamped to 1..total_.
  int jump() {
    int page = current_;
    ui::Window jw(jumpWindowDef(total_));
    jw.bind("?JUMPPAGE", page);
    jw.open();
    int answer = current_;
    // Enter in the spin takes the number, then presses OK, the default button.
    while (auto ev = jw.accept()) {
      if (ev.kind == EventKind::Rejected) clampSpin(jw, ev.control, page);
      if (ev.kind != EventKind::Accepted) continue;
      const std::string eq = jw.equate(ev.control);
      if (eq == "?OKBUTTON") {
        answer = std::clamp(page, 1, total_);
        break;
      }
      if (eq == "?CANCELBUTTON") break;
    }
    jw.close();
    return answer;
  }

  // OK (or Enter) keeps the numbers the user set; Esc or the close box leaves them as they were.
  void changeDisplay() {
    // The spins write straight into across_ and down_, so these copies restore the old grid when
    // OK was not pressed.
    const int across = across_, down = down_;
    bool ok = false;
    ui::Window dw(displayWindowDef());
    dw.bind("?INPUT:PAGESACROSS", across_);
    dw.bind("?INPUT:PAGESDOWN", down_);
    dw.open();
    while (auto ev = dw.accept()) {
      if (ev.kind == EventKind::Rejected) {
        const std::string eq = dw.equate(ev.control);
        clampSpin(dw, ev.control, eq == "?INPUT:PAGESACROSS" ? across_ : down_);
      }
      if (ev.kind == EventKind::Accepted && dw.equate(ev.control) == "?OK") {
        ok = true;
        break;
      }
    }
    dw.close();
    if (!ok) {
      across_ = across;
      down_ = down;
    }
  }

  // Pages the set view shows at once (0 while a page is magnified).
  int shown() const { return static_cast<int>(cells_.size()); }

  // The 1-based position of the cell whose image has this id, or 0 when it is not a cell image.
  int cellOf(int id) const {
    for (std::size_t k = 0; k < cells_.size(); ++k)
      if (cells_[k].image == id) return static_cast<int>(k) + 1;
    return 0;
  }
  static int modeOf(const std::string& eq) {
    for (int m = 0; m < kModes; ++m)
      if (eq == kModeItems[static_cast<std::size_t>(m)]) return m;
    return -1;
  }

  void refresh() {
    // Clamping runs first because later steps index pages_ with current_.
    keepInRange();
    const int cw = static_cast<int>(win_.getNumber(0, ui::Prop::ClientWidth));
    const int ch = static_cast<int>(win_.getNumber(0, ui::Prop::ClientHeight));
    placeSpinRow(ch);
    if (mode_ == NoZoom) {
      if (magnified_) {
        win_.destroy(magnified_);
        magnified_ = 0;
      }
      // Cells are rebuilt only when the grid size changed. removeCells zeroes the built sizes, so
      // a return from magnified view always rebuilds them.
      if (across_ != builtAcross_ || down_ != builtDown_) buildCells();
      layoutCells(cw, ch);
      fillCells();
      win_.setStatus(3, kModeStatus[NoZoom]);
    } else {
      // The magnified image is created once per magnified stretch. Clearing magnifiedShows_ on
      // creation makes showMagnified load the file into the new control.
      removeCells();
      if (!magnified_) {
        magnified_ = win_.create(
            ControlDef{.kind = ControlKind::Image, .equate = "?MAGNIFIED", .hscroll = true, .vscroll = true});
        win_.set(magnified_, ui::Prop::Cursor, "zoom");
        magnifiedShows_.clear();
      }
      showMagnified(cw, ch);
    }
    // Only the current mode's menu item is checked.
    for (int m = 0; m < kModes; ++m)
      win_.set(kModeItems[static_cast<std::size_t>(m)], ui::Prop::Checked, m == mode_ ? 1 : 0);
    win_.display();
  }

  // Whatever the spins handed over (a backend may report other limits than it was given),
  // the view shows pages of the list and builds 1 to 10 cells each way.
  void keepInRange() {
    current_ = std::clamp(current_, 1, std::max(1, total_));
    across_ = std::clamp(across_, 1, kMaxCells);
    down_ = std::clamp(down_, 1, kMaxCells);
  }

  void placeSpinRow(int clientHeight) {
    // The spins sit kSpinRow above the client's bottom plus 2, never above the top, and their
    // prompts 2 lower.
    const int y = std::max(0, clientHeight - kSpinRow + 2);
    for (const char* eq : {"?CURRENTPAGE", "?PAGESACROSS", "?PAGESDOWN"}) win_.set(eq, ui::Prop::Y, y);
    for (const char* eq : {"?CURRENTPAGE:PROMPT", "?PAGESACROSS:PROMPT", "?PAGESDOWN:PROMPT"})
      win_.set(eq, ui::Prop::Y, y + 2);
  }

  void removeCells() {
    for (const Cell& c : cells_) {
      win_.destroy(c.image);
      win_.destroy(c.frame);
    }
    cells_.clear();
    builtAcross_ = builtDown_ = 0;
  }

  void buildCells() {
    removeCells();
    for (int k = 0; k < across_ * down_; ++k) {
      Cell c;
      c.frame = win_.create(ControlDef{.kind = ControlKind::Box, .equate = "?FRAME" + std::to_string(k + 1)});
      c.image = win_.create(ControlDef{.kind = ControlKind::Image, .equate = "?PAGE" + std::to_string(k + 1)});
      win_.set(c.image, ui::Prop::Cursor, "zoom");
      cells_.push_back(c);
    }
    builtAcross_ = across_;
    builtDown_ = down_;
  }

  void layoutCells(int cw, int ch) {
    const std::vector<PreviewCell> r = previewCells(cw, ch, builtAcross_, builtDown_, shape_);
    for (std::size_t k = 0; k < cells_.size() && k < r.size(); ++k)
      for (int id : {cells_[k].frame, cells_[k].image}) {
        win_.set(id, ui::Prop::X, r[k].x);
        win_.set(id, ui::Prop::Y, r[k].y);
        win_.set(id, ui::Prop::Width, r[k].width);
        win_.set(id, ui::Prop::Height, r[k].height);
      }
  }

  void fillCells() {
    for (std::size_t k = 0; k < cells_.size(); ++k) {
      Cell& c = cells_[k];
      // Cell k shows page current_ + k. With 10 pages, current_ 9 and 4 cells, cells 0 and 1 show
      // pages 9 and 10, and cells 2 and 3 are hidden.
      const int page = current_ + static_cast<int>(k);
      if (page <= total_) {
        const std::string& file = pages_[static_cast<std::size_t>(page - 1)];
        // The image file is set only when it changed, so paging does not reload pages that are
        // already shown.
        if (c.shows != file) {
          win_.set(c.image, ui::Prop::ImageFile, file);
          c.shows = file;
        }
        win_.unhide(c.frame);
        win_.unhide(c.image);
      } else {
        win_.hide(c.frame);
        win_.hide(c.image);
      }
    }
    // With one page, Previous and Next keep their state from the window definition.
    if (total_ > 1) {
      if (current_ == 1)
        win_.disable("?PREVIOUS");
      else
        win_.enable("?PREVIOUS");
      if (current_ + shown() > total_)
        win_.disable("?NEXT");
      else
        win_.enable("?NEXT");
    }
    // The status reads "Pages 5-8 of 10", or "Page 10 of 10" when only one page is shown or the
    // last page is current.
    const int last = std::min(current_ + shown() - 1, total_);
    if (shown() == 1 || current_ == total_)
      win_.setStatus(2, "Page " + std::to_string(current_) + " of " + std::to_string(total_));
    else
      win_.setStatus(
          2, "Pages " + std::to_string(current_) + "-" + std::to_string(last) + " of " + std::to_string(total_));
  }

  void showMagnified(int cw, int ch) {
    const int percent = kModePercent[static_cast<std::size_t>(mode_)];
    win_.set(magnified_, ui::Prop::X, 0);
    win_.set(magnified_, ui::Prop::Y, 0);
    win_.set(magnified_, ui::Prop::Width, cw);
    win_.set(magnified_, ui::Prop::Height, std::max(1, ch - kSpinRow));
    // Page width fits the page across, so only vertical scrolling is needed.
    win_.set(magnified_, ui::Prop::HScroll, mode_ == PageWidth ? 0 : 1);
    win_.set(magnified_, ui::Prop::Zoom, percent);
    win_.setStatus(3, kModeStatus[static_cast<std::size_t>(mode_)]);
    const std::string& file = pages_[static_cast<std::size_t>(current_ - 1)];
    if (magnifiedShows_ != file) {
      win_.set(magnified_, ui::Prop::ImageFile, file);
      magnifiedShows_ = file;
    }
    win_.setStatus(2, "Page " + std::to_string(current_) + " of " + std::to_string(total_));
  }

  ui::Window& win_;
  const std::vector<std::string>& pages_;
  int pageWidth_ = 0, pageHeight_ = 0;
  double shape_ = 1;
  int total_ = 0;
  int current_ = 1, across_ = 1, down_ = 1;
  Mode mode_ = NoZoom;
  std::vector<Cell> cells_;
  int builtAcross_ = 0, builtDown_ = 0;
  int magnified_ = 0;
  std::string magnifiedShows_;
  bool print_ = false;
};

}  // namespace

// Reads the leading integer of the typed text. Text that is not a number is refused and returns
// false. Otherwise the value is clamped into the spin's range (if high is below low, low is used)
// and shown: with range 1..10, "25" gives 10 and "0" gives 1.
bool clampSpin(ui::Window& win, const ui::Ctl& spin, int& var) {
  const std::string typed = win.value(spin);
  char* end = nullptr;
  const long v = std::strtol(typed.c_str(), &end, 10);
  if (end == typed.c_str()) {
    win.refuse(spin);
    return false;
  }
  const long low = static_cast<long>(win.getNumber(spin, ui::Prop::RangeLow));
  const long high = static_cast<long>(win.getNumber(spin, ui::Prop::RangeHigh));
  var = static_cast<int>(std::clamp(v, low, std::max(low, high)));
  win.display(spin);
  return true;
}

// Cells have a 1-unit margin on each side and 3-unit gaps between them, and each cell is then
// shrunk on one side to the page's shape. With a client width of 800 and 2 across, hgaps is 5 and
// w is 397; if 250 of height remains and shape is 1.29, then 1.29 > 250/397, so w becomes
// int(250/1.29) = 193. Cells are listed row by row, the order in which fillCells assigns pages.
std::vector<PreviewCell> previewCells(int clientWidth, int clientHeight, int across, int down, double shape) {
  across = std::max(1, across);
  down = std::max(1, down);
  const int hgaps = (across - 1) * 3 + 2;
  const int vgaps = (down - 1) * 3 + 2;
  int w = std::max(1, (clientWidth - hgaps) / across);
  int h = std::max(1, (clientHeight - kSpinRow - vgaps) / down);
  if (shape <= static_cast<double>(h) / w)
    h = std::max(1, static_cast<int>(w * shape));
  else
    w = std::max(1, static_cast<int>(h / shape));
  std::vector<PreviewCell> cells;
  for (int r = 0; r < down; ++r)
    for (int c = 0; c < across; ++c) cells.push_back({1 + c * (w + 3), 1 + r * (h + 3), w, h});
  return cells;
}

// The thread's request is taken before the window opens. If measure fails, the event loop is
// skipped, the window closes, and the response is Cancelled.
void PreviewWindow(const std::vector<std::string>& pages) {
  data::ThreadState& t = data::thr();
  data::takeThreadRequest();
  ui::Window win(previewWindowDef());
  Preview preview(win, pages);
  win.open();
  bool ok = preview.measure();
  if (ok) preview.start();
  while (ok) {
    const ui::Event ev = win.accept();
    if (!ev) break;
    if (ev.kind == EventKind::CloseWindow) continue;  // the next accept() closes the window
    if (!preview.handle(ev)) break;
  }
  win.close();
  // Completed tells the caller that printing was chosen; every other way out answers Cancelled.
  t.ThreadResponse = preview.printChosen() ? data::Response::Completed : data::Response::Cancelled;
}

}  // namespace shell
