/*
 * Starts detached pthreads with at least kMinThreadStack of stack and carries registered
 * per-thread setup from the starting thread to the new one. startThread calls every registered
 * capture on the starting thread and bundles the results with fn into one heap function. The new
 * thread runs those results in registration order, skipping empty ones, and then runs fn.
 */
#include "platform/sys/thread.h"

#include <pthread.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace sys {
namespace {

// Takes ownership of startThread's heap function and frees it once the work returns.
void* trampoline(void* arg) {
  std::unique_ptr<std::function<void()>> fn(static_cast<std::function<void()>*>(arg));
  (*fn)();
  return nullptr;
}

struct Inheritances {
  std::mutex m;
  std::vector<ThreadInheritance> captures;
};

Inheritances& inheritances() {
  // Built on first use, so registrations made during static initialisation find it constructed.
  static Inheritances i;
  return i;
}

// What the calling thread hands down, taken now: a later change on it does not reach the new
// thread.
std::vector<std::function<void()>> handDown() {
  Inheritances& i = inheritances();
  std::lock_guard lock(i.m);
  std::vector<std::function<void()>> out;
  out.reserve(i.captures.size());
  for (const auto& capture : i.captures) out.push_back(capture());
  return out;
}

}  // namespace

void addThreadInheritance(ThreadInheritance capture) {
  Inheritances& i = inheritances();
  std::lock_guard lock(i.m);
  i.captures.push_back(std::move(capture));
}

std::size_t effectiveStackSize(std::size_t requested) { return std::max(requested, kMinThreadStack); }

bool startThread(std::function<void()> fn, std::size_t requestedStack) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  pthread_attr_setstacksize(&attr, effectiveStackSize(requestedStack));
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  auto* heapFn = new std::function<void()>([inherited = handDown(), fn = std::move(fn)] {
    for (const auto& take : inherited)
      if (take) take();
    fn();
  });
  pthread_t tid;
  const int rc = pthread_create(&tid, &attr, trampoline, heapFn);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    // pthread_create failed, so trampoline never took heapFn, and it is freed here.
    delete heapFn;
    return false;
  }
  return true;
}

}  // namespace sys
