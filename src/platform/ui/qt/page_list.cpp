/*
 * Builds a list box from a QTreeWidget and a separate QScrollBar. The tree's own vertical
 * scrolling is turned off and forced back to zero, so it shows only the rows setRows hands it.
 * Keys, the wheel, scroll-bar actions and clicks become Event values passed to the sink through
 * send(), and the procedure answers with a new page and thumb position. programmatic_ is raised
 * around every change made by code, so those changes send no NewSelection. Column widths come from
 * a temporary probe row. A QTreeView can be laid over the leading fixed columns so they stay put
 * while the tree scrolls sideways.
 */
#include "platform/ui/qt/page_list.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QTreeWidget>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

#include "platform/ui/qt/dialog_units.h"
#include "platform/ui/qt/key_codes.h"
#include "platform/ui/qt/qt_placement.h"

namespace ui::qt {
namespace {

// Decimal columns are right-aligned like Right ones; every alignment is vertically centred.
Qt::Alignment alignment(Align a) {
  switch (a) {
    case Align::Right:
    case Align::Decimal: return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Left: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// Cells of several lines whose lower lines are grey: each line drawn in its own colour, over
// the background, selection and focus the style draws.
class GreyLinesDelegate : public QStyledItemDelegate {
 public:
  GreyLinesDelegate(int greyFrom, QObject* parent) : QStyledItemDelegate(parent), greyFrom_(greyFrom) {}

  // Lets the style draw background, selection and focus with the text removed, then draws each
  // line of the cell text itself.
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QStringList lines = index.data(Qt::DisplayRole).toString().split(QLatin1Char('\n'));
    // Cleared so the style does not draw the whole text once before the lines are drawn again
    // below.
    opt.text.clear();
    const QWidget* view = opt.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, p, view);
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, view);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int pitch = opt.fontMetrics.lineSpacing();
    // The block of lines is centred vertically, e.g. area 40 high, pitch 15, two lines: (40 - 30)
    // / 2 = 5, so the first line starts 5 below the top. When the lines are taller than the area,
    // max keeps the start at the top.
    int y = area.top() + std::max(0, (area.height() - pitch * static_cast<int>(lines.size())) / 2);
    const bool selected = opt.state & QStyle::State_Selected;
    const QColor ink = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // On the highlight the grey lines stay a shade apart from the first.
    const QColor hl = opt.palette.color(QPalette::Highlight);
    // Three parts ink to one part highlight, e.g. white ink on (0,120,215) gives (191,221,245):
    // readable, yet distinct from the first line.
    const QColor grey = selected ? QColor((ink.red() * 3 + hl.red()) / 4, (ink.green() * 3 + hl.green()) / 4,
                                          (ink.blue() * 3 + hl.blue()) / 4)
                                 : QColor(128, 128, 128);
    p->save();
    p->setFont(opt.font);
    for (int i = 0; i < lines.size(); ++i, y += pitch) {
      const QRect line(area.left() + margin, y, area.width() - 2 * margin, pitch);
      // greyFrom_ counts lines from 1: with 2, the first line is ink and every later one grey;
      // with 1, all are grey.
      p->setPen(i + 1 >= greyFrom_ ? grey : ink);
      p->drawText(line, static_cast<int>(opt.displayAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                  opt.fontMetrics.elidedText(lines[i], opt.textElideMode, line.width()));
    }
    p->restore();
  }

 private:
  int greyFrom_;
};

// The widest value a column's picture lets it hold ("@s4": four characters, "@n7,3": seven),
// each character as wide as the font's widest capital or digit (digit, for a number); empty
// without a picture.
QString widestValue(const std::string& picture, const QFontMetrics& fm) {
  // A picture that yields no characters gives an empty string, so the column then has no value
  // width.
  const int chars = pictureChars(picture);
  if (chars <= 0) return {};
  // The kind letter follows the leading '@' signs, so "@n7,3" is a number and is measured in
  // digits only.
  const std::size_t kind = picture.find_first_not_of('@');
  const bool number = kind != std::string::npos && (picture[kind] == 'n' || picture[kind] == 'N');
  const QString candidates =
      number ? QStringLiteral("0123456789") : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ\u00C6\u00D8\u00C50123456789");
  // Ties keep the earlier candidate; the loop only replaces on a strictly wider advance.
  QChar widest = candidates.front();
  for (const QChar c : candidates)
    if (fm.horizontalAdvance(c) > fm.horizontalAdvance(widest)) widest = c;
  return QString(chars, widest);
}

}  // namespace

// The constructor builds the layout, headings and column widths, the optional frozen columns, the
// exact height for a row count, and the signal hooks that turn user actions into events.
PageList::PageList(const ControlDef& def, std::function<void(Event)> sink, QWidget* parent)
    : QWidget(parent),
      def_(def),
      emit_(std::move(sink)),
      tree_(new QTreeWidget(this)),
      bar_(new QScrollBar(Qt::Vertical, this)) {
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  lay->addWidget(tree_);
  lay->addWidget(bar_);
  bar_->setFocusPolicy(Qt::NoFocus);  // the list's keys reach it through the rows
  tree_->setRootIsDecorated(false);
  // Uniform heights only for one-line rows; rows of several lines may differ in height.
  tree_->setUniformRowHeights(def.rowLines <= 1);
  // Stops the tree from scrolling itself when a drag or selection nears an edge.
  tree_->setAutoScroll(false);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  // The tree's own bar never shows; bar_ is the one the user sees and the procedure drives.
  tree_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tree_->setHorizontalScrollBarPolicy(def.hscroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  tree_->setAllColumnsShowFocus(true);
  if (def.fixedFont) tree_->setFont(QFont(QStringLiteral("Monospace")));
  const DialogUnits du(tree_->font());
  // With no columns defined, one default column is used, so the tree always has at least one.
  const std::vector<ColumnDef> cols = def.columns.empty() ? std::vector<ColumnDef>{ColumnDef{}} : def.columns;
  tree_->setColumnCount(static_cast<int>(cols.size()));
  QStringList heads;
  bool anyHeading = false;
  // Column groups: the group's caption above the heading of the column that starts it.
  const bool groups = std::any_of(cols.begin(), cols.end(), [](const ColumnDef& c) { return !c.group.empty(); });
  for (const ColumnDef& c : cols) {
    QString head = QString::fromUtf8(c.heading.c_str());
    // Once any column has a group, every heading gets a first line (empty for columns without a
    // group), so all headings have the same number of lines.
    if (groups) head = QString::fromUtf8(c.group.c_str()) + QLatin1Char('\n') + head;
    heads << head;
    anyHeading = anyHeading || !c.heading.empty();
  }
  tree_->setHeaderLabels(heads);
  // The header shows only when some heading has text; group captions alone do not show it.
  tree_->setHeaderHidden(!anyHeading);
  for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
    const ColumnDef& col = cols[static_cast<std::size_t>(i)];
    tree_->headerItem()->setTextAlignment(i, alignment(col.headingAlign));
    // Parented to the tree, so the delegate is deleted with it.
    if (col.greyFromLine > 0) tree_->setItemDelegateForColumn(i, new GreyLinesDelegate(col.greyFromLine, tree_));
  }
  {
    // A column is at least as wide as its heading (with the caption of the group it starts) and
    // as the widest value its picture lets it hold, measured as the view draws them, so
    // neither is cut whatever the definition's width in characters.
    auto* probe = new QTreeWidgetItem(tree_);
    // The probe row holds each column's widest value so that sizeHintForColumn measures it as
    // drawn.
    for (int i = 0; i < static_cast<int>(cols.size()); ++i)
      probe->setText(i, widestValue(cols[static_cast<std::size_t>(i)].picture, tree_->fontMetrics()));
    for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
      const ColumnDef& col = cols[static_cast<std::size_t>(i)];
      const int heading = anyHeading ? tree_->header()->sectionSizeHint(i) : 0;
      const int value = col.picture.empty() ? 0 : static_cast<QAbstractItemView*>(tree_)->sizeHintForColumn(i);
      // Takes the largest of three widths: the defined width in characters plus 8 pixels, the
      // heading's hint and the value's hint. A heading wider than the defined width therefore
      // widens the column.
      tree_->setColumnWidth(i, std::max({du.chars(col.width) + 8, heading, value}));
    }
    // Removed at once, so the probe never shows as a row.
    delete probe;
  }
  int fixed = 0;
  while (fixed < static_cast<int>(cols.size()) && cols[static_cast<std::size_t>(fixed)].fixed) ++fixed;
  // Frozen columns only make sense when the list scrolls sideways and at least one column still
  // scrolls.
  if (def.hscroll && fixed > 0 && fixed < static_cast<int>(cols.size())) makeFrozen(fixed);
  // The bar's 0..100 is a thumb position the procedure sets, not a row count.
  bar_->setRange(0, 100);
  bar_->setPageStep(10);
  bar_->setVisible(def.vscroll);
  // Keys are read on the tree, mouse presses on its viewport and the wheel on all three widgets.
  tree_->installEventFilter(this);
  tree_->viewport()->installEventFilter(this);
  bar_->installEventFilter(this);
  // Giving the PageList focus gives it to the tree, where the key filter runs.
  setFocusProxy(tree_);

  if (def.items > 0) {
    // Exactly `items` rows fit, so a click on the last row never scrolls the view: a row's
    // height as the tree draws one with the list's lines.
    auto* probe = new QTreeWidgetItem(tree_);
    // A capital and a descender per line, so the measured row holds the full height of each line.
    QString lines = QStringLiteral("Xg");
    for (int i = 1; i < def.rowLines; ++i) lines += QStringLiteral("\nXg");
    for (int i = 0; i < tree_->columnCount(); ++i) probe->setText(i, lines);
    int rowH = tree_->sizeHintForRow(0);
    delete probe;
    // Estimate when the tree gives no hint, e.g. font height 13: max(17, 18) = 18, times 2 lines =
    // 36.
    if (rowH <= 0) rowH = std::max(tree_->fontMetrics().height() + 4, 18) * std::max(1, def.rowLines);
    rowHeight_ = rowH;
    const int head = anyHeading ? tree_->header()->sizeHint().height() : 0;
    // Rows, header, both frame edges and 2 more pixels, e.g. 8 rows of 20, header 24, frame 1: 160
    // + 24 + 2 + 2 = 188.
    tree_->setFixedHeight(rowH * def.items + head + 2 * tree_->frameWidth() + 2);
    // Kept for growFromItems and sizeHint, which both start from this exact-count height.
    countHeight_ = tree_->height();
  }

  // The page is all there is: whatever tries to scroll the view (a click on a half-shown
  // row, a drag) is undone at once.
  QObject::connect(tree_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    // The reset itself emits valueChanged with 0, which this handler ignores, so it does not loop.
    if (v != 0) tree_->verticalScrollBar()->setValue(0);
  });
  QObject::connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem*) {
    // Changes made by code, and losing the current item, send nothing.
    if (programmatic_ || !now) return;
    // Reported with the left mouse key as its key.
    send(EventKind::NewSelection, Key::MouseLeft);
  });
  QObject::connect(bar_, &QScrollBar::actionTriggered, this, [this](int action) {
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: send(EventKind::ScrollDown); break;
      case QAbstractSlider::SliderSingleStepSub: send(EventKind::ScrollUp); break;
      case QAbstractSlider::SliderPageStepAdd: send(EventKind::PageDown); break;
      case QAbstractSlider::SliderPageStepSub: send(EventKind::PageUp); break;
      case QAbstractSlider::SliderToMinimum: send(EventKind::ScrollTop); break;
      case QAbstractSlider::SliderToMaximum: send(EventKind::ScrollBottom); break;
      // Other actions, such as moving the slider during a drag, send nothing here; a drag is
      // reported once, on release.
      default: return;
    }
    // The bar does not move by itself: the procedure sets the thumb with its new page.
    const int keep = bar_->value();
    QMetaObject::invokeMethod(
        bar_,
        [this, keep] {
          programmatic_ = true;
          bar_->setValue(keep);
          programmatic_ = false;
        },
        Qt::QueuedConnection);
  });
  QObject::connect(bar_, &QScrollBar::sliderReleased, this,
                   [this] { send(EventKind::ScrollDrag, 0, bar_->sliderPosition()); });
}

// Every event leaves through the sink given to the constructor.
void PageList::send(EventKind kind, int key, int number, std::string character) {
  Event ev;
  ev.kind = kind;
  ev.key = key;
  ev.number = number;
  ev.character = std::move(character);
  emit_(std::move(ev));
}

void PageList::setRows(const std::vector<ListRow>& rows) {
  // Raised across the rebuild so clearing and refilling the tree send no selection events.
  programmatic_ = true;
  // Kept as a 1-based row, e.g. row 5 with 3 new rows becomes row 3; 0 stays none.
  const int keep = selected();
  tree_->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(rows.size()));
  const int cols = tree_->columnCount();
  for (const ListRow& r : rows) {
    auto* it = new QTreeWidgetItem;
    // Cells past the column count are dropped; missing cells stay blank.
    for (int c = 0; c < cols && c < static_cast<int>(r.cells.size()); ++c) {
      it->setText(c, QString::fromUtf8(r.cells[static_cast<std::size_t>(c)].c_str()));
      // Only defined columns have an alignment; the default column stays left-aligned.
      if (c < static_cast<int>(def_.columns.size()))
        it->setTextAlignment(c, alignment(def_.columns[static_cast<std::size_t>(c)].align));
      if (r.grey) it->setForeground(c, QBrush(Qt::gray));
    }
    items.append(it);
  }
  tree_->addTopLevelItems(items);
  tree_->scrollToTop();
  programmatic_ = false;
  // setSelected raises programmatic_ itself, so this call does not report a selection either.
  setSelected(std::min(keep, rowCount()));
}

int PageList::rowCount() const { return tree_->topLevelItemCount(); }

int PageList::selected() const {
  QTreeWidgetItem* cur = tree_->currentItem();
  // indexOfTopLevelItem is 0-based, hence the +1; no current item gives 0.
  return cur ? tree_->indexOfTopLevelItem(cur) + 1 : 0;
}

void PageList::setSelected(int row) {
  programmatic_ = true;
  // Any row outside 1..rowCount, 0 included, clears the current item and the selection.
  if (row >= 1 && row <= rowCount()) {
    tree_->setCurrentItem(tree_->topLevelItem(row - 1));
  } else {
    tree_->setCurrentItem(nullptr);
    tree_->clearSelection();
  }
  // Selecting may have scrolled the view to the row; the page always stays at its top.
  tree_->scrollToTop();
  programmatic_ = false;
}

void PageList::growFromItems() {
  // Only lists with a row count switch, and only once.
  if (def_.items <= 0 || grows_) return;
  grows_ = true;
  // Down to one row, so a window tiled small scrolls none of its controls.
  tree_->setMinimumHeight(countHeight_ - (def_.items - 1) * rowHeight_);
  tree_->setMaximumHeight(QWIDGETSIZE_MAX);
  // Expanding lets the layout hand the list its window's spare height.
  setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

QSize PageList::sizeHint() const {
  QSize hint = QWidget::sizeHint();
  // The window opens with the definition's rows; its spare height is given to the list after.
  if (grows_) hint.setHeight(countHeight_);
  return hint;
}

int PageList::items() const {
  // Only whole rows count, so a click on the last row shown never scrolls the view.
  if (grows_) return std::max(1, tree_->viewport()->height() / std::max(1, rowHeight_));
  if (def_.items > 0) return def_.items;
  // Same estimate as the constructor's fallback, used for lists without a row count.
  int rowH = std::max(tree_->fontMetrics().height() + 4, 18) * std::max(1, def_.rowLines);
  // Once a row is shown, rows as drawn (a fixed-pitch font draws lower rows than the estimate).
  if (tree_->topLevelItemCount() > 0) {
    const int drawn = tree_->visualItemRect(tree_->topLevelItem(0)).height();
    // The drawn height replaces the estimate only when the tree reports one.
    if (drawn > 0) rowH = drawn;
  }
  return std::max(1, tree_->viewport()->height() / rowH);
}

void PageList::setScrollBar(bool on) { bar_->setVisible(on); }
// isHidden reports the setting itself, even before the window is shown, where visibility would
// read false.
bool PageList::scrollBar() const { return !bar_->isHidden(); }

void PageList::setThumb(int pos) {
  programmatic_ = true;
  // Clamped to the bar's 0..100 and marked as done by code.
  bar_->setValue(std::clamp(pos, 0, 100));
  programmatic_ = false;
}

int PageList::thumb() const { return bar_->value(); }

int PageList::rowAt(QPoint p) const {
  QTreeWidgetItem* it = tree_->itemAt(p);
  return it ? tree_->indexOfTopLevelItem(it) + 1 : 0;
}

bool PageList::handleKey(int code, const std::string& character) {
  // Alert keys are checked first, so the procedure can claim even arrow or page keys; alertKeys_
  // may be null.
  const bool alert = alertKeys_ && alertKeys_->count(code);
  if (alert) {
    send(EventKind::AlertKey, code, 0, character);
    return true;
  }
  switch (code) {
    case Key::Up: send(EventKind::ScrollUp, code); return true;
    case Key::Down: send(EventKind::ScrollDown, code); return true;
    case Key::PgUp: send(EventKind::PageUp, code); return true;
    case Key::PgDn: send(EventKind::PageDown, code); return true;
    case Key::Home:
    case Key::Ctrl | Key::Home:
    // Home, Ctrl+Home and Ctrl+PgUp all go to the top; the End keys below mirror them for the
    // bottom.
    case Key::Ctrl | Key::PgUp: send(EventKind::ScrollTop, code); return true;
    case Key::End:
    case Key::Ctrl | Key::End:
    case Key::Ctrl | Key::PgDn: send(EventKind::ScrollBottom, code); return true;
    default: break;
  }
  // Any other key that types a character goes to the procedure, so the tree's own type-ahead
  // search never moves the row.
  if (!character.empty()) {
    send(EventKind::AlertKey, code, 0, character);
    return true;
  }
  // false lets the tree handle the key itself.
  return false;
}

void PageList::makeFrozen(int columns) {
  frozenColumns_ = columns;
  frozen_ = new QTreeView(tree_);
  // Sharing the model and selection model makes the overlay show the same rows and highlight as
  // the tree.
  frozen_->setModel(tree_->model());
  frozen_->setSelectionModel(tree_->selectionModel());
  frozen_->setFont(tree_->font());
  frozen_->setRootIsDecorated(false);
  frozen_->setUniformRowHeights(tree_->uniformRowHeights());
  frozen_->setAllColumnsShowFocus(true);
  frozen_->setAutoScroll(false);
  frozen_->setFrameShape(QFrame::NoFrame);
  frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozen_->setHeaderHidden(tree_->isHeaderHidden());
  // Only drawn: clicks, the wheel and keys reach the tree below, which knows the rows.
  frozen_->setFocusPolicy(Qt::NoFocus);
  frozen_->setAttribute(Qt::WA_TransparentForMouseEvents);
  for (int c = 0; c < tree_->columnCount(); ++c) {
    // Only the leading columns show, at the tree's widths.
    frozen_->setColumnHidden(c, c >= columns);
    frozen_->setColumnWidth(c, tree_->columnWidth(c));
  }
  // Keeps the overlay's widths and size in step when the user resizes a heading.
  QObject::connect(tree_->header(), &QHeaderView::sectionResized, frozen_, [this](int c, int, int width) {
    frozen_->setColumnWidth(c, width);
    placeFrozen();
  });
  QObject::connect(tree_->header(), &QHeaderView::geometriesChanged, frozen_, [this] { placeFrozen(); });
  placeFrozen();
}

void PageList::placeFrozen() {
  if (!frozen_) return;
  int width = 0;
  for (int c = 0; c < frozenColumns_; ++c) width += tree_->columnWidth(c);
  const QRect view = tree_->viewport()->geometry();
  // Starts at the header when it shows, so the frozen headings cover the tree's too.
  const int top = tree_->isHeaderHidden() ? view.top() : tree_->header()->geometry().top();
  // Width capped at the viewport's, height down to its bottom edge.
  frozen_->setGeometry(view.left(), top, std::min(width, view.width()), view.bottom() - top + 1);
  // Raised so it stays drawn above the scrolling viewport.
  frozen_->raise();
}

bool PageList::eventFilter(QObject* watched, QEvent* event) {
  // A viewport resize moves and sizes the overlay again, before the event is handled below.
  if (event->type() == QEvent::Resize && watched == tree_->viewport()) placeFrozen();
  switch (event->type()) {
    case QEvent::KeyPress: {
      if (watched != tree_) break;
      auto* ke = static_cast<QKeyEvent*>(event);
      std::string ch;
      const int code = keyCode(*ke, &ch);
      // Tab, Shift+Tab and unrecognised keys (code 0) pass on, so focus can still move.
      if (code == Key::Tab || code == (Key::Shift | Key::Tab) || code == 0) break;
      // Keys the tree would use to move or scroll never reach it.
      if (handleKey(code, ch)) return true;
      // Compared on the low byte of the code only.
      const int base = code & 0xFF;
      // Left, Right and Space are swallowed unless the list scrolls sideways, where the tree uses
      // them.
      if (base == Key::Left || base == Key::Right || base == Key::Space) return !def_.hscroll;
      break;
    }
    case QEvent::Wheel: {
      auto* we = static_cast<QWheelEvent*>(event);
      // One notch is 120 units; smaller deltas add up, e.g. 40, 40, 40 gives one ScrollUp on the
      // third, and any remainder carries over.
      wheelRest_ += we->angleDelta().y();
      while (wheelRest_ >= 120) {
        wheelRest_ -= 120;
        send(EventKind::ScrollUp);
      }
      while (wheelRest_ <= -120) {
        wheelRest_ += 120;
        send(EventKind::ScrollDown);
      }
      // Always consumed, so neither the tree nor the bar scrolls from the wheel.
      return true;
    }
    case QEvent::MouseButtonPress: {
      if (watched != tree_->viewport()) break;
      auto* me = static_cast<QMouseEvent*>(event);
      // Recorded on every press; 0 when the press hits no row.
      mouseRow_ = rowAt(me->position().toPoint());
      // Right presses never reach the tree, so they never change the row; an alert goes only when
      // that key is registered.
      if (me->button() == Qt::RightButton) {
        if (alertKeys_ && alertKeys_->count(Key::MouseRight)) send(EventKind::AlertKey, Key::MouseRight);
        return true;
      }
      // A left press goes on to the tree, whose change of current item sends NewSelection.
      break;
    }
    case QEvent::MouseButtonDblClick: {
      if (watched != tree_->viewport()) break;
      auto* me = static_cast<QMouseEvent*>(event);
      mouseRow_ = rowAt(me->position().toPoint());
      // Without a registered double-click key the tree gets the event as usual.
      if (me->button() == Qt::LeftButton && alertKeys_ && alertKeys_->count(Key::MouseLeft2)) {
        send(EventKind::AlertKey, Key::MouseLeft2);
        return true;
      }
      break;
    }
    // Context menu events are swallowed everywhere the filter is installed.
    case QEvent::ContextMenu: return true;
    default: break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace ui::qt
