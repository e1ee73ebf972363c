#pragma once
// The style every window of the program is drawn with: the platform's own, plus a mark on the
// control with the keyboard focus where the platform's draws none or one that looks like
// another state (a focused default button looks like any default button, a focused list like
// an unfocused one).

namespace ui::qt {

// Puts the focus-marking style on the application once; on the GUI thread.
void useFocusStyle();

}  // namespace ui::qt
