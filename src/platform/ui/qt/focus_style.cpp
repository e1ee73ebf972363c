/*
 * Draws every control exactly as the platform style does, then adds a rectangle in the palette's
 * highlight colour on a focused push button (dotted, inset) or on the frame of a focused item view
 * (solid, two pixels thick). useFocusStyle installs one instance of this style on the application
 * and does nothing when it is already installed.
 */
#include "platform/ui/qt/focus_style.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

namespace ui::qt {
namespace {

class FocusStyle : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    QProxyStyle::drawControl(element, option, painter, widget);
    // Nothing is added unless the option carries the focus state, so unfocused controls keep the
    // platform's look.
    if (!(option->state & State_HasFocus)) return;
    if (element == CE_PushButton) {
      ring(painter, option->rect.adjusted(3, 3, -4, -4), option->palette, Qt::DotLine);
    } else if (element == CE_ShapedFrame && qobject_cast<const QAbstractItemView*>(widget) && widget->hasFocus()) {
      // Shrunk by one pixel on the right and bottom so a one-pixel pen stays inside the widget's
      // rectangle.
      ring(painter, option->rect.adjusted(0, 0, -1, -1), option->palette, Qt::SolidLine);
    }
  }

 private:
  static void ring(QPainter* painter, const QRect& r, const QPalette& palette, Qt::PenStyle line) {
    painter->save();
    QPen pen(palette.color(QPalette::Highlight), 1, line);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(r);
    // Solid rings get a second rectangle one pixel inside the first, making a two-pixel frame that
    // stands apart from the list's plain frame.
    if (line == Qt::SolidLine) painter->drawRect(r.adjusted(1, 1, -1, -1));
    painter->restore();
  }
};

}  // namespace

void useFocusStyle() {
  // The check stops repeated calls from replacing the installed style with a new instance.
  if (dynamic_cast<FocusStyle*>(QApplication::style())) return;
  QApplication::setStyle(new FocusStyle);
}

}  // namespace ui::qt
