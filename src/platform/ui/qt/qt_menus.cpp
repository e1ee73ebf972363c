// The window's menu bar, toolbar and standard actions (Tile, Cascade, the help entries, ...).
#include "platform/ui/qt/qt_menus.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>

#include "platform/ui/api/backend.h"
#include "platform/ui/api/dialogs.h"
#include "platform/ui/qt/icons.h"
#include "platform/ui/qt/key_codes.h"
#include "platform/ui/qt/qt_text.h"
#include "platform/ui/qt/qt_window.h"
#include "platform/ui/qt/window_fit.h"

namespace ui::qt {

// Copies one property change onto a menu or toolbar action: the Enabled, Visible and Checked flags
// are on for any nonzero number, Icon's text is passed to iconFor, and any other property is
// ignored.
void applyToAction(QAction* a, const PropChange& ch) {
  switch (ch.prop) {
    case Prop::Enabled: a->setEnabled(ch.number != 0); break;
    case Prop::Visible: a->setVisible(ch.number != 0); break;
    case Prop::Checked: a->setChecked(ch.number != 0); break;
    case Prop::Text: a->setText(toQ(ch.text)); break;
    case Prop::Tip: a->setToolTip(toQ(ch.text)); break;
    case Prop::Status: a->setStatusTip(toQ(ch.text)); break;
    case Prop::Icon: a->setIcon(iconFor(ch.text)); break;
    default: break;
  }
}

// Reads a property back from an action: flags come back as number 1 or 0 with empty text, texts
// come back with number 0, and Icon or any other property gives an empty value.
PropValue readAction(const QAction* a, Prop prop) {
  auto flag = [](bool b) { return PropValue{{}, b ? 1 : 0}; };
  switch (prop) {
    case Prop::Enabled: return flag(a->isEnabled());
    case Prop::Visible: return flag(a->isVisible());
    case Prop::Checked: return flag(a->isChecked());
    case Prop::Text: return {toU8(a->text()), 0};
    case Prop::Tip: return {toU8(a->toolTip()), 0};
    case Prop::Status: return {toU8(a->statusTip()), 0};
    default: return {};
  }
}

void QtWindow::trigger(int control, StdAction a) {
  // A button pressed without the focus leaving the field (its key, Enter on the default
  // button) leaves it all the same: what was typed there is accepted first. A click has moved
  // the focus already; a menu item or toolbar button leaves no field.
  if (QtControl* pressed = find(control); pressed && !pressed->menu) {
    // Asks the window which control has the focus, by its id.
    const int typed = static_cast<int>(get(0, Prop::Focus).number);
    // A field is only committed when the pressed control is not the focused one; calling its
    // adapter's left() accepts the text typed there before the press is handled.
    if (QtControl* field = typed != control ? find(typed) : nullptr; field && field->adapter) field->adapter->left();
  }
  // A standard action is handled by the window itself, and the procedure gets no Accepted event
  // for it.
  if (a != StdAction::None)
    runStdAction(a);
  else
    sendControl(control, EventKind::Accepted, Key::MouseLeft);
}

// Entries without sub-items become actions on the menu bar itself; entries with sub-items become
// drop-down menus, whose children take this entry's equate as their parent.
void QtWindow::buildMenuBar() {
  for (const MenuItem& m : def_.menu) {
    if (m.items.empty()) {
      addMenuItem(nullptr, m, {});
      continue;
    }
    QMenu* menu = shell_->menuBar()->addMenu(toQ(m.text));
    addMenuControl(menu, m, {});
    buildMenu(menu, m.items, m.equate);
    // The window list is rebuilt each time the menu is about to open, so it matches the subwindows
    // open at that moment.
    if (m.windowList) QObject::connect(menu, &QMenu::aboutToShow, shell_, [this, menu] { fillWindowList(menu); });
    if (!m.status.empty()) menu->menuAction()->setStatusTip(toQ(m.status));
  }
}

void QtWindow::buildToolbar() {
  if (def_.toolbar.empty()) return;
  QToolBar* bar = shell_->addToolBar(QStringLiteral("toolbar"));
  bar->setMovable(false);
  bar->setIconSize(QSize(24, 24));
  for (const ControlDef& d : def_.toolbar) {
    QtControl c;
    c.def = d;
    c.menu = true;
    // The text is shown on the button only when there is no icon; an icon-only button still gets a
    // tooltip from its text.
    c.action = bar->addAction(iconFor(d.icon), d.icon.empty() ? toQ(d.text) : QString());
    c.action->setToolTip(toQ(d.tip.empty() ? d.text : d.tip));
    // The status tip falls back to the tooltip, then to the text: with text "Save" and no tip or
    // status, both tips read "Save".
    c.action->setStatusTip(toQ(d.status.empty() ? (d.tip.empty() ? d.text : d.tip) : d.status));
    c.action->setEnabled(!d.disabled);
    c.action->setVisible(!d.hidden);
    // The id and action are captured by value, so the lambda does not depend on the definition it
    // was built from.
    QObject::connect(c.action, &QAction::triggered, shell_, [this, cid = d.id, act = d.action] { trigger(cid, act); });
    controls_[d.id] = std::move(c);
  }
}

void QtWindow::buildMenu(QMenu* menu, const std::vector<MenuItem>& items, const std::string& parent) {
  for (const MenuItem& m : items) {
    if (m.separator) {
      menu->addSeparator();
    } else if (!m.items.empty()) {
      QMenu* subMenu = menu->addMenu(toQ(m.text));
      addMenuControl(subMenu, m, parent);
      buildMenu(subMenu, m.items, m.equate);
      if (m.windowList)
        QObject::connect(subMenu, &QMenu::aboutToShow, shell_, [this, subMenu] { fillWindowList(subMenu); });
    } else {
      addMenuItem(menu, m, parent);
    }
  }
}

// A menu that holds items is a control too: the procedure disables or hides it as a whole.
void QtWindow::addMenuControl(QMenu* menu, const MenuItem& m, const std::string& parent) {
  // A menu with id 0 is not registered, so the procedure cannot address it as a control.
  if (m.id == 0) return;
  QtControl c;
  c.def = menuItemControl(m);
  c.def.parent = parent;  // a disabled menu disables what it holds
  c.menu = true;
  c.action = menu->menuAction();
  c.action->setEnabled(!m.disabled);
  controls_[m.id] = std::move(c);
}

void QtWindow::addMenuItem(QMenu* menu, const MenuItem& m, const std::string& parent) {
  QtControl c;
  c.def = menuItemControl(m);
  c.def.parent = parent;
  c.menu = true;
  // With no menu given, the item goes straight onto the menu bar.
  c.action = menu ? menu->addAction(toQ(m.text)) : shell_->menuBar()->addAction(toQ(m.text));
  c.action->setStatusTip(toQ(m.status));
  c.action->setCheckable(m.checkable);
  c.action->setChecked(m.checked);
  c.action->setEnabled(!m.disabled);
  // A key of 0 means no shortcut.
  if (m.key) c.action->setShortcut(keySequence(m.key));
  QObject::connect(c.action, &QAction::triggered, shell_, [this, cid = m.id, act = m.action] { trigger(cid, act); });
  // A later entry with the same id replaces the earlier one in controls_.
  controls_[m.id] = std::move(c);
}

void QtWindow::fillWindowList(QMenu* menu) {
  // Entries tagged by the previous fill are removed from the menu and deleted on a later
  // event-loop turn.
  for (QAction* a : menu->actions())
    if (a->property("l2sWindowList").toBool()) {
      menu->removeAction(a);
      a->deleteLater();
    }
  // A child window with no area of its own lists the subwindows of its parent frame's area.
  QMdiArea* area = area_ ? area_ : parentArea_.data();
  if (!area) return;
  const auto subs = area->subWindowList();
  if (subs.isEmpty()) return;
  QAction* sep = menu->addSeparator();
  sep->setProperty("l2sWindowList", true);
  int n = 0;
  for (QMdiSubWindow* w : subs) {
    // Each entry is numbered with a mnemonic, so the second subwindow reads "&2 " followed by its
    // title.
    QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(w->windowTitle()));
    a->setProperty("l2sWindowList", true);
    a->setCheckable(true);
    a->setChecked(w == area->activeSubWindow());
    // The QPointer turns the entry into a no-op if its subwindow is destroyed after the menu was
    // filled.
    QPointer<QMdiSubWindow> target(w);
    QObject::connect(a, &QAction::triggered, area, [area, target] {
      if (target) area->setActiveSubWindow(target);
    });
  }
}

void QtWindow::runStdAction(StdAction a) {
  QMdiArea* area = area_ ? area_ : parentArea_.data();
  switch (a) {
    case StdAction::None: return;
    // Close is sent to control 0 as a CloseWindow event, so the procedure handles it like any
    // other close request.
    case StdAction::Close: sendControl(0, EventKind::CloseWindow); return;
    case StdAction::Help: ui::help(def_.help); return;
    case StdAction::HelpIndex: ui::help("#contents"); return;
    case StdAction::HelpSearch: ui::help("#search"); return;
    case StdAction::HelpOnHelp: ui::help("#help"); return;
    case StdAction::Cut: clipboard(ClipboardOp::Cut); return;
    case StdAction::Copy: clipboard(ClipboardOp::Copy); return;
    case StdAction::Paste: clipboard(ClipboardOp::Paste); return;
    case StdAction::PrintSetup:
      // Without a backend, Print Setup does nothing.
      if (Backend* b = backend()) b->printerSetup(thread_);
      return;
    case StdAction::Tile:
      if (area) tileToFit(area);
      return;
    case StdAction::Cascade:
      if (area) cascadeToFit(area);
      return;
    case StdAction::ArrangeIcons:
      if (area) {
        // Minimised children in a row along the bottom of the area.
        int x = 0;
        for (QMdiSubWindow* w : area->subWindowList()) {
          if (!w->isMinimized()) continue;
          // Each minimised window is placed flush with the viewport's bottom; two minimised
          // windows 160 wide land at x 0 and x 160.
          w->move(x, area->viewport()->height() - w->height());
          x += w->width();
        }
      }
      return;
  }
}

}  // namespace ui::qt
