// Transactions over several files: all or nothing, also when the process dies mid-commit.
#include "platform/store/transaction.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "crash_shim.h"
#include "platform/store/error.h"
#include "platform/store/paths.h"
#include "scratch_dir.h"
#include "sqlite_peek.h"
#include "store_waits.h"
#include "test_record.h"

using namespace testing_util;

namespace {

class TransactionTest : public ::testing::Test {
 protected:
  ScratchDir dir;
  std::vector<std::string> paths;
  std::vector<std::unique_ptr<TestFile>> files;

  void SetUp() override {
    for (int i = 0; i < 4; ++i) {
      paths.push_back(dir.file("F" + std::to_string(i) + ".tps"));
      auto f = std::make_unique<TestFile>(paths.back());
      ASSERT_EQ(f->create(), 0);
      ASSERT_EQ(f->open(), 0);
      f->rec.CODE = "K";
      f->rec.N = 1;
      ASSERT_EQ(f->add(), 0);
      files.push_back(std::move(f));
    }
  }
  std::vector<store::FileBase*> all() {
    std::vector<store::FileBase*> v;
    for (auto& f : files) v.push_back(f.get());
    return v;
  }
  // Every file's contents as SQLite shows them.
  std::vector<Rows> contents() {
    std::vector<Rows> out;
    for (const auto& p : paths) out.push_back(peek(p, "SELECT CODE, N FROM Test ORDER BY rowid"));
    return out;
  }
  // Changes each file in another way: rewrite, add, delete, rewrite and add.
  void changeAll() {
    ASSERT_EQ(files[0]->get(CODEKEY), 0);
    files[0]->rec.N = 2;
    ASSERT_EQ(files[0]->put(), 0);
    files[1]->clear();
    files[1]->rec.CODE = "NEW";
    ASSERT_EQ(files[1]->add(), 0);
    files[2]->rec.CODE = "K";
    ASSERT_EQ(files[2]->get(CODEKEY), 0);
    ASSERT_EQ(files[2]->remove(), 0);
    files[3]->rec.CODE = "K";
    ASSERT_EQ(files[3]->get(CODEKEY), 0);
    files[3]->rec.N = 9;
    ASSERT_EQ(files[3]->put(), 0);
    files[3]->rec.CODE = "L";
    ASSERT_EQ(files[3]->add(), 0);
  }
};

TEST_F(TransactionTest, RollbackLeavesAllFourFilesAsTheyWere) {
  const auto before = contents();
  {
    store::Transaction tx;
    ASSERT_EQ(tx.begin(all(), 2), 0);
    EXPECT_EQ(store::Transaction::current(), &tx);
    changeAll();
    // Inside, the files read their own changes.
    EXPECT_EQ(files[1]->records(), 2);
    EXPECT_EQ(files[2]->records(), 0);
    ASSERT_EQ(tx.rollback(), 0);
    EXPECT_EQ(tx.rollback(), 0);  // a second rollback does nothing
  }
  EXPECT_EQ(contents(), before);
  EXPECT_EQ(store::Transaction::current(), nullptr);

  {  // not committed: the destructor rolls back
    store::Transaction tx;
    ASSERT_EQ(tx.begin(all(), 2), 0);
    changeAll();
  }
  EXPECT_EQ(contents(), before);

  {  // the thread's transaction rolled back from elsewhere, as saving an error does
    store::Transaction tx;
    ASSERT_EQ(tx.begin(all(), 2), 0);
    changeAll();
    store::rollbackCurrentTransaction();
    EXPECT_FALSE(tx.active());
  }
  EXPECT_EQ(contents(), before);
  EXPECT_EQ(files[1]->records(), 1);  // the instances read the files again, not the dead transaction
}

TEST_F(TransactionTest, CommitIsSeenByOtherInstances) {
  TestFile reader{paths[3]};
  ASSERT_EQ(reader.open(), 0);
  store::Transaction tx;
  ASSERT_EQ(tx.begin(all(), 2), 0);
  changeAll();
  EXPECT_EQ(reader.records(), 1);  // not yet
  ASSERT_EQ(tx.commit(), 0);
  EXPECT_EQ(reader.records(), 2);
  EXPECT_EQ(contents()[2], Rows{});
  reader.rec.CODE = "K";
  ASSERT_EQ(reader.get(CODEKEY), 0);
  EXPECT_EQ(reader.rec.N, 9);
}

TEST_F(TransactionTest, BeginFailsWithinItsWaitWhenAFileIsHeld) {
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(paths[2].c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  store::Transaction tx;
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(tx.begin(all(), 1), store::Err::Locked);
  const auto took = std::chrono::steady_clock::now() - t0;
  EXPECT_GE(took, std::chrono::milliseconds(900));
  // It gives up after its own second, not after the longer wait of a read.
  EXPECT_LT(took, std::chrono::milliseconds(store::recoverWaitMs()));
  EXPECT_FALSE(tx.active());
  EXPECT_EQ(store::lastError().code, store::Err::Locked);
  EXPECT_EQ(store::Transaction::current(), nullptr);
  // The message can name the file that is held, not the first of the transaction.
  EXPECT_EQ(tx.heldFile(), files[2].get());

  // Nothing stays locked by the failed begin: the other files can be had at once.
  store::Transaction other;
  ASSERT_EQ(other.begin({files[0].get(), files[1].get()}, 0), 0);
  ASSERT_EQ(other.commit(), 0);
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
}

TEST_F(TransactionTest, WritesOfOthersWaitForTheTransaction) {
  const l2stest::StoreWaits waits(100);
  store::Transaction tx;
  ASSERT_EQ(tx.begin(all(), 2), 0);
  TestFile other{paths[0]};
  ASSERT_EQ(other.open(), 0);
  other.rec.CODE = "K";
  ASSERT_EQ(other.get(CODEKEY), 0);  // reading is not blocked
  EXPECT_EQ(other.put(), store::Err::Locked);
  ASSERT_EQ(tx.commit(), 0);
  EXPECT_EQ(other.put(), 0);
}

TEST_F(TransactionTest, BeginRefusesClosedFilesAndASecondTransaction) {
  TestFile closed{paths[0]};
  store::Transaction tx;
  EXPECT_EQ(tx.begin({files[1].get(), &closed}, 1), store::Err::NotOpen);
  ASSERT_EQ(tx.begin({files[1].get()}, 1), 0);
  store::Transaction second;
  EXPECT_EQ(second.begin({files[2].get()}, 1), store::Err::TransactionActive);
  EXPECT_EQ(tx.commit(), 0);
}

// ---- Crash in the middle of a multi-file commit --------------------------------------------

TEST_F(TransactionTest, ProcessKilledMidCommitLeavesEveryFileAllBeforeOrAllAfter) {
  const auto before = contents();
  files.clear();  // no connection crosses the fork
  bool sawBefore = false, sawAfter = false, completed = false;
  for (int n = 1; n < 300 && !completed; ++n) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      crash_shim::install();
      std::vector<std::unique_ptr<TestFile>> fs;
      std::vector<store::FileBase*> list;
      for (const auto& p : paths) {
        fs.push_back(std::make_unique<TestFile>(p));
        if (fs.back()->open() != 0) ::_exit(2);
        list.push_back(fs.back().get());
      }
      store::Transaction tx;
      if (tx.begin(list, 2) != 0) ::_exit(3);
      for (auto& f : fs) {
        f->rec.CODE = "K";
        if (f->get(CODEKEY) != 0) ::_exit(4);
        f->rec.N += 1;
        if (f->put() != 0) ::_exit(5);
        f->rec.CODE = "NEW";
        if (f->add() != 0) ::_exit(6);
      }
      crash_shim::killAfter(n);
      ::_exit(tx.commit() == 0 ? 0 : 7);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (WIFEXITED(status)) {
      ASSERT_EQ(WEXITSTATUS(status), 0);
      completed = true;
    } else {
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    const auto now = contents();  // reading rolls a hot journal back first
    const bool allBefore = now == before;
    bool allAfter = true;
    for (const auto& rows : now) allAfter = allAfter && rows == Rows{{"K", "2"}, {"NEW", "2"}};
    std::string shown;
    for (const auto& rows : now) {
      shown += "[";
      for (const auto& r : rows) shown += r[0] + "=" + r[1] + " ";
      shown += "] ";
    }
    ASSERT_TRUE(allBefore || allAfter) << "killed at step " << n << ": " << shown;
    sawBefore |= allBefore && !completed;
    sawAfter |= allAfter;
    if (allAfter) break;  // once committed, the next round would start from another state
  }
  EXPECT_TRUE(sawBefore);
  EXPECT_TRUE(sawAfter);
}

}  // namespace
