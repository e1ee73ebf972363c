// Several threads, each with its own instance, see each other's committed records.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/error.h"
#include "platform/store/paths.h"
#include "platform/store/transaction.h"
#include "scratch_dir.h"
#include "store_waits.h"
#include "test_record.h"
#include "wait_limit.h"

using namespace testing_util;

namespace {

// Four threads each open their own instance on one file and add 25 records, alternating between
// direct adds and one-file transactions, and a fresh reader must then count all 100 records and
// find 100 distinct codes.
TEST(ConcurrencyTest, ThreadsAddThroughTheirOwnInstancesAndSeeEveryRecord) {
  ScratchDir dir;
  const std::string path = dir.file("Test.tps");
  {
    // Created in its own block, so this instance is gone before any thread opens the file.
    TestFile f{path};
    ASSERT_EQ(f.create(), 0);
  }
  const l2stest::StoreWaits waits(l2stest::kWaitLimitMs);  // four writers take turns, however slowly they run
  constexpr int kThreads = 4, kEach = 25;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread index t is captured by value so each thread keeps its own; path and the atomic
    // failure count are shared by reference.
    threads.emplace_back([&, t] {
      TestFile f{path};
      if (f.open() != 0) {
        ++failures;
        return;
      }
      for (int i = 0; i < kEach; ++i) {
        f.clear();
        // Codes are unique across threads because i stays below 100: thread 3, record 24 gives
        // "324".
        f.rec.CODE = std::to_string(t * 100 + i);
        f.rec.N = t;
        // Half of them in small transactions, the others one by one.
        if (i % 2) {
          store::Transaction tx;
          // The chain stops at the first nonzero result, so each record adds at most one failure.
          if (tx.begin({&f}, 5) != 0 || f.add() != 0 || tx.commit() != 0) ++failures;
        } else if (f.add() != 0) {
          ++failures;
        }
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures, 0);

  TestFile reader{path};
  ASSERT_EQ(reader.open(), 0);
  EXPECT_EQ(reader.records(), kThreads * kEach);
  // Walking CODEKEY into a set shows that no record was lost and none was stored twice, beyond
  // what records() counts.
  std::set<std::string> codes;
  reader.set(CODEKEY);
  while (reader.next() == 0) codes.insert(reader.rec.CODE.str());
  EXPECT_EQ(codes.size(), std::size_t(kThreads * kEach));
}

// An instance in the middle of a CODEKEY walk must pick up a record another thread added after the
// walk started.
TEST(ConcurrencyTest, AnInstanceSeesAnotherThreadsRecordOnItsNextRead) {
  ScratchDir dir;
  const std::string path = dir.file("Test.tps");
  TestFile mine{path};
  ASSERT_EQ(mine.create(), 0);
  ASSERT_EQ(mine.open(), 0);
  mine.rec.CODE = "A";
  ASSERT_EQ(mine.add(), 0);
  mine.set(CODEKEY);
  ASSERT_EQ(mine.next(), 0);

  // The thread is joined at once, so B is added before mine reads again; an ASSERT failure inside
  // it only leaves the lambda.
  std::thread([&] {
    TestFile theirs{path};
    ASSERT_EQ(theirs.open(), 0);
    theirs.rec.CODE = "B";
    ASSERT_EQ(theirs.add(), 0);
  }).join();

  ASSERT_EQ(mine.next(), 0);  // in the middle of a sequence
  EXPECT_EQ(mine.rec.CODE, "B");
}

TEST(ConcurrencyTest, AnotherProcesssCommitIsSeenByAnOpenInstance) {
  ScratchDir dir;
  const std::string path = dir.file("Test.tps");
  {
    TestFile f{path};
    ASSERT_EQ(f.create(), 0);
  }
  TestFile mine{path};
  ASSERT_EQ(mine.open(), 0);
  mine.rec.CODE = "A";
  ASSERT_EQ(mine.add(), 0);
  mine.set(CODEKEY);
  ASSERT_EQ(mine.next(), 0);

  // The child adds B through its own instance inside a transaction and reports success only by its
  // exit status; _exit ends it without running the parent's test cleanup.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    TestFile theirs{path};
    store::Transaction tx;
    theirs.rec.CODE = "B";
    const bool ok = theirs.open() == 0 && tx.begin({&theirs}, 5) == 0 && theirs.add() == 0 && tx.commit() == 0;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // Exit status 0 means open, begin, add and commit all returned 0 in the child.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(mine.next(), 0);
  EXPECT_EQ(mine.rec.CODE, "B");
  EXPECT_EQ(mine.records(), 2);
}

}  // namespace
