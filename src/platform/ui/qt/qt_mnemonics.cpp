// Alt plus an underlined letter: the window's own control answers before the frame's menu,
// which shares the top-level window with every MDI child and would otherwise take the key.
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>

#include "platform/ui/qt/qt_window.h"

namespace ui::qt {
namespace {

// Eats the key press that follows an override the window took, so the letter is not typed into
// the focused field as well.
class KeyPressEater : public QObject {
 public:
  KeyPressEater(int key, Qt::KeyboardModifiers mods) : key_(key), mods_(mods) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    deleteLater();
    qApp->removeEventFilter(this);
    return k->key() == key_ && k->modifiers() == mods_;
  }

 private:
  int key_;
  Qt::KeyboardModifiers mods_;
};

QTabWidget* sheetOf(QWidget* page) {
  for (QWidget* p = page->parentWidget(); p; p = p->parentWidget())
    if (auto* tw = qobject_cast<QTabWidget*>(p)) return tw;
  return nullptr;
}

// The text whose "&" letter is the control's mnemonic, as the window shows it now.
QString captionOf(const QtControl& c) {
  QWidget* w = c.widget;
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->buddy() ? l->text() : QString();
  if (c.def.kind == ControlKind::Tab)
    if (QTabWidget* tw = sheetOf(w)) return tw->tabText(tw->indexOf(w));
  return {};
}

// Whether the user can reach the control now: shown (on the visible tab) and enabled.
bool reachable(const QtControl& c) {
  if (c.def.kind == ControlKind::Tab) {
    QTabWidget* tw = sheetOf(c.widget);
    const int i = tw ? tw->indexOf(c.widget) : -1;
    return tw && tw->isVisible() && tw->isEnabled() && tw->isTabVisible(i) && tw->isTabEnabled(i);
  }
  QWidget* target = c.widget;
  if (auto* l = qobject_cast<QLabel*>(c.widget)) target = l->buddy();
  return target && c.widget->isVisible() && target->isVisible() && target->isEnabled();
}

void press(const QtControl& c) {
  if (c.def.kind == ControlKind::Tab) {
    QTabWidget* tw = sheetOf(c.widget);
    tw->setCurrentWidget(c.widget);
    return;
  }
  if (auto* b = qobject_cast<QAbstractButton*>(c.widget)) {
    b->setFocus(Qt::ShortcutFocusReason);
    b->click();
    return;
  }
  if (auto* l = qobject_cast<QLabel*>(c.widget)) {
    l->buddy()->setFocus(Qt::ShortcutFocusReason);
    return;
  }
  // A group: the first control inside it that takes the focus.
  const QList<QWidget*> inside = c.widget->findChildren<QWidget*>();
  for (QWidget* w : inside)
    if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::ShortcutFocusReason);
      return;
    }
}

}  // namespace

bool QtWindow::mnemonic(QKeyEvent* e) {
  if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return false;
  // The frame itself has the keyboard focus (its area or a child's frame took it): the active
  // child's controls still come before the menu.
  if (area_) {
    QMdiSubWindow* active = area_->activeSubWindow();
    auto* child = active ? dynamic_cast<Shell*>(active->widget()) : nullptr;
    return child && &child->owner() != this && child->owner().mnemonic(e);
  }
  if (!usable_) return false;
  const int key = e->key();
  if (key > 0xFFFF || !QChar(key).isLetterOrNumber()) return false;
  // A hot key the window gives a button itself is the key filter's.
  const QKeySequence pressed(static_cast<int>(Qt::AltModifier) | key);
  bool owned = false;
  const QtControl* target = nullptr;
  for (const auto& [cid, c] : controls_) {
    if (c.menu || !c.widget) continue;
    const QString caption = captionOf(c);
    if (caption.isEmpty() || QKeySequence::mnemonic(caption) != pressed) continue;
    owned = true;
    // Several controls may share the letter (one per tab): the one the user can see answers.
    if (reachable(c)) {
      target = &c;
      break;
    }
  }
  if (!owned) return false;  // the frame's menu then gets the key
  if (target) press(*target);
  qApp->installEventFilter(new KeyPressEater(key, e->modifiers()));
  return true;
}

}  // namespace ui::qt
