#pragma once
// The windows and controls of the headless backend (the scripted user's records, view.h): the
// properties kept in them, and per kind what differs (the value it starts with and reads back,
// its row count, whether it takes the focus).
#include <string>

#include "platform/ui/api/prop.h"
#include "platform/ui/api/window_def.h"
#include "platform/ui/script/view.h"

namespace ui::headless {

using script::buttonName;
using script::HControl;
using script::HWindow;
using script::lowerAscii;
using script::withoutAmp;

HControl makeControl(const ControlDef& d);
// The control the window's focus starts on: the first that takes it (0: none).
int firstFocus(const HWindow& w);
// Where Tab (Shift+Tab: `back`) moves the focus from `from`: the next control in window order
// that takes the focus and that the user can reach (not on a sheet's other tab); `from` when none.
int nextFocus(HWindow& w, int from, bool back);

// Property changes and reads (lock held). applyToWindow is true when the title changed.
bool applyToWindow(HWindow& w, const PropChange& ch);
void applyToControl(HWindow& w, HControl& c, const PropChange& ch);
PropValue readWindow(const HWindow& w, Prop prop);
PropValue readControl(HControl& c, Prop prop);

}  // namespace ui::headless
