/*
 * Maps a record buffer, described by a FileDef, onto a SQLite table and gives it keyed reads,
 * key-ordered sequences and writes. Each call picks a connection and schema through
 * FileOps::route: the active transaction's if the file has joined one, else its own connection
 * under "main". SQL is built per key and cached on that connection under a StmtKey. get and find
 * load by key values. set or setFrom, then next or previous, walk a cursor through step, which may
 * read rows ahead into a batch that any write invalidates through the process-wide write
 * generation. add, put and remove write back the current record, named by its rowid and identity
 * key values.
 */
#include "platform/store/file.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/store/internal.h"
#include "platform/store/paths.h"

namespace store {

namespace {

// String and Memo are the text kinds; only their key components take a collation, so numeric
// components compare as plain numbers.
bool isText(FieldType t) { return t == FieldType::String || t == FieldType::Memo; }

// The schema comes from route, so the same statement shape serves "main" and a transaction's
// schema.
std::string table(const FileDef& def, const std::string& schema) { return quoteId(schema) + "." + quoteId(def.label); }

// Every full-row SELECT uses this order, so result column 0 is the rowid, 1 the revision and 2
// onward the columns in definition order.
std::string selectList(const FileDef& def) {
  std::string s = "rowid, \"_REV\"";
  for (const auto& c : def.columns) s += ", " + quoteId(c.name);
  return s;
}

// Gives the i-th component of a key as SQL; a text field gets UPPER1252 for a case-insensitive
// key, else BINARY, so ordering and equality in SQL follow the key's own comparison.
std::string keyExpr(const FileDef& def, int key, std::size_t i) {
  const Column& c = def.columns[std::size_t(def.keyColumns[std::size_t(key)][i])];
  std::string e = quoteId(c.name);
  if (isText(def.fields[std::size_t(c.field)].type))
    e += def.keys[std::size_t(key)].noCase ? " COLLATE UPPER1252" : " COLLATE BINARY";
  return e;
}

// Ends with rowid in the same direction, so rows with equal key values still have one total order;
// the physical key orders by rowid alone.
std::string orderBy(const FileDef& def, KeyId key, bool forward) {
  const char* dir = forward ? "" : " DESC";
  std::string s = " ORDER BY ";
  if (!key.physical())
    for (std::size_t i = 0; i < def.keyColumns[std::size_t(key.index)].size(); ++i)
      s += keyExpr(def, key.index, i) + dir + ", ";
  return s + "rowid" + dir;
}

// Always yields a WHERE clause so callers can append " AND ..."; a key's optional condition limits
// rows to those the key holds.
std::string whereStart(const FileDef& def, KeyId key) {
  if (key.physical()) return " WHERE 1";
  const std::string w = optionalWhere(def, std::size_t(key.index));
  return w.empty() ? " WHERE 1" : " WHERE " + w;
}

// Rows of the key strictly after (or before) the point (?1..?k, ?k+1 rowid), as a union of
// tiers each served by one index seek: equal on the first j components, beyond on the next.
std::string seekSql(const FileDef& def, const std::string& schema, KeyId key, bool forward, bool inclusive, int limit) {
  // The physical key has no components, so only the rowid tier remains.
  const std::size_t k = key.physical() ? 0 : def.keyColumns[std::size_t(key.index)].size();
  const std::string head = "SELECT " + selectList(def) + " FROM " + table(def, schema) + whereStart(def, key);
  const std::string ob = orderBy(def, key, forward);
  const std::string lim = " LIMIT " + std::to_string(limit);
  std::string sql;
  // Tier j fixes the first j components equal to the point and puts component j beyond it; tier k,
  // with every component equal, compares rowid. Example: key (a,b) forward and exclusive gives
  // a=?1 AND b=?2 AND rowid>?3, then a=?1 AND b>?2, then a>?1, listed nearest first.
  for (std::size_t j = k + 1; j-- > 0;) {
    std::string cond;
    for (std::size_t e = 0; e < j && e < k; ++e)
      cond += " AND " + keyExpr(def, key.index, e) + " = ?" + std::to_string(e + 1);
    if (j == k)
      cond +=
          std::string(" AND rowid ") + (forward ? ">" : "<") + (inclusive ? "=" : "") + " ?" + std::to_string(k + 1);
    else
      cond += " AND " + keyExpr(def, key.index, j) + (forward ? " > ?" : " < ?") + std::to_string(j + 1);
    if (!sql.empty()) sql += " UNION ALL ";
    sql += "SELECT * FROM (" + head + cond + ob + lim + ")";
  }
  // Each tier is limited on its own, and this outer LIMIT caps the whole union at limit rows.
  return sql + lim;
}

// The operations with a cached statement; a statement key packs one with its variant.
enum Op : std::uint64_t {
  OpGet = 1,
  OpSeek,
  OpScan,
  OpReget,
  OpInsert,
  OpUpdate,
  OpDelete,
  OpCount,
  OpFind,
  OpMark,
  OpTop,
  OpExists
};

// Packs op into bits 0-7, schemaNo's low 8 bits into 8-15, key.index+1 into 16-31, forward into
// 32, inclusive into 33 and limit's low 30 bits from 34. Every input that changes the SQL text
// must be in here, or two texts would share one cache entry; find and put reuse the inclusive bit
// for memos and watched. Example: OpSeek (2), schema 0, key index 2, forward, limit 64 gives 2 |
// 3<<16 | 1<<32 | 64<<34.
StmtKey stmtKey(const FileDef& def, Op op, int schemaNo, KeyId key = Physical, bool forward = false,
                bool inclusive = false, int limit = 0) {
  std::uint64_t code = op;
  code |= std::uint64_t(schemaNo & 0xFF) << 8;
  code |= std::uint64_t((key.index + 1) & 0xFFFF) << 16;
  code |= std::uint64_t(forward) << 32 | std::uint64_t(inclusive) << 33;
  code |= std::uint64_t(std::uint32_t(limit) & 0x3FFFFFFF) << 34;
  return StmtKey{&def, code};
}

// Guards only the map's lookups and insertions; the counters it holds are atomics used without the
// lock.
std::mutex g_seenLock;
// Counts writes by every instance in the process; a read-ahead batch remembers the value and is
// not reused once it has moved.
std::atomic<std::uint64_t> g_writeGeneration{0};

}  // namespace

// Creates a zero counter for a path on first request. The returned reference stays valid because
// std::map nodes never move and the map is never destroyed.
std::atomic<long long>& highestSeen(const std::string& path) {
  static auto* seen = new std::map<std::string, std::atomic<long long>>();  // never freed: instances outlive statics
  std::lock_guard lock(g_seenLock);
  return (*seen)[path];
}

std::uint64_t writeGeneration() { return g_writeGeneration.load(std::memory_order_acquire); }
void bumpWriteGeneration() { g_writeGeneration.fetch_add(1, std::memory_order_acq_rel); }

FileBase::FileBase(const FileDef& def, void* buffer) : def_(def), buffer_(buffer), st_(std::make_unique<FileState>()) {}

FileBase::~FileBase() {
  // Quietly: at thread end the thread's last-error slot may already be gone.
  FileOps::detachTx(*this);
  // The instance has left its transaction's file list before its connection is released.
  st_->conn.reset();
}

void FileBase::setName(std::string name) {
  name_ = std::move(name);
  nameSource_ = nullptr;
}
void FileBase::setNameSource(std::function<std::string()> source) { nameSource_ = std::move(source); }
// The source is called on every use, so the name can change between calls.
std::string FileBase::name() const { return nameSource_ ? nameSource_() : name_; }
const std::string& FileBase::openedPath() const { return st_->path; }
bool FileBase::isOpen() const { return st_->conn != nullptr; }
std::vector<std::string> FileBase::unreadableNumbers() const {
  std::vector<std::string> out;
  for (int c : st_->unreadable) out.push_back(def_.columns[std::size_t(c)].name);
  return out;
}
// Clamped to at least 1; 1 makes step read one row per query and keep no batch.
void FileBase::setReadAhead(int records) { st_->readAhead = records < 1 ? 1 : records; }
// Only arms the watch: the next find or a successful reget turns it into the watched state that
// put checks.
void FileBase::watch() { st_->watchArmed = true; }

// Clears the error here and in the thread's last error, and returns 0 so callers can return it
// directly.
int FileBase::ok() {
  error_.clear();
  setLastError(error_);
  return 0;
}

int FileBase::fail(int code, std::string_view detail) { return FileOps::fail(*this, makeError(code, detail)); }

// Returns the code so callers can write "return fail(...)".
int FileOps::fail(FileBase& f, const Error& e) {
  f.error_ = e;
  setLastError(e);
  return e.code;
}

// Outside a transaction, st.conn must exist; each public caller checks isOpen first. schemaNo goes
// into every statement key, so cached SQL for "main" and for a transaction's schema never collide.
Connection& FileOps::route(FileBase& f, std::string& schema, int& schemaNo) {
  FileState& st = *f.st_;
  if (st.tx && st.tx->active) {
    schema = st.txSchema;
    schemaNo = st.txSchemaNo;
    return *st.tx->conn;
  }
  schema = "main";
  schemaNo = 0;
  return *st.conn;
}

// Removes only this instance's first entry and restores the "main" defaults; it does nothing when
// the file has not joined a transaction.
void FileOps::detachTx(FileBase& f) {
  FileState& st = *f.st_;
  if (!st.tx) return;
  auto& v = st.tx->files;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (*it == &f) {
      v.erase(it);
      break;
    }
  st.tx = nullptr;
  st.txSchema.clear();
  st.txSchemaNo = 0;
}

// Memo fields hold std::string objects and are cleared in place. String fields are filled with
// spaces over size times element count, and every other field is zeroed.
void FileBase::clear() {
  char* base = static_cast<char*>(buffer_);
  for (const auto& f : def_.fields) {
    const std::size_t n = f.elementCount();
    if (f.type == FieldType::Memo)
      reinterpret_cast<std::string*>(base + f.offset)->clear();
    else
      std::memset(base + f.offset, f.type == FieldType::String ? ' ' : 0, f.size * n);
  }
}

// With no current row, put and remove report 33 until a record is loaded; any pending watch is
// dropped too.
void FileBase::forget() {
  st_->curRow = 0;
  st_->watched = st_->watchArmed = false;
}

// Compares column by column in definition order, and the first difference decides; text is
// compared bytewise with std::string::compare, not by the key's collation, and the kind is taken
// from this buffer's value.
int FileBase::compare(const void* other) const {
  for (std::size_t i = 0; i < def_.columns.size(); ++i) {
    const Value a = columnValue(def_, buffer_, int(i));
    const Value b = columnValue(def_, other, int(i));
    int r = 0;
    if (a.kind == Value::Text)
      r = a.s.compare(b.s);
    else if (a.kind == Value::Real)
      r = a.d < b.d ? -1 : a.d > b.d ? 1 : 0;
    else
      r = a.i < b.i ? -1 : a.i > b.i ? 1 : 0;
    if (r != 0) return r < 0 ? -1 : 1;
  }
  return 0;
}

// " FROM ... WHERE" the key's components equal ?1..?k, first in key order.
static std::string firstEqualSql(const FileDef& def, const std::string& schema, KeyId key) {
  // With every component equal, orderBy leaves rowid ascending to decide, so among duplicates of a
  // non-unique key the lowest rowid wins.
  std::string sql = " FROM " + table(def, schema) + whereStart(def, key);
  for (std::size_t i = 0; i < def.keyColumns[std::size_t(key.index)].size(); ++i)
    sql += " AND " + keyExpr(def, key.index, i) + " = ?" + std::to_string(i + 1);
  return sql + orderBy(def, key, true) + " LIMIT 1";
}

// Refuses a key index beyond the definition before it is used to index keyColumns.
static bool validKey(const FileDef& def, KeyId key) {
  return key.physical() || std::size_t(key.index) < def.keys.size();
}

// The key that names a record: the primary key, else the first unique one; none (Physical)
// when the file has no unique key. A row holding other values in it is another record, even at
// the same rowid: another tool's insert may take the rowid of a record it deleted.
static KeyId identityKey(const FileDef& def) {
  // Pass 0 wants a key that is both unique and primary, pass 1 takes the first unique one.
  // Example: keys [plain, unique, unique primary] give index 2 in pass 0.
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < def.keys.size(); ++i)
      if (def.keys[i].unique && (pass == 1 || def.keys[i].primary)) return KeyId{int(i)};
  return Physical;
}

// "(c1 = ?from AND c2 = ?from+1 ...)": the row holds these values in the key, compared as the
// key compares them; "1" for no key.
static std::string keyEquals(const FileDef& def, KeyId key, int from) {
  // Example: from 2 with components a and b gives "(a = ?2 AND b = ?3)"; a key with no components
  // also gives "1".
  if (key.physical()) return "1";
  std::string sql;
  for (std::size_t i = 0; i < def.keyColumns[std::size_t(key.index)].size(); ++i)
    sql += (i ? " AND " : "(") + keyExpr(def, key.index, i) + " = ?" + std::to_string(from + int(i));
  return sql.empty() ? "1" : sql + ")";
}

static void bindValues(sqlite3_stmt* s, int from, const std::vector<Value>& vals) {
  for (std::size_t i = 0; i < vals.size(); ++i) bindValue(s, from + int(i), vals[i]);
}

// The physical key has no values to match, so get refuses it as 35. Values are bound straight from
// the buffer's key columns, and the whole row is loaded on a match.
int FileBase::get(KeyId key) {
  if (!isOpen()) return fail(Err::NotOpen);
  if (key.physical() || !validKey(def_, key)) return fail(Err::RecordNotFound);
  std::string schema;
  int schemaNo = 0;
  Connection& c = FileOps::route(*this, schema, schemaNo);
  const auto& cols = def_.keyColumns[std::size_t(key.index)];
  Error err;
  sqlite3_stmt* s = c.cached(
      stmtKey(def_, OpGet, schemaNo, key),
      [&] { return "SELECT " + selectList(def_) + firstEqualSql(def_, schema, key); }, err);
  if (!s) return FileOps::fail(*this, err);
  StmtReset g{s};
  for (std::size_t i = 0; i < cols.size(); ++i) bindColumn(s, int(i) + 1, def_, buffer_, cols[i]);
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    loadRow(*this, *st_, s);
    return ok();
  }
  // DONE means no row matched (35); any other result is the driver's own failure.
  if (rc == SQLITE_DONE) return fail(Err::RecordNotFound);
  return FileOps::fail(*this, driverError(c.db(), rc));
}

// Unlike get, find fills only memo columns (if asked) and the record's place: rowid, revision and
// stored identity values. Other buffer fields keep what the caller put there for the put or remove
// that follows.
int FileBase::find(KeyId key, bool memos) {
  if (!isOpen()) return fail(Err::NotOpen);
  if (key.physical() || !validKey(def_, key)) return fail(Err::RecordNotFound);
  std::string schema;
  int schemaNo = 0;
  Connection& c = FileOps::route(*this, schema, schemaNo);
  const auto& cols = def_.keyColumns[std::size_t(key.index)];
  std::vector<std::size_t> memoCols;
  if (memos)
    for (std::size_t i = 0; i < def_.columns.size(); ++i)
      if (def_.fields[std::size_t(def_.columns[i].field)].type == FieldType::Memo) memoCols.push_back(i);
  // The values that name the record as stored, for the rewrite or delete that follows.
  const KeyId id = identityKey(def_);
  const std::vector<int> noColumns;
  const std::vector<int>& idCols = id.physical() ? noColumns : def_.keyColumns[std::size_t(id.index)];
  Error err;
  // memos rides on the inclusive bit, so the SQL with and without memo columns is cached apart.
  sqlite3_stmt* s = c.cached(
      stmtKey(def_, OpFind, schemaNo, key, false, memos),
      [&] {
        std::string sql = "SELECT rowid, \"_REV\"";
        for (std::size_t i : memoCols) sql += ", " + quoteId(def_.columns[i].name);
        for (int i : idCols) sql += ", " + quoteId(def_.columns[std::size_t(i)].name);
        return sql + firstEqualSql(def_, schema, key);
      },
      err);
  if (!s) return FileOps::fail(*this, err);
  StmtReset g{s};
  for (std::size_t i = 0; i < cols.size(); ++i) bindColumn(s, int(i) + 1, def_, buffer_, cols[i]);
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    st_->curRow = sqlite3_column_int64(s, 0);
    st_->curRev = sqlite3_column_int64(s, 1);
    st_->kept.clear();
    for (std::size_t m = 0; m < memoCols.size(); ++m) {
      // The layout is rowid at 0, revision at 1, memos from 2, then identity columns. Example: one
      // memo and a two-column identity put the memo at 2 and identity at 3 and 4.
      const int col = int(m) + 2;
      const Column& mc = def_.columns[memoCols[m]];
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
      auto* memo = reinterpret_cast<std::string*>(static_cast<char*>(buffer_) + mc.offset);
      if (p)
        memo->assign(p, std::size_t(sqlite3_column_bytes(s, col)));
      else
        memo->clear();
      // A memo that may be longer than its field is rewritten as stored unless changed.
      if (memo->size() > def_.fields[std::size_t(mc.field)].size) {
        KeptColumn k;
        k.column = int(memoCols[m]);
        k.stored.kind = Value::Text;
        k.stored.s = *memo;
        k.loaded = columnValue(def_, buffer_, k.column);
        st_->kept.push_back(std::move(k));
      }
    }
    // Consumes the watch armed by watch() or reget.
    st_->watched = st_->watchArmed;
    st_->watchArmed = false;
    // The key values as the buffer holds them (they equal the stored ones, as the key compares),
    // the naming key's as stored.
    rememberWritten(*this, *st_, true);
    // Overwrites the identity components of curKey with the stored values, so put and remove match
    // the row as it is in the table.
    for (std::size_t i = 0; i < idCols.size(); ++i)
      storedColumnInto(s, int(memoCols.size() + i) + 2, st_->curKey[std::size_t(idCols[i])]);
    return ok();
  }
  if (rc == SQLITE_DONE) return fail(Err::RecordNotFound);
  return FileOps::fail(*this, driverError(c.db(), rc));
}

// An inclusive point at the buffer's key values, with a rowid beyond every real one against the
// direction: LLONG_MIN forward, LLONG_MAX backward. The first step then returns the first record
// equal to or past the buffer's values.
Cursor FileOps::cursorAtBuffer(FileBase& f, KeyId key, bool forward) {
  Cursor cur;
  cur.mode = Cursor::At;
  cur.inclusive = true;
  cur.rowid = forward ? LLONG_MIN : LLONG_MAX;
  if (!key.physical())
    for (int c : f.def().keyColumns[std::size_t(key.index)]) cur.vals.push_back(columnValue(f.def(), f.buffer(), c));
  return cur;
}

// Decodes into a temporary and assigns only on success, so a bad position leaves cur as it was.
// The point is inclusive, so the next step returns the record at the position itself while it
// exists.
int FileOps::decodeInto(FileBase& f, KeyId key, std::string_view pos, Cursor& cur) {
  Cursor c;
  if (!validKey(f.def(), key) || !decodePosition(f.def(), key, pos, c.vals, c.rowid))
    return f.fail(Err::RecordNotFound, "invalid position");
  c.mode = Cursor::At;
  c.inclusive = true;
  cur = std::move(c);
  return 0;
}

int FileOps::step(FileBase& f, KeyId key, Cursor& cur, bool forward) {
  if (!f.isOpen()) return f.fail(Err::NotOpen);
  if (!validKey(f.def(), key)) return f.fail(Err::NoRecord);
  FileState& st = *f.st_;
  const FileDef& def = f.def();
  // A quick scan reads at least 64 rows at a time, whatever readAhead says.
  const int ahead = st.quickScan ? std::max(64, st.readAhead) : st.readAhead;
  const bool at = cur.mode == Cursor::At;
  Batch& b = st.batch;
  // The record just loaded becomes the sequence's point.
  auto advance = [&]() {
    cur.mode = Cursor::At;
    keyValuesInto(def, key, st.curKey, cur.vals);
    cur.rowid = st.curRow;
    cur.inclusive = false;
    b.lastRowid = st.curRow;
    return f.ok();
  };
  auto serve = [&]() {
    loadValues(f, st, b.rows[b.next++]);
    return advance();
  };
  // Go on from the rows read ahead when this read follows the last one served.
  if (ahead > 1 && at && !cur.inclusive && b.key == key.index && b.forward == forward && b.lastRowid == cur.rowid &&
      b.generation == writeGeneration() && b.next < b.rows.size() && !(st.tx && st.tx->active))
    return serve();
  b.rows.clear();
  b.next = 0;

  std::string schema;
  int schemaNo = 0;
  Connection& c = route(f, schema, schemaNo);
  // Inside a transaction every read goes to the database one row at a time.
  const int limit = ahead > 1 && !(st.tx && st.tx->active) ? ahead : 1;
  Error err;
  const StmtKey sk = stmtKey(def, at ? OpSeek : OpScan, schemaNo, key, forward, at && cur.inclusive, limit);
  sqlite3_stmt* s = c.cached(
      sk,
      [&] {
        // An At cursor seeks past its point; an Ends cursor starts from the first or last row in
        // key order.
        if (at) return seekSql(def, schema, key, forward, cur.inclusive, limit);
        return "SELECT " + selectList(def) + " FROM " + table(def, schema) + whereStart(def, key) +
               orderBy(def, key, forward) + " LIMIT " + std::to_string(limit);
      },
      err);
  if (!s) return fail(f, err);
  // Taken before the rows are read, so a write from here on leaves the batch unusable.
  b.generation = writeGeneration();
  if (at) {
    for (std::size_t i = 0; i < cur.vals.size(); ++i) bindValue(s, int(i) + 1, cur.vals[i]);
    // The rowid takes the parameter after the k values, as seekSql numbers it.
    sqlite3_bind_int64(s, int(cur.vals.size()) + 1, cur.rowid);
  }
  if (limit == 1) {
    // One row: straight into the buffer, with no batch to keep.
    b.key = -2;
    StmtReset g{s};
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) return f.fail(Err::NoRecord);
    if (rc != SQLITE_ROW) return fail(f, driverError(c.db(), rc));
    loadRow(f, st, s);
    return advance();
  }
  {
    StmtReset g{s};
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) b.rows.push_back(rowValues(def, s));
    if (rc != SQLITE_DONE) {
      b.rows.clear();
      return fail(f, driverError(c.db(), rc));
    }
  }
  // No row past the point is the end of the sequence (33).
  if (b.rows.empty()) return f.fail(Err::NoRecord);
  b.key = key.index;
  b.forward = forward;
  return serve();
}

// The sequence state is reset even when the file is closed. The first next then gives the first
// record in key order and previous the last.
int FileBase::set(KeyId key) {
  st_->seqKey = key;
  st_->seq = Cursor{};
  st_->seq.mode = Cursor::Ends;
  st_->seqFromBuffer = false;
  return isOpen() ? ok() : fail(Err::NotOpen);
}

// The physical key has no values, so it starts from the ends. Both start points are taken from the
// buffer now, so later buffer changes do not move them.
int FileBase::setFrom(KeyId key) {
  if (key.physical()) return set(key);
  st_->seqKey = key;
  st_->seq = Cursor{};
  st_->seqFromBuffer = true;
  st_->seqBufferFwd = FileOps::cursorAtBuffer(*this, key, true);
  st_->seqBufferBack = FileOps::cursorAtBuffer(*this, key, false);
  return isOpen() ? ok() : fail(Err::NotOpen);
}

int FileBase::next() {
  // Only the first move after setFrom takes the prepared start; after that the cursor follows the
  // records served.
  if (st_->seqFromBuffer) {
    st_->seq = st_->seqBufferFwd;
    st_->seqFromBuffer = false;
  }
  // A cursor never positioned starts from the ends.
  if (st_->seq.mode == Cursor::Unset) st_->seq.mode = Cursor::Ends;
  return FileOps::step(*this, st_->seqKey, st_->seq, true);
}

int FileBase::previous() {
  if (st_->seqFromBuffer) {
    st_->seq = st_->seqBufferBack;
    st_->seqFromBuffer = false;
  }
  if (st_->seq.mode == Cursor::Unset) st_->seq.mode = Cursor::Ends;
  return FileOps::step(*this, st_->seqKey, st_->seq, false);
}

// Takes a string made by position(); a bad one leaves the sequence unchanged and returns the code
// decodeInto left.
int FileBase::reset(KeyId key, std::string_view position) {
  if (!isOpen()) return fail(Err::NotOpen);
  if (FileOps::decodeInto(*this, key, position, st_->seq) != 0) return errorCode();
  st_->seqKey = key;
  st_->seqFromBuffer = false;
  return ok();
}

std::string FileBase::position(KeyId key) const {
  // Returns empty when there is no current record or the key is invalid.
  if (st_->curRow == 0 || !validKey(def_, key)) return {};
  std::vector<Value> vals;
  keyValuesInto(def_, key, st_->curKey, vals);
  return encodePosition(def_, key, vals, st_->curRow);
}

int FileBase::reget(KeyId key, std::string_view position, bool watchIt) {
  if (!isOpen()) return fail(Err::NotOpen);
  Cursor cur;
  if (FileOps::decodeInto(*this, key, position, cur) != 0) return errorCode();
  if (watchIt) st_->watchArmed = true;
  std::string schema;
  int schemaNo = 0;
  Connection& c = FileOps::route(*this, schema, schemaNo);
  // Parameter layout is rowid ?1, key values ?2 to ?k+1, revision ?k+2. Example: a two-component
  // key binds the revision as ?4.
  const int revAt = int(cur.vals.size()) + 2;
  Error err;
  // The row at the rowid, when it still holds the position's key values: a row holding others
  // is another record by now (gone, 35).
  sqlite3_stmt* s = c.cached(
      stmtKey(def_, OpReget, schemaNo, key),
      [&] {
        return "SELECT " + selectList(def_) + " FROM " + table(def_, schema) + " WHERE rowid = ?1 AND (" +
               keyEquals(def_, key, 2) + " OR CAST(\"_REV\" AS INTEGER) > ?" + std::to_string(revAt) + ")";
      },
      err);
  if (!s) return FileOps::fail(*this, err);
  StmtReset g{s};
  sqlite3_bind_int64(s, 1, cur.rowid);
  bindValues(s, 2, cur.vals);
  // A watched re-read of the record this instance holds also takes it when it was rewritten
  // since it was read (its revision rose; a rewrite may have changed its key): the caller shows
  // it before anything is written, and the rewrite that follows is checked again.
  sqlite3_bind_int64(s, revAt, watchIt && cur.rowid == st_->curRow ? st_->curRev : LLONG_MAX);
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    loadRow(*this, *st_, s);
    return ok();
  }
  // A failed reget leaves no armed watch behind for a later load.
  st_->watchArmed = false;
  if (rc == SQLITE_DONE) return fail(Err::RecordNotFound);
  return FileOps::fail(*this, driverError(c.db(), rc));
}

namespace {

// The highest rowid a delete has taken from the file (its database's user_version): a new
// record's rowid goes beyond it and beyond every row, so no record ever takes the identity of
// one that is gone, whichever station deleted it. -1 with err set on failure.
long long deletedMark(Connection& c, const FileDef& def, const std::string& schema, int schemaNo, Error& err) {
  // add and remove read this mark inside their write transaction.
  sqlite3_stmt* s = c.cached(
      stmtKey(def, OpMark, schemaNo), [&] { return "PRAGMA " + quoteId(schema) + ".user_version"; }, err);
  if (!s) return -1;
  StmtReset g{s};
  const int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW) {
    err = driverError(c.db(), rc);
    return -1;
  }
  return sqlite3_column_int64(s, 0);
}

// Runs `body` in a write transaction: the file's transaction when it has one, else one begun
// here on its own connection, so the mark and the row it guards change together.
template <class Body>
int inWriteTransaction(Connection& c, bool own, Body&& body, Error& err) {
  if (!own) return body();
  // BEGIN IMMEDIATE takes the write lock first, so no other connection writes between reading the
  // mark and changing the row.
  if (c.exec("BEGIN IMMEDIATE", err) != 0) return err.code;
  const int rc = body();
  Error ignored;
  // A body failure rolls back and returns the body's code, ignoring rollback errors; a failed
  // COMMIT also rolls back and returns the commit's code.
  if (rc != 0) {
    c.exec("ROLLBACK", ignored);
    return rc;
  }
  if (c.exec("COMMIT", err) != 0) {
    c.exec("ROLLBACK", ignored);
    return err.code;
  }
  return 0;
}

// Whether the record read is still there: a watched rewrite that changed nothing failed
// either because the record was rewritten since it was read (89: its revision rose, or it keeps
// its key) or because it is gone (35: no row, or a row holding another record).
bool sameRecordThere(Connection& c, const FileDef& def, const std::string& schema, int schemaNo, long long row,
                     const std::vector<Value>& identity, long long rev) {
  const KeyId id = identityKey(def);
  const int revAt = int(identity.size()) + 2;
  Error err;
  sqlite3_stmt* s = c.cached(
      stmtKey(def, OpExists, schemaNo),
      [&] {
        return "SELECT 1 FROM " + table(def, schema) + " WHERE rowid = ?1 AND (" + keyEquals(def, id, 2) +
               " OR CAST(\"_REV\" AS INTEGER) > ?" + std::to_string(revAt) + ")";
      },
      err);
  // A statement that cannot be prepared counts as the record being there, so put reports 89.
  if (!s) return true;
  StmtReset g{s};
  sqlite3_bind_int64(s, 1, row);
  bindValues(s, 2, identity);
  sqlite3_bind_int64(s, revAt, rev);
  return sqlite3_step(s) != SQLITE_DONE;
}

}  // namespace

// The new rowid is one past the larger of the highest rowid present, user_version and this path's
// seen counter. Example: max rowid 10, user_version 12, seen 9 gives 13; an empty table with all
// marks 0 gives 1.
int FileBase::add() {
  if (!isOpen()) return fail(Err::NotOpen);
  std::string schema;
  int schemaNo = 0;
  Connection& c = FileOps::route(*this, schema, schemaNo);
  // On its own connection the file runs its own transaction; joined to a file transaction, the
  // insert runs inside that one.
  const bool own = &c == st_->conn.get();
  Error err;
  WriteWait w(*st_, c);
  long long row = 0;
  const int rc = inWriteTransaction(
      c, own,
      [&]() -> int {
        long long mark = deletedMark(c, def_, schema, schemaNo, err);
        if (mark < 0) return err.code;
        if (st_->seen) mark = std::max(mark, st_->seen->load(std::memory_order_relaxed));
        sqlite3_stmt* s = c.cached(
            stmtKey(def_, OpInsert, schemaNo),
            [&] {
              const std::string n = std::to_string(def_.columns.size() + 1);
              std::string cols = "rowid", marks = "max(coalesce((SELECT max(rowid) FROM " + table(def_, schema) +
                                                  "), 0), ?" + n + ") + 1";
              for (std::size_t i = 0; i < def_.columns.size(); ++i) {
                cols += ", " + quoteId(def_.columns[i].name);
                marks += ", ?" + std::to_string(i + 1);
              }
              return "INSERT INTO " + table(def_, schema) + " (" + cols + ") VALUES (" + marks + ")";
            },
            err);
        if (!s) return err.code;
        StmtReset g{s};
        bindRecord(*this, nullptr, s);
        sqlite3_bind_int64(s, int(def_.columns.size()) + 1, mark);
        if (sqlite3_step(s) != SQLITE_DONE) {
          err = driverError(c.db(), sqlite3_extended_errcode(c.db()));
          return err.code;
        }
        // A rule of the file (a trigger's RAISE(IGNORE)) may drop the row without an error:
        // the record is refused, as by a trigger that aborts, never reported added.
        if (sqlite3_changes(c.db()) == 0) {
          err = makeError(Err::Driver);
          err.driverCode = SQLITE_CONSTRAINT_TRIGGER;
          err.driverText = "the file ignored the record: no row was added";
          return err.code;
        }
        // The new rowid also raises the instance's seen counter.
        row = sqlite3_last_insert_rowid(c.db());
        noteSeen(st_->seen, row);
        return 0;
      },
      err);
  if (rc != 0) return FileOps::fail(*this, err);
  bumpWriteGeneration();
  st_->curRow = row;
  // A new record starts at revision 0 and unwatched, with its written key values as identity.
  st_->curRev = 0;
  st_->watched = false;
  rememberWritten(*this, *st_, false);
  return ok();
}

// Rewrites the current row only when it still holds the identity values last read or written; a
// watched rewrite also needs an unchanged revision. Parameters are the columns ?1..?n, rowid ?n+1,
// identity from ?n+2, then the revision. Example: n=5 and a one-column identity bind the revision
// as ?8.
int FileBase::put() {
  if (!isOpen()) return fail(Err::NotOpen);
  if (st_->curRow == 0) return fail(Err::NoRecord);
  std::string schema;
  int schemaNo = 0;
  Connection& c = FileOps::route(*this, schema, schemaNo);
  const int n = int(def_.columns.size());
  // Read once and placed in the statement key, so the watched and unwatched UPDATE texts are
  // cached apart.
  const bool watched = st_->watched;
  const KeyId id = identityKey(def_);
  std::vector<Value> identity;
  keyValuesInto(def_, id, st_->curKey, identity);
  const int revAt = n + 2 + int(identity.size());
  Error err;
  sqlite3_stmt* s = c.cached(
      stmtKey(def_, OpUpdate, schemaNo, Physical, false, watched),
      [&] {
        std::string sql = "UPDATE " + table(def_, schema) + " SET ";
        for (int i = 0; i < n; ++i)
          sql += quoteId(def_.columns[std::size_t(i)].name) + " = ?" + std::to_string(i + 1) + ", ";
        // A revision another tool wrote as text counts as the number it reads as, and is
        // written back as a number: it never blocks saving.
        sql += "\"_REV\" = CAST(\"_REV\" AS INTEGER) + 1 WHERE rowid = ?" + std::to_string(n + 1) + " AND " +
               keyEquals(def_, id, n + 2);
        if (watched) sql += " AND CAST(\"_REV\" AS INTEGER) = ?" + std::to_string(revAt);
        return sql;
      },
      err);
  if (!s) return FileOps::fail(*this, err);
  WriteWait w(*st_, c);
  StmtReset g{s};
  bindRecord(*this, st_.get(), s);
  sqlite3_bind_int64(s, n + 1, st_->curRow);
  bindValues(s, n + 2, identity);
  if (watched) sqlite3_bind_int64(s, revAt, st_->curRev);
  const int rc = sqlite3_step(s);
  if (rc != SQLITE_DONE) return FileOps::fail(*this, driverError(c.db(), sqlite3_extended_errcode(c.db())));
  // Bumped once the UPDATE has run, before checking whether it changed a row.
  bumpWriteGeneration();
  // An unwatched rewrite that changed nothing is always 35. A watched one is 89 while the record
  // is still there, else 35.
  if (sqlite3_changes(c.db()) == 0)
    return fail(watched && sameRecordThere(c, def_, schema, schemaNo, st_->curRow, identity, st_->curRev)
                    ? Err::ChangedByOther
                    : Err::RecordNotFound);
  // Tracks the increment the UPDATE made, so the next watched put matches.
  ++st_->curRev;
  rememberWritten(*this, *st_, true);
  return ok();
}

// Deletes by rowid and identity values. A missing row sets gone and returns 0 so the transaction
// commits, then reports 35.
int FileBase::remove() {
  if (!isOpen()) return fail(Err::NotOpen);
  if (st_->curRow == 0) return fail(Err::NoRecord);
  std::string schema;
  int schemaNo = 0;
  Connection& c = FileOps::route(*this, schema, schemaNo);
  const bool own = &c == st_->conn.get();
  const long long row = st_->curRow;
  const KeyId id = identityKey(def_);
  std::vector<Value> identity;
  keyValuesInto(def_, id, st_->curKey, identity);
  Error err;
  WriteWait w(*st_, c);
  bool gone = false;
  const int rc = inWriteTransaction(
      c, own,
      [&]() -> int {
        sqlite3_stmt* s = c.cached(
            stmtKey(def_, OpDelete, schemaNo),
            [&] { return "DELETE FROM " + table(def_, schema) + " WHERE rowid = ?1 AND " + keyEquals(def_, id, 2); },
            err);
        if (!s) return err.code;
        {
          StmtReset g{s};
          sqlite3_bind_int64(s, 1, row);
          bindValues(s, 2, identity);
          const int step = sqlite3_step(s);
          if (step != SQLITE_DONE) {
            err = driverError(c.db(), step);
            return err.code;
          }
        }
        if (sqlite3_changes(c.db()) == 0) {
          gone = true;
          return 0;
        }
        // Only the highest row's rowid would be given again; the mark keeps it taken.
        const long long mark = deletedMark(c, def_, schema, schemaNo, err);
        if (mark < 0) return err.code;
        // user_version holds a 32-bit integer, so a rowid beyond INT_MAX is never stored as the
        // mark.
        if (row <= mark || row > INT_MAX) return 0;
        sqlite3_stmt* top = c.cached(
            stmtKey(def_, OpTop, schemaNo),
            [&] { return "SELECT coalesce(max(rowid), 0) FROM " + table(def_, schema); }, err);
        if (!top) return err.code;
        long long highest = 0;
        {
          StmtReset g{top};
          const int step = sqlite3_step(top);
          if (step != SQLITE_ROW) {
            err = driverError(c.db(), step);
            return err.code;
          }
          highest = sqlite3_column_int64(top, 0);
        }
        // Example: rows 1..10, mark 0. Deleting 10 leaves highest 9, so user_version becomes 10
        // and the next add gets 11. Deleting 5 sets no mark, since max(rowid)+1 already passes it.
        if (row < highest) return 0;
        return c.exec("PRAGMA " + quoteId(schema) + ".user_version = " + std::to_string(row), err);
      },
      err);
  if (rc != 0) return FileOps::fail(*this, err);
  bumpWriteGeneration();
  if (gone) return fail(Err::RecordNotFound);
  // The current record is cleared, so a second remove reports 33.
  st_->curRow = 0;
  st_->watched = false;
  st_->kept.clear();
  return ok();
}

// Counts every row of the table, not applying any key's optional condition. It returns -1 with the
// error set on failure, and a successful count clears the error.
long long FileBase::records() {
  if (!isOpen()) {
    fail(Err::NotOpen);
    return -1;
  }
  std::string schema;
  int schemaNo = 0;
  Connection& c = FileOps::route(*this, schema, schemaNo);
  Error err;
  sqlite3_stmt* s = c.cached(
      stmtKey(def_, OpCount, schemaNo), [&] { return "SELECT count(*) FROM " + table(def_, schema); }, err);
  if (!s) {
    FileOps::fail(*this, err);
    return -1;
  }
  StmtReset g{s};
  const int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW) {
    FileOps::fail(*this, driverError(c.db(), rc));
    return -1;
  }
  ok();
  return sqlite3_column_int64(s, 0);
}

}  // namespace store
