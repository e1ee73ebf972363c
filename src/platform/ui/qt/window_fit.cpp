#include "platform/ui/qt/window_fit.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace ui::qt {

namespace {

// Resizes `w` to `size`; a window of fixed size gets that as its new fixed size.
void resizeTo(QWidget* w, QSize size) {
  if (size == w->size()) return;
  if (w->minimumSize() == w->maximumSize()) {
    w->setFixedSize(size);
  } else {
    w->setMinimumSize(w->minimumSize().boundedTo(size));
    w->resize(size);
  }
}

// The top left that keeps a rectangle of `size` at `at` inside `room`, as far as it can.
QPoint inside(QPoint at, QSize size, const QRect& room) {
  const int x = std::max(room.left(), std::min(at.x(), room.left() + room.width() - size.width()));
  const int y = std::max(room.top(), std::min(at.y(), room.top() + room.height() - size.height()));
  return {x, y};
}

}  // namespace

int titleRoom(const QWidget& window, const QString& title) {
  QFont bold = window.font();
  bold.setBold(true);
  const int bar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
  // The icon and three buttons are each about as wide as the bar is high; the rest is margin.
  return QFontMetrics(bold).horizontalAdvance(title) + 5 * std::max(bar, 16);
}

FitScroll::FitScroll(QWidget* inner) {
  setWidget(inner);
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  // A stop of the Tab key that shows nothing: the controls inside take the focus, not the area.
  setFocusPolicy(Qt::NoFocus);
}

QSize FitScroll::sizeHint() const {
  const QWidget* w = widget();
  if (!w) return QScrollArea::sizeHint();
  const QSize inner = w->sizeHint().expandedTo(w->minimumSizeHint()).expandedTo(w->minimumSize());
  const int f = 2 * frameWidth();
  return inner + QSize(f, f);
}

QSize FitScroll::minimumSizeHint() const {
  // Room for the scroll bars and a little of the controls.
  const int bar = verticalScrollBar()->sizeHint().width();
  return {4 * bar, 3 * bar};
}

void fitToScreen(QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  // The window manager's frame, as far as it is known (0 before the first show).
  const QSize frame = window->frameGeometry().size() - window->geometry().size();
  resizeTo(window, window->size().boundedTo(room.size() - frame));
  const QSize outer = window->size() + frame;
  const QPoint to = inside(window->frameGeometry().topLeft(), outer, room);
  if (to != window->frameGeometry().topLeft()) window->move(to);
}

void fitToArea(QMdiSubWindow* sub) {
  QMdiArea* area = sub->mdiArea();
  if (!area || sub->isMaximized() || sub->isMinimized()) return;
  const QRect room = area->viewport()->rect();
  if (room.isEmpty()) return;
  resizeTo(sub, sub->size().boundedTo(room.size()));
  const QPoint to = inside(sub->pos(), sub->size(), room);
  if (to != sub->pos()) sub->move(to);
}

void tileToFit(QMdiArea* area) {
  QList<QMdiSubWindow*> subs;
  for (QMdiSubWindow* sub : area->subWindowList())
    if (sub->isVisible() && !sub->isMinimized()) subs.append(sub);
  if (subs.isEmpty()) return;
  const QRect room = area->viewport()->rect();
  const int n = static_cast<int>(subs.size());
  int columns = 1;
  while (columns * columns < n) ++columns;
  const auto fits = [&](int cols) {
    return std::all_of(subs.begin(), subs.end(), [&](QMdiSubWindow* s) {
      const QSize least = s->minimumSize() == s->maximumSize() ? s->size() : s->sizeHint();
      return least.width() <= room.width() / cols;
    });
  };
  while (columns > 1 && !fits(columns)) --columns;
  const int rows = (n + columns - 1) / columns;
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* sub = subs[i];
    if (sub->isMaximized()) sub->showNormal();
    const int row = i / columns;
    // The last row's windows share its whole width.
    const int inRow = row == rows - 1 ? n - row * columns : columns;
    const int col = i % columns;
    const QRect cell(room.left() + room.width() * col / inRow, room.top() + room.height() * row / rows,
                     room.width() / inRow, room.height() / rows);
    if (sub->minimumSize() == sub->maximumSize()) {
      sub->move(cell.topLeft());  // a window of fixed size keeps it
    } else {
      sub->setGeometry(cell);
    }
  }
}

void cascadeToFit(QMdiArea* area) {
  QMdiSubWindow* active = area->activeSubWindow();
  QList<QMdiSubWindow*> subs;
  for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder))
    if (sub->isVisible() && !sub->isMinimized() && sub != active) subs.append(sub);
  if (active && active->isVisible() && !active->isMinimized()) subs.append(active);
  if (subs.isEmpty()) return;
  const QRect room = area->viewport()->rect();
  QStyleOptionTitleBar bar;
  bar.initFrom(subs.front());
  // One whole title bar and its frame edge: the next window starts below the bar it covers.
  const int step = subs.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, subs.front()) +
                   subs.front()->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, subs.front()) + 1;
  // Rows of title bars start again at the top, further right, when the area has no more height.
  const int perColumn = std::max(1, (room.height() / 2) / step);
  for (int i = 0; i < static_cast<int>(subs.size()); ++i) {
    QMdiSubWindow* sub = subs[i];
    if (sub->isMaximized()) sub->showNormal();
    const QPoint at(room.left() + i * step + (i / perColumn) * step, room.top() + (i % perColumn) * step);
    if (sub->minimumSize() == sub->maximumSize()) {
      sub->move(at);
    } else {
      const QSize wanted = sub->size().boundedTo(QSize(room.right() - at.x(), room.bottom() - at.y()));
      sub->setGeometry(QRect(at, wanted.expandedTo(sub->minimumSize())));
    }
    sub->raise();
  }
  area->setActiveSubWindow(subs.back());
}

}  // namespace ui::qt
