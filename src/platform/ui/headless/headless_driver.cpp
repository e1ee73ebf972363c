/*
 * Carries out the scripted user's actions on the headless backend's records and hands the program
 * the events a real user's action would give. Each action takes the backend mutex, changes the
 * window and control records, collects events in a local list, then releases the lock and delivers
 * them, so delivery always happens after the lock is released. A window's typed field (w.typed)
 * holds text entered by edit or by keys but not yet accepted; leaveTyped turns a focus move away
 * from it into an Accepted event, queued ahead of the action's own events. Actions return an empty
 * string on success and a short reason otherwise. The answer methods match pending boxes, file
 * dialogs and pop-up menus by their serial.
 */
#include "platform/ui/headless/headless_driver.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/ui/api/dialogs.h"
#include "platform/ui/api/procedure.h"

namespace ui::headless {
namespace {

Event makeEvent(EventKind kind, int control, int key = 0) {
  Event ev;
  ev.kind = kind;
  ev.control = control;
  ev.key = key;
  return ev;
}

// Lists the kinds whose typed text Enter accepts when no default button takes the press.
bool takesText(ControlKind k) { return k == ControlKind::Entry || k == ControlKind::Spin || k == ControlKind::Combo; }

// The focus going to `to` leaves the field that holds typed text: it is accepted first, as a
// real field is when the user clicks or tabs away from it.
void leaveTyped(HWindow& w, int to, std::vector<Event>& events) {
  // Nothing is queued when no text is pending or the focus stays on the typed field. The Accepted
  // carries Tab as its key, the same as tabbing away.
  if (w.typed == 0 || w.typed == to) return;
  events.push_back(makeEvent(EventKind::Accepted, w.typed, Key::Tab));
  w.typed = 0;
}

// Where the last character of UTF-8 text starts.
std::size_t lastCharStart(const std::string& s) {
  // s must not be empty. Steps back over UTF-8 continuation bytes (10xxxxxx). For "aé", the bytes
  // are 61 C3 A9: index 2 is a continuation and index 1 is not, so 1 is returned and erasing from
  // there leaves "a".
  std::size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return i;
}

void deliverAll(int window, std::vector<Event>& events) {
  // std::exchange hands the events over and leaves the list empty; with no events nothing is
  // delivered.
  if (!events.empty()) deliver(window, std::exchange(events, {}));
}

}  // namespace

// Returns a copy taken under the lock, so the caller reads a consistent picture without holding
// the lock.
std::map<int, HWindow> HeadlessDriver::windows() {
  std::lock_guard lock(b_.mutex());
  return b_.windows();
}

std::vector<PendingView> HeadlessDriver::pending() {
  std::lock_guard lock(b_.mutex());
  std::vector<PendingView> out;
  // Only questions not yet answered are listed, each copied as its PendingView part.
  for (const auto& p : b_.pending()) {
    if (!p->answered) out.push_back(static_cast<const PendingView&>(*p));
  }
  return out;
}

// Waits on the backend's change signal for at most `most`. A change, a timeout and a spurious
// wakeup all return the same way, so callers recheck whatever they are waiting for.
void HeadlessDriver::waitChange(std::chrono::milliseconds most) {
  std::unique_lock lock(b_.mutex());
  b_.changed().wait_for(lock, most);
}

// The backend does the activation; this always reports success.
std::string HeadlessDriver::activate(int window) {
  b_.activate(window);
  return {};
}

std::string HeadlessDriver::type(int window, int control, const std::string& text) {
  return putText(window, control, text, true);
}

std::string HeadlessDriver::edit(int window, int control, const std::string& text) {
  return putText(window, control, text, false);
}

std::string HeadlessDriver::putText(int window, int control, const std::string& text, bool accept) {
  std::vector<Event> events;
  {
    std::lock_guard lock(b_.mutex());
    // at throws std::out_of_range for an unknown window or control id, and the lock guard releases
    // on the throw.
    HWindow& w = b_.windows().at(window);
    // The previous field is left before the new text is stored, so its Accepted comes first. With
    // accept, this field gets its own Accepted at once and nothing stays typed. Without accept, it
    // becomes the typed field and is accepted only when the focus leaves it or Enter accepts it.
    leaveTyped(w, control, events);
    w.controls.at(control).value = text;
    w.focus = control;
    w.typed = accept ? 0 : control;
    if (accept) events.push_back(makeEvent(EventKind::Accepted, control, Key::Tab));
  }
  deliverAll(window, events);
  return {};
}

std::string HeadlessDriver::check(int window, int control, bool on) {
  std::vector<Event> events;
  {
    std::lock_guard lock(b_.mutex());
    HWindow& w = b_.windows().at(window);
    leaveTyped(w, control, events);
    // Sets "1" or "0" outright rather than toggling, then reports a left click.
    w.controls.at(control).value = on ? "1" : "0";
    w.focus = control;
    events.push_back(makeEvent(EventKind::Accepted, control, Key::MouseLeft));
  }
  deliverAll(window, events);
  return {};
}

std::string HeadlessDriver::chooseChild(int window, int group, int child, int number) {
  std::vector<Event> events;
  {
    std::lock_guard lock(b_.mutex());
    HWindow& w = b_.windows().at(window);
    leaveTyped(w, group, events);
    HControl& c = w.controls.at(group);
    HControl& pick = w.controls.at(child);
    // An option group takes the picked child's own value, or the child's text without the & marker
    // when it has no value.
    if (c.def.kind == ControlKind::Option) {
      c.value = pick.def.value.empty() ? withoutAmp(pick.text) : pick.def.value;
      events.push_back(makeEvent(EventKind::Accepted, group, Key::MouseLeft));
    } else {
      // Any other group is treated as tab pages. TabChanging carries the old tab number in its
      // number field, then the value becomes `number` and NewSelection follows. Both events are
      // delivered after the value has changed, so the old number is found only in the event.
      Event changing = makeEvent(EventKind::TabChanging, group, Key::MouseLeft);
      // atoi gives 0 for a value that is not a number.
      changing.number = static_cast<int>(std::atoi(c.value.c_str()));
      events.push_back(changing);
      c.value = std::to_string(number);
      events.push_back(makeEvent(EventKind::NewSelection, group, Key::MouseLeft));
    }
    w.focus = group;
  }
  deliverAll(window, events);
  return {};
}

std::string HeadlessDriver::chooseRow(int window, int control, int row) {
  std::vector<Event> events;
  {
    std::lock_guard lock(b_.mutex());
    HWindow& w = b_.windows().at(window);
    HControl& c = w.controls.at(control);
    // Rows are 1-based. An out-of-range row is refused before anything is touched, the typed field
    // included.
    if (row < 1 || row > static_cast<int>(c.rows.size())) return "has no row #" + std::to_string(row);
    leaveTyped(w, control, events);
    c.selected = row;
    c.mouseRow = row;
    const auto& cells = c.rows[static_cast<std::size_t>(row - 1)].cells;
    // A list keeps its value and reports only NewSelection. Other kinds take the row's first cell
    // as their value (empty for a row with no cells) and also get Accepted.
    if (c.def.kind != ControlKind::List) c.value = cells.empty() ? std::string() : cells[0];
    events.push_back(makeEvent(EventKind::NewSelection, control, Key::MouseLeft));
    if (c.def.kind != ControlKind::List) events.push_back(makeEvent(EventKind::Accepted, control, Key::MouseLeft));
    w.focus = control;
  }
  deliverAll(window, events);
  return {};
}

// Returns false when the control has no standard action; otherwise performs it and returns true.
// The action and the window's help keyword are read under the lock, and the action runs after the
// lock is released.
bool HeadlessDriver::stdAction(int window, int id) {
  StdAction action = StdAction::None;
  std::string keyword;
  {
    std::lock_guard lock(b_.mutex());
    HWindow& w = b_.windows().at(window);
    action = w.controls.at(id).def.action;
    keyword = w.def.help;
  }
  switch (action) {
    case StdAction::None: return false;
    case StdAction::Close: deliver(window, makeEvent(EventKind::CloseWindow, 0)); break;
    case StdAction::Help:
    case StdAction::HelpIndex:
    case StdAction::HelpSearch:
    case StdAction::HelpOnHelp: {
      // The index, search and help-on-help actions replace the window's keyword with a fixed
      // topic; plain Help keeps the window's keyword.
      if (action == StdAction::HelpIndex) keyword = "#contents";
      if (action == StdAction::HelpSearch) keyword = "#search";
      if (action == StdAction::HelpOnHelp) keyword = "#help";
      // The request is written to the transcript before help is asked for.
      b_.transcript().add("help " + quote(keyword));
      ui::help(keyword);
      break;
    }
    case StdAction::Cut: b_.clipboard(window, ClipboardOp::Cut); break;
    case StdAction::Copy: b_.clipboard(window, ClipboardOp::Copy); break;
    case StdAction::Paste: b_.clipboard(window, ClipboardOp::Paste); break;
    case StdAction::PrintSetup: b_.printerSetup(0); break;
    // The arrange actions only add a line to the transcript.
    case StdAction::Tile: b_.transcript().add("arrange tile"); break;
    case StdAction::Cascade: b_.transcript().add("arrange cascade"); break;
    case StdAction::ArrangeIcons: b_.transcript().add("arrange icons"); break;
  }
  return true;
}

// Works in two locked phases. The first leaves the typed field and finds whether the control has a
// standard action; the second acts on other controls by kind. The records are looked up again in
// the second phase because the lock was released in between.
std::string HeadlessDriver::press(int window, int id) {
  std::vector<Event> events;
  bool isStd = false;
  {
    // A click on a button, check or radio takes the focus from the field being typed in.
    std::lock_guard lock(b_.mutex());
    HWindow& w = b_.windows().at(window);
    const HControl& c = w.controls.at(id);
    const ControlKind k = c.def.kind;
    if (!c.menu && (k == ControlKind::Button || k == ControlKind::Check || k == ControlKind::Radio))
      leaveTyped(w, id, events);
    isStd = c.def.action != StdAction::None;
  }
  if (isStd) {
    deliverAll(window, events);  // the field is left before the layer acts
    stdAction(window, id);
    return {};
  }
  {
    std::lock_guard lock(b_.mutex());
    HWindow& w = b_.windows().at(window);
    HControl& c = w.controls.at(id);
    switch (c.def.kind) {
      case ControlKind::Button:
        // A checkable button flips its checked state on each press; a menu item does not take the
        // focus.
        if (c.checkable) c.checked = !c.checked;
        events.push_back(makeEvent(EventKind::Accepted, id, Key::MouseLeft));
        if (!c.menu) w.focus = id;
        break;
      case ControlKind::Image:
      case ControlKind::Region:  // a left click
        events.push_back(makeEvent(EventKind::Accepted, id, Key::MouseLeft));
        break;
      case ControlKind::Check:
        // "1" becomes "0", and any other value, empty included, becomes "1".
        c.value = c.value == "1" ? "0" : "1";
        w.focus = id;
        events.push_back(makeEvent(EventKind::Accepted, id, Key::MouseLeft));
        break;
      case ControlKind::Radio: {
        // A radio sets its parent option group's value to the radio's own value, or to its text
        // without &. The Accepted event and the focus go to the group, not to the radio.
        HControl* group = findControl(w, c.def.parent);
        if (!group) return "is in no option group";
        group->value = c.def.value.empty() ? withoutAmp(c.text) : c.def.value;
        w.focus = group->def.id;
        events.push_back(makeEvent(EventKind::Accepted, group->def.id, Key::MouseLeft));
        break;
      }
      default: return "cannot be pressed";
    }
  }
  deliverAll(window, events);
  return {};
}

// Handles one key on control `id`, where 0 means the window. The first matching rule wins, in this
// order: the control's alert keys, the window's alert keys, Tab, Backspace or a character typed
// into the focused field, F1, a character or movement key on a list, and last a button bound to
// the key, Esc or Enter. Events are delivered before help opens or a button is pressed.
std::string HeadlessDriver::key(int window, int id, int code, const std::string& character) {
  std::vector<Event> events;
  int pressId = 0;
  bool helpKey = false;
  std::string keyword;
  {
    std::lock_guard lock(b_.mutex());
    HWindow& w = b_.windows().at(window);
    HControl* c = id ? &w.controls.at(id) : nullptr;
    // Naming a control moves the focus to it, except a menu item, which leaves the focus where it
    // was.
    if (c && !c->menu) {
      leaveTyped(w, id, events);
      w.focus = id;
    }
    HControl* f = w.focus ? &w.controls.at(w.focus) : nullptr;
    // Typing goes to the focused control only if it takes typing, is not read-only and is usable.
    const bool typing = f && script::takesTyping(f->def) && !f->readOnly && unusable(w, *f).empty();
    auto alert = [&](int control) {
      Event ev = makeEvent(EventKind::AlertKey, control, code);
      ev.character = character;
      events.push_back(ev);
    };
    const bool isList = c && c->def.kind == ControlKind::List;
    if (c && c->alertKeys.count(code)) {
      alert(id);
    } else if (w.alertKeys.count(code)) {
      // A window alert key is reported with control 0.
      alert(0);
    } else if ((code & ~Key::Shift) == Key::Tab) {
      // Tab and Shift+Tab move the focus on in window order, leaving the field.
      const int next = nextFocus(w, w.focus, (code & Key::Shift) != 0);
      // With nothing reachable, nextFocus returns the current focus, so nothing is left and the
      // focus stays.
      leaveTyped(w, next, events);
      w.focus = next;
    } else if (typing && code == Key::Backspace) {
      // Removes one whole UTF-8 character from the end. On an empty field it removes nothing but
      // still marks the field as typed.
      if (!f->value.empty()) f->value.erase(lastCharStart(f->value));
      w.typed = w.focus;
    } else if (typing && !character.empty() && (code & (Key::Ctrl | Key::Alt)) == 0) {
      // Typed into the field with the focus, at its end; accepted when the field is left.
      f->value += character;
      w.typed = w.focus;
    } else if (code == Key::F1) {
      // F1 only records the request here; help is asked for after the events are delivered.
      helpKey = true;
      keyword = w.def.help;
    } else if (isList && !character.empty() && character != " ") {
      // Any other character on a list, space excepted, goes to the program as an alert key for the
      // list.
      alert(id);
    } else if (isList &&
               (code == Key::Up || code == Key::Down || code == Key::PgUp || code == Key::PgDn || code == Key::Home ||
                code == Key::End || code == (Key::Ctrl | Key::Home) || code == (Key::Ctrl | Key::End))) {
      // Every key not matched as Up, Down, PgUp, PgDn or Home after the mask gives ScrollBottom;
      // the event keeps the full code.
      const int k = code & 0xFF;
      const EventKind kind = k == Key::Up     ? EventKind::ScrollUp
                             : k == Key::Down ? EventKind::ScrollDown
                             : k == Key::PgUp ? EventKind::PageUp
                             : k == Key::PgDn ? EventKind::PageDown
                             : k == Key::Home ? EventKind::ScrollTop
                                              : EventKind::ScrollBottom;
      events.push_back(makeEvent(kind, id, code));
    } else {
      // The first usable button, in record order, whose defined key is this code is pressed
      // afterwards.
      for (auto& [cid, other] : w.controls) {
        if (other.def.kind == ControlKind::Button && other.def.key == code && unusable(w, other).empty()) {
          pressId = cid;
          break;
        }
      }
      // Esc asks to close; the window API turns it into the cancel button when there is one.
      if (!pressId && code == Key::Esc) events.push_back(makeEvent(EventKind::CloseWindow, 0, code));
      if (!pressId && code == Key::Enter) {
        // A field takes what was typed, then the default button is pressed, as its drawing says;
        // a typed field is left by the press itself, so a refusal there stops the press.
        HControl* in = c ? c : f;
        // There is no break, so if more than one usable control is marked default, the last in
        // record order wins.
        for (auto& [cid, other] : w.controls)
          if (other.isDefault && unusable(w, other).empty()) pressId = cid;
        // With no default button, Enter accepts the text of the named control, or else of the
        // focused one, when its kind takes text. It clears the typed mark so that no second
        // Accepted follows.
        if (!pressId && in && takesText(in->def.kind)) {
          if (w.typed == in->def.id) w.typed = 0;
          events.push_back(makeEvent(EventKind::Accepted, in->def.id, code));
        }
      }
    }
  }
  deliverAll(window, events);  // the field left before the control named acts
  if (helpKey) {
    b_.transcript().add("help " + quote(keyword));
    ui::help(keyword);
    return {};
  }
  // The press runs as a separate action under its own locks, and its result becomes this key's
  // result.
  if (pressId) return press(window, pressId);
  return {};
}

std::string HeadlessDriver::wheel(int window, int id, int notches) {
  {
    std::lock_guard lock(b_.mutex());
    // A turn over a field without the focus never changes it (the window scrolls instead);
    // only a list box turns it into scrolling.
    if (b_.windows().at(window).controls.at(id).def.kind != ControlKind::List) return {};
  }
  // Sends one event per notch: +2 gives two ScrollUp, -3 gives three ScrollDown, and 0 gives none.
  for (int i = 0; i < std::abs(notches); ++i)
    deliver(window, makeEvent(notches > 0 ? EventKind::ScrollUp : EventKind::ScrollDown, id));
  return {};
}

std::string HeadlessDriver::close(int window) {
  // Sends CloseWindow with control 0; no record is changed here.
  deliver(window, makeEvent(EventKind::CloseWindow, 0));
  return {};
}

std::string HeadlessDriver::resize(int window, int width, int height) {
  {
    std::lock_guard lock(b_.mutex());
    HWindow& w = b_.windows().at(window);
    // The new size is stored before Sized is sent, so handlers that read the window see it.
    w.width = width;
    w.height = height;
  }
  deliver(window, makeEvent(EventKind::Sized, 0));
  return {};
}

std::string HeadlessDriver::mouse(int window, int id, EventKind kind) {
  // MouseDown carries the left button as its key; other mouse kinds carry 0.
  deliver(window, makeEvent(kind, id, kind == EventKind::MouseDown ? Key::MouseLeft : 0));
  return {};
}

std::string HeadlessDriver::drag(int window, int id, int position) {
  {
    std::lock_guard lock(b_.mutex());
    // The thumb position is stored first, then reported again in the event's number.
    b_.windows().at(window).controls.at(id).vscrollPos = position;
  }
  Event ev = makeEvent(EventKind::ScrollDrag, id, Key::MouseLeft);
  ev.number = position;
  deliver(window, ev);
  return {};
}

std::shared_ptr<Pending> HeadlessDriver::find(long long serial) {
  // The caller must hold the lock. An entry already marked answered is not found, so its serial is
  // refused.
  for (auto& p : b_.pending())
    if (p->serial == serial && !p->answered) return p;
  return nullptr;
}

std::string HeadlessDriver::answerBox(long long serial, int button) {
  std::lock_guard lock(b_.mutex());
  auto p = find(serial);
  if (!p) return "the box has gone";
  // Stores the chosen button and has the backend complete the box while the lock is held.
  p->button = button;
  b_.answer(*p);
  return {};
}

std::string HeadlessDriver::answerFile(long long serial, bool accepted, const std::string& path) {
  std::lock_guard lock(b_.mutex());
  auto p = find(serial);
  if (!p) return "the dialog has gone";
  p->accepted = accepted;
  p->path = path;
  b_.answer(*p);
  return {};
}

std::string HeadlessDriver::answerPopup(long long serial, int item) {
  std::lock_guard lock(b_.mutex());
  auto p = find(serial);
  if (!p) return "the pop-up menu has gone";
  // The chosen pop-up item is stored in the button field.
  p->button = item;
  b_.answer(*p);
  return {};
}

}  // namespace ui::headless
