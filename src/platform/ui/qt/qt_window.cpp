// One open window of the Qt backend: the shell, its events and keys, and the properties every
// control shares; each kind's own part is its adapter (qt_control.h), menus and toolbar are in
// qt_menus.cpp, placement and size in qt_placement.cpp.
#include "platform/ui/qt/qt_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <algorithm>

#include "platform/ui/api/alert_keys.h"
#include "platform/ui/api/backend.h"
#include "platform/ui/api/dialogs.h"
#include "platform/ui/qt/dialog_units.h"
#include "platform/ui/qt/icons.h"
#include "platform/ui/qt/key_codes.h"
#include "platform/ui/qt/page_list.h"
#include "platform/ui/qt/qt_menus.h"
#include "platform/ui/qt/qt_placement.h"
#include "platform/ui/qt/qt_text.h"
#include "platform/ui/qt/status_zone.h"
#include "platform/ui/qt/window_fit.h"

namespace ui::qt {
namespace {

// One colour is set for the label, text and button-text roles. A negative rgb restores the
// application's window-text colour. Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to
// 7, so 0x336699 gives (51, 102, 153).
void setColor(QWidget* w, long long rgb) {
  QPalette p = w->palette();
  const QColor c = rgb < 0 ? QApplication::palette().color(QPalette::WindowText)
                           : QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                                    static_cast<int>(rgb & 0xFF));
  p.setColor(QPalette::WindowText, c);
  p.setColor(QPalette::Text, c);
  p.setColor(QPalette::ButtonText, c);
  w->setPalette(p);
}

// Any other name, the empty one included, gives the arrow.
Qt::CursorShape cursorShape(const std::string& name) {
  return name == "hand"    ? Qt::PointingHandCursor
         : name == "wait"  ? Qt::WaitCursor
         : name == "zoom"  ? Qt::CrossCursor
         : name == "ibeam" ? Qt::IBeamCursor
                           : Qt::ArrowCursor;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
Shell::Shell(QtWindow& owner) : owner_(owner) {}

void Shell::closeEvent(QCloseEvent* e) {
  // allowClose is set by the destructor, so deleting the shell is not turned into a close request.
  if (allowClose) {
    e->accept();
    return;
  }
  // The procedure decides: the close box only asks.
  e->ignore();
  owner_.closeRequested();
}

void Shell::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  owner_.resized();
}

// A tip the window shows in its own zones or in its frame's is consumed here. Otherwise
// QMainWindow handles it as usual.
bool Shell::event(QEvent* e) {
  if (e->type() == QEvent::StatusTip && owner_.statusTip(static_cast<QStatusTipEvent*>(e)->tip())) return true;
  return QMainWindow::event(e);
}

void Shell::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  // A shell inside an MDI sub-window is not a window, so only top-level shells report activation
  // here.
  if (e->type() == QEvent::ActivationChange && isWindow()) owner_.activated(isActiveWindow());
}

// Installed on the shell and on every control's widget, so keys, wheel turns, resizes and focus
// changes of all of them pass through here.
bool Shell::eventFilter(QObject* watched, QEvent* event) {
  // A key that the window's mnemonic handling takes is accepted here, which keeps Qt from firing a
  // shortcut for it.
  if (event->type() == QEvent::ShortcutOverride && owner_.mnemonic(static_cast<QKeyEvent*>(event))) {
    event->accept();
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    // Widgets without the id property, such as the shell itself, pass 0, which keyFilter treats as
    // the window.
    const QVariant id = watched->property(kIdProp);
    if (owner_.keyFilter(watched, static_cast<QKeyEvent*>(event), id.isValid() ? id.toInt() : 0)) return true;
  }
  // Only widgets carrying a control id are checked, and wheelOutside also requires the id to name
  // that very widget.
  if (event->type() == QEvent::Wheel && watched->isWidgetType() && watched->property(kIdProp).isValid() &&
      owner_.wheelOutside(static_cast<QWidget*>(watched), static_cast<QWheelEvent*>(event)))
    return true;
  // A list shown or grown later than its window (on a tab chosen after the window opened) holds
  // another count of rows: its procedure hears of it, so the page it fills is full.
  if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
    if (auto* list = dynamic_cast<PageList*>(watched); list && list->followsHeight()) owner_.resized();
  if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && watched->isWidgetType()) {
    // A control's status text shows while it has the focus, not only under the mouse.
    auto* w = static_cast<QWidget*>(watched);
    if (!w->statusTip().isEmpty()) {
      QStatusTipEvent tip(event->type() == QEvent::FocusIn ? w->statusTip() : QString());
      QApplication::sendEvent(w, &tip);
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
QtWindow::QtWindow(int id, int thread, const WindowDef& def, QMdiArea* mdiArea)
    : id_(id), thread_(thread), def_(def), parentArea_(def.kind == WindowKind::MdiChild ? mdiArea : nullptr) {
  // build ends in sizeWindow, which for an MDI child also creates sub_, so the sub-window exists
  // once construction ends.
  build();
}

// With a sub-window, it is taken out of its area and deleted, and the shell goes with it as the
// sub-window's widget. Otherwise the shell is deleted directly.
QtWindow::~QtWindow() {
  if (shell_) shell_->allowClose = true;
  if (sub_) {
    if (parentArea_) parentArea_->removeSubWindow(sub_);
    delete sub_.data();
  } else {
    delete shell_;
  }
}

// This is the widget that moves and resizes on screen: the MDI sub-window when there is one, else
// the shell.
QWidget* QtWindow::outer() const { return sub_ ? static_cast<QWidget*>(sub_.data()) : shell_; }

void QtWindow::send(Event ev) { deliver(id_, std::move(ev)); }

void QtWindow::sendControl(int control, EventKind kind, int key) {
  Event ev;
  ev.kind = kind;
  ev.control = control;
  ev.key = key;
  send(std::move(ev));
}

bool QtWindow::statusTip(const QString& tip) {
  if (!zones_.empty()) {
    zones_.front()->showTip(tip);
    return true;
  }
  // A window without a status bar of its own: its texts show in the frame's.
  QWidget* frame = statusFrame();
  // A shell inside a sub-window, a missing frame, or being the frame itself returns false, so Qt
  // handles the tip normally.
  if (!shell_->isWindow() || !frame || frame == shell_) return false;
  QStatusTipEvent copy(tip);
  QApplication::sendEvent(frame, &copy);
  return true;
}

void QtWindow::closeRequested() {
  if (!usable_) return;  // a box or nested window of this thread is answering first
  sendControl(0, EventKind::CloseWindow);
}

void QtWindow::resized() {
  // The single-shot timer restarts on every resize, so a drag sends one Sized event 150 ms after
  // its last change. Nothing is sent before the window has been shown.
  if (opened_ && sizeTimer_) sizeTimer_->start();
}

void QtWindow::activated(bool on) {
  // A repeated change in the same direction is dropped, so the procedure hears each gain and each
  // loss once.
  if (on == active_ || !opened_) return;
  active_ = on;
  sendControl(0, on ? EventKind::GainFocus : EventKind::LoseFocus);
}

void QtWindow::build() {
  shell_ = new Shell(*this);
  shell_->setAttribute(Qt::WA_DeleteOnClose, false);
  shell_->setWindowTitle(toQ(def_.title));
  if (!def_.icon.empty()) shell_->setWindowIcon(iconFor(def_.icon));
  // Parented to the shell, so it is deleted with it.
  sizeTimer_ = new QTimer(shell_);
  sizeTimer_->setSingleShot(true);
  sizeTimer_->setInterval(150);
  QObject::connect(sizeTimer_, &QTimer::timeout, shell_, [this] { sendControl(0, EventKind::Sized); });

  buildMenuBar();
  buildToolbar();
  if (!def_.statusZones.empty()) {
    const DialogUnits du(shell_->font());
    // A zone with a positive width gets that many dialog units as its minimum and no stretch.
    // Zones of zero or negative width share the spare width, with a stretch of 1 each.
    for (std::size_t i = 0; i < def_.statusZones.size(); ++i) {
      auto* l = new StatusZone;
      const int w = def_.statusZones[i];
      if (w > 0) l->setMinimumWidth(du.x(w));
      shell_->statusBar()->addPermanentWidget(l, w <= 0 ? 1 : 0);
      zones_.push_back(l);
    }
  }

  if (def_.kind == WindowKind::MdiFrame) {
    area_ = new QMdiArea;
    // The frame becomes the status frame that windows without zones forward their tips to (see
    // statusTip).
    setStatusFrame(shell_);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    shell_->setCentralWidget(area_);
  } else {
    buildContent();
  }
  // Keys of the window itself (alert keys on control 0, F1) while no control has the focus.
  shell_->installEventFilter(shell_);

  // Sizing comes last because its size hints need the menu bar, toolbar, status zones and controls
  // in place. For an MDI child it also creates the sub-window.
  sizeWindow();
}

void QtWindow::createControl(const ControlDef& given) {
  if (!content_) return;
  ControlDef d = given;
  // A control without a parent may still belong to a group found by buildContent (groupOf_),
  // looked up by its equate.
  if (d.parent.empty()) {
    const auto member = groupOf_.find(d.equate);
    if (member != groupOf_.end()) d.parent = member->second;
  }
  QtControl c;
  c.def = d;
  c.adapter = adapterFor(d.kind, *this, d.id);
  // The widget is made inside its container: the group, option, panel or tab named by d.parent,
  // else the content. place then positions it.
  c.widget = c.adapter->make(d, containerFor(d));
  c.widget->setProperty(kIdProp, d.id);
  c.widget->setObjectName(toQ(d.equate));
  if (!d.tip.empty()) c.widget->setToolTip(toQ(d.tip));
  if (!d.status.empty()) c.widget->setStatusTip(toQ(d.status));
  c.widget->installEventFilter(shell_);
  if (d.color >= 0) setColor(c.widget, d.color);
  c.color = d.color;
  // Alert keys set before the control was made stay.
  QtControl& stored = controls_[d.id];
  std::set<int> keys = std::move(stored.alertKeys);
  stored = std::move(c);
  stored.alertKeys = std::move(keys);
  // The list keeps a pointer into this map entry, so the entry must stay where it is while the
  // list lives.
  if (auto* list = dynamic_cast<PageList*>(stored.widget)) list->setAlertKeys(&stored.alertKeys);
  place(stored);
  if (d.disabled) stored.widget->setEnabled(false);
  if (d.hidden) stored.widget->setVisible(false);
  // A control made after the window opened is shown explicitly, because a child added to a visible
  // parent stays hidden until shown.
  if (opened_ && !d.hidden) stored.widget->show();
}

void QtWindow::destroyControl(int control) {
  auto it = controls_.find(control);
  // Unknown ids and menu entries are ignored.
  if (it == controls_.end() || it->second.menu) return;
  QWidget* w = it->second.widget;
  const bool hadFocus = w && (w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()));
  // Gone first, adapter and all: hiding the widget moves the focus, and its leaving is no event.
  controls_.erase(it);
  if (w) {
    // A container's own grid is dropped with it, so placement and growDownwards no longer find it.
    grids_.erase(w);
    // Left to Qt the focus goes to the next widget in the chain, one the procedure may be about
    // to destroy too, or a scroll area that eats the keys: it goes to a control that stays.
    if (hadFocus) focusFirstControl();
    w->hide();
    w->deleteLater();
  }
}

void QtWindow::focusFirstControl() {
  // The first control in the map's order that is enabled, not hidden, focusable, and neither a
  // prompt nor a text gets the focus. If none qualifies, the focus stays where it is.
  for (auto& [cid, c] : controls_) {
    if (c.menu || !c.widget || !c.widget->isEnabled() || c.widget->isHidden() || c.widget->focusPolicy() == Qt::NoFocus)
      continue;
    if (c.def.kind == ControlKind::Prompt || c.def.kind == ControlKind::Text) continue;
    c.widget->setFocus(Qt::OtherFocusReason);
    return;
  }
}

void QtWindow::show() {
  // The order matters. growToContent measures the shown scroll viewport, fitToRoom then trims the
  // window to the screen or area, and opened_ is set after both, so their resizes start no Sized
  // event.
  outer()->show();
  growToContent();
  fitToRoom();
  if (sub_)
    parentArea_->setActiveSubWindow(sub_);
  else
    activate();
  opened_ = true;
  sendControl(0, EventKind::OpenWindow);
  // A list box whose height the layout decides holds the rows of the shown window: its
  // procedure hears of the size once the window has its own.
  for (auto& [cid, c] : controls_)
    if (auto* list = dynamic_cast<PageList*>(c.widget); list && list->followsHeight()) {
      resized();
      break;
    }
  focusFirstControl();
  // A sub-window counts as active once it is the area's active one. A top-level shell counts only
  // if it is already active; otherwise changeEvent reports it later.
  if (sub_ || shell_->isActiveWindow()) activated(true);
}

void QtWindow::activate() {
  QWidget* top = outer()->window();
  top->raise();
  top->activateWindow();
  if (sub_ && parentArea_) parentArea_->setActiveSubWindow(sub_);
}

void QtWindow::setUsable(bool on) {
  usable_ = on;
  if (def_.kind == WindowKind::MdiFrame) {
    // The frame's children belong to other threads: only the frame's own menu and tools wait.
    if (shell_->menuWidget()) shell_->menuWidget()->setEnabled(on);
    for (QToolBar* t : shell_->findChildren<QToolBar*>()) t->setEnabled(on);
  } else {
    // Disabling takes the focus from the control that had it; it gets it back afterwards, so
    // keys reach it again after a box or pop-up menu.
    if (!on && shell_->focusWidget()) focusBefore_ = shell_->focusWidget();
    shell_->centralWidget()->setEnabled(on);
    if (shell_->menuWidget()) shell_->menuWidget()->setEnabled(on);
    for (QToolBar* t : shell_->findChildren<QToolBar*>()) t->setEnabled(on);
    if (on && focusBefore_) {
      // A control hidden or disabled meanwhile does not get the focus back, and the remembered
      // widget is dropped either way.
      if (focusBefore_->isEnabled() && focusBefore_->isVisible()) focusBefore_->setFocus(Qt::OtherFocusReason);
      focusBefore_.clear();
    }
  }
}

QtControl* QtWindow::find(int control) {
  auto it = controls_.find(control);
  return it == controls_.end() ? nullptr : &it->second;
}

QWidget* QtWindow::widget(int control) const {
  auto it = controls_.find(control);
  return it == controls_.end() ? nullptr : it->second.widget;
}

QAction* QtWindow::action(int control) const {
  auto it = controls_.find(control);
  return it == controls_.end() ? nullptr : it->second.action;
}

// Lookups by equate ignore case. This one skips menu entries and the action lookup takes only
// them. With equal equates, the first in the map's order wins.
QWidget* QtWindow::widget(const std::string& equate) const {
  for (const auto& [id, c] : controls_)
    if (!c.menu && QString::compare(toQ(c.def.equate), toQ(equate), Qt::CaseInsensitive) == 0) return c.widget;
  return nullptr;
}

QAction* QtWindow::action(const std::string& equate) const {
  for (const auto& [id, c] : controls_)
    if (c.menu && QString::compare(toQ(c.def.equate), toQ(equate), Qt::CaseInsensitive) == 0) return c.action;
  return nullptr;
}

// Positions and sizes arrive in dialog units, converted with the shell's font. They are applied to
// the outer widget, so an MDI child moves its sub-window.
void QtWindow::applyToWindow(const PropChange& ch) {
  switch (ch.prop) {
    case Prop::Text:
      shell_->setWindowTitle(toQ(ch.text));
      if (sub_) sub_->setWindowTitle(toQ(ch.text));
      break;
    case Prop::X:
    case Prop::Y: {
      const DialogUnits du(shell_->font());
      QPoint p = outer()->pos();
      if (ch.prop == Prop::X)
        p.setX(du.x(static_cast<int>(ch.number)));
      else
        p.setY(du.y(static_cast<int>(ch.number)));
      outer()->move(p);
      break;
    }
    case Prop::Width:
    case Prop::Height: {
      const DialogUnits du(shell_->font());
      QSize sz = outer()->size();
      if (ch.prop == Prop::Width)
        sz.setWidth(du.x(static_cast<int>(ch.number)));
      else
        sz.setHeight(du.y(static_cast<int>(ch.number)));
      outer()->resize(sz);
      break;
    }
    case Prop::Focus:
      if (QWidget* w = widget(static_cast<int>(ch.number))) w->setFocus(Qt::OtherFocusReason);
      break;
    case Prop::StatusText: {
      // Zones count from 1, and an index of 0 or less means the first. An index past the last
      // zone, or any index in a window without zones, becomes the status bar's message. With two
      // zones, index 0 sets zone 1 and index 3 shows a message.
      const int zone = std::max(1, ch.index);
      if (zone <= static_cast<int>(zones_.size()))
        zones_[static_cast<std::size_t>(zone - 1)]->setOwnText(toQ(ch.text));
      else
        shell_->statusBar()->showMessage(toQ(ch.text));
      break;
    }
    case Prop::AlertKey:
    case Prop::NoAlertKey: editAlertKeys(windowAlertKeys_, ch); break;
    default: break;
  }
}

bool QtWindow::resizing() const { return sizeTimer_ && sizeTimer_->isActive(); }

// Zone 1 reports its own text rather than a tip showing over it, while the other zones report what
// they show. Empty zones are left out, and keys start at 1.
std::map<int, std::string> QtWindow::statusTexts() const {
  std::map<int, std::string> out;
  for (std::size_t i = 0; i < zones_.size(); ++i) {
    const std::string t = toU8(i == 0 ? zones_[i]->ownText() : zones_[i]->text());
    if (!t.empty()) out[static_cast<int>(i) + 1] = t;
  }
  return out;
}

PropValue QtWindow::readWindow(Prop prop) {
  const DialogUnits du(shell_->font());
  switch (prop) {
    case Prop::Text: return {toU8(shell_->windowTitle()), 0};
    // Pixels become dialog units by the inverse of the scale: du.x(4) is the pixel width of 4
    // units, so x * 4 / du.x(4). With du.x(4) = 7, x = 140 gives 80. Vertical values use 8 units,
    // and max(1, …) keeps a zero scale from dividing.
    case Prop::X: return {{}, outer()->x() * 4 / std::max(1, du.x(4))};
    case Prop::Y: return {{}, outer()->y() * 8 / std::max(1, du.y(8))};
    case Prop::Width: return {{}, outer()->width() * 4 / std::max(1, du.x(4))};
    case Prop::Height: return {{}, outer()->height() * 8 / std::max(1, du.y(8))};
    case Prop::ClientWidth: return {{}, (content_ ? content_ : outer())->width() * 4 / std::max(1, du.x(4))};
    case Prop::ClientHeight: return {{}, (content_ ? content_ : outer())->height() * 8 / std::max(1, du.y(8))};
    case Prop::Focus: {
      // Walks up from the focused widget to the first one whose id names a control of this window,
      // stopping at the shell, so the focus inside a composite control reports that control. The
      // result is 0 when none of them has the focus.
      for (QWidget* f = QApplication::focusWidget(); f; f = f->parentWidget()) {
        const QVariant id = f->property(kIdProp);
        if (id.isValid() && find(id.toInt())) return {{}, id.toInt()};
        if (f == shell_) break;
      }
      return {{}, 0};
    }
    case Prop::StatusText: return zones_.empty() ? PropValue{} : PropValue{toU8(zones_.front()->ownText()), 0};
    default: return {};
  }
}

void QtWindow::apply(const PropChange& ch) {
  if (ch.control == 0) {
    applyToWindow(ch);
    return;
  }
  QtControl* c = find(ch.control);
  if (!c) return;
  if (c->menu) {
    applyToAction(c->action, ch);
    return;
  }
  if (ch.prop == Prop::Value) {
    // A number given without text is passed as its decimal string as well, so 42 with empty text
    // sets "42". Empty text with 0 stays empty.
    c->adapter->set(ch.text.empty() && ch.number != 0 ? std::to_string(ch.number) : ch.text, ch.number);
    return;
  }
  // The adapter handles its own kind's properties first, and only those it declines fall through
  // to the shared ones below.
  if (c->adapter->apply(ch)) return;
  // What every widget shares.
  QWidget* w = c->widget;
  switch (ch.prop) {
    case Prop::Enabled: w->setEnabled(ch.number != 0); break;
    case Prop::Visible: w->setVisible(ch.number != 0); break;
    case Prop::Tip: w->setToolTip(toQ(ch.text)); break;
    case Prop::Status:
      w->setStatusTip(toQ(ch.text));
      // The focused control's new text shows at once, not only when the focus comes back.
      if (w->hasFocus() || w->isAncestorOf(QApplication::focusWidget())) {
        QStatusTipEvent tip(w->statusTip());
        QApplication::sendEvent(w, &tip);
      }
      break;
    case Prop::Icon:
      c->def.icon = ch.text;
      if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setIcon(iconFor(ch.text));
      break;
    case Prop::Color:
      c->color = ch.number;
      setColor(w, ch.number);
      break;
    case Prop::Cursor:
      c->cursor = ch.text;
      w->setCursor(cursorShape(ch.text));
      break;
    case Prop::AlertKey:
    case Prop::NoAlertKey: editAlertKeys(c->alertKeys, ch); break;
    case Prop::X:
    case Prop::Y:
    case Prop::Width:
    case Prop::Height: {
      // Each change sets one coordinate and keeps the rest: moveLeft keeps the width and setWidth
      // keeps the left edge. Units use the control's own font, unlike the window's, which uses the
      // shell's.
      const DialogUnits du(w->font());
      QRect r = w->geometry();
      const int v = static_cast<int>(ch.number);
      if (ch.prop == Prop::X) r.moveLeft(du.x(v));
      if (ch.prop == Prop::Y) r.moveTop(du.y(v));
      if (ch.prop == Prop::Width) r.setWidth(du.x(v));
      if (ch.prop == Prop::Height) r.setHeight(du.y(v));
      w->setGeometry(r);
      break;
    }
    default: break;
  }
}

PropValue QtWindow::get(int control, Prop prop) {
  if (control == 0) return readWindow(prop);
  QtControl* c = find(control);
  if (!c) return {};
  if (c->menu) return readAction(c->action, prop);
  if (prop == Prop::Value) {
    const std::string v = c->adapter->get();
    // The number is atoll of the text, so it reads only leading digits and is 0 when the text does
    // not start with a number.
    return {v, std::atoll(v.c_str())};
  }
  if (std::optional<PropValue> own = c->adapter->read(prop)) return *own;
  // What every widget shares.
  QWidget* w = c->widget;
  auto flag = [](bool b) { return PropValue{{}, b ? 1 : 0}; };
  switch (prop) {
    case Prop::Enabled: return flag(w->isEnabled());
    case Prop::Visible: return flag(!w->isHidden());
    case Prop::Tip: return {toU8(w->toolTip()), 0};
    case Prop::Status: return {toU8(w->statusTip()), 0};
    case Prop::Icon: return {c->def.icon, 0};
    case Prop::Color: return {{}, c->color};
    case Prop::Cursor: return {c->cursor, 0};
    case Prop::Default:
    case Prop::ReadOnly:
    case Prop::VScroll:
    case Prop::HScroll: return flag(false);
    case Prop::X:
    case Prop::Y:
    case Prop::Width:
    case Prop::Height: {
      // Where the layout put it, in window units.
      if (!content_) return {};
      // Activating the layout first makes pending geometry current, so the rectangle read matches
      // what is drawn.
      if (QLayout* l = content_->layout()) l->activate();
      const QRect r = unitsRect(w, content_, DialogUnits(shell_->font()));
      return {{}, prop == Prop::X ? r.x() : prop == Prop::Y ? r.y() : prop == Prop::Width ? r.width() : r.height()};
    }
    default: return {};
  }
}

void QtWindow::setRows(int control, const std::vector<ListRow>& rows) {
  if (QtControl* c = find(control); c && c->adapter) {
    c->adapter->setRows(rows);
    // A copy is kept, with rowsGiven marking that rows were set at all, even an empty list.
    c->rows = rows;
    c->rowsGiven = true;
  }
}

void QtWindow::clipboard(ClipboardOp op) {
  QWidget* f = QApplication::focusWidget();
  auto* e = qobject_cast<QLineEdit*>(f);
  // Only a line edit inside this window that has the focus takes the operation; anything else
  // ignores it.
  if (!e || !shell_->isAncestorOf(e)) return;
  switch (op) {
    case ClipboardOp::Cut: e->cut(); break;
    case ClipboardOp::Copy: e->copy(); break;
    case ClipboardOp::Paste: e->paste(); break;
  }
}

bool QtWindow::wheelOutside(QWidget* w, QWheelEvent* e) {
  QtControl* c = find(w->property(kIdProp).toInt());
  // Only the control's own widget counts, not another widget carrying the same id.
  if (!c || c->widget != w) return false;
  const ControlKind k = c->def.kind;
  if (k != ControlKind::Spin && k != ControlKind::Combo && k != ControlKind::DropList) return false;
  // A focused field keeps the wheel. An unfocused spin, combo or drop list passes the turn to its
  // nearest FitScroll ancestor, with the position remapped to that viewport. The event is
  // swallowed even when no scroll area is found.
  if (w->hasFocus() || w->isAncestorOf(QApplication::focusWidget())) return false;
  // Scrolling past a field never changes it: the turn scrolls the window's controls instead.
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (auto* area = dynamic_cast<FitScroll*>(p)) {
      QWidget* view = area->viewport();
      const QPointF at = view->mapFromGlobal(e->globalPosition());
      QWheelEvent copy(at, e->globalPosition(), e->pixelDelta(), e->angleDelta(), e->buttons(), e->modifiers(),
                       e->phase(), e->inverted(), e->source());
      QApplication::sendEvent(view, &copy);
      break;
    }
  return true;
}

bool QtWindow::isAlertKey(int control, int code) {
  QtControl* c = control ? find(control) : nullptr;
  // Control 0 checks only the window's keys; any other control also checks its own.
  return (c && c->alertKeys.count(code)) || windowAlertKeys_.count(code);
}

bool QtWindow::keyFilter(QObject* watched, QKeyEvent* e, int control) {
  // While the window is not usable, every key goes on to Qt unchanged.
  if (!usable_) return false;
  std::string ch;
  const int code = keyCode(*e, &ch);
  if (code == 0) return false;
  QtControl* c = control ? find(control) : nullptr;
  // The list box handles the keys that reach its rows.
  if (c && !c->menu && c->def.kind == ControlKind::List && watched != c->widget) return false;
  auto alert = [&](int target) {
    Event ev;
    ev.kind = EventKind::AlertKey;
    ev.control = target;
    ev.key = code;
    ev.character = ch;
    send(std::move(ev));
    return true;
  };
  // The order is the control's alert keys, then the window's, then F1, then a button with that
  // key, then Esc and Enter. So a window alert key equal to Esc is sent as an alert, never as a
  // close.
  if (c && c->alertKeys.count(code)) return alert(control);
  if (windowAlertKeys_.count(code)) return alert(0);
  if (code == Key::F1) {
    ui::help(def_.help);
    return true;
  }
  for (auto& [bid, b] : controls_) {
    if (b.menu || b.def.kind != ControlKind::Button || b.def.key != code) continue;
    auto* pb = qobject_cast<QPushButton*>(b.widget);
    // A hidden or disabled button with the key lets the search go on to the next one.
    if (pb && pb->isEnabled() && pb->isVisible()) {
      pb->click();
      return true;
    }
  }
  if (code == Key::Esc) {
    // A close request; the window API turns it into the cancel button when there is one.
    sendControl(0, EventKind::CloseWindow, Key::Esc);
    return true;
  }
  if (code == Key::Enter) {
    // A field takes what was typed, then the default button is pressed, as its drawing says.
    const bool took = c && c->adapter && c->adapter->enter();
    if (took) sendControl(control, EventKind::Accepted, Key::Enter);
    // On a button, Enter is left to Qt so the focused button itself is pressed, not the default
    // one. The Accepted event was still sent if the adapter took the key.
    if (c && c->def.kind == ControlKind::Button) return false;
    for (auto& [bid, b] : controls_) {
      auto* pb = qobject_cast<QPushButton*>(b.widget);
      if (pb && pb->isDefault() && pb->isEnabled() && pb->isVisible()) {
        pb->click();
        return true;
      }
    }
    // With no default button, a field that took the Enter consumes it; otherwise the key reaches
    // Qt.
    if (took) return true;
  }
  return false;
}

}  // namespace ui::qt
