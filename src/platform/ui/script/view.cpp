/*
 * Helpers the scripted user applies to the HWindow and HControl records: finding a control by its
 * equate in any ASCII case, telling why a control cannot be used by walking up its parent
 * containers, and turning button values into captions and back. Buttons are handled as single bits
 * from 1 up to Button::Help, and the name lookup and the list both walk that same range of powers
 * of two.
 */
#include "platform/ui/script/view.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/api/message.h"

namespace ui::script {

std::string lowerAscii(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string withoutAmp(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '&') out += c;
  return out;
}

// A linear search over every control; controls with no equate never match, so an empty `equate`
// gives nullptr rather than the first unnamed control.
HControl* findControl(HWindow& w, const std::string& equate) {
  const std::string want = lowerAscii(equate);
  for (auto& [id, c] : w.controls)
    if (!c.def.equate.empty() && lowerAscii(c.def.equate) == want) return &c;
  return nullptr;
}

bool takesTyping(const ControlDef& d) {
  return d.kind == ControlKind::Entry || d.kind == ControlKind::Spin || (d.kind == ControlKind::Combo && d.typed);
}

// Tests the control first, then each parent found by its equate, disabled before hidden at every
// level. The guard stops after 64 steps, so a cycle among parent equates ends with "" instead of
// looping; a parent equate that names no control also ends the walk with "".
std::string unusable(HWindow& w, HControl& c) {
  HControl* cur = &c;
  for (int guard = 0; cur && guard < 64; ++guard) {
    if (!cur->enabled) return cur == &c ? "is disabled" : "is inside disabled " + cur->def.equate;
    if (!cur->visible) return cur == &c ? "is hidden" : "is inside hidden " + cur->def.equate;
    if (cur->def.parent.empty()) break;
    cur = findControl(w, cur->def.parent);
  }
  return {};
}

std::string buttonName(int button) {
  switch (button) {
    case Button::Ok: return "Ok";
    case Button::Yes: return "Yes";
    case Button::No: return "No";
    case Button::Abort: return "Abort";
    case Button::Retry: return "Retry";
    case Button::Ignore: return "Ignore";
    case Button::Cancel: return "Cancel";
    case Button::Help: return "Help";
    default: return std::to_string(button);
  }
}

// Compares against the captions of the powers of two up to Button::Help, so "cancel" finds
// Button::Cancel but a number that buttonName would print is never found.
int buttonByName(const std::string& name) {
  std::string l;
  for (char c : name) l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (int b = 1; b <= Button::Help; b <<= 1) {
    std::string n = buttonName(b);
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (n == l) return b;
  }
  return 0;
}

// Walks the bits from lowest to highest, so captions follow the bit values; bits above
// Button::Help are dropped and 0 gives "".
std::string buttonList(int buttons) {
  std::string out;
  for (int b = 1; b <= Button::Help; b <<= 1) {
    if (!(buttons & b)) continue;
    if (!out.empty()) out += '|';
    out += buttonName(b);
  }
  return out;
}

}  // namespace ui::script
