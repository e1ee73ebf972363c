/*
 * Starts procedure threads and tracks them in the shared global state, counting running ones so
 * that waiters and the ended handler learn when the last one finishes. Halting sets a process-wide
 * flag once, tells the backend, wakes every waiting thread and then throws ProgramHalted to unwind
 * the caller. A shutdown request queues a CloseWindow for every open window of every known thread.
 * Shared fields are read and written under the global mutex, while the backend call and the ended
 * handler run after it is released.
 */
#include "platform/ui/api/procedure.h"

#include <algorithm>

#include "platform/sys/thread.h"
#include "platform/ui/api/backend.h"
#include "platform/ui/api/thread_state.h"

namespace ui {

using detail::global;

bool startProcedure(std::function<void()> fn, std::size_t requestedStack) {
  detail::Global& g = global();
  // The state is registered and counted before the thread exists, so runningProcedures() and
  // waitProceduresEnded() already see the new procedure.
  auto st = std::make_shared<detail::ThreadState>();
  {
    std::lock_guard lock(g.m);
    st->id = g.nextThread++;
    st->procedure = true;
    g.threads.push_back(st);
    ++g.running;
  }
  auto body = [st, fn = std::move(fn)]() mutable {
    // adopt() must run first on the new thread, so that self() inside fn finds this state rather
    // than registering a fresh one.
    detail::adopt(st);
    try {
      fn();
    } catch (const ProgramHalted&) {
      // The program is ending; this thread just stops.
    }
    std::function<void()> ended;
    {
      detail::Global& gl = global();
      std::lock_guard lock(gl.m);
      st->procedure = false;
      // A thread that ends with windows still open stays listed, so their queued events still have
      // a queue to land in.
      if (st->windows.empty()) std::erase(gl.threads, st);
      // The handler is copied under the lock and called after it is released, so it may call back
      // into this layer.
      if (--gl.running == 0) ended = gl.endedHandler;
      gl.cv.notify_all();
    }
    if (ended) ended();
  };
  if (sys::startThread(std::move(body), requestedStack)) return true;
  // The thread could not start: its registration and count are undone, and waiters are woken to
  // see the lower count.
  std::lock_guard lock(g.m);
  st->procedure = false;
  --g.running;
  auto& v = g.threads;
  std::erase(v, st);
  g.cv.notify_all();
  return false;
}

int currentThread() { return detail::self().id; }

void haltProgram(int code) {
  detail::Global& g = global();
  bool first = false;
  {
    std::lock_guard lock(g.m);
    if (!g.halted) {
      g.halted = true;
      g.haltCode = code;
      first = true;
    }
    // Later calls throw the first code: haltProgram(3) then haltProgram(5) both throw
    // ProgramHalted{3}.
    code = g.haltCode;
  }
  // The backend hears of it before the other threads wake and unwind, so its record
  // of the halt comes first.
  if (first) {
    if (Backend* b = backend()) b->halted(code);
  }
  {
    std::lock_guard lock(g.m);
    // Waiting threads wake, see the halted flag in waitForEvent and throw ProgramHalted
    // themselves.
    g.cv.notify_all();
  }
  throw ProgramHalted{code};
}

bool programHalted() {
  std::lock_guard lock(global().m);
  return global().halted;
}

int haltCode() {
  std::lock_guard lock(global().m);
  return global().haltCode;
}

void postToThread(int number) {
  detail::ThreadState& t = detail::self();
  detail::Global& g = global();
  std::lock_guard lock(g.m);
  Event ev;
  ev.kind = EventKind::Private;
  ev.number = number;
  // Window 0 marks an event of the thread; the accept() of the thread's innermost window hands it
  // out.
  t.queue.push_back({0, ev});
  g.cv.notify_all();
}

int runningProcedures() {
  std::lock_guard lock(global().m);
  return global().running;
}

bool waitProceduresEnded(std::chrono::milliseconds timeout) {
  detail::Global& g = global();
  std::unique_lock lock(g.m);
  // False when the timeout passes with procedures still running.
  return g.cv.wait_for(lock, timeout, [&] { return g.running == 0; });
}

void setProceduresEndedHandler(std::function<void()> handler) {
  std::lock_guard lock(global().m);
  global().endedHandler = std::move(handler);
}

void requestShutdown() {
  detail::Global& g = global();
  std::lock_guard lock(g.m);
  g.shutdown = true;
  // The close requests go to every thread's windows, not only the caller's.
  for (auto& t : g.threads) {
    for (int w : t->windows) {
      Event ev;
      ev.kind = EventKind::CloseWindow;
      t->queue.push_back({w, ev});
    }
  }
  g.cv.notify_all();
}

namespace {
// Counts threads marked Modal by a ModalGuard.
int modalCount() {  // lock held
  int n = 0;
  for (auto& t : global().threads)
    if (t->activity == detail::Activity::Modal) ++n;
  return n;
}
}  // namespace

bool waitUntilIdle(std::chrono::milliseconds timeout, int* modalThreads) {
  detail::Global& g = global();
  std::unique_lock lock(g.m);
  // allIdle() runs with the lock held, and the modal count is taken whether or not idleness was
  // reached.
  const bool idle = g.cv.wait_for(lock, timeout, [] { return detail::allIdle(); });
  if (modalThreads) *modalThreads = modalCount();
  return idle;
}

void resetProcedures() {
  detail::Global& g = global();
  std::lock_guard lock(g.m);
  g.halted = false;
  g.haltCode = 0;
  g.shutdown = false;
  g.closingFrame = 0;
  g.waitCursor = 0;
  g.endedHandler = nullptr;
  // Numbers start again after the threads that are still known.
  g.nextThread = 1;
  // With threads 2 and 5 still known, numbering starts again at 6.
  for (auto& t : g.threads) g.nextThread = std::max(g.nextThread, t->id + 1);
  // Windows and the running count are left as they are; only queued events and the last key are
  // dropped.
  for (auto& t : g.threads) {
    t->queue.clear();
    t->lastKey = 0;
  }
}

}  // namespace ui
