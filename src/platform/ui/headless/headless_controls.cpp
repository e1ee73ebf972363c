/*
 * Keeps the headless records of windows and controls. It builds a control's record from its
 * definition, applies and reads property changes on window and control records, and picks where
 * the focus starts and where Tab moves it. What differs by kind lives in one small table of rules
 * handed out by rulesFor: the starting value, whether the kind can take the focus, how its value
 * is read back and how its row count is worked out. Reading a spin's value goes through spinValue,
 * which may write a clamped number back into the record, so a read can change state. A control's
 * page is found by following tab parents up to their sheet, whose value is the 1-based number of
 * its shown tab.
 */
#include "platform/ui/headless/headless_controls.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/api/alert_keys.h"

namespace ui::headless {
namespace {

// The default value rule returns the stored text as it stands.
std::string heldValue(HControl& c) { return c.value; }

// A spin holds a number within its limits, as a real spin does: typed digits outside them read
// as the nearer limit (0 and 0: no limits; a high below the low: no upper one). Text that is no
// whole number is left for the picture to refuse.
std::string spinValue(HControl& c) {
  if (c.rangeLow == 0 && c.rangeHigh == 0) return c.value;
  const char* text = c.value.c_str();
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text, &end, 10);
  // Nothing parsed, trailing characters such as "12x", or a number beyond long long all leave the
  // text as typed.
  if (end == text || *end != '\0' || errno == ERANGE) return c.value;
  // Example with limits 1 and 10: "15" becomes "10" and "-3" becomes "1". With limits 5 and 0 only
  // the low limit holds, so "3" becomes "5" and "900" stays.
  long long within = std::max(v, c.rangeLow);
  if (c.rangeHigh >= c.rangeLow) within = std::min(within, c.rangeHigh);
  // Only a changed number is rewritten into the record, so "007" within the limits keeps its
  // leading zeros.
  if (within != v) c.value = std::to_string(within);
  return c.value;
}

// A declared item count above zero wins; otherwise the control reports how many rows it holds.
long long givenRows(const HControl& c) { return c.def.items > 0 ? c.def.items : static_cast<long long>(c.rows.size()); }
// A list with no declared count reports 10, whatever rows it holds.
long long listRows(const HControl& c) { return c.def.items > 0 ? c.def.items : 10; }

// What a kind changes about the common record.
struct KindRules {
  // Each field has a default, so a kind's entry names only what differs from a plain control.
  const char* initial = "";  // the value as made
  bool focusable = false;    // may take the focus when its window opens
  std::string (*value)(HControl&) = heldValue;
  long long (*items)(const HControl&) = givenRows;
};

// Returns references to function-local statics built once, so callers may keep the reference.
// Kinds not named below, Radio among them, get the plain rules: an empty start, no focus, the
// value as stored, and the row count from the definition or the rows.
const KindRules& rulesFor(ControlKind k) {
  static const KindRules plain{};
  static const KindRules input{.focusable = true};
  static const KindRules check{.initial = "0", .focusable = true};
  static const KindRules spin{.focusable = true, .value = spinValue};
  static const KindRules list{.focusable = true, .items = listRows};
  // A sheet starts on its first tab; its value is the 1-based number of the shown tab, counted as
  // onShownPage counts them.
  static const KindRules sheet{.initial = "1"};
  switch (k) {
    case ControlKind::Entry:
    case ControlKind::Option:
    case ControlKind::Combo:
    case ControlKind::DropList:
    case ControlKind::Button: return input;
    case ControlKind::Check: return check;
    case ControlKind::Spin: return spin;
    case ControlKind::List: return list;
    case ControlKind::Sheet: return sheet;
    default: return plain;
  }
}

// Width and height from a PNG file's header (page images are PNG); 0 and 0 otherwise.
std::pair<long long, long long> pngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char h[24] = {};
  // A file that cannot be opened, or one shorter than 24 bytes, fails the read and gives 0 and 0.
  // The file is opened anew on every call.
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return {0, 0};
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // Bytes 8 to 11 hold the first chunk's length and are not checked; bytes 12 to 15 must spell the
  // IHDR chunk type.
  if (!std::equal(sig, sig + 8, h) || !std::equal(h + 12, h + 16, "IHDR")) return {0, 0};
  // Width sits at offset 16 and height at offset 20, each as a big-endian 32-bit value; for
  // example, bytes 00 00 01 90 give 400.
  auto be32 = [&](int o) {
    return (static_cast<long long>(h[o]) << 24) | (h[o + 1] << 16) | (h[o + 2] << 8) | h[o + 3];
  };
  return {be32(16), be32(20)};
}

}  // namespace

// Copies the definition into the record as def and seeds the live properties from it.
// applyToControl changes only the live copies, so def keeps the values as made. The value starts
// from the kind's rule ("0" for a check, "1" for a sheet, empty otherwise) and ignores any value
// in the definition.
HControl makeControl(const ControlDef& d) {
  HControl c;
  c.def = d;
  c.value = rulesFor(d.kind).initial;
  c.text = d.text;
  c.tip = d.tip;
  c.status = d.status;
  c.icon = d.icon;
  c.enabled = !d.disabled;
  c.visible = !d.hidden;
  c.isDefault = d.isDefault;
  c.readOnly = d.readOnly;
  c.vscroll = d.vscroll;
  c.hscroll = d.hscroll;
  c.color = d.color;
  c.rangeLow = static_cast<long long>(d.rangeLow);
  c.rangeHigh = static_cast<long long>(d.rangeHigh);
  c.x = d.x;
  c.y = d.y;
  c.width = d.width;
  c.height = d.height;
  // Each defined row becomes a row whose only cell is that string, with its flag false.
  for (const std::string& r : d.rows) c.rows.push_back({{r}, false});
  return c;
}

// Goes by the window definition's control order and its as-defined disabled and hidden flags, not
// the live records. Unlike nextFocus, it does not look at menu items or tab pages.
int firstFocus(const HWindow& w) {
  for (const ControlDef& d : w.def.controls)
    if (rulesFor(d.kind).focusable && !d.disabled && !d.hidden) return d.id;
  return 0;
}

namespace {

// On the page a sheet shows: every tab that holds it is its sheet's chosen tab.
bool onShownPage(HWindow& w, const HControl& c) {
  // Walks up the parent chain by name. An unknown parent ends the walk as shown, so a control with
  // a broken chain still counts as reachable.
  for (const HControl* at = &c; !at->def.parent.empty();) {
    HControl* parent = script::findControl(w, at->def.parent);
    if (!parent) return true;
    // Only a tab ancestor can hide the control; other containers are passed through.
    if (parent->def.kind == ControlKind::Tab) {
      HControl* sheet = script::findControl(w, parent->def.parent);
      // A tab whose sheet cannot be found hides nothing, and the walk goes on upward.
      if (sheet) {
        // Counts, in record order, the tabs whose parent names this sheet, stopping at this tab,
        // so n is the tab's 1-based position. With a sheet value of "2", the second tab and
        // everything in it are on the shown page, while the first and third tabs are not.
        int n = 0;
        for (auto& [id, other] : w.controls)
          if (other.def.kind == ControlKind::Tab && lowerAscii(other.def.parent) == lowerAscii(sheet->def.equate)) {
            ++n;
            if (&other == parent) break;
          }
        if (std::to_string(n) != sheet->value) return false;
      }
    }
    at = parent;
  }
  return true;
}

}  // namespace

// Builds the cycle afresh on each call from the live records, in their iteration order. It keeps
// controls that are not menu items, whose kind takes the focus, that script::unusable finds no
// reason against, and that sit on a shown page. From a control outside the cycle, or from 0,
// forward gives the first and back gives the last. Example with the cycle 3, 5, 9: forward from 9
// wraps to 3, back from 3 wraps to 9.
int nextFocus(HWindow& w, int from, bool back) {
  std::vector<int> order;
  for (auto& [id, c] : w.controls)
    if (!c.menu && rulesFor(c.def.kind).focusable && script::unusable(w, c).empty() && onShownPage(w, c))
      order.push_back(id);
  if (order.empty()) return from;
  const auto at = std::find(order.begin(), order.end(), from);
  if (at == order.end()) return back ? order.back() : order.front();
  const std::size_t i = static_cast<std::size_t>(at - order.begin());
  return back ? order[(i + order.size() - 1) % order.size()] : order[(i + 1) % order.size()];
}

// Only Text returns true. Every other change, including any property a window does not have,
// returns false. Status text is stored at the change's index, so separate status fields stay
// apart.
bool applyToWindow(HWindow& w, const PropChange& ch) {
  switch (ch.prop) {
    case Prop::Text: w.title = ch.text; return true;
    case Prop::X: w.x = ch.number; break;
    case Prop::Y: w.y = ch.number; break;
    case Prop::Width: w.width = ch.number; break;
    case Prop::Height: w.height = ch.number; break;
    case Prop::Focus: w.focus = static_cast<int>(ch.number); break;
    case Prop::StatusText: w.status[ch.index] = ch.text; break;
    case Prop::AlertKey:
    case Prop::NoAlertKey: editAlertKeys(w.alertKeys, ch); break;
    default: break;
  }
  return false;
}

// Client width and height read back the same stored size as width and height. Properties a window
// does not keep read as an empty PropValue.
PropValue readWindow(const HWindow& w, Prop prop) {
  switch (prop) {
    case Prop::Text: return {w.title, 0};
    case Prop::X: return {{}, w.x};
    case Prop::Y: return {{}, w.y};
    case Prop::Width:
    case Prop::ClientWidth: return {{}, w.width};
    case Prop::Height:
    case Prop::ClientHeight: return {{}, w.height};
    case Prop::Focus: return {{}, w.focus};
    default: return {};
  }
}

// Writes the changed property into the live record. Flags take any non-zero number as on, and
// properties that do not apply are ignored.
void applyToControl(HWindow& w, HControl& c, const PropChange& ch) {
  const bool on = ch.number != 0;
  switch (ch.prop) {
    case Prop::Value:
      // A change given as a number alone is stored as its decimal text, so 7 gives "7". A number
      // of 0 with no text clears the value to empty.
      c.value = ch.text.empty() && ch.number != 0 ? std::to_string(ch.number) : ch.text;
      if (w.typed == c.def.id) w.typed = 0;  // the program's value replaces what was being typed
      break;
    case Prop::Text: c.text = ch.text; break;
    case Prop::Enabled: c.enabled = on; break;
    case Prop::Visible: c.visible = on; break;
    case Prop::Tip: c.tip = ch.text; break;
    case Prop::Status: c.status = ch.text; break;
    case Prop::Icon: c.icon = ch.text; break;
    case Prop::Color: c.color = ch.number; break;
    case Prop::Default:
      if (on)  // one default button per window
        for (auto& [id, other] : w.controls) other.isDefault = false;
      // Turning default off clears only this control and leaves the others as they are.
      c.isDefault = on;
      break;
    case Prop::ReadOnly: c.readOnly = on; break;
    case Prop::Selected: c.selected = ch.number; break;
    case Prop::VScroll: c.vscroll = on; break;
    case Prop::VScrollPos: c.vscrollPos = ch.number; break;
    case Prop::HScroll: c.hscroll = on; break;
    case Prop::RangeLow: c.rangeLow = ch.number; break;
    case Prop::RangeHigh: c.rangeHigh = ch.number; break;
    case Prop::Cursor: c.cursor = ch.text; break;
    case Prop::ImageFile: c.imageFile = ch.text; break;
    case Prop::Zoom: c.zoom = ch.number; break;
    case Prop::X: c.x = ch.number; break;
    case Prop::Y: c.y = ch.number; break;
    case Prop::Width: c.width = ch.number; break;
    case Prop::Height: c.height = ch.number; break;
    case Prop::Checked: c.checked = on; break;
    case Prop::AlertKey:
    case Prop::NoAlertKey: editAlertKeys(c.alertKeys, ch); break;
    default: break;
  }
}

PropValue readControl(HControl& c, Prop prop) {
  // Flags read back as 1 or 0 in the number, with empty text.
  auto flag = [](bool b) { return PropValue{{}, b ? 1 : 0}; };
  switch (prop) {
    case Prop::Value: {
      // The kind's value rule may rewrite the record before it is read, as a spin clamps into its
      // range. The number is the text's leading integer, or 0 when there is none.
      const std::string v = rulesFor(c.def.kind).value(c);
      return {v, std::atoll(v.c_str())};
    }
    case Prop::Text: return {c.text, 0};
    case Prop::Enabled: return flag(c.enabled);
    case Prop::Visible: return flag(c.visible);
    case Prop::Tip: return {c.tip, 0};
    case Prop::Status: return {c.status, 0};
    case Prop::Icon: return {c.icon, 0};
    case Prop::Color: return {{}, c.color};
    case Prop::Default: return flag(c.isDefault);
    case Prop::ReadOnly: return flag(c.readOnly);
    case Prop::Selected: return {{}, c.selected};
    // The row count follows the kind: a declared count, else the rows held, else 10 for a list.
    case Prop::Items: return {{}, rulesFor(c.def.kind).items(c)};
    case Prop::VScroll: return flag(c.vscroll);
    case Prop::VScrollPos: return {{}, c.vscrollPos};
    case Prop::HScroll: return flag(c.hscroll);
    case Prop::MouseRow: return {{}, c.mouseRow};
    case Prop::RangeLow: return {{}, c.rangeLow};
    case Prop::RangeHigh: return {{}, c.rangeHigh};
    case Prop::Cursor: return {c.cursor, 0};
    case Prop::ImageFile: return {c.imageFile, 0};
    case Prop::Zoom: return {{}, c.zoom};
    case Prop::X: return {{}, c.x};
    case Prop::Y: return {{}, c.y};
    case Prop::Width: return {{}, c.width};
    case Prop::Height: return {{}, c.height};
    case Prop::Checked: return flag(c.checked);
    // Each image size read opens and parses the file named by the current image property.
    case Prop::ImageWidth: return {{}, pngSize(c.imageFile).first};
    case Prop::ImageHeight: return {{}, pngSize(c.imageFile).second};
    default: return {};
  }
}

}  // namespace ui::headless
