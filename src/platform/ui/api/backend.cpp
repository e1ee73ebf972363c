/*
 * Keeps the installed backend in an atomic pointer and turns the events a backend delivers into
 * entries on the queue of the thread that owns the window. Every path goes through enqueueAll,
 * which looks the window up under the global lock and wakes the waiting threads.
 */
#include "platform/ui/api/backend.h"

#include <atomic>
#include <utility>

#include "platform/ui/api/thread_state.h"

namespace ui {
namespace {
std::atomic<Backend*> gBackend{nullptr};
}

void setBackend(Backend* b) { gBackend.store(b); }
Backend* backend() { return gBackend.load(); }

void deliver(int window, Event ev) { detail::enqueue(window, std::move(ev), false); }

void deliver(int window, std::vector<Event> events) { detail::enqueueAll(window, std::move(events), false); }

void detail::enqueue(int window, Event ev, bool posted) {
  std::vector<Event> one;
  one.push_back(std::move(ev));
  enqueueAll(window, std::move(one), posted);
}

// Events queued under one lock reach the window's thread together, in this order.
void detail::enqueueAll(int window, std::vector<Event> events, bool posted) {
  detail::Global& g = detail::global();
  std::lock_guard lock(g.m);
  auto it = g.windowThread.find(window);
  // A window with no owning thread, such as one already closed, has its events dropped silently.
  if (it == g.windowThread.end()) return;
  detail::ThreadState* t = detail::findThread(it->second);
  if (!t) return;
  for (Event& ev : events) t->queue.push_back({window, std::move(ev), false, posted});
  g.cv.notify_all();
}

}  // namespace ui
