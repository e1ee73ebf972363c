#pragma once
// Reads a database with SQLite directly, as another tool would, bypassing the store.
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/store/file.h"
#include "platform/store/internal.h"  // the collation every connection needs; positions

namespace testing_util {

using Rows = std::vector<std::vector<std::string>>;

// Runs one statement; every value as text ("NULL" for NULL). Throws nothing: a failure
// comes back as one row {"ERROR", message}.
inline Rows peek(const std::string& path, const std::string& sql) {
  Rows out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    out.push_back({"ERROR", sqlite3_errmsg(db)});
    sqlite3_close(db);
    return out;
  }
  store::registerUpper1252(db);
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
    out.push_back({"ERROR", sqlite3_errmsg(db)});
  } else {
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(s); ++i) {
        const auto* t = sqlite3_column_text(s, i);
        row.push_back(t ? reinterpret_cast<const char*>(t) : "NULL");
      }
      out.push_back(std::move(row));
    }
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return out;
}

// Runs statements that return nothing; true on success.
inline bool poke(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            store::registerUpper1252(db) == SQLITE_OK &&
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// The rowid of the record an instance holds, as SQLite numbers its row; 0 when it holds none.
inline long long rowidOf(const store::FileBase& f) {
  std::vector<store::Value> none;
  long long rowid = 0;
  const std::string pos = f.position(store::Physical);
  return !pos.empty() && store::decodePosition(f.def(), store::Physical, pos, none, rowid) ? rowid : 0;
}

// Overwrites the pages behind the header with junk and bumps the change counter, so that
// connections already open read the damage: the next read is "database disk image is malformed".
inline void damagePages(const std::string& path) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(4096);
  const std::string junk(4096 * 2, '\x5a');
  f.write(junk.data(), std::streamsize(junk.size()));
  f.seekp(24);
  f.write("\x7f\x7f\x7f\x7f", 4);
}

}  // namespace testing_util
