// Opening, creating and repairing files: each error code produced and recognised.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "platform/store/error.h"
#include "platform/store/paths.h"
#include "scoped_umask.h"
#include "scratch_dir.h"
#include "sqlite_peek.h"
#include "store_waits.h"
#include "test_record.h"

using namespace testing_util;

namespace {

// Each test gets a new scratch directory, a path that does not exist yet, and an ordinary lock
// wait of 100 ms; f is only constructed, not created.
class OpenTest : public ::testing::Test {
 protected:
  ScratchDir dir;
  std::string path = dir.file("Test.tps");
  const l2stest::StoreWaits waits{100};
  TestFile f{path};
};

TEST_F(OpenTest, MissingFileIsCreatedEmptyAndOpenedOnce) {
  EXPECT_EQ(f.open(), store::Err::FileNotFound);
  // rfind with position 0 checks that the text starts with the phrase.
  EXPECT_EQ(f.errorText().rfind("File Not Found", 0), 0u);
  ASSERT_EQ(f.create(), 0);
  ASSERT_EQ(f.open(), 0);
  EXPECT_EQ(f.openedPath(), path);
  EXPECT_EQ(f.open(), store::Err::AlreadyOpen);
  EXPECT_TRUE(f.isOpen());
  EXPECT_EQ(f.records(), 0);
}

// The umask alone narrows a new file: under a group's 002 the group's stations may write it.
TEST_F(OpenTest, ACreatedFileTakesThePermissionsTheUmaskLeaves) {
  for (mode_t mask : {mode_t(002), mode_t(022)}) {
    SCOPED_TRACE(mask);
    // Each pass removes the previous file so create makes a new one instead of keeping it; 002
    // must give 0664 and 022 must give 0644.
    std::remove(path.c_str());
    l2stest::ScopedUmask um(mask);
    ASSERT_EQ(f.create(), 0);
    EXPECT_EQ(l2stest::permissionsOf(path), 0666 & ~mask);
  }
}

TEST_F(OpenTest, CreateKeepsAnExistingFileOfTheSameLayout) {
  ASSERT_EQ(f.create(), 0);
  ASSERT_EQ(f.open(), 0);
  f.rec.CODE = "K";
  ASSERT_EQ(f.add(), 0);
  TestFile again{path};
  // A second create on a file with the same layout returns 0 and leaves the existing record in
  // place.
  EXPECT_EQ(again.create(), 0);
  EXPECT_EQ(f.records(), 1);

  // A directory that does not exist is reported as FileNotFound, not as a driver error.
  TestFile nowhere{dir.file("no/such/dir/T.tps")};
  EXPECT_EQ(nowhere.create(), store::Err::FileNotFound);
}

TEST_F(OpenTest, OnlyTheSharedReadWriteModeIsServed) {
  ASSERT_EQ(f.create(), 0);
  // A refused mode leaves the instance closed, so the next open with the served mode still
  // succeeds.
  EXPECT_EQ(f.open(store::Mode::ReadWriteDenyAll), store::Err::AccessDenied);
  EXPECT_NE(f.errorText().find("12h"), std::string::npos);
  EXPECT_FALSE(f.isOpen());
  EXPECT_EQ(f.open(store::Mode::ReadWriteDenyNone), 0);
}

// Each case damages a newly created file through a plain SQLite connection: table changes are a
// layout mismatch that neither open nor create accepts, while index changes only ask for the keys
// to be rebuilt, which buildKeys repairs.
TEST_F(OpenTest, DamagedLayoutsAreReportedAndKeysRebuilt) {
  struct Case {
    const char* what;
    const char* sql;
    int code;
  };
  const Case cases[] = {
      {"extra column", "ALTER TABLE Test ADD COLUMN EXTRA TEXT NOT NULL DEFAULT ''", store::Err::LayoutMismatch},
      {"table renamed", "ALTER TABLE Test RENAME TO Other", store::Err::LayoutMismatch},
      {"index missing", "DROP INDEX \"TST:NAMEKEY\"", store::Err::KeysMustBeRebuilt},
      {"index without collation",
       "DROP INDEX \"TST:CODEKEY\"; CREATE UNIQUE INDEX \"TST:CODEKEY\" ON Test (CODE) WHERE CODE <> ''",
       store::Err::KeysMustBeRebuilt},
      {"index not unique",
       "DROP INDEX \"TST:CODEKEY\"; CREATE INDEX \"TST:CODEKEY\" ON Test (CODE COLLATE UPPER1252) WHERE CODE <> ''",
       store::Err::KeysMustBeRebuilt},
      {"optional index lost its condition",
       "DROP INDEX \"TST:CODEKEY\"; CREATE UNIQUE INDEX \"TST:CODEKEY\" ON Test (CODE COLLATE UPPER1252)",
       store::Err::KeysMustBeRebuilt},
      {"optional index with another condition",
       "DROP INDEX \"TST:CODEKEY\"; CREATE UNIQUE INDEX \"TST:CODEKEY\" ON Test (CODE COLLATE UPPER1252) "
       "WHERE CODE <> 'X'",
       store::Err::KeysMustBeRebuilt},
      {"index in descending order",
       "DROP INDEX \"TST:NAMEKEY\"; CREATE INDEX \"TST:NAMEKEY\" ON Test (NAME COLLATE UPPER1252 DESC)",
       store::Err::KeysMustBeRebuilt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new directory per case keeps one case's damage out of the next.
    ScratchDir d;
    TestFile g{d.file("T.tps")};
    ASSERT_EQ(g.create(), 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(d.file("T.tps").c_str(), &db), SQLITE_OK);
    // The connection needs the collation registered to run statements that create an index with
    // COLLATE UPPER1252.
    store::registerUpper1252(db);
    ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    EXPECT_EQ(g.open(), c.code);
    EXPECT_FALSE(g.isOpen());
    if (c.code == store::Err::KeysMustBeRebuilt) {
      EXPECT_EQ(g.errorText().rfind("Key File Must Be Rebuilt", 0), 0u);
      ASSERT_EQ(g.buildKeys(), 0);
      EXPECT_EQ(g.open(), 0);
    } else {
      EXPECT_EQ(g.create(), c.code);  // create does not paper over a wrong file
    }
  }
}

// The CODEKEY condition is accepted however it is spelled: letter case, != for <>, quotes,
// brackets, extra parentheses and spaces, and a lower-case collation name.
TEST_F(OpenTest, IndexAnotherToolWroteToTheContractPasses) {
  const char* conditions[] = {
      "WHERE CODE <> ''",
      "where (code != '')",
      "WHERE ((\"CODE\"<>''))",
      "WHERE [CODE]  <>  ''",
  };
  for (const char* cond : conditions) {
    SCOPED_TRACE(cond);
    ScratchDir d;
    TestFile g{d.file("T.tps")};
    ASSERT_EQ(g.create(), 0);
    ASSERT_TRUE(poke(d.file("T.tps"), std::string("DROP INDEX \"TST:CODEKEY\"; CREATE UNIQUE INDEX \"TST:CODEKEY\" ON "
                                                  "Test (\"CODE\" COLLATE upper1252) ") +
                                          cond));
    EXPECT_EQ(g.open(), 0);
  }
}

TEST_F(OpenTest, RebuildThatMeetsDuplicatesReportsThem) {
  ASSERT_EQ(f.create(), 0);
  // 'a' and 'A' are one value under the case-insensitive key, so the unique index cannot be
  // rebuilt.
  ASSERT_TRUE(poke(path, "DROP INDEX \"TST:CODEKEY\"; INSERT INTO Test (CODE) VALUES ('a'), ('A')"));
  EXPECT_EQ(f.open(), store::Err::KeysMustBeRebuilt);
  EXPECT_EQ(f.buildKeys(), store::Err::DuplicateKey);
  // After the failed rebuild the file still asks for a rebuild rather than opening without the
  // key.
  EXPECT_EQ(f.open(), store::Err::KeysMustBeRebuilt);
}

TEST_F(OpenTest, NotADatabaseIsADriverError) {
  // Plain text long enough to fill a header makes SQLite reject the file as not a database.
  std::ofstream(path) << "this is not a keyed file, only text long enough to be read as a header......"
                         "................................................................";
  EXPECT_EQ(f.open(), store::Err::Driver);
  // Masking with 0xFF reduces an extended SQLite result code to its primary code.
  EXPECT_EQ(f.error().driverCode & 0xFF, SQLITE_NOTADB);
  EXPECT_FALSE(f.error().driverText.empty());
  // The user-facing text stays generic; the SQLite message is kept in driverText.
  EXPECT_EQ(f.errorText(), "File System Error");
}

TEST_F(OpenTest, LockedFileOpensAfterTheRecoverOption) {
  ASSERT_EQ(f.create(), 0);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
  // The exclusive transaction holds the file lock until the release thread commits it.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(f.open(), store::Err::Locked);
  // Without the option an open keeps the ordinary wait, not the longer one "Recover" gives.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(store::recoverWaitMs()));
  EXPECT_EQ(f.errorText(), "File Is Locked");

  ASSERT_EQ(f.sendOption("Recover=10"), 0);
  // The holder pointer is captured by value and committed after 400 ms, longer than the ordinary
  // 100 ms wait, so the next open succeeds only with the longer wait.
  std::thread release([holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  });
  EXPECT_EQ(f.open(), 0);  // waited past the ordinary 100 ms
  release.join();
  sqlite3_close(holder);
  // Options are also accepted on an instance that is already open.
  EXPECT_EQ(f.sendOption("QUICKSCAN=on"), 0);
  EXPECT_EQ(f.sendOption("QUICKSCAN=off"), 0);
}

TEST(PathTest, BackslashNamesBecomeLinuxPaths) {
  // A leading backslash is placed under the drive root, every backslash becomes a slash, and names
  // without one are left as they are, relative ones staying relative.
  store::setDriveRoot("/mnt/drive");
  EXPECT_EQ(store::resolvePath("\\MapFile.tps"), "/mnt/drive/MapFile.tps");
  EXPECT_EQ(store::resolvePath("/data/siv\\MapFile.tps"), "/data/siv/MapFile.tps");
  EXPECT_EQ(store::resolvePath("Lab2Siv.Tps"), "Lab2Siv.Tps");
  EXPECT_EQ(store::resolvePath("data\\sub\\X.tps"), "data/sub/X.tps");
  // With the root set to "/", the result has no doubled slash.
  store::setDriveRoot("/");
  EXPECT_EQ(store::resolvePath("\\MapFile.tps"), "/MapFile.tps");
}

}  // namespace
