/*
 * Keeps every window and control in memory under one mutex and lets the robot play the user.
 * openWindow, closeWindow and activate move the active window under the lock, then deliver the
 * LoseFocus, OpenWindow and GainFocus events after releasing it. Message boxes, file dialogs and
 * pop-up menus become Pending entries, and the calling thread blocks in waitFor until the robot
 * answers or cancelAll ends the run. The condition variable is notified on window, title and
 * pending-queue changes so the robot can wait for them.
 */
#include "platform/ui/headless/headless_backend.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace ui::headless {
namespace {

// Flattens the menu tree into the window's control map, keyed by item id; menuPath joins the
// texts, e.g. "File" then "Save" gives "File > Save", and each item's parent is the equate of the
// item above it.
void addMenuItems(HWindow& w, const std::vector<MenuItem>& items, const std::string& path, const std::string& parent) {
  for (const MenuItem& m : items) {
    HControl c;
    c.def = menuItemControl(m);
    c.def.parent = parent;  // a disabled menu disables its items
    c.text = m.text;
    c.status = m.status;
    c.enabled = !m.disabled && !m.separator;
    c.checked = m.checked;
    c.checkable = m.checkable;
    c.menu = true;
    c.menuPath = path.empty() ? m.text : path + " > " + m.text;
    // A separator gets no control, but any items under it are still added.
    if (!m.separator) w.controls[m.id] = c;
    addMenuItems(w, m.items, c.menuPath, m.equate);
  }
}

Event windowEvent(EventKind kind) {
  Event ev;
  ev.kind = kind;
  return ev;
}

}  // namespace

HeadlessBackend::HeadlessBackend(Transcript& transcript) : transcript_(transcript) {}
HeadlessBackend::~HeadlessBackend() = default;

HControl* HeadlessBackend::control(int window, int id) {
  auto w = windows_.find(window);
  if (w == windows_.end()) return nullptr;
  auto c = w->second.controls.find(id);
  return c == w->second.controls.end() ? nullptr : &c->second;
}

void HeadlessBackend::openWindow(int window, const WindowDef& def, int thread) {
  int previous = 0;
  {
    std::lock_guard lock(m_);
    HWindow w;
    w.id = window;
    w.thread = thread;
    w.def = def;
    w.title = def.title;
    w.x = def.x;
    w.y = def.y;
    w.width = def.width;
    w.height = def.height;
    // A counter that only rises, so closeWindow can tell which window is the newest.
    w.order = ++opened_;
    for (const ControlDef& d : def.controls) w.controls[d.id] = makeControl(d);
    for (const ControlDef& d : def.toolbar) {
      HControl c = makeControl(d);
      c.menu = true;
      w.controls[d.id] = c;
    }
    addMenuItems(w, def.menu, "", "");
    w.focus = firstFocus(w);
    windows_[window] = std::move(w);
    previous = active_;
    active_ = window;
    cv_.notify_all();
  }
  transcript_.add("open " + quote(def.title) + " thread " + std::to_string(thread));
  // The window that had the focus loses it first; the new one then sees OpenWindow before
  // GainFocus.
  if (previous) deliver(previous, windowEvent(EventKind::LoseFocus));
  deliver(window, windowEvent(EventKind::OpenWindow));
  deliver(window, windowEvent(EventKind::GainFocus));
}

int HeadlessBackend::activeWindow() const {
  std::lock_guard lock(m_);
  return active_;
}

void HeadlessBackend::activate(int window) {
  int previous = 0;
  {
    std::lock_guard lock(m_);
    // Nothing happens, and no events are sent, when the window is already active or is not open.
    if (active_ == window || !windows_.count(window)) return;
    previous = active_;
    active_ = window;
  }
  if (previous) deliver(previous, windowEvent(EventKind::LoseFocus));
  deliver(window, windowEvent(EventKind::GainFocus));
}

void HeadlessBackend::closeWindow(int window) {
  std::string line;
  int regained = 0;
  {
    std::lock_guard lock(m_);
    auto it = windows_.find(window);
    if (it == windows_.end()) return;
    line = "close " + quote(it->second.title) + " thread " + std::to_string(it->second.thread);
    const int thread = it->second.thread;
    windows_.erase(it);
    if (active_ == window) {
      // The focus goes back to the newest window of the same thread (the caller of a
      // nested window), else to the newest window of all.
      const HWindow* next = nullptr;
      for (auto& [id, w] : windows_) {
        // A window of the closing window's thread beats one of another thread; otherwise the
        // higher order wins. Example: closing a thread-2 window with A (thread 1, order 5) and B
        // (thread 2, order 3) left, B gets the focus.
        const bool better = !next || (w.thread == thread && next->thread != thread) ||
                            ((w.thread == thread) == (next->thread == thread) && w.order > next->order);
        if (better) next = &w;
      }
      active_ = next ? next->id : 0;
      // Stays 0 when the closed window was not active or no window is left, so no GainFocus is
      // sent.
      regained = active_;
    }
    cv_.notify_all();
  }
  transcript_.add(std::move(line));
  if (regained) deliver(regained, windowEvent(EventKind::GainFocus));
}

void HeadlessBackend::apply(int window, const std::vector<PropChange>& changes) {
  std::lock_guard lock(m_);
  auto wit = windows_.find(window);
  if (wit == windows_.end()) return;
  HWindow& w = wit->second;
  for (const PropChange& ch : changes) {
    if (ch.control == 0) {
      // Only a window change that applyToWindow reports wakes waiters; control changes notify
      // nobody.
      if (applyToWindow(w, ch)) cv_.notify_all();  // the robot waits for titles
      continue;
    }
    auto cit = w.controls.find(ch.control);
    // A change for a control this window does not hold is ignored.
    if (cit != w.controls.end()) applyToControl(w, cit->second, ch);
  }
}

PropValue HeadlessBackend::get(int window, int control, Prop prop) {
  std::lock_guard lock(m_);
  auto wit = windows_.find(window);
  if (wit == windows_.end()) return {};
  HWindow& w = wit->second;
  if (control == 0) return readWindow(w, prop);
  auto cit = w.controls.find(control);
  return cit == w.controls.end() ? PropValue{} : readControl(cit->second, prop);
}

void HeadlessBackend::setRows(int window, int control, const std::vector<ListRow>& rows) {
  std::lock_guard lock(m_);
  if (HControl* c = this->control(window, control)) {
    c->rows = rows;
    // Keeps the selection within the new row count: selected 7 with 5 rows becomes 5.
    if (c->selected > static_cast<long long>(rows.size())) c->selected = static_cast<long long>(rows.size());
  }
}

void HeadlessBackend::createControl(int window, const ControlDef& def) {
  std::lock_guard lock(m_);
  auto wit = windows_.find(window);
  if (wit != windows_.end()) wit->second.controls[def.id] = makeControl(def);
}

void HeadlessBackend::destroyControl(int window, int control) {
  std::lock_guard lock(m_);
  auto wit = windows_.find(window);
  if (wit != windows_.end()) wit->second.controls.erase(control);
}

void HeadlessBackend::clipboard(int window, ClipboardOp op) {
  std::lock_guard lock(m_);
  auto wit = windows_.find(window);
  if (wit == windows_.end()) return;
  // Works on whichever control holds the window's focus. Cut still copies from a read-only control
  // but leaves its value, and Paste appends the clipboard to the value.
  HControl* c = control(window, wit->second.focus);
  if (!c) return;
  switch (op) {
    case ClipboardOp::Cut:
      clipboard_ = c->value;
      if (!c->readOnly) c->value.clear();
      break;
    case ClipboardOp::Copy: clipboard_ = c->value; break;
    case ClipboardOp::Paste:
      if (!c->readOnly) c->value += clipboard_;
      break;
  }
}

template <class T>
T HeadlessBackend::waitFor(std::shared_ptr<Pending> p, T (*result)(const Pending&)) {
  std::unique_lock lock(m_);
  // After cancelAll nothing is queued: the result is computed at once with answered still false,
  // i.e. as cancelled.
  if (cancelAll_) return result(*p);
  p->serial = ++serial_;
  pending_.push_back(p);
  cv_.notify_all();
  // Leaves the queue after waking and notifies again, so the robot sees the operation gone.
  cv_.wait(lock, [&] { return p->answered || cancelAll_; });
  std::erase(pending_, p);
  cv_.notify_all();
  return result(*p);
}

int HeadlessBackend::messageBox(const BoxRequest& box) {
  auto p = std::make_shared<Pending>();
  p->kind = Pending::Kind::Box;
  p->box = box;
  // The box takes the focus from the active window and gives it back, as a real one does.
  const int active = activeWindow();
  if (active) deliver(active, windowEvent(EventKind::LoseFocus));
  const int pressed = waitFor<int>(p, [](const Pending& q) { return q.answered ? q.button : 0; });
  bool open = false;
  {
    std::lock_guard lock(m_);
    // Focus comes back only if the same window is still active and open; if the robot activated or
    // closed another window meanwhile, no GainFocus is sent.
    open = active && active_ == active && windows_.count(active);
  }
  if (open) deliver(active, windowEvent(EventKind::GainFocus));
  return pressed;
}

bool HeadlessBackend::fileDialog(const FileRequest& request, std::string& chosen) {
  auto p = std::make_shared<Pending>();
  p->kind = Pending::Kind::File;
  p->file = request;
  // False when the dialog was cancelled or the run was cancelled; chosen is left untouched then.
  const bool ok = waitFor<bool>(p, [](const Pending& q) { return q.answered && q.accepted; });
  if (ok) chosen = p->path;
  return ok;
}

int HeadlessBackend::popupMenu(const PopupRequest& request) {
  auto p = std::make_shared<Pending>();
  p->kind = Pending::Kind::Popup;
  p->popup = request;
  return waitFor<int>(p, [](const Pending& q) { return q.answered ? q.button : 0; });
}

bool HeadlessBackend::printerSetup(int thread) {
  // No dialog is shown: the call is logged and always reports success.
  transcript_.add("printer-setup thread " + std::to_string(thread));
  return true;
}

void HeadlessBackend::setWaitCursor(bool on) {
  std::lock_guard lock(m_);
  waitCursor_ = on;
}

void HeadlessBackend::beep() { transcript_.add("beep"); }

void HeadlessBackend::halted(int code) {
  if (!quietHalt_) transcript_.add("halt " + std::to_string(code));
  // Releases every thread blocked on a box, dialog or menu, and makes later ones return at once.
  cancelAll();
}

void HeadlessBackend::answer(Pending& p) {
  // The caller holds the lock, so the waiting thread reads answered and the answer together.
  p.answered = true;
  cv_.notify_all();
}

void HeadlessBackend::cancelAll() {
  std::lock_guard lock(m_);
  cancelAll_ = true;
  cv_.notify_all();
}

}  // namespace ui::headless
