/*
 * Reads a table read-only and serves it through in-memory indexes. open resolves the name, refuses
 * a file this process already has open, takes the lock its mode asks for, and reads the header and
 * memo file. One hashed pass over every row then lists the live rows and builds each declared
 * index's keys, which are then sorted stably. A single cursor moves over an index's entries, or
 * over the live rows in file order, through set, setStart, get, next and previous, while readRow
 * fetches rows a block at a time for the field accessors. Every result passed to fail is kept in
 * lastError_, and checkUnchanged compares the file with what open read.
 */
#include "platform/dbase/table.h"

#include <sys/file.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/dbase/file_io.h"
#include "platform/dbase/key_expression.h"
#include "platform/dbase/open_files.h"
#include "platform/dbase/table_image.h"
#include "platform/text/codepage.h"

namespace dbase {

// keys holds keyLength bytes per live row in liveRows_ order, and entries holds positions in
// liveRows_, not file row numbers, sorted by those keys.
struct Table::IndexDef {
  std::string external;
  bool noCase = false;
  KeyExpression expr;
  // Built at open:
  std::vector<int> fields;
  std::vector<std::uint32_t> widths;
  std::vector<std::array<unsigned char, 256>> maps;  // per component: stored byte -> key byte
  std::size_t keyLength = 0;
  std::string keys;                    // one key per live row, keyLength bytes each
  std::vector<std::uint32_t> entries;  // live-row positions in key order
};

// nextPos and prevPos are positions in the index's entries, or in liveRows_ for file order. next
// reads nextPos and previous reads prevPos - 1; reading position p leaves them at p + 1 and p. row
// is the 0-based file row.
struct Table::Cursor {
  int index = -1;  // -1: the file's row order
  std::int64_t nextPos = 0;
  std::int64_t prevPos = 0;
  bool haveRow = false;
  std::uint32_t row = 0;
};

// What an open table holds besides its indexes.
struct Table::Open {
  ReadOnlyFile file;  // holds the OS lock while open
  // Set only after the register accepted the file, so the destructor removes only what was added.
  bool registered = false;
  TableImage image;
  Error memoError;
  // Columns wider than the caller holds them: (field, width) checked on every live row.
  std::vector<std::pair<int, std::uint32_t>> limits;
  // A hash of the header and rows as the last scan read them.
  std::uint64_t fingerprint = 0;
  // Rows from the last read of the file, so that a walk in file order reads it a block at a
  // time; `row` views the current row in it.
  std::string block;
  std::uint32_t blockFirst = 0;
  std::uint32_t blockRows = 0;
  std::string_view row;

  // file is still open here, since members are destroyed after this body.
  ~Open() {
    if (registered) unregisterOpenFile(file.device(), file.inode());
  }
};

namespace {

// The header is at most 65535 bytes; one more reaches the first row's flag.
constexpr std::size_t kHeaderReadLimit = 65536 + 32;
// The number of bytes read per chunk while scanning, and per block when rows are fetched one by
// one.
constexpr std::size_t kScanBytes = std::size_t{1} << 20;
constexpr std::size_t kBlockBytes = 4096;

// The header and field descriptors of the file at `path`, checked against its size.
Error readHeader(ReadOnlyFile& file, TableImage& out, bool headerOnly, const std::string& label) {
  std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), kHeaderReadLimit)), '\0');
  std::size_t got = 0;
  if (Error e = file.readAt(0, head.data(), head.size(), got); !e.ok()) return e;
  // A file shorter than the limit reads less, and the header is parsed from what came.
  head.resize(got);
  if (Error e = TableImage::parse(head, file.size(), out, headerOnly); !e.ok()) {
    // The file's name goes between the code's text and what is wrong.
    std::string what = e.text;
    // For t.dbf, the parse text "Invalid Data File: bad field" becomes "Invalid Data File: t.dbf:
    // bad field".
    if (const std::string code = codeText(e.code) + ": "; what.starts_with(code)) what.erase(0, code.size());
    return makeError(e.code, label + ": " + what);
  }
  // A zero byte may flag a live row, and may also be the header's padding when the header
  // length is one short. Then the rows end one byte early: only the end-of-file mark may be
  // the byte left over.
  const std::uint64_t end = out.rowOffset(out.recordCount());
  // Tested only when the byte at the header length is zero and the file holds more than the rows.
  if (!headerOnly && out.recordCount() > 0 && head.size() > out.headerLength() && head[out.headerLength()] == '\0' &&
      file.size() > end) {
    char last = 0;
    if (Error e = file.readAt(end, &last, 1, got); !e.ok()) return e;
    if (got == 1 && last != '\x1A')
      return makeError(Code::InvalidFile, label + ": header length " + std::to_string(out.headerLength()) +
                                              " does not end where the first record begins (a zero byte there, and "
                                              "a byte that is no end-of-file mark after the last record)");
  }
  return {};
}

Error madeShorter(const std::string& name, std::uint64_t record) {
  return makeError(Code::InvalidFile, name + ": record " + std::to_string(record) +
                                          " is past the end: the file was made shorter while open");
}

// Rounds up: 1 byte gives 1 MB, and 1048577 bytes give 2 MB.
std::string megabytes(std::uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB"; }

// Not for security: it tells a file rewritten while open from the one that was read.
std::uint64_t hashBytes(std::uint64_t h, const char* p, std::size_t n) {
  constexpr std::uint64_t k = 0x9E3779B97F4A7C15ull;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, sizeof w);
    h = (h ^ w) * k;
    h ^= h >> 32;
  }
  for (; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * k;
  return (h ^ n) * k;
}

// Reads the header and then the rows in file order, about `chunkBytes` at a time, hashing every
// byte into `hash` (row by row, so the chunk's size does not change it); `rows(first, n, bytes)`
// sees each chunk of whole rows. A file shorter than its rows gives 36 naming the first row
// that is gone.
template <class F>
Error readHashed(const ReadOnlyFile& file, const TableImage& img, const std::string& name, std::size_t chunkBytes,
                 std::uint64_t& hash, F rows) {
  const std::uint32_t count = img.recordCount();
  const std::uint32_t length = img.recordLength();
  // Each chunk holds whole rows, at least one: 100-byte rows and 1 MiB give 10485. The buffer is
  // also large enough for the header, so a 2000-byte header with five 100-byte rows takes 2000
  // bytes.
  const std::uint32_t perChunk = static_cast<std::uint32_t>(std::max<std::size_t>(1, chunkBytes / length));
  std::string chunk(std::max<std::size_t>(img.headerLength(),
                                          std::size_t{std::min(perChunk, std::max<std::uint32_t>(count, 1))} * length),
                    ' ');
  std::size_t got = 0;
  if (Error e = file.readAt(0, chunk.data(), img.headerLength(), got); !e.ok()) return e;
  // A header cut short names record 1.
  if (got < img.headerLength()) return madeShorter(name, 1);
  hash = hashBytes(0, chunk.data(), got);
  for (std::uint32_t first = 0; first < count;) {
    const std::uint32_t n = std::min(perChunk, count - first);
    if (Error e = file.readAt(img.rowOffset(first), chunk.data(), std::size_t{n} * length, got); !e.ok()) return e;
    // With first at 0 and 250 bytes of 100-byte rows read, record 3, the first incomplete one, is
    // named.
    if (got < std::size_t{n} * length) return madeShorter(name, first + got / length + 1);
    for (std::size_t at = 0; at < got; at += length) hash = hashBytes(hash, chunk.data() + at, length);
    if (Error e = rows(first, n, std::string_view(chunk.data(), got)); !e.ok()) return e;
    first += n;
  }
  return {};
}

// The value without its trailing blanks (and the zero bytes some writers pad with).
std::size_t trimmedLength(std::string_view v) {
  // AB followed by a blank and two zero bytes gives 2, and only blanks give 0.
  const std::size_t last = v.find_last_not_of(std::string_view(" \0", 2));
  return last == std::string_view::npos ? 0 : last + 1;
}

}  // namespace

// cursor_ exists from construction, but open_ exists only while the table is open.
Table::Table() : cursor_(std::make_unique<Cursor>()) {}
Table::~Table() { close(); }

// Every result passed here, success included, replaces lastError_.
Error Table::fail(Error e) const {
  lastError_ = e;
  return e;
}

Error Table::outOfMemory(const std::string& what) const {
  return makeError(Code::OutOfMemory, name_ + ": memory ran out while " + what);
}

void Table::setName(std::string path) { name_ = std::move(path); }

// Applied at the next open, and only to a column wider than the width given.
void Table::limitWidth(std::string_view field, std::uint32_t width) { widthLimits_.emplace_back(field, width); }

// Returns the new index's number, or -1 with lastError_ set when the expression does not parse. An
// index declared while the table is open has no keys until buildIndex.
int Table::declareIndex(std::string_view externalName, bool noCase) {
  IndexDef def;
  def.external = std::string(externalName);
  def.noCase = noCase;
  if (Error e = parseKeyExpression(externalName, def.expr); !e.ok()) {
    fail(e);
    return -1;
  }
  indexes_.push_back(std::move(def));
  return static_cast<int>(indexes_.size()) - 1;
}

Error Table::buildIndex(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= indexes_.size())
    return fail(makeError(Code::BadKey, "no such index"));
  IndexDef& def = indexes_[static_cast<std::size_t>(index)];
  try {
    // When open, this index is read again from the file. When closed, only its fields are checked
    // against the header, and the keys come at open.
    if (open_) return fail(readKeys(&def));
    ReadOnlyFile file;
    if (Error e = file.open(resolveName(name_), name_); !e.ok()) return fail(e);
    TableImage header;
    if (Error e = readHeader(file, header, true, name_); !e.ok()) return fail(e);
    for (const auto& c : def.expr.components)
      if (header.fieldIndex(c.field) < 0) return fail(makeError(Code::BadKey, def.external + ": no field " + c.field));
    return fail({});
  } catch (const std::bad_alloc&) {
    // forgetKeys drops the live rows and every index's keys, not only this one's.
    forgetKeys();
    return fail(outOfMemory("building " + def.external));
  }
}

Error Table::rebuildKeys() {
  try {
    // When closed, this only checks that the header reads.
    if (open_) return fail(readKeys(nullptr));
    ReadOnlyFile file;
    if (Error e = file.open(resolveName(name_), name_); !e.ok()) return fail(e);
    TableImage header;
    return fail(readHeader(file, header, true, name_));
  } catch (const std::bad_alloc&) {
    forgetKeys();
    return fail(outOfMemory("rebuilding the keys"));
  }
}

Error Table::open(std::uint8_t mode) {
  if (open_) return fail(makeError(Code::AlreadyOpen, name_));
  try {
    return fail(openFile(mode));
  } catch (const std::bad_alloc&) {
    // An Open not yet stored frees its lock and registration in its own destructor; once it is
    // stored, close() does this.
    close();
    return fail(outOfMemory("the table was read"));
  }
}

Error Table::openFile(std::uint8_t mode) {
  auto o = std::make_unique<Open>();
  const std::string path = resolveName(name_);
  if (Error e = o->file.open(path, name_); !e.ok()) return e;
  // A second open of the same device and inode, through any name, gives AlreadyOpen.
  if (!registerOpenFile(o->file.device(), o->file.inode())) return makeError(Code::AlreadyOpen, name_);
  o->registered = true;
  const int share = mode & 0xF0;
  // The high four bits pick the lock: 0x10 and 0x30 take an exclusive lock, 0x20 a shared one, and
  // anything else none, so mode 0x42 takes no lock.
  const int lockOp = share == 0x10 || share == 0x30 ? LOCK_EX : share == 0x20 ? LOCK_SH : 0;
  // The lock does not wait: one held elsewhere gives Locked at once.
  if (lockOp != 0 && flock(o->file.fd(), lockOp | LOCK_NB) != 0) {
    const int err = errno;
    // Returning drops o, which unregisters the file and closes the descriptor, releasing any lock.
    return err == EWOULDBLOCK ? makeError(Code::Locked, name_) : openError(err, name_);
  }
  if (Error e = readHeader(o->file, o->image, false, name_); !e.ok()) return e;

  if (o->image.hasMemoFields()) {
    // A memo file that cannot be opened does not stop the open; its error waits in memoError for
    // the first row whose memo is read.
    const std::string memoPath = findMemoFile(path);
    if (!memoPath.empty()) {
      const bool fpt = text::upper1252(memoPath).ends_with(".FPT");
      const std::uint8_t v = o->image.version();
      const auto kind = fpt                        ? MemoFile::Kind::Fpt
                        : (v == 0x83 || v == 0x03) ? MemoFile::Kind::Dbt3
                                                   : MemoFile::Kind::Dbt4;
      MemoFile memo;
      o->memoError = MemoFile::open(memoPath, kind, memo);
      if (o->memoError.ok()) o->image.attachMemo(std::move(memo));
    }
  }
  for (const auto& [field, width] : widthLimits_) {
    const int f = o->image.fieldIndex(field);
    // Only a column wider than the program's width needs the per-row check.
    if (f >= 0 && o->image.fields()[static_cast<std::size_t>(f)].length > width) o->limits.emplace_back(f, width);
  }
  const std::uint32_t length = o->image.recordLength();
  // The block holds whole rows, at least one: 300-byte rows give 13 rows in 3900 bytes, and a
  // 5000-byte row gives one.
  o->block.assign(std::max<std::size_t>(1, kBlockBytes / length) * length, ' ');

  // open_ is set before the keys are read because readKeys reads through it; a failure closes the
  // table again.
  open_ = std::move(o);
  *cursor_ = Cursor{};
  if (Error e = readKeys(nullptr); !e.ok()) {
    close();
    return e;
  }
  return {};
}

Error Table::checkUnchanged() {
  if (!open_) return fail(makeError(Code::NotOpen, name_));
  auto changed = [&](const std::string& what) {
    return fail(makeError(Code::InvalidFile, name_ + " was changed while open: " + what));
  };
  // Size, time and identity are checked first, and any difference ends the check there.
  if (const std::string what = open_->file.changedSinceOpen(resolveName(name_)); !what.empty()) return changed(what);
  // A rewrite of the same size within the clock's granularity keeps size and time: the bytes tell.
  try {
    std::uint64_t hash = 0;
    // A smaller buffer than the open's: the check runs at the end of a run, when memory peaks.
    Error e = readHashed(open_->file, open_->image, name_, kScanBytes / 16, hash,
                         [](std::uint32_t, std::uint32_t, std::string_view) { return Error{}; });
    if (!e.ok()) return changed(e.text);
    if (hash != open_->fingerprint) return changed("its rows were rewritten");
  } catch (const std::bad_alloc&) {
    return fail(outOfMemory("checking the file"));
  }
  return fail({});
}

// Frees the memory but keeps the index definitions, so the keys can be read again.
void Table::forgetKeys() {
  liveRows_.clear();
  liveRows_.shrink_to_fit();
  for (auto& def : indexes_) {
    def.keys.clear();
    def.keys.shrink_to_fit();
    def.entries.clear();
    def.entries.shrink_to_fit();
  }
}

void Table::close() {
  if (!open_) return;
  forgetKeys();
  open_.reset();  // releases the lock and the register's entry
  *cursor_ = Cursor{};
}

// One pass over the rows in file order finds the live rows and the keys of every index (or
// of `only`). The memory the indexes will take is known from the header: a table whose
// indexes could never fit fails before anything is taken.
Error Table::readKeys(IndexDef* only) {
  const TableImage& img = open_->image;
  std::vector<IndexDef*> defs;
  for (auto& def : indexes_)
    if (only == nullptr || only == &def) defs.push_back(&def);

  // Checked before anything changes, so a refusal leaves the indexes as they were.
  std::uint64_t perRow = sizeof(std::uint32_t);
  // perRow counts 4 bytes for each liveRows_ entry, plus, per index, 4 for its entry and the
  // widths of its key fields. One index on a 10-byte field over 1000000 rows needs 18000000 bytes,
  // shown as 18 MB.
  for (const IndexDef* def : defs) {
    perRow += sizeof(std::uint32_t);
    for (const auto& c : def->expr.components) {
      const int f = img.fieldIndex(c.field);
      if (f < 0) return makeError(Code::BadKey, def->external + ": no field " + c.field + " in " + name_);
      perRow += img.fields()[static_cast<std::size_t>(f)].length;
    }
  }
  const std::uint32_t count = img.recordCount();
  const std::uint64_t need = perRow * count;
  if (need > physicalMemory())
    return makeError(Code::OutOfMemory, name_ + ": " + std::to_string(count) + " records need " + megabytes(need) +
                                            " for the indexes, the machine has " + megabytes(physicalMemory()));

  for (IndexDef* def : defs) {
    def->fields.clear();
    def->widths.clear();
    def->maps.clear();
    def->keyLength = 0;
    for (const auto& c : def->expr.components) {
      const int f = img.fieldIndex(c.field);
      const std::uint32_t width = img.fields()[static_cast<std::size_t>(f)].length;
      def->fields.push_back(f);
      def->widths.push_back(width);
      def->keyLength += width;
      std::array<unsigned char, 256> map{};
      for (int b = 0; b < 256; ++b) {
        // Byte 0 becomes a blank, so zero-padded values sort like blank-padded ones. Every other
        // byte goes through the table's code page to 1252, then to upper case when the index or
        // the component asks for it.
        unsigned char k = b == 0 ? ' ' : img.codePage().cp1252[static_cast<std::size_t>(b)];
        if (def->noCase || c.upper) k = text::upper1252(k);
        map[static_cast<std::size_t>(b)] = k;
      }
      def->maps.push_back(map);
    }
  }
  // From here a failure leaves no index: a half-read one would point at rows it does not have.
  Error e = scanRows(defs);
  if (!e.ok()) forgetKeys();
  return e;
}

Error Table::scanRows(const std::vector<IndexDef*>& defs) {
  const TableImage& img = open_->image;
  liveRows_.clear();
  for (IndexDef* def : defs) {
    def->keys.clear();
    def->entries.clear();
  }
  const std::uint32_t length = img.recordLength();
  const auto& limits = open_->limits;
  Error e = readHashed(
      open_->file, img, name_, kScanBytes, open_->fingerprint,
      [&](std::uint32_t first, std::uint32_t n, std::string_view chunk) -> Error {
        for (std::uint32_t i = 0; i < n; ++i) {
          const std::string_view row = chunk.substr(std::size_t{i} * length, length);
          // Deleted rows get no key and no place in liveRows_.
          if (TableImage::deleted(row)) continue;
          // A row of only zero bytes is refused rather than read as a live row.
          if (TableImage::hole(row))
            return makeError(Code::InvalidFile, name_ + ": record " + std::to_string(first + i + 1) +
                                                    " holds nothing but zero bytes (a hole in the file, not a row)");
          for (const auto& [field, width] : limits)
            if (trimmedLength(img.raw(row, field)) > width) {
              const Field& f = img.fields()[static_cast<std::size_t>(field)];
              return makeError(Code::InvalidFile, name_ + ": column " + f.name + " is " + std::to_string(f.length) +
                                                      " characters wide, the program reads " + std::to_string(width) +
                                                      ": record " + std::to_string(first + i + 1) + " holds \"" +
                                                      img.text(row, field) + "\"");
            }
          // liveRows_ keeps 0-based file row numbers in file order.
          liveRows_.push_back(first + i);
          for (IndexDef* def : defs) {
            const std::size_t at = def->keys.size();
            // Each live row appends exactly keyLength bytes, so key i sits at i × keyLength.
            def->keys.resize(at + def->keyLength);
            char* out = def->keys.data() + at;
            for (std::size_t c = 0; c < def->fields.size(); ++c) {
              const auto& map = def->maps[c];
              for (char ch : img.raw(row, def->fields[c]))
                *out++ = static_cast<char>(map[static_cast<unsigned char>(ch)]);
            }
          }
        }
        return {};
      });
  if (!e.ok()) return e;

  const std::size_t live = liveRows_.size();
  for (IndexDef* def : defs) {
    def->entries.resize(live);
    // Entries start as 0, 1, 2 and so on, and are reordered by the keys they point at.
    for (std::uint32_t i = 0; i < live; ++i) def->entries[i] = i;
    const char* keys = def->keys.data();
    const std::size_t len = def->keyLength;
    // Stable, so equal keys keep the file's row order.
    std::stable_sort(def->entries.begin(), def->entries.end(), [keys, len](std::uint32_t a, std::uint32_t b) {
      return std::memcmp(keys + std::size_t{a} * len, keys + std::size_t{b} * len, len) < 0;
    });
  }
  return {};
}

Error Table::readRow(std::uint32_t row) {
  Open& o = *open_;
  const std::uint32_t length = o.image.recordLength();
  // A new block is read only for a row outside the one held; it starts at that row and stops at
  // the last record.
  if (row < o.blockFirst || row - o.blockFirst >= o.blockRows) {
    const auto perBlock = static_cast<std::uint32_t>(o.block.size() / length);
    const std::uint32_t n = std::min(perBlock, o.image.recordCount() - row);
    std::size_t got = 0;
    // Emptied first, so a failed read leaves no block that seems to hold rows.
    o.blockRows = 0;
    if (Error e = o.file.readAt(o.image.rowOffset(row), o.block.data(), std::size_t{n} * length, got); !e.ok())
      return e;
    o.blockFirst = row;
    o.blockRows = static_cast<std::uint32_t>(got / length);
    if (o.blockRows == 0) return madeShorter(name_, std::uint64_t{row} + 1);
  }
  o.row = std::string_view(o.block).substr(std::size_t{row - o.blockFirst} * length, length);
  return {};
}

const std::vector<Field>& Table::fields() const {
  static const std::vector<Field> none;
  return open_ ? open_->image.fields() : none;
}

int Table::fieldIndex(std::string_view name) const { return open_ ? open_->image.fieldIndex(name) : -1; }
int Table::codePage() const { return open_ ? open_->image.codePage().codePage : 0; }

namespace {

// Each value is padded with blanks or cut to its component's width, and a missing value is all
// blanks: widths 4 and 2 with the single value AB give AB followed by four blanks.
std::string makeKey(const std::vector<std::uint32_t>& widths, bool upper, const std::vector<std::string>& values) {
  std::string key;
  for (std::size_t c = 0; c < widths.size(); ++c) {
    std::string v = c < values.size() ? values[c] : std::string();
    v.resize(widths[c], ' ');
    key += upper ? text::upper1252(v) : v;
  }
  return key;
}

}  // namespace

Error Table::set(int index, const std::vector<std::string>& keyCp1252) {
  if (!open_) return fail(makeError(Code::NotOpen, name_));
  if (index < 0 || static_cast<std::size_t>(index) >= indexes_.size())
    return fail(makeError(Code::BadKey, "no such index"));
  const IndexDef& def = indexes_[static_cast<std::size_t>(index)];
  std::string key = makeKey(def.widths, false, keyCp1252);
  // Components compare as the index holds them.
  std::size_t at = 0;
  for (std::size_t c = 0; c < def.widths.size(); ++c) {
    for (std::size_t i = 0; i < def.widths[c]; ++i)
      if (def.noCase || def.expr.components[c].upper)
        key[at + i] = static_cast<char>(text::upper1252(static_cast<unsigned char>(key[at + i])));
    at += def.widths[c];
  }
  const char* keys = def.keys.data();
  const std::size_t len = def.keyLength;
  auto less = [&](std::uint32_t e, const std::string& k) {
    return std::memcmp(keys + std::size_t{e} * len, k.data(), len) < 0;
  };
  auto greater = [&](const std::string& k, std::uint32_t e) {
    return std::memcmp(k.data(), keys + std::size_t{e} * len, len) < 0;
  };
  // lower_bound and upper_bound bracket the equal keys, so next() then reads the first match and
  // previous() the last. With no match, both fall between the smaller and the larger keys.
  const auto lb = std::lower_bound(def.entries.begin(), def.entries.end(), key, less);
  const auto ub = std::upper_bound(lb, def.entries.end(), key, greater);
  cursor_->index = index;
  cursor_->nextPos = lb - def.entries.begin();
  cursor_->prevPos = ub - def.entries.begin();
  cursor_->haveRow = false;
  return fail({});
}

Error Table::setStart(int index) {
  if (!open_) return fail(makeError(Code::NotOpen, name_));
  // -1 walks the live rows in file order.
  if (index < -1 || index >= static_cast<int>(indexes_.size())) return fail(makeError(Code::BadKey, "no such index"));
  cursor_->index = index;
  cursor_->nextPos = 0;
  // prevPos starts at the end, so previous() reads the last row first.
  cursor_->prevPos = static_cast<std::int64_t>(liveRows_.size());
  cursor_->haveRow = false;
  return fail({});
}

Error Table::get(int index, const std::vector<std::string>& keyCp1252) {
  if (Error e = set(index, keyCp1252); !e.ok()) return e;
  // An empty bracket gives NotFound, and the cursor stays there for next and previous.
  if (cursor_->nextPos >= cursor_->prevPos) return fail(makeError(Code::NotFound, name_));
  return readEntry(cursor_->nextPos);
}

Error Table::readEntry(std::int64_t pos) {
  // In file order, pos indexes liveRows_ directly; through an index, it goes through entries
  // first.
  const std::uint32_t live =
      cursor_->index < 0 ? static_cast<std::uint32_t>(pos)
                         : indexes_[static_cast<std::size_t>(cursor_->index)].entries[static_cast<std::size_t>(pos)];
  // A failed read keeps the positions and drops the current row.
  if (Error e = readRow(liveRows_[live]); !e.ok()) {
    cursor_->haveRow = false;
    return fail(e);
  }
  cursor_->row = liveRows_[live];
  cursor_->haveRow = true;
  cursor_->nextPos = pos + 1;
  cursor_->prevPos = pos;
  return fail({});
}

Error Table::next() {
  if (!open_) return fail(makeError(Code::NotOpen, name_));
  if (cursor_->nextPos >= static_cast<std::int64_t>(liveRows_.size())) return fail(makeError(Code::NoMoreRecords));
  return readEntry(cursor_->nextPos);
}

Error Table::previous() {
  if (!open_) return fail(makeError(Code::NotOpen, name_));
  if (cursor_->prevPos <= 0) return fail(makeError(Code::NoMoreRecords));
  return readEntry(cursor_->prevPos - 1);
}

// The record number is 1-based, and 0 when there is no current row.
std::uint32_t Table::recordNumber() const { return cursor_->haveRow ? cursor_->row + 1 : 0; }

// Every accessor below gives an empty or zero value when this is false.
bool Table::has(int field) const {
  return open_ && cursor_->haveRow && field >= 0 && static_cast<std::size_t>(field) < open_->image.fields().size();
}

std::string_view Table::raw(int field) const {
  return has(field) ? open_->image.raw(open_->row, field) : std::string_view();
}
std::string Table::cp1252(int field) const {
  return has(field) ? open_->image.cp1252(open_->row, field) : std::string();
}
bool Table::isNumber(int field) const { return has(field) && open_->image.isNumber(field); }
std::string Table::text(int field) const { return has(field) ? open_->image.text(open_->row, field) : std::string(); }
double Table::number(int field) const { return has(field) ? open_->image.number(open_->row, field) : 0.0; }
std::int32_t Table::date(int field) const { return has(field) ? open_->image.date(open_->row, field) : 0; }
bool Table::logical(int field) const { return has(field) && open_->image.logical(open_->row, field); }
std::uint32_t Table::memoBlock(int field) const { return has(field) ? open_->image.memoBlock(open_->row, field) : 0; }
// utf8 is cleared on entry and on every failure.
Error Table::memo(int field, std::string& utf8) const {
  utf8.clear();
  if (!has(field)) return fail(makeError(Code::NotOpen, name_));
  // The memo file's open error is reported only for a row that points at a block.
  if (!open_->memoError.ok() && memoBlock(field) != 0) return fail(open_->memoError);
  try {
    Error e = open_->image.memo(open_->row, field, utf8);
    if (!e.ok()) utf8.clear();
    return fail(e);
  } catch (const std::bad_alloc&) {
    utf8.clear();
    utf8.shrink_to_fit();
    return fail(outOfMemory("reading a memo"));
  }
}

}  // namespace dbase
