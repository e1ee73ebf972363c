// Memory that runs out while a table is opened is an open error like any other: the table
// stays closed, holds no lock and no entry in the register, and opens once memory is back.
// This program replaces the allocator so that one chosen allocation fails.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "fixture.h"
#include "platform/dbase/table.h"

namespace {

// Counts down over allocations while armed; the allocation that reaches zero fails.
std::atomic<long> countdown{0};

bool failsNow() {
  if (countdown.load(std::memory_order_relaxed) <= 0) return false;
  return countdown.fetch_sub(1, std::memory_order_relaxed) == 1;
}

void* allocate(std::size_t n, std::size_t align = 0) {
  if (failsNow()) return nullptr;
  if (n == 0) n = 1;
  if (align <= alignof(std::max_align_t)) return std::malloc(n);
  return std::aligned_alloc(align, (n + align - 1) / align * align);
}

}  // namespace

void* operator new(std::size_t n) {
  if (void* p = allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  if (void* p = allocate(n, static_cast<std::size_t>(a))) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// Each allocation of an open in turn fails, until an open needs no more than were counted.
// Tables with a memo file and with two indexes, so every part of the open is passed.
TEST(AllocationFailure, EveryFailedAllocationOfAnOpenIsAnOpenError) {
  const struct {
    const char* table;
    const char* keys[2];
  } cases[] = {
      {"RNX51.dbf", {"KEY_RNX51=C[REKV]", "I=C[NAVN+REKV]"}},
      {"RNX20.dbf", {"I_RNX20=C[JRNLNR+STED]", nullptr}},
  };
  for (const auto& c : cases) {
    dbase::Table reference;
    reference.setName(dbase_test::labFixture(c.table));
    ASSERT_TRUE(reference.open(dbase::kReadWriteDenyNone).ok()) << reference.lastError().text;
    const std::uint32_t rows = dbase_test::liveRows(reference);
    reference.close();

    bool opened = false;
    for (long n = 1; !opened && n < 100000; ++n) {
      dbase::Table t;
      t.setName(dbase_test::labFixture(c.table));
      for (const char* key : c.keys) {
        if (key == nullptr) continue;
        ASSERT_GE(t.declareIndex(key, true), 0);
      }
      countdown = n;
      const dbase::Error e = t.open(dbase::kReadWriteDenyAll);
      const bool failed = countdown.exchange(0) == 0;
      if (e.ok()) {
        // Without a failure, or one the open copes with (a sort goes on without its buffer).
        EXPECT_EQ(dbase_test::liveRows(t), rows) << c.table << ", allocation " << n;
        opened = !failed;
        continue;
      }
      EXPECT_TRUE(failed) << c.table << ": " << e.text;
      EXPECT_EQ(e.code, dbase::Code::OutOfMemory) << c.table << ", allocation " << n << ": " << e.text;
      EXPECT_FALSE(t.isOpen());
      // Nothing of the failed open stays behind: the same table opens exclusively at once.
      ASSERT_TRUE(t.open(dbase::kReadWriteDenyAll).ok())
          << c.table << ", allocation " << n << ": " << t.lastError().text;
      EXPECT_EQ(dbase_test::liveRows(t), rows);
    }
    EXPECT_TRUE(opened) << c.table;
  }
}

}  // namespace
