/*
 * Window wraps a WindowState shared with the global window map. The constructor numbers controls,
 * toolbar items and menu items in one id space, with 0 for the window itself. open() registers the
 * window with the calling thread and the backend, and accept() hands out that thread's queued
 * events one at a time. Bindings tie controls to program variables: display() pushes variable
 * values through their pictures to the backend, and accept() copies typed text back after events
 * such as Accepted, turning a refused value into Rejected. Closing takes two steps: accept()
 * returns CloseWindow and arms the window, and the next accept() closes it unless vetoClose() was
 * called in between, while an MDI frame first asks every other window to close.
 */
#include "platform/ui/api/window.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

#include "platform/text/codepage.h"
#include "platform/ui/api/backend.h"
#include "platform/ui/api/dialogs.h"
#include "platform/ui/api/message.h"
#include "platform/ui/api/picture.h"
#include "platform/ui/api/procedure.h"
#include "platform/ui/api/thread_state.h"
#include "platform/ui/api/window_state.h"

namespace ui {
namespace {

// Equates are looked up case-insensitively through this upper-cased key.
std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Only these kinds take part in the accept-all pass and in the tracking of a field the user
// leaves.
bool isInput(ControlKind k) {
  return k == ControlKind::Entry || k == ControlKind::Spin || k == ControlKind::Check || k == ControlKind::Option ||
         k == ControlKind::Combo || k == ControlKind::DropList;
}

// Events after which the control's value is copied into its variable.
bool copiesValue(EventKind k) {
  return k == EventKind::Accepted || k == EventKind::NewSelection || k == EventKind::AlertKey ||
         k == EventKind::TabChanging;
}

// A control's id is its position in controls, so definition order gives ids 1, 2, … after the
// window's 0. Toolbar items are not added to the tab order. A duplicate equate makes the lookup
// find the later control.
void addControl(WindowState& s, ControlDef& d, bool menu) {
  d.id = static_cast<int>(s.controls.size());
  ControlInfo ci;
  ci.kind = d.kind;
  ci.equate = d.equate;
  ci.picture = d.picture;
  ci.menu = menu;
  ci.enabled = !d.disabled;
  ci.hidden = d.hidden;
  ci.rangeLow = d.rangeLow;
  ci.rangeHigh = d.rangeHigh;
  // The parent is looked up among controls added so far, so a parent defined later is not found
  // and the default parent stays.
  if (!d.parent.empty()) {
    auto it = s.byEquate.find(upperAscii(d.parent));
    if (it != s.byEquate.end()) ci.parent = it->second;
  }
  if (!d.equate.empty()) s.byEquate[upperAscii(d.equate)] = d.id;
  s.controls.push_back(ci);
  if (!menu) s.order.push_back(d.id);
}

// Depth first: each item takes its id before its sub-items, so File with Open and Close gets three
// consecutive ids. Menu items are never in the tab order.
void addMenu(WindowState& s, std::vector<MenuItem>& items) {
  for (MenuItem& m : items) {
    m.id = static_cast<int>(s.controls.size());
    ControlInfo ci;
    ci.kind = ControlKind::Button;
    ci.equate = m.equate;
    ci.menu = true;
    ci.enabled = !m.disabled;
    if (!m.equate.empty()) s.byEquate[upperAscii(m.equate)] = m.id;
    s.controls.push_back(ci);
    addMenu(s, m.items);
  }
}

// A control counts as enabled only when it and each parent up to the window are enabled, shown and
// not destroyed. The walk stops at id 0 or after 64 steps.
bool effectivelyEnabled(const WindowState& s, int id) {
  for (int i = id, guard = 0; i > 0 && guard < 64; ++guard) {
    const ControlInfo& c = s.controls[static_cast<std::size_t>(i)];
    if (!c.enabled || c.hidden || c.destroyed) return false;
    i = c.parent;
  }
  return true;
}

// Lock held: no window but `id` is open.
bool onlyWindowLeft(int id) {
  // Also true when no window is open at all.
  for (const auto& t : detail::global().threads)
    for (int w : t->windows)
      if (w != id) return false;
  return true;
}

// The frame closes last: every other window is asked to close and runs its closing steps
// first, so that one that refuses keeps the frame too. False when the frame may close now.
bool closeOthersFirst(const WindowState& s) {
  // Only an MDI frame waits; any other window may close at once.
  if (s.def.kind != WindowKind::MdiFrame) return false;
  detail::Global& g = detail::global();
  std::lock_guard lock(g.m);
  // A second close of the frame while the others are still closing keeps it waiting.
  if (g.closingFrame == s.id) return true;  // asked already
  if (onlyWindowLeft(s.id)) return false;
  g.closingFrame = s.id;
  for (auto& t : g.threads)
    for (int w : t->windows) {
      if (w == s.id) continue;
      Event ev;
      ev.kind = EventKind::CloseWindow;
      // The third field marks the request as the frame's, so vetoClose() can withdraw every such
      // request.
      t->queue.push_back({w, ev, true});
    }
  g.cv.notify_all();
  return true;
}

std::string shownText(const WindowState& s, const Binding& b);
bool readText(const WindowState& s, Binding& b, const std::string& text);
void settleLeave(WindowState& s, detail::ThreadState& t);

// The definition of control `id` (none for the window itself or a control made at run time).
const ControlDef* defOf(const WindowState& s, int id) {
  for (const ControlDef& d : s.def.controls)
    if (d.id == id) return &d;
  return nullptr;
}

// The button Esc presses: the window's first button that closes it or is captioned as a
// cancel ("Cancel", "Avbryt", "Lukk"); none when it has neither.
const ControlDef* cancelButton(const WindowState& s) {
  // The tab order decides which button wins. Accelerator '&' is removed before the compare, so
  // "&Avbryt" matches.
  for (const int id : s.order) {
    const ControlInfo& ci = s.controls[static_cast<std::size_t>(id)];
    if (ci.kind != ControlKind::Button || ci.menu || ci.destroyed) continue;
    const ControlDef* d = defOf(s, id);
    if (!d) continue;
    if (d->action == StdAction::Close) return d;
    std::string caption = upperAscii(d->text);
    std::erase(caption, '&');
    if (caption == "CANCEL" || caption == "AVBRYT" || caption == "LUKK") return d;
  }
  return nullptr;
}

// Esc reaches the procedure as what the window's cancel button does: that button's Accepted,
// or the close request when the window has no such button or the button closes it. A disabled
// or hidden cancel button cannot be pressed, and the frame is not left by a key: false drops it.
bool escapeAsCancel(const WindowState& s, Event& ev) {
  if (s.def.kind == WindowKind::MdiFrame) return false;
  const ControlDef* cancel = cancelButton(s);
  // ev is left as the CloseWindow when there is no cancel button or the button itself closes the
  // window.
  if (!cancel || cancel->action == StdAction::Close) return true;
  if (!effectivelyEnabled(s, cancel->id)) return false;
  ev.kind = EventKind::Accepted;
  ev.control = cancel->id;
  return true;
}

// Throws logic_error when no backend is installed.
Backend& be() {
  Backend* b = backend();
  if (!b) throw std::logic_error("ui: no window backend installed");
  return *b;
}

}  // namespace

Window::Window(WindowDef def) : s_(std::make_shared<WindowState>()) {
  WindowState& s = *s_;
  s.def = std::move(def);
  // Index 0 stands for the window, so control ids start at 1.
  s.controls.emplace_back();  // id 0: the window
  // addControl writes each id back into s.def, so defOf() and cancelButton() can find definitions
  // by id.
  for (ControlDef& c : s.def.controls) addControl(s, c, false);
  for (ControlDef& c : s.def.toolbar) addControl(s, c, true);
  addMenu(s, s.def.menu);
  // Kept separately so that setTimer() can change the interval without touching the definition.
  s.timer = s.def.timer;
}

Window::~Window() {
  try {
    // Any error from close() is swallowed here.
    close();
  } catch (...) {
    // A destructor must not throw; the window is gone with the backend anyway.
  }
}

void Window::open() {
  WindowState& s = *s_;
  if (s.open) return;
  detail::checkHalted();
  detail::ThreadState& t = detail::self();
  detail::Global& g = detail::global();
  {
    std::lock_guard lock(g.m);
    // Every open takes a new id, so a window that is closed and reopened gets a different id.
    s.id = g.nextWindow++;
    s.open = true;
    g.windows[s.id] = s_;
    g.windowThread[s.id] = t.id;
    t.windows.push_back(s.id);
    // A window opened during a shutdown, or while a frame is closing, is asked to close at once.
    // The request carries the frame flag only in the frame case, so a veto withdraws it too.
    if (g.shutdown || g.closingFrame != 0) {
      Event ev;
      ev.kind = EventKind::CloseWindow;
      t.queue.push_back({s.id, ev, g.closingFrame != 0});
    }
  }
  s.closeArmed = false;
  s.pass = false;
  // The timer counts hundredths of a second: a timer of 50 first ticks after 500 ms.
  s.nextTick = std::chrono::steady_clock::now() + std::chrono::milliseconds(10 * s.timer);
  be().openWindow(s.id, s.def, t.id);
  // Clearing these makes the display() below send every bound value.
  for (Binding& b : s.bindings) b.shown = b.heldBack = false;
  display();
}

void Window::close() {
  WindowState& s = *s_;
  if (!s.open) return;
  const int id = s.id;
  // Queued events are dropped from the calling thread's queue, which is assumed to be the one that
  // opened the window.
  detail::ThreadState& t = detail::self();
  detail::Global& g = detail::global();
  {
    std::lock_guard lock(g.m);
    s.open = false;
    g.windows.erase(id);
    g.windowThread.erase(id);
    std::erase(t.windows, id);
    std::erase_if(t.queue, [id](const detail::Queued& q) { return q.window == id; });
    // Closing the frame itself ends its closing state, so windows opened later are not asked to
    // close.
    if (g.closingFrame == id) g.closingFrame = 0;
    g.cv.notify_all();
  }
  s.pass = false;
  s.closeArmed = false;
  if (Backend* b = backend()) b->closeWindow(id);
  // With id 0, post() drops its events.
  s.id = 0;
}

bool Window::isOpen() const { return s_->open; }

// Returns the frame whose closing was cancelled, or 0 when no frame is closing or this window is
// the frame. The window's own armed close is cancelled in either case.
int Window::vetoClose() {
  s_->closeArmed = false;
  detail::Global& g = detail::global();
  std::lock_guard lock(g.m);
  if (g.closingFrame == 0 || g.closingFrame == s_->id) return 0;
  // A window that stays keeps the program running: the frame and the windows still open stay
  // as they were, none of them closes later for this request.
  const int frame = std::exchange(g.closingFrame, 0);
  // The close requests of the frame are withdrawn from every thread, whoever asked for them.
  for (auto& t : g.threads) std::erase_if(t->queue, [](const detail::Queued& q) { return q.closingFrame; });
  g.cv.notify_all();
  return frame;
}

void askToClose(int window) {
  Event ev;
  ev.kind = EventKind::CloseWindow;
  // deliver() routes the request to the thread that owns the window.
  deliver(window, std::move(ev));
}

namespace {

// The accept-all pass's next step: each enabled input control in turn, then Completed.
Event nextPassEvent(WindowState& s) {
  // passNext indexes the tab order. For order [prompt 1, entry 2, button 3, check 4] the pass
  // yields Accepted 2, Accepted 4, then Completed.
  Event ev;
  while (s.passNext < s.order.size()) {
    const int id = s.order[s.passNext++];
    if (isInput(s.controls[static_cast<std::size_t>(id)].kind) && effectivelyEnabled(s, id)) {
      ev.kind = EventKind::Accepted;
      ev.control = id;
      return ev;
    }
  }
  s.pass = false;
  ev.kind = EventKind::Completed;
  return ev;
}

// Waits for the window's next queued event or timer tick. False when the frame's shutdown has
// closed every other window and this one, the frame, is to close now.
bool waitForEvent(WindowState& s, detail::ThreadState& t, Event& ev, bool& posted) {
  detail::Global& g = detail::global();
  std::unique_lock lock(g.m);
  t.acceptingWindow = s.id;
  bool closeNow = false;
  for (;;) {
    // The halt is checked before the queue, so a halted program throws even while events are
    // waiting.
    if (g.halted) {
      const int code = g.haltCode;
      t.activity = detail::Activity::Busy;
      t.timerWait = false;
      // The thread is marked busy again before the throw, so it is not counted as waiting after it
      // has left.
      t.acceptingWindow = 0;
      throw ProgramHalted{code};
    }
    // The frame closes only once every other window has gone, and a veto clears closingFrame
    // first.
    if (g.closingFrame == s.id && onlyWindowLeft(s.id)) {
      g.closingFrame = 0;
      closeNow = true;
      break;
    }
    // Thread events (window 0) go to the innermost window only; an outer window waits while a
    // nested one is open.
    const bool innermost = !t.windows.empty() && t.windows.back() == s.id;
    auto it = std::find_if(t.queue.begin(), t.queue.end(),
                           [&](const detail::Queued& q) { return q.window == s.id || (q.window == 0 && innermost); });
    if (it != t.queue.end()) {
      ev = std::move(it->ev);
      posted = it->posted;
      t.queue.erase(it);
      break;
    }
    // Only the step into waiting is news (the robot and waitIdle watch for it); notifying on
    // every wake made two idle threads wake each other for ever.
    if (t.activity != detail::Activity::Waiting) {
      t.activity = detail::Activity::Waiting;
      g.cv.notify_all();
    }
    if (s.timer > 0) {
      t.timerWait = true;
      // Wakes on each notify as well as at the tick; the loop looks at the queue again every time.
      g.cv.wait_until(lock, s.nextTick);
      const auto now = std::chrono::steady_clock::now();
      if (now >= s.nextTick) {
        // Look at the queue once more before the tick, so a close is not starved.
        const bool any = std::any_of(t.queue.begin(), t.queue.end(), [&](const detail::Queued& q) {
          return q.window == s.id || (q.window == 0 && innermost);
        });
        if (!any) {
          // The next tick is counted from now, so a late tick is not followed by a burst of
          // catch-up ticks.
          s.nextTick = now + std::chrono::milliseconds(10 * s.timer);
          ev.kind = EventKind::Timer;
          // Timer ticks count as the program's events, not the user's input.
          posted = true;
          break;
        }
      }
    } else {
      t.timerWait = false;
      g.cv.wait(lock);
    }
  }
  t.activity = detail::Activity::Busy;
  t.timerWait = false;
  t.acceptingWindow = 0;
  return !closeNow;
}

// Copies the control's text into its bound variables; a number its picture or range refuses
// turns an Accepted into Rejected.
void takeBoundValues(WindowState& s, Event& ev) {
  // Each binding of the event's control reads the backend's current text. A control may have
  // several bindings.
  for (Binding& b : s.bindings) {
    if (b.control != ev.control) continue;
    const std::string text = be().get(s.id, ev.control, Prop::Value).text;
    // A number left as it was shown keeps its full value: its picture may show fewer
    // decimals than it holds (0.0005 shown as "0,001" must not become 0.001).
    if (b.number && b.shown && text == b.lastShown) continue;
    if (b.number) {
      const ControlInfo& ci = s.controls[static_cast<std::size_t>(ev.control)];
      double v = 0;
      bool ok = parseNumber(ci.picture, text, v);
      // A range applies only when the high bound is above the low one, so equal bounds mean no
      // range. With range 1..12, a typed 13 is refused.
      if (ok && ci.rangeHigh > ci.rangeLow && (v < ci.rangeLow || v > ci.rangeHigh)) ok = false;
      if (!ok) {
        // Only Accepted becomes Rejected; a NewSelection or TabChanging with a bad number keeps
        // its kind, but the variable is still not set.
        if (ev.kind == EventKind::Accepted) ev.kind = EventKind::Rejected;
        // Skipping lastShown leaves the typed text on screen and the variable unchanged.
        continue;
      }
      b.setNumber(v);
    } else if (!readText(s, b, text) && ev.kind == EventKind::Accepted) {
      ev.kind = EventKind::Rejected;
    }
    b.lastShown = text;
    b.shown = true;
    // A field the user has left shows what its variable took, through its picture, at once
    // ("010126" as "01.01.26"), not only at the procedure's next display(). Text held back
    // stays as typed.
    if (ev.kind == EventKind::Accepted && !b.heldBack) {
      std::string shown = shownText(s, b);
      if (shown != text) {
        be().apply(s.id, {{ev.control, Prop::Value, shown, 0, 0}});
        b.lastShown = std::move(shown);
      }
    }
  }
}

}  // namespace

Event Window::accept() {
  WindowState& s = *s_;
  // A closed window returns a default Event.
  if (!s.open) return {};
  if (s.closeArmed) {
    s.closeArmed = false;
    // The armed close goes ahead now unless a frame must wait for its other windows, in which case
    // accept goes on waiting.
    if (!closeOthersFirst(s)) {
      close();
      return {};
    }
  }
  detail::checkHalted();
  detail::ThreadState& t = detail::self();
  // The click queued behind a refused field is dropped before the next event is taken.
  settleLeave(s, t);
  Event ev;
  bool posted = true;  // the pass's events are the program's
  if (s.pass) {
    ev = nextPassEvent(s);
  } else if (!waitForEvent(s, t, ev, posted)) {
    close();
    return {};
  }
  // A dropped Esc is swallowed by waiting again for the next event.
  if (ev.kind == EventKind::CloseWindow && ev.key == Key::Esc && !escapeAsCancel(s, ev)) return accept();

  if (ev.key != 0) t.lastKey = ev.key;
  // Only events after which a value is copied, on a real control, read the typed text back.
  if (ev.control > 0 && copiesValue(ev.kind)) takeBoundValues(s, ev);
  // A field the user left: what its acceptance does decides whether the click behind it acts.
  if (!posted && ev.control > 0 && static_cast<std::size_t>(ev.control) < s.controls.size() &&
      (ev.kind == EventKind::Accepted || ev.kind == EventKind::Rejected)) {
    // A user's Accepted or Rejected on an input marks it as being left, and the next accept()
    // settles what happens to the input queued behind it.
    const ControlInfo& ci = s.controls[static_cast<std::size_t>(ev.control)];
    if (!ci.menu && isInput(ci.kind)) {
      s.leaving = ev.control;
      s.leaveRefused = ev.kind == EventKind::Rejected;
    }
  }
  // A rejection ends the accept-all pass, so the procedure can send the user back to the field.
  if (ev.kind == EventKind::Rejected) s.pass = false;
  // The window closes at the next accept() unless vetoClose() comes first.
  if (ev.kind == EventKind::CloseWindow) s.closeArmed = true;
  return ev;
}

int Window::id(const Ctl& c) const {
  // A Ctl without an equate is taken as a numeric id as it stands. An unknown equate gives 0,
  // which callers treat as no control.
  if (c.equate().empty()) return c.id();
  auto it = s_->byEquate.find(upperAscii(c.equate()));
  return it == s_->byEquate.end() ? 0 : it->second;
}

int Window::last() const { return s_->order.empty() ? 0 : s_->order.back(); }

std::string Window::equate(int id) const {
  // Returns the equate as defined, not upper-cased.
  if (id <= 0 || id >= static_cast<int>(s_->controls.size())) return {};
  return s_->controls[static_cast<std::size_t>(id)].equate;
}

void Window::bindRaw(int cid, std::function<std::string()> get, std::function<void(const std::string&)> set,
                     bool cp1252) {
  Binding b;
  b.control = cid;
  b.cp1252 = cp1252;
  b.getText = std::move(get);
  b.setText = std::move(set);
  // Bindings only accumulate; destroy() is what removes a control's bindings.
  s_->bindings.push_back(std::move(b));
}

void Window::bind(const Ctl& c, std::string& var) {
  // The lambdas hold var by reference, so var must outlive the window's bindings.
  bindText(
      c, [&var] { return var; }, [&var](const std::string& s) { var = s; });
}

void Window::bind(const Ctl& c, bool& var) {
  bindText(
      c, [&var] { return std::string(var ? "1" : "0"); },
      [&var](const std::string& s) { var = !s.empty() && s != "0"; });
}

void Window::bind(const Ctl& c, double& var) {
  bindNumber(
      c, [&var] { return var; }, [&var](double v) { var = v; });
}

void Window::bindText(const Ctl& c, std::function<std::string()> get, std::function<void(const std::string&)> set) {
  const int cid = id(c);
  // An unknown control adds no binding and reports nothing.
  if (cid <= 0) return;
  bindRaw(cid, std::move(get), std::move(set));
}

void Window::bindCp1252(const Ctl& c, std::function<std::string()> get, std::function<void(const std::string&)> set) {
  const int cid = id(c);
  if (cid <= 0) return;
  bindRaw(cid, std::move(get), std::move(set), true);
}

void Window::bindChecked(const Ctl& c, std::function<std::string()> get, std::function<bool(const std::string&)> take) {
  const int cid = id(c);
  if (cid <= 0) return;
  Binding b;
  b.control = cid;
  b.getText = std::move(get);
  // takeText returns false to refuse a text. The text is then held back as typed, and setText is
  // not used.
  b.takeText = std::move(take);
  s_->bindings.push_back(std::move(b));
}

void Window::bindNumber(const Ctl& c, std::function<double()> get, std::function<void(double)> set) {
  const int cid = id(c);
  if (cid <= 0) return;
  Binding b;
  b.control = cid;
  b.number = true;
  b.getNumber = std::move(get);
  b.setNumber = std::move(set);
  s_->bindings.push_back(std::move(b));
}

namespace {

std::string shownText(const WindowState& s, const Binding& b) {
  // Numbers go through formatNumber and text through formatText, both with the control's picture.
  const std::string& pic = s.controls[static_cast<std::size_t>(b.control)].picture;
  return b.number ? formatNumber(pic, b.getNumber()) : formatText(pic, b.getText());
}

// A control's text into its variable; a Windows-1252 field keeps its value rather than
// take '?' for what it cannot hold. False when the binding refused the text.
bool readText(const WindowState& s, Binding& b, const std::string& text) {
  bool refused = false;
  // A Windows-1252 field with text outside that code page holds it back, with the variable
  // unchanged. Otherwise takeText decides, or the text is simply taken.
  if (b.cp1252 && !text::fitsCp1252(text))
    b.heldBack = true;
  else if (b.takeText)
    b.heldBack = refused = !b.takeText(text);
  else
    b.heldBack = false;
  if (b.heldBack)
    b.heldShown = shownText(s, b);
  else if (!b.takeText)
    b.setText(text);
  // Only a takeText refusal counts as refused; a code-page hold keeps the event Accepted.
  return !refused;
}

// The user's input queued behind a field whose leaving was refused (the click that left it)
// is dropped: the focus is back in the field, and the click does nothing further.
void settleLeave(WindowState& s, detail::ThreadState& t) {
  if (s.leaving == 0) return;
  s.leaving = 0;
  // The leaving state clears at every accept. Input is dropped only when the leave was refused,
  // and posted events and window-level events stay.
  if (!std::exchange(s.leaveRefused, false)) return;
  const int window = s.id;
  std::lock_guard lock(detail::global().m);
  std::erase_if(t.queue,
                [window](const detail::Queued& q) { return q.window == window && q.ev.control > 0 && !q.posted; });
}

}  // namespace

// Only values that differ from what was last shown are sent, all in one apply.
void Window::display() {
  WindowState& s = *s_;
  if (!s.open) return;
  std::vector<PropChange> changes;
  for (Binding& b : s.bindings) {
    std::string text = shownText(s, b);
    if (b.heldBack) {
      if (text == b.heldShown) continue;  // the typed text stays until OK refuses it
      // The variable has changed since the hold, so the hold ends and the new value replaces the
      // typed text.
      b.heldBack = false;
    }
    if (b.shown && text == b.lastShown) continue;
    b.lastShown = text;
    b.shown = true;
    changes.push_back({b.control, Prop::Value, std::move(text), 0, 0});
  }
  if (!changes.empty()) be().apply(s.id, changes);
}

// Sends the control's values even when unchanged and ends any hold on them.
void Window::display(const Ctl& c) {
  WindowState& s = *s_;
  const int cid = id(c);
  if (!s.open || cid <= 0) return;
  std::vector<PropChange> changes;
  for (Binding& b : s.bindings) {
    if (b.control != cid) continue;
    b.lastShown = shownText(s, b);
    b.shown = true;
    b.heldBack = false;
    changes.push_back({b.control, Prop::Value, b.lastShown, 0, 0});
  }
  if (!changes.empty()) be().apply(s.id, changes);
}

// Reads the control back without an event. Unlike takeBoundValues, no range is checked, and an
// unreadable number leaves both the variable and lastShown as they were.
void Window::update(const Ctl& c) {
  WindowState& s = *s_;
  const int cid = id(c);
  if (!s.open || cid <= 0) return;
  for (Binding& b : s.bindings) {
    if (b.control != cid) continue;
    const std::string text = be().get(s.id, cid, Prop::Value).text;
    if (b.number) {
      double v = 0;
      if (!parseNumber(s.controls[static_cast<std::size_t>(cid)].picture, text, v)) continue;
      b.setNumber(v);
    } else {
      readText(s, b, text);
    }
    b.lastShown = text;
  }
}

int Window::firstNotCp1252() const {
  const WindowState& s = *s_;
  if (!s.open) return 0;
  // The first input in tab order, bound as a Windows-1252 field, whose current text holds a
  // character that page lacks.
  for (const int cid : s.order) {
    if (!isInput(s.controls[static_cast<std::size_t>(cid)].kind)) continue;
    const bool field = std::any_of(s.bindings.begin(), s.bindings.end(),
                                   [cid](const Binding& b) { return b.control == cid && b.cp1252; });
    if (field && !text::fitsCp1252(be().get(s.id, cid, Prop::Value).text)) return cid;
  }
  return 0;
}

int Window::firstHeldBack() const {
  const WindowState& s = *s_;
  // Works on a closed window as well, since it looks only at the bindings.
  for (const int cid : s.order)
    if (std::any_of(s.bindings.begin(), s.bindings.end(),
                    [cid](const Binding& b) { return b.control == cid && b.heldBack; }))
      return cid;
  return 0;
}

bool Window::edited() const {
  const WindowState& s = *s_;
  if (!s.open) return false;
  for (const Binding& b : s.bindings) {
    // A held-back text counts as an edit wherever it is.
    if (b.heldBack) return true;
    if (!b.shown || !effectivelyEnabled(s, b.control)) continue;
    // Only what the user types into: a drop list or spin may show its value otherwise.
    const ControlDef* d = defOf(s, b.control);
    if (!d || d->readOnly || !(d->kind == ControlKind::Entry || (d->kind == ControlKind::Combo && d->typed))) continue;
    // A typed field counts as edited when the backend's text differs from what was last shown.
    if (be().get(s.id, b.control, Prop::Value).text != b.lastShown) return true;
  }
  return false;
}

std::string Window::fieldName(const Ctl& c) const {
  const WindowState& s = *s_;
  const int cid = id(c);
  const auto at = std::find(s.order.begin(), s.order.end(), cid);
  if (at == s.order.end()) return {};
  std::string name;
  // The name is the prompt just before the field in tab order, or else the field's tooltip.
  // "&Navn: " becomes "Navn".
  if (at != s.order.begin() && s.controls[static_cast<std::size_t>(*(at - 1))].kind == ControlKind::Prompt) {
    if (const ControlDef* p = defOf(s, *(at - 1))) name = p->text;
  }
  if (name.empty())
    if (const ControlDef* d = defOf(s, cid)) name = d->tip;
  std::erase(name, '&');
  while (!name.empty() && (name.back() == ':' || name.back() == '.' || name.back() == ' ')) name.pop_back();
  return name;
}

bool refuseNotCp1252(Window& win, const Ctl& field, std::string_view chosen) {
  const std::string chars = text::outsideCp1252(chosen);
  if (chars.empty()) return false;
  std::string text = win.fieldName(field) + " har tegn som ikke kan lagres: " + chars;
  // When the chosen text differs from what the field shows, the text is added after a '|'.
  if (chosen != win.value(field)) text += "|" + std::string(chosen);
  message(text, "Advarsel", Icon::Information);
  // True means the text was refused and the focus is back in the field.
  win.select(field);
  return true;
}

bool refuseNotCp1252(Window& win) {
  const int cid = win.firstNotCp1252();
  return cid != 0 && refuseNotCp1252(win, cid, win.value(cid));
}

std::string Window::value(const Ctl& c) const { return getText(c, Prop::Value); }

void Window::setValue(const Ctl& c, std::string_view text) { set(c, Prop::Value, text); }

void Window::set(const Ctl& c, Prop p, std::string_view text) {
  const int cid = c.equate().empty() ? c.id() : id(c);
  // An id of 0 without an equate addresses the window itself, and an unknown equate is dropped
  // rather than applied to the window.
  if (!s_->open || cid < 0 || (cid == 0 && !c.equate().empty())) return;
  be().apply(s_->id, {{cid, p, std::string(text), 0, 0}});
}

void Window::set(const Ctl& c, Prop p, long long number) {
  WindowState& s = *s_;
  const int cid = c.equate().empty() ? c.id() : id(c);
  if (cid < 0 || cid >= static_cast<int>(s.controls.size()) || (cid == 0 && !c.equate().empty())) return;
  ControlInfo& ci = s.controls[static_cast<std::size_t>(cid)];
  // Enabled, visible and range are kept locally even while the window is closed. getNumber() and
  // takeBoundValues() read them from here.
  if (p == Prop::Enabled) ci.enabled = number != 0;
  if (p == Prop::Visible) ci.hidden = number == 0;
  if (p == Prop::RangeLow) ci.rangeLow = static_cast<double>(number);
  if (p == Prop::RangeHigh) ci.rangeHigh = static_cast<double>(number);
  if (!s.open) return;
  be().apply(s.id, {{cid, p, {}, number, 0}});
}

std::string Window::getText(const Ctl& c, Prop p) const {
  const int cid = c.equate().empty() ? c.id() : id(c);
  if (!s_->open || cid < 0 || (cid == 0 && !c.equate().empty())) return {};
  return be().get(s_->id, cid, p).text;
}

long long Window::getNumber(const Ctl& c, Prop p) const {
  const WindowState& s = *s_;
  const int cid = c.equate().empty() ? c.id() : id(c);
  if (cid < 0 || cid >= static_cast<int>(s.controls.size()) || (cid == 0 && !c.equate().empty())) return 0;
  const ControlInfo& ci = s.controls[static_cast<std::size_t>(cid)];
  // A control's Enabled and Visible come from the local state, while the window's own (id 0) come
  // from the backend.
  if (p == Prop::Enabled && cid > 0) return ci.enabled ? 1 : 0;
  if (p == Prop::Visible && cid > 0) return ci.hidden ? 0 : 1;
  // A closed window reports 0 for every backend property.
  if (!s.open) return 0;
  return be().get(s.id, cid, p).number;
}

std::string Window::title() const {
  // A closed window reports the title from its definition.
  if (!s_->open) return s_->def.title;
  return be().get(s_->id, 0, Prop::Text).text;
}

void Window::range(const Ctl& from, const Ctl& to, Prop p, long long v) {
  WindowState& s = *s_;
  const int a = id(from);
  // A `to` of 0 without an equate means the single control `from`.
  const int b = to.equate().empty() && to.id() == 0 ? a : id(to);
  if (a <= 0 || b <= 0) return;
  const ControlInfo& ca = s.controls[static_cast<std::size_t>(a)];
  if (ca.menu) {  // a menu item or toolbar button alone
    set(a, p, v);
    return;
  }
  auto ia = std::find(s.order.begin(), s.order.end(), a);
  auto ib = std::find(s.order.begin(), s.order.end(), b);
  // The range runs over tab-order positions, inclusive: with order [3, 1, 2], range(3, 2) covers
  // all three. A `to` before `from` changes nothing.
  if (ia == s.order.end() || ib == s.order.end() || ib < ia) return;
  std::vector<PropChange> changes;
  for (auto it = ia; it <= ib; ++it) {
    ControlInfo& ci = s.controls[static_cast<std::size_t>(*it)];
    if (p == Prop::Enabled) ci.enabled = v != 0;
    if (p == Prop::Visible) ci.hidden = v == 0;
    changes.push_back({*it, p, {}, v, 0});
  }
  // Local state changes even while closed; only the backend call waits for an open window.
  if (s.open && !changes.empty()) be().apply(s.id, changes);
}

void Window::enable(const Ctl& from, const Ctl& to) { range(from, to, Prop::Enabled, 1); }
void Window::disable(const Ctl& from, const Ctl& to) { range(from, to, Prop::Enabled, 0); }
void Window::hide(const Ctl& from, const Ctl& to) { range(from, to, Prop::Visible, 0); }
void Window::unhide(const Ctl& from, const Ctl& to) { range(from, to, Prop::Visible, 1); }
bool Window::enabled(const Ctl& c) const { return getNumber(c, Prop::Enabled) != 0; }
bool Window::visible(const Ctl& c) const { return getNumber(c, Prop::Visible) != 0; }
void Window::setDefault(const Ctl& c) { set(c, Prop::Default, 1LL); }

void Window::refuse(const Ctl& c) {
  beep();
  // Text the variable refused stays as typed, for the user to correct.
  const int cid = id(c);
  const bool held = std::any_of(s_->bindings.begin(), s_->bindings.end(),
                                [cid](const Binding& b) { return b.control == cid && b.heldBack && b.takeText; });
  if (!held) display(c);
  select(c);
}

void Window::select(const Ctl& c) {
  const int cid = id(c);
  if (cid <= 0) return;
  // Selecting the field being left also drops the click that left it.
  if (cid == s_->leaving) s_->leaveRefused = true;  // the focus goes back where the user left
  // Selecting a field ends the accept-all pass.
  s_->pass = false;
  if (s_->open) be().apply(s_->id, {{0, Prop::Focus, {}, cid, 0}});
}

int Window::focus() const { return static_cast<int>(getNumber(0, Prop::Focus)); }

void Window::setRows(const Ctl& c, std::vector<ListRow> rows) {
  const int cid = id(c);
  if (!s_->open || cid <= 0) return;
  be().setRows(s_->id, cid, rows);
}

void Window::setRows(const Ctl& c, const std::vector<std::string>& oneColumn) {
  std::vector<ListRow> rows;
  rows.reserve(oneColumn.size());
  for (const std::string& s : oneColumn) rows.push_back({{s}, false});
  setRows(c, std::move(rows));
}

void Window::setAlertKeys(const Ctl& c, const std::vector<int>& keys) {
  const int cid = c.equate().empty() ? c.id() : id(c);  // 0: keys of the window itself
  if (!s_->open || cid < 0 || (cid == 0 && !c.equate().empty())) return;
  std::vector<PropChange> changes;
  // The keys are cleared first, so the list replaces the old one; an empty list clears them all.
  changes.push_back({cid, Prop::NoAlertKey, {}, 0, 0});
  for (int k : keys) changes.push_back({cid, Prop::AlertKey, {}, k, 0});
  be().apply(s_->id, changes);
}

int Window::create(ControlDef def) {
  WindowState& s = *s_;
  // The control takes the next free id, after any menu items, and goes to the end of the tab
  // order.
  addControl(s, def, false);
  s.def.controls.push_back(def);
  if (s.open) be().createControl(s.id, def);
  return def.id;
}

void Window::destroy(const Ctl& c) {
  WindowState& s = *s_;
  const int cid = id(c);
  if (cid <= 0) return;
  // The slot stays in controls, marked destroyed, so the ids of other controls do not shift.
  ControlInfo& ci = s.controls[static_cast<std::size_t>(cid)];
  if (ci.destroyed) return;
  ci.destroyed = true;
  std::erase(s.order, cid);
  std::erase_if(s.bindings, [cid](const Binding& b) { return b.control == cid; });
  if (!ci.equate.empty()) s.byEquate.erase(upperAscii(ci.equate));
  // A second destroy of the same control does nothing.
  if (s.open) be().destroyControl(s.id, cid);
}

void Window::post(EventKind kind, const Ctl& c) {
  const int window = s_->id;  // a closed window drops it (deliver)
  if (window == 0) return;
  Event ev;
  ev.kind = kind;
  ev.control = c.equate().empty() ? c.id() : id(c);
  // Marked as posted: the program's own, not the user's.
  detail::enqueue(window, std::move(ev), true);
}

void Window::dropQueuedInput() {
  const int window = s_->id;
  if (window == 0) return;
  detail::ThreadState& t = detail::self();
  std::lock_guard lock(detail::global().m);
  // Unlike settleLeave, posted events are dropped as well; window-level events (control 0) stay.
  std::erase_if(t.queue, [window](const detail::Queued& q) { return q.window == window && q.ev.control > 0; });
}

void Window::acceptAll() {
  // From the next accept(), each enabled input yields Accepted in tab order, then Completed.
  // Rejected or select() ends the pass early.
  s_->pass = true;
  s_->passNext = 0;
}

bool Window::inAcceptAll() const { return s_->pass; }

void Window::setTimer(int hundredths) {
  // Zero or a negative value turns the timer off. Any change restarts the count from now.
  s_->timer = std::max(0, hundredths);
  s_->nextTick = std::chrono::steady_clock::now() + std::chrono::milliseconds(10 * s_->timer);
}

Position Window::position() const {
  Position p;
  // Each value is 0 while the window is closed.
  p.x = static_cast<int>(getNumber(0, Prop::X));
  p.y = static_cast<int>(getNumber(0, Prop::Y));
  p.width = static_cast<int>(getNumber(0, Prop::Width));
  p.height = static_cast<int>(getNumber(0, Prop::Height));
  return p;
}

void Window::setPosition(int x, int y) {
  if (!s_->open) return;
  be().apply(s_->id, {{0, Prop::X, {}, x, 0}, {0, Prop::Y, {}, y, 0}});
}

void Window::setStatus(int zone, std::string_view text) {
  if (!s_->open) return;
  // The status zone travels in the change's last field.
  be().apply(s_->id, {{0, Prop::StatusText, std::string(text), 0, zone}});
}

void Window::clipboard(ClipboardOp op) {
  if (s_->open) be().clipboard(s_->id, op);
}

const WindowDef& Window::def() const { return s_->def; }

}  // namespace ui
