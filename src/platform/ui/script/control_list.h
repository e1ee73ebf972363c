#pragma once
// The controls of a window as a script names them: `dump controls` writes these lines, so a
// script writer reads the equates off the window instead of guessing them.
#include <string>
#include <vector>

#include "platform/ui/script/view.h"

namespace ui::script {

// One line per control, in window order, then the toolbar and the menu from the bar down:
// `  ?EQ KIND "TEXT"` (TEXT: the caption, else the tool tip), with ` in ?PARENT` for a control
// inside a sheet, tab, group or option group. A menu item without an equate shows `-`: a script
// names it by its text (`menu "&Text"`).
std::vector<std::string> controlLines(const HWindow& w);

// The kind's name in those lines ("entry", "droplist", "menu", ...).
std::string kindName(ControlKind kind);

}  // namespace ui::script
