#pragma once
// Windows that fit the room they have: the screen for a window of its own, the frame's area for
// an MDI child. A window is sized by its controls, then shrunk to its room; what does not fit
// scrolls, while the window's button row stays in view below the scrolling part.
#include <QScrollArea>

class QMdiArea;
class QMdiSubWindow;

namespace ui::qt {

// A scroll area that asks for the whole size of what it holds (a plain QScrollArea caps its
// size hint), and that may be shrunk to almost nothing.
class FitScroll : public QScrollArea {
 public:
  explicit FitScroll(QWidget* inner);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
};

// The width a window needs for its title bar to show `title` whole: the title in the bold face
// title bars use, and room for the window's icon and buttons.
int titleRoom(const QWidget& window, const QString& title);

// Shrinks a window of its own to the available part of its screen and moves it inside, window
// frame included.
void fitToScreen(QWidget* window);

// Shrinks an MDI child to its area's visible part and moves it inside.
void fitToArea(QMdiSubWindow* sub);

// Tiles the area's children: as many side by side as their controls' widths allow (at most
// the square root of their number, rounded up), the others in further rows, so that no child
// must scroll sideways where one below another would not.
void tileToFit(QMdiArea* area);

// Cascades the area's children in their stacking order, each one title bar lower and further
// right than the one behind it, so every title bar stays in view to be clicked; the active
// child stays on top. A child of fixed size keeps it, the others shrink to fit in the area.
void cascadeToFit(QMdiArea* area);

}  // namespace ui::qt
